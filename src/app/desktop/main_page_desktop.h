#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateful_view.h"

class MainPageLogic;
class OvPageView;

// The desktop main window: its own header, the navigation column and the page view over the five pages of its
// controller. It is the bottom route for the rest of the program; the editing screen and every dialog open over
// it. Escape leads nowhere here (a desktop window has no "back twice to quit").
class MainPageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainPageDesktop)

public:
    // Makes the window's controller and registers it for the program's lifetime, which starts its start-up work.
    explicit MainPageDesktop(QWidget *parent = nullptr);

    // Replaces every route of the root navigator by a new main window.
    static QCoro::Task<> start();

    MainPageLogic *logic() const;
    OvPageView *pageView() const;

protected:
    QWidget *onBuild() override;

private:
    QPointer<MainPageLogic> m_logic;
    QPointer<OvPageView> m_pageView;
};
