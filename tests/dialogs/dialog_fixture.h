#pragma once

#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "pages/book_fixture.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

// The open small book in a window with the root navigator, ready for the catalogue dialogs.
struct DialogFixture
{
    DialogFixture()
    {
        window->navigator()->pushPage(new QWidget);
        TestWindow::settle();
        syncsBefore = SyncUtils::startedSyncCount();
    }

    ~DialogFixture()
    {
        window.reset();
        book.reset();
    }

    // The content of the top layer when it is of type T, else null.
    template <typename T> T *top() const
    {
        TestWindow::settle();
        OvRoute *route = window->navigator()->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }

    int layers() const { return int(window->navigator()->routes().size()); }
    int syncsStarted() const { return SyncUtils::startedSyncCount() - syncsBefore; }

    // Presses and releases the named button inside the widget.
    static void press(QWidget *inside, const QString &objectName)
    {
        QWidget *button = inside->findChild<QWidget *>(objectName);
        QVERIFY2(button, qPrintable(objectName));
        const QPoint centre = button->rect().center();
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(centre), QPointF(button->mapToGlobal(centre)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(centre), QPointF(button->mapToGlobal(centre)),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &up);
    }

    std::unique_ptr<BookFixture> book = std::make_unique<BookFixture>();
    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>(QSize(800, 600));
    int syncsBefore = 0;
};
