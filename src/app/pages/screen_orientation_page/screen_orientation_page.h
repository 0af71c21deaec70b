#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// "屏幕方向": follow the system, landscape or portrait, stored under "orientationMode" and then applied. The check
// mark follows the stored setting.
class ScreenOrientationPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenOrientationPage)

public:
    explicit ScreenOrientationPage(QWidget *parent = nullptr);

    static OvRoute *start();
    // Stores the value, waits for the store, then applies it.
    static QCoro::Task<> choose(QString value);

protected:
    QWidget *onBuild() override;
};
