#include "test_host_window.h"

#include <functional>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/config/app_utils.h"
#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/helper/book_helper.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "desktop/editor_page_desktop.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "support/db_fault.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_window/ov_window_resizer.h"
#include "widgets/ov_window/window_utils.h"
#include "x_input.h"

namespace {

int shownCursor()
{
    return QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1;
}

// Drags the window's border or header with the real pointer from one point to another. The program must have
// taken the press (and handed the pointer to the window manager: started) before the pointer moves on. The window
// manager takes the pointer a moment later, so the pointer is nudged until the window follows it on the X server
// (where a move shows before the program hears of it), and the button is let go only once the window got where the
// drag takes it (arrived).
bool drag(
    QWidget *window, QPoint from, QPoint to, const std::function<bool()> &started, const std::function<bool()> &arrived)
{
    if (!XInput::moveTo(from) || !XInput::press())
        return false;
    if (!QTest::qWaitFor(started, 5000)) {
        XInput::release();
        return false;
    }
    const QRect before = XInput::windowGeometry(window);
    const QPoint nudge = from + (to - from) / 4;
    bool followed = false;
    for (int attempt = 0; attempt < 100 && !followed; ++attempt) {
        XInput::moveTo(nudge + QPoint(attempt % 2, attempt % 2));
        followed = QTest::qWaitFor([&] { return XInput::windowGeometry(window) != before; }, 100);
    }
    for (int step = 1; step <= 8; ++step)
        XInput::moveTo(nudge + (to - nudge) * step / 8);
    const bool there = followed && QTest::qWaitFor(arrived, 5000);
    return XInput::release() && there;
}

bool started(HostRun &run)
{
    if (!QTest::qWaitFor([&run] { return run.routes() == QStringList({"mainPageDesktop"}); }, 20000))
        return false;
    return XInput::waitUntilShown(run.window());
}

} // namespace

void TestHostWindow::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    await(SettingUtils::isAgreeAgreement().setValue(true));
}

void TestHostWindow::cleanup()
{
    m_fixture.reset();
}

void TestHostWindow::headerCloseButtonQuitsTheProgram_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("main window header") << false;
    QTest::newRow("editing screen") << true;
}

void TestHostWindow::headerCloseButtonQuitsTheProgram()
{
    QFETCH(bool, editing);
    HostRun run;
    QVERIFY(started(run));
    QString screen = QStringLiteral("mainPageHeader");
    if (editing) {
        const std::optional<HostRun::StoredBook> library = HostRun::storeBook();
        QVERIFY(library);
        QVERIFY(run.openEditor(library->book));
        screen = QStringLiteral("editorPageDesktop");
    }
    const auto closeButton = [&]() -> QWidget * {
        QWidget *scope = run.findInRoutes(screen);
        QWidget *button = scope ? scope->findChild<QWidget *>(QStringLiteral("windowClose")) : nullptr;
        return button && button->isVisible() && button->window() == run.window() ? button : nullptr;
    };
    // The first click in the window, right after the pointer got there: the bar keeps its buttons, so the press is
    // not lost. An editing screen still loading its book may rebuild its whole title bar under the pointer: only
    // then is the click tried again.
    QTRY_VERIFY(closeButton());
    QCOMPARE(run.quitCount, 0);
    for (int attempt = 0; attempt < 3 && run.quitCount == 0; ++attempt) {
        const QPointer<QWidget> pressed = closeButton();
        QVERIFY(pressed);
        QVERIFY(XInput::moveTo(pressed->mapToGlobal(pressed->rect().center())));
        QVERIFY(XInput::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        const bool quit = QTest::qWaitFor([&run] { return run.quitCount > 0; }, 10000);
        QVERIFY2(quit || (editing && !pressed), "the click on × was lost while its button stayed");
        if (!quit)
            QTRY_VERIFY(closeButton());
    }
    QCOMPARE(run.quitCount, 1);
    QVERIFY(run.savesIdleAtQuit);
}

void TestHostWindow::bordersResizeTheWindowDownToItsMinimum()
{
    HostRun run;
    QVERIFY(started(run));
    QWidget *window = run.window();

    // The cursor tells the edge from the corner, and goes back inside. Each place is taken from where the window is
    // now, and the pointer is moved there again until its motion has been seen.
    const auto showsAt = [window](const std::function<QPoint(QRect)> &place, int cursor) {
        return QTest::qWaitFor(
            [&] {
                XInput::moveTo(place(window->geometry()));
                return shownCursor() == cursor;
            },
            10000);
    };
    QVERIFY(showsAt([](QRect r) { return QPoint(r.right() - 1, r.center().y()); }, Qt::SizeHorCursor));
    QVERIFY(showsAt([](QRect r) { return r.bottomRight() - QPoint(1, 1); }, Qt::SizeFDiagCursor));
    QVERIFY(showsAt([](QRect r) { return r.center(); }, -1));

    // The right edge by 120 pixels: the window manager resizes, the size is stored.
    const QRect before = window->geometry();
    int resizes = OvWindowResizer::resizeRequests();
    const auto resizeStarted = [&resizes] { return OvWindowResizer::resizeRequests() > resizes; };
    const auto wider = [&] { return qAbs(window->width() - (before.width() + 120)) <= 2; };
    QVERIFY2(drag(window, QPoint(before.right() - 1, before.center().y()),
                 QPoint(before.right() + 119, before.center().y()), resizeStarted, wider),
        qPrintable(QString::number(window->width())));
    QCOMPARE(window->height(), before.height());
    QTRY_COMPARE(SpUtils::getInt(WindowUtils::widthKey(), 0), window->width());

    // The bottom-left corner far inwards: not below the minimum size.
    const QRect now = window->geometry();
    resizes = OvWindowResizer::resizeRequests();
    const QSize smallest(WindowUtils::minimumWidth, WindowUtils::minimumHeight);
    QVERIFY(drag(window, QPoint(now.left() + 1, now.bottom() - 1), QPoint(now.right() - 50, now.top() + 50),
        resizeStarted, [&] { return window->size() == smallest; }));
    QCOMPARE(window->size(), smallest);
    QTRY_COMPARE(SpUtils::getInt(WindowUtils::heightKey(), 0), WindowUtils::minimumHeight);
}

void TestHostWindow::doubleClickMaximisesAndDragMoves()
{
    HostRun run;
    QVERIFY(started(run));
    QWidget *window = run.window();
    QWidget *header = run.findInRoutes(QStringLiteral("mainPageHeader"));
    QVERIFY(header);
    // An empty spot of the header, between the title and the actions.
    const QPoint spot = header->mapToGlobal(QPoint(header->width() / 2, header->height() - 12));
    QVERIFY(XInput::moveTo(spot));
    QVERIFY(XInput::doubleClick());
    QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), window->screen()->availableGeometry(), 15000);
    QVERIFY(XInput::moveTo(header->mapToGlobal(QPoint(header->width() / 2, header->height() - 12))));
    QVERIFY(XInput::doubleClick());
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMaximized(), 15000);
    QTRY_VERIFY(window->geometry().width() < window->screen()->availableGeometry().width());

    // A drag moves the window with the pointer. The move starts once the pointer went past the drag distance (a
    // move on the press alone would let the window manager take the second click of a double click), and from there
    // the window keeps its place under the pointer.
    const QPoint from = header->mapToGlobal(QPoint(header->width() / 2, header->height() - 12));
    const QPoint pastDistance = from + QPoint(-10, 0);
    const QPoint to = from + QPoint(-60, 40);
    const QPoint target = window->geometry().topLeft() + (to - pastDistance);
    const int moves = OvDragToMove::moveRequests();
    const auto moveStarted = [&] {
        if (OvDragToMove::moveRequests() == moves)
            XInput::moveTo(pastDistance);
        return OvDragToMove::moveRequests() > moves;
    };
    const auto near = [&target](QPoint at) { return (at - target).manhattanLength() <= 4; };
    QVERIFY(drag(window, from, to, moveStarted, [&] { return near(XInput::windowGeometry(window).topLeft()); }));
    QTRY_VERIFY2(near(window->geometry().topLeft()),
        qPrintable(QStringLiteral("%1,%2").arg(window->geometry().x()).arg(window->geometry().y())));

    // The tab strip of the editing screen does the same.
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook();
    QVERIFY(library);
    QVERIFY(run.openEditor(library->book));
    QWidget *strip = nullptr;
    QTRY_VERIFY((strip = run.findInRoutes(QStringLiteral("editorTabBar"))) && strip->isVisible());
    QVERIFY(XInput::moveTo(strip->mapToGlobal(QPoint(8, 4))));
    QVERIFY(XInput::doubleClick());
    QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), window->screen()->availableGeometry(), 15000);
    QVERIFY(XInput::moveTo(strip->mapToGlobal(QPoint(8, 4))));
    QVERIFY(XInput::doubleClick());
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMaximized(), 15000);
}

void TestHostWindow::closingRightAfterAKeyEndsTheProgram_data()
{
    QTest::addColumn<bool>("busy");
    QTest::newRow("database free") << false;
    QTest::newRow("database held by another program for 3 s") << true;
}

void TestHostWindow::closingRightAfterAKeyEndsTheProgram()
{
    QFETCH(bool, busy);
    HostRun run;
    QVERIFY(started(run));
    const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
    QVERIFY(library);
    QVERIFY(run.openEditor(library->book));
    auto *page = qobject_cast<EditorPageDesktop *>(run.findInRoutes(QStringLiteral("editorPageDesktop")));
    QVERIFY(page && page->bookLogic());
    page->bookLogic()->openTabPage(*library->chapter, false);
    OvTextField *body = nullptr;
    QTRY_VERIFY((body = page->findChild<OvTextField *>(QStringLiteral("ovEditorText"))) && body->isVisible());
    QVERIFY(XInput::activate(run.window()));
    QTRY_VERIFY(run.window()->isActiveWindow());
    QVERIFY(XInput::moveTo(body->mapToGlobal(body->rect().center())));
    QVERIFY(XInput::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(body->hasFocus() || body->isAncestorOf(QApplication::focusWidget()));
    const auto closeButton = [&]() -> QWidget * {
        QWidget *button = page->findChild<QWidget *>(QStringLiteral("windowClose"));
        return button && button->isVisible() ? button : nullptr;
    };
    QTRY_VERIFY(closeButton());

    // From here the program runs as it does for the writer: its quit is the application's own.
    AppUtils::setQuitHandler({});
    std::unique_ptr<DbFault> holder = busy ? std::make_unique<DbFault>(DbFault::Kind::Busy) : nullptr;
    QVERIFY(!busy || holder->isActive());
    QVERIFY(XInput::type(QStringLiteral("a")));
    QTRY_VERIFY(body->controller()->text().endsWith(QLatin1Char('a')));
    QVERIFY(XInput::moveTo(closeButton()->mapToGlobal(closeButton()->rect().center())));
    QVERIFY(XInput::xdotool({QStringLiteral("click"), QStringLiteral("1")}));

    QObject context;
    if (holder)
        QTimer::singleShot(3000, &context, [&holder] { holder->lift(); });
    // A program that stays after its saves ends here, with a failure.
    QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(await(AppDb::articleDao().query(library->chapter->id))->text.endsWith(QLatin1Char('a')));
}
