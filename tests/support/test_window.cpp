/*
 * Shows a frameless window with a navigator installed on it; teardown dismisses popups first, then
 * settles.
 */
#include "support/test_window.h"

#include <QCoreApplication>
#include <QTest>

#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/root_navigator.h"
#include "widgets/ov_popup/popup_utils.h"

TestWindow::TestWindow(QSize size)
{
    m_window.setWindowFlag(Qt::FramelessWindowHint);
    m_window.resize(size);
    m_navigator = RootNavigator::install(&m_window);
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        qWarning("the test window was never exposed");
}

TestWindow::~TestWindow()
{
    PopupUtils::dismiss();
    settle();
}

void TestWindow::settle()
{
    // Handling an event can post more, hence three rounds. The plain call skips deletions
    // requested at the current loop level, so they get a call of their own.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
