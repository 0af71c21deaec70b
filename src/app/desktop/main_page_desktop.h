#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateful_view.h"

// The desktop main window. For now a blank page on the theme's page colour that the start page hands over to.
class MainPageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainPageDesktop)

public:
    explicit MainPageDesktop(QWidget *parent = nullptr);

    // Replaces every route of the root navigator by a new main window.
    static QCoro::Task<> start();

protected:
    QWidget *onBuild() override;
};
