/*
 * Checks how the navigator stacks, shows and closes its layers, and how toasts and notices are
 * placed over them. Each test pushes pages, dialogs or pop-ups into the window made by init(),
 * acts on them with calls, key presses or clicks, and reads the remaining routes. Removing a route
 * takes effect at once, but the objects are deleted later, so tests call TestWindow::settle()
 * before they expect a pointer to be null. The sample screen and its logic write to one shared
 * journal that shows the order in which they close.
 */
#include <memory>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "core/helper/article_close_guard.h"
#include "core/helper/article_save_status.h"
#include "core/logic/logic_registry.h"
#include "core/logic/logic_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_choice_dialog.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/route_observer.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_toast/toast_utils.h"
#include "widgets/ov_view/ov_stateful_view.h"

// Lets the kind of a layer travel through the QVariant columns of a data-driven test.
Q_DECLARE_METATYPE(OvRouteKind)

namespace {

// One list shared by the sample classes below. It lives as long as the process, so init() has to
// clear it or entries of an earlier test would be compared too.
QStringList &journal()
{
    static QStringList list;
    return list;
}

class ScreenLogic final : public LogicBase
{
protected:
    void onClose() override { journal().append(QStringLiteral("logic:close")); }
};

// A screen that makes its logic object in its constructor, as every screen with behaviour does.
class SampleScreen final : public OvStatefulView
{
public:
    // The logic object is registered with this screen as its owner, which is what ties its end to
    // that of the screen. Two screens of this class must each get their own.
    SampleScreen()
        : m_logic(LogicUtils::put(new ScreenLogic, this))
    { }
    ScreenLogic *logic() const { return m_logic; }

protected:
    // Runs some time after the constructor, which is why a test waits for isBuilt() before it
    // closes a screen.
    QWidget *onBuild() override { return new QLabel(QStringLiteral("屏幕")); }
    void onDispose() override { journal().append(QStringLiteral("view:dispose")); }

private:
    ScreenLogic *m_logic;
};

// The fixed size keeps a layer from stretching its card, so there is barrier around it to click
// on.
QLabel *card(const QString &text, QSize size = QSize(200, 100))
{
    auto *label = new QLabel(text);
    label->setFixedSize(size);
    return label;
}

// Lists the layers from the bottom to the top by the object name of their content. Content that
// was given no name shows up as an empty string.
QStringList routeNames(const OvNavigator *nav)
{
    QStringList names;
    for (const OvRoute *r : nav->routes())
        names << r->content()->objectName();
    return names;
}

// Returns the widget it was given, so that naming fits inside the call that pushes it.
QWidget *named(QWidget *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

class TestOvNavigator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void closingTargetsTheNamedLayer();
    void pagesCoverWhatLiesBelow();
    void escapeClosesOnlyDismissibleFloatingLayers_data();
    void escapeClosesOnlyDismissibleFloatingLayers();
    void barrierPressClosesOnlyDismissibleLayers();
    void closingAScreenReleasesItsOwnLogic();
    void replaceAllLeavesOnlyTheNewPage();
    void blurredPopupShowsWhatLiesBelow();
    void rootStaticsSurviveARestart();
    void toastsShowOneAtATimeAboveTheBottom();
    void longToastsAreCutToFewLines_data();
    void longToastsAreCutToFewLines();
    void noticeKeepsClearOfADialogsButtons_data();
    void noticeKeepsClearOfADialogsButtons();

private:
    std::unique_ptr<TestEnv> m_env;
    // Declared after the environment so that it is destroyed before it, the same order as in
    // cleanup().
    std::unique_ptr<TestWindow> m_window;
};

void TestOvNavigator::init()
{
    m_env = std::make_unique<TestEnv>();
    m_window = std::make_unique<TestWindow>();
    journal().clear();
}

void TestOvNavigator::cleanup()
{
    // The window goes first so that its screens can still release their logic through the
    // registry. Only then is the registry cleared, and settle() runs the pending deletions while
    // the environment still exists.
    m_window.reset();
    LogicRegistry::instance().clear();
    TestWindow::settle();
    m_env.reset();
}

void TestOvNavigator::closingTargetsTheNamedLayer()
{
    OvNavigator *nav = m_window->navigator();
    auto *pageA = named(card(QStringLiteral("A")), QStringLiteral("a"));
    OvRoute *a = nav->pushPage(pageA);
    nav->pushPage(named(card(QStringLiteral("B")), QStringLiteral("b")));
    OvRoute *dialog = nav->pushLayer(OvRouteKind::CenterDialog, named(card(QStringLiteral("D")), QStringLiteral("d")));
    // Both spies have to be in place before the close, since the signals are sent during the call
    // to back().
    QSignalSpy closedA(a, &OvRoute::closed);
    QSignalSpy removed(nav, &OvNavigator::routeRemoved);

    // The back action from a widget in the bottom page closes that page, not the dialog on top.
    OvNavigator::back(pageA, QStringLiteral("done"));
    QCOMPARE(routeNames(nav), (QStringList{"b", "d"}));
    QCOMPARE(closedA.size(), 1);
    QCOMPARE(closedA.first().first().toString(), QStringLiteral("done"));
    QCOMPARE(removed.size(), 1);
    QVERIFY(a->isRemoved());
    // The route is marked as removed but its object still exists here; the QPointer shows that it
    // is gone after the events have run.
    QPointer<OvRoute> gone = a;
    TestWindow::settle();
    QVERIFY(gone.isNull());

    // Removing the same route twice, or a route of nobody, changes nothing.
    nav->removeRoute(dialog);
    // The pointer is still valid for this second call because no events have run since the first,
    // so the route has not been deleted yet.
    nav->removeRoute(dialog);
    QCOMPARE(routeNames(nav), QStringList{"b"});
}

void TestOvNavigator::pagesCoverWhatLiesBelow()
{
    OvNavigator *nav = m_window->navigator();
    OvRoute *first = nav->pushPage(card(QStringLiteral("1")));
    OvRoute *second = nav->pushPage(card(QStringLiteral("2")));
    // A page hides the page under it, while the dialog pushed next leaves the page under it in
    // sight.
    QVERIFY(!first->isVisible());
    OvRoute *dialog = nav->pushLayer(OvRouteKind::CenterDialog, card(QStringLiteral("D")));
    QVERIFY(second->isVisible());
    QVERIFY(dialog->isVisible());
    // The dialog's card is centred; its layer covers the window.
    QCOMPARE(dialog->geometry(), nav->rect());
    QCOMPARE(dialog->content()->geometry().center(), nav->rect().center());
    // Taken out from between the first page and the dialog. The first page has to show again even
    // though the route removed was not the top one.
    nav->removeRoute(second);
    QVERIFY(first->isVisible());
}

void TestOvNavigator::escapeClosesOnlyDismissibleFloatingLayers_data()
{
    QTest::addColumn<OvRouteKind>("kind");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<bool>("closes");
    // A page stays on Escape even when its options allow dismissal: the kind of the layer decides
    // before the option does.
    QTest::newRow("page") << OvRouteKind::Page << true << false;
    QTest::newRow("dialog") << OvRouteKind::CenterDialog << true << true;
    QTest::newRow("guarded dialog") << OvRouteKind::CenterDialog << false << false;
    QTest::newRow("sheet") << OvRouteKind::BottomSheet << true << true;
    QTest::newRow("blurred pop-up") << OvRouteKind::BlurPopup << true << true;
}

void TestOvNavigator::escapeClosesOnlyDismissibleFloatingLayers()
{
    QFETCH(OvRouteKind, kind);
    QFETCH(bool, dismissible);
    QFETCH(bool, closes);
    OvNavigator *nav = m_window->navigator();
    nav->pushPage(card(QStringLiteral("底页")));
    OvRouteOptions options;
    options.dismissible = dismissible;
    auto *content = card(QStringLiteral("层"));
    // A QLabel takes no focus by default, and the key presses below are meant to start from
    // focused content.
    content->setFocusPolicy(Qt::StrongFocus);
    nav->pushLayer(kind, content, options);
    content->setFocus();
    // Counted with the layer in place and before the menu opens, because the menu must not change
    // the number of routes.
    const auto before = nav->routes().size();

    // An open pop-up menu goes first, and alone.
    PopupUtils::showList(content, {{QStringLiteral("一项"), {}}}, QPoint(10, 10));
    QVERIFY(PopupUtils::isShowing());
    QTest::keyClick(content, Qt::Key_Escape);
    QVERIFY(!PopupUtils::isShowing());
    QCOMPARE(nav->routes().size(), before);

    // With the menu gone the same key now reaches the layer. In the dialog row the count goes from
    // 2 to 1; in the guarded row it stays at 2.
    QTest::keyClick(content, Qt::Key_Escape);
    QCOMPARE(nav->routes().size(), closes ? before - 1 : before);
    QCOMPARE(nav->routes().size() >= 1, true);
}

void TestOvNavigator::barrierPressClosesOnlyDismissibleLayers()
{
    OvNavigator *nav = m_window->navigator();
    nav->pushPage(card(QStringLiteral("底页")));
    OvRouteOptions guarded;
    guarded.dismissible = false;
    OvRoute *fixed = nav->pushLayer(OvRouteKind::CenterDialog, card(QStringLiteral("固定")), guarded);
    // The layer covers the window and its card sits in the middle, so a point near the corner is
    // on the barrier.
    QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!fixed->isRemoved());

    OvRoute *open = nav->pushLayer(OvRouteKind::CenterDialog, card(QStringLiteral("可关")));
    // Without a position the click lands in the centre of the card, which must not count as a
    // press on the barrier.
    QTest::mouseClick(open->content(), Qt::LeftButton);
    QVERIFY(!open->isRemoved());
    QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(open->isRemoved());
    QVERIFY(!fixed->isRemoved());
    // The guarded dialog is on top again, and the press that closed the other one did not pass
    // through to it.
    QCOMPARE(nav->topRoute(), fixed);
}

void TestOvNavigator::closingAScreenReleasesItsOwnLogic()
{
    OvNavigator *nav = m_window->navigator();
    auto *first = new SampleScreen;
    auto *second = new SampleScreen;
    QVERIFY(first->logic() != second->logic());
    QPointer<ScreenLogic> firstLogic = first->logic();
    // Copied now, so that the second logic can be looked up by its tag after the first screen has
    // closed.
    const QString secondTag = second->logic()->tag();
    OvRoute *firstRoute = nav->pushLayer(OvRouteKind::CenterDialog, first);
    nav->pushLayer(OvRouteKind::CenterDialog, second);
    QTRY_VERIFY(first->isBuilt());

    nav->removeRoute(firstRoute);
    // The view goes first, then its logic; the other opening keeps its own.
    QCOMPARE(journal(), (QStringList{"view:dispose", "logic:close"}));
    // The first logic can no longer be found, but its object is still there to be asked for its
    // tag; it is deleted only by the settle() below.
    QCOMPARE(LogicUtils::find<ScreenLogic>(firstLogic->tag()), nullptr);
    QVERIFY(LogicUtils::find<ScreenLogic>(secondTag));
    TestWindow::settle();
    QVERIFY(firstLogic.isNull());
}

void TestOvNavigator::replaceAllLeavesOnlyTheNewPage()
{
    OvNavigator *nav = m_window->navigator();
    nav->pushPage(named(card(QStringLiteral("启动")), QStringLiteral("start")));
    nav->pushLayer(OvRouteKind::CenterDialog, named(card(QStringLiteral("同意")), QStringLiteral("consent")));
    // Both the page and the dialog over it have to go, so nothing of the start remains above or
    // below the new page.
    nav->replaceAll(named(card(QStringLiteral("主窗口")), QStringLiteral("main")));
    QCOMPARE(routeNames(nav), QStringList{"main"});
    QVERIFY(nav->topRoute()->isVisible());
}

void TestOvNavigator::blurredPopupShowsWhatLiesBelow()
{
    OvNavigator *nav = m_window->navigator();
    auto *below = card(QStringLiteral("底"), nav->size());
    // Without this a child widget does not paint the window colour of its palette, and there would
    // be no red to see through the blur.
    below->setAutoFillBackground(true);
    QPalette p = below->palette();
    p.setColor(QPalette::Window, Qt::red);
    below->setPalette(p);
    nav->pushPage(below);
    // The card sits in a plain holder that is itself the content of the layer, so a click can land
    // inside the content and still miss the card.
    auto *holder = new QWidget;
    auto *inner = card(QStringLiteral("卡片"));
    inner->setParent(holder);
    inner->move(300, 250);
    OvRoute *blur = nav->pushLayer(OvRouteKind::BlurPopup, holder);
    TestWindow::settle();
    // The red page shows through the blur under the 0x80000000 barrier: about half as red.
    const QColor seen = m_window->window()->grab().toImage().pixelColor(100, 100);
    // Black at alpha 0x80 leaves 255 × 127 / 255 = 127 of the red. The range of 101 to 159 leaves
    // room for rounding and blurring, and the low green rules out white or grey.
    QVERIFY2(seen.red() > 100 && seen.red() < 160 && seen.green() < 20, qPrintable(seen.name()));
    // A press on the card stays with it; one on the pop-up's own background is a press on its barrier.
    QTest::mouseClick(inner, Qt::LeftButton);
    QVERIFY(!blur->isRemoved());
    QTest::mouseClick(holder, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(blur->isRemoved());
}

void TestOvNavigator::rootStaticsSurviveARestart()
{
    RouteObserver *observer = &App::routeObserver();
    NavigatorKey *key = App::navigatorKey();
    QCOMPARE(App::navigatorKey(), key);
    QCOMPARE(key->currentState(), m_window->navigator());
    QCOMPARE(App::vsync(), m_window->window());
    // The new key has no navigator until one is attached to it, so its state is null although the
    // window is still open. The route observer has to remain the same object.
    App::renewNavigatorKey();
    QVERIFY(App::navigatorKey() != key);
    QCOMPARE(App::navigatorKey()->currentState(), nullptr);
    QCOMPARE(&App::routeObserver(), observer);
}

void TestOvNavigator::toastsShowOneAtATimeAboveTheBottom()
{
    OvNavigator *nav = m_window->navigator();
    nav->pushPage(card(QStringLiteral("页")));
    ToastUtils::show(QStringLiteral("第一条"));
    // Showing the second toast replaces this one, and the QPointer shows when its object has been
    // deleted.
    QPointer<QLabel> first = ToastUtils::current();
    QVERIFY(first);
    ToastUtils::showLong(QStringLiteral("第二条"));
    QLabel *second = ToastUtils::current();
    QCOMPARE(second->text(), QStringLiteral("第二条"));
    TestWindow::settle();
    QVERIFY(first.isNull());
    QCOMPARE(nav->findChildren<QLabel *>(QStringLiteral("ovToast")).size(), 1);
    // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge.
    QCOMPARE(second->geometry().bottom() + 1, nav->height() - ToastUtils::aboveKeyboard);
    // One pixel is allowed because the centre of an odd or even width is rounded to a whole pixel.
    QVERIFY(std::abs(second->geometry().center().x() - nav->width() / 2) <= 1);
    // Text from anywhere is shown as it is, never as markup.
    QCOMPARE(second->textFormat(), Qt::PlainText);

    // Toasts stay above every layer, dialogs opened later included.
    OvRoute *dialog = nav->pushLayer(OvRouteKind::CenterDialog, card(QStringLiteral("对话框")));
    // Qt keeps sibling widgets in stacking order in children(), so a later index means drawn
    // above.
    QVERIFY(nav->children().indexOf(second) > nav->children().indexOf(dialog));

    // Replaces the long toast, so the wait below only has to last for the short time plus a
    // second.
    ToastUtils::show(QStringLiteral("很快消失"));
    QTRY_VERIFY_WITH_TIMEOUT(ToastUtils::current() == nullptr, ToastUtils::shortMs + 1000);
}

void TestOvNavigator::longToastsAreCutToFewLines_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("lines");
    QTest::newRow("ordinary window") << QSize(800, 600) << ToastUtils::maxLines;
    // 0 stands for no exact number: the window is too low for the full count, so the test asks for
    // at least one line and fewer than the maximum.
    QTest::newRow("low window") << QSize(500, 260) << 0;
}

// A very long message wraps to the window and stops after a few lines, its last one elided; the toast stays whole
// inside the window, its bottom edge where every toast's is.
void TestOvNavigator::longToastsAreCutToFewLines()
{
    QFETCH(QSize, window);
    QFETCH(int, lines);
    // The new window is built before the assignment destroys the one from init(), so for a moment
    // there are two.
    m_window = std::make_unique<TestWindow>(window);
    OvNavigator *nav = m_window->navigator();
    nav->pushPage(card(QStringLiteral("页")));
    QString text;
    // 120 times 25 characters make 3000, far more than fits. The line break added after them
    // checks that a break in the text does not get round the limit.
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("同步失败：服务器返回了无法识别的内容，请稍后再试。");
    text += QStringLiteral("\n末尾");
    ToastUtils::show(text);
    QLabel *toast = ToastUtils::current();
    QVERIFY(toast);
    TestWindow::settle();
    // The label keeps the full message, so the cut cannot be read from its text and is measured
    // from the height of its box.
    QCOMPARE(toast->text(), text);
    const QRect box = toast->geometry();
    QVERIFY2(box.top() >= 0, qPrintable(QStringLiteral("top %1").arg(box.top())));
    QVERIFY(box.left() >= 0 && box.right() < nav->width());
    QCOMPARE(box.bottom() + 1, nav->height() - ToastUtils::aboveKeyboard);
    const qreal pitch = QFontMetricsF(toast->font()).lineSpacing();
    // 16 pixels of the height are not text. With a line pitch of 20, for example, a box 76 high
    // gives (76 - 16) / 20 = 3 lines.
    const int shown = qRound((box.height() - 16) / pitch);
    if (lines > 0)
        QCOMPARE(shown, lines);
    else
        QVERIFY(shown >= 1 && shown < ToastUtils::maxLines);
    KitTest::grab(nav, QStringLiteral("ov_navigator"), QStringLiteral("long_toast_%1").arg(window.height()));
}

void TestOvNavigator::noticeKeepsClearOfADialogsButtons_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("titleLength");
    QTest::newRow("smallest window, long title") << QSize(700, 400) << 200;
    QTest::newRow("smallest window, short title") << QSize(700, 400) << 3;
    QTest::newRow("narrow window, long title") << QSize(700, 600) << 200;
    QTest::newRow("ordinary window, long title") << QSize(1050, 720) << 200;
}

// The notice of an unsaved chapter and the question asked over it at a close: the notice lies clear of the
// question's card (so of its buttons), shows the reason whole, and goes back to the bottom once the question is
// answered.
void TestOvNavigator::noticeKeepsClearOfADialogsButtons()
{
    QFETCH(QSize, window);
    QFETCH(int, titleLength);
    m_window = std::make_unique<TestWindow>(window);
    OvNavigator *nav = m_window->navigator();
    nav->pushPage(card(QStringLiteral("页")));
    const QString reason = QStringLiteral("磁盘空间不足");
    // The phrase has 7 characters, so 30 copies make 210, enough for the longest title of 200.
    const QString title = QStringLiteral("第一章雨夜归人").repeated(30).left(titleLength);
    const QString key = QStringLiteral("unsaved:chapter");
    // The same key is needed at the end to take the notice down again.
    ToastUtils::showNotice(key, ArticleSaveStatus::noticeText(reason, title));
    QLabel *notice = ToastUtils::notice();
    QVERIFY(notice);
    TestWindow::settle();
    // The resting place is measured before the question opens, because the notice has to return to
    // it afterwards.
    QCOMPARE(notice->geometry().bottom() + 1, nav->height() - ToastUtils::noticeBottomRoom);

    auto *dialog = new OvChoiceDialog(ArticleCloseGuard::questionTitle,
        ArticleCloseGuard::questionMessage({title}, reason), ArticleCloseGuard::answers, true);
    // The result is kept and awaited only at the end, so the test can look at the dialog while it
    // is open.
    auto answer = dialog->show();
    QList<OvDialogButton *> buttons;
    // The search is repeated on each try, so once all three buttons exist the list holds them and
    // not an earlier, shorter result.
    QTRY_COMPARE((buttons = dialog->findChildren<OvDialogButton *>()).size(), 3);
    QTRY_VERIFY(buttons.last()->isVisible());
    TestWindow::settle();
    const QString shot = QStringLiteral("notice_%1x%2_%3").arg(window.width()).arg(window.height()).arg(titleLength);
    KitTest::grab(m_window->window(), QStringLiteral("ov_navigator"), shot);
    const OvDialog *frame = dialog->findChild<OvDialog *>();
    QVERIFY(frame);
    // The card's geometry is relative to the dialog frame, so its corner is mapped to the
    // navigator, where the notice is measured.
    const QRect cardRect(frame->mapTo(nav, frame->cardGeometry().topLeft()), frame->cardGeometry().size());
    const QRect box = notice->geometry();
    const auto where
        = [&] { return QStringLiteral("notice %1, card %2").arg(KitTest::describe(box), KitTest::describe(cardRect)); };
    QVERIFY2(!box.intersects(cardRect), qPrintable(where()));
    // The buttons are checked one by one as well, which would catch one that reaches out of the
    // card and names it in the message.
    for (const OvDialogButton *button : std::as_const(buttons)) {
        const QRect at(button->mapTo(nav, QPoint(0, 0)), button->size());
        QVERIFY2(!box.intersects(at), qPrintable(button->text() + QLatin1Char(' ') + where()));
    }
    QVERIFY2(QRect(QPoint(0, 0), nav->size()).contains(box), qPrintable(where()));
    // The whole notice fits in its box: the chapter's name is shortened, the reason and the retry are in sight.
    const QString text = notice->text();
    QVERIFY(text.contains(reason) && text.endsWith(QStringLiteral("稍后将自动重试")));
    // Lays out the same text at the inner width of the box, 32 pixels less than the whole, with a
    // height of 10000 so that nothing is cut. This gives the lines the text needs, to compare with
    // those the box has room for.
    const QRect needed
        = QFontMetrics(notice->font())
              .boundingRect(QRect(0, 0, box.width() - 32, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const qreal pitch = QFontMetricsF(notice->font()).lineSpacing();
    const int neededLines = qRound(needed.height() / pitch);
    const int shownLines = qRound((box.height() - 16) / pitch);
    QVERIFY2(neededLines <= shownLines,
        qPrintable(QStringLiteral("%1 lines needed, %2 shown: ").arg(neededLines).arg(shownLines) + text));

    KitTest::tap(buttons.first());
    // The first button answers with index 0. The task is moved because its result can be taken
    // only once.
    QCOMPARE(await(std::move(answer)), 0);
    TestWindow::settle();
    // The notice may move back only after the dialog has gone, so the position is tried until it
    // fits.
    QTRY_COMPARE(notice->geometry().bottom() + 1, nav->height() - ToastUtils::noticeBottomRoom);
    ToastUtils::hideNotice(key);
    QVERIFY(!ToastUtils::notice());
}

QTEST_MAIN(TestOvNavigator)
#include "test_ov_navigator.moc"
