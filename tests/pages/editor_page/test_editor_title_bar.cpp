/*
 * Drives the editor's title bar with mouse clicks and checks the outcome in the widgets, the
 * settings, the toast log and the keyboard focus. A test calls openBook() to get a page on screen,
 * finds buttons with item() by object name, and then compares geometry or state. Changes that
 * reach the widgets through the event loop are polled with the QTRY macros, while state that must
 * follow the click at once is compared directly. Settings and the sync flags are shared between
 * tests, so cleanup() puts them back after the fixture is gone.
 */
#include "test_editor_title_bar.h"

#include <QTest>

#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/undo_utils.h"
#include "desktop/editor_page_desktop_body.h"
#include "desktop/editor_title_bar_desktop.h"
#include "editor_fixture.h"
#include "editor_mouse.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

// Endings of the buttons' object names in the order the buttons stand in the bar. The order
// matters: sizesPerStyle() walks it from left to right, and the narrow window test compares the
// overflow list with it. Sync is not in it, as its width is 50 in all three styles, and is looked
// up apart.
const QStringList commandNames{QStringLiteral("Shelf"), QStringLiteral("Catalog"), QStringLiteral("Undo"),
    QStringLiteral("Redo"), QStringLiteral("Compose"), QStringLiteral("Find"), QStringLiteral("Search"),
    QStringLiteral("Theme"), QStringLiteral("Font"), QStringLiteral("Layout"), QStringLiteral("Line"),
    QStringLiteral("History"), QStringLiteral("Stat"), QStringLiteral("Name"), QStringLiteral("More")};

// Titles of the list in the current popup, top to bottom. With no popup, or a popup without a
// list, the result is empty, so a test can poll it with QTRY_COMPARE while the menu is still
// opening.
QStringList popupTitles()
{
    QStringList titles;
    if (OvPopupView *popup = PopupUtils::current()) {
        if (auto *menu = popup->findChild<OvListPopup *>()) {
            for (const OvPopupItem &item : menu->items())
                titles << item.title;
        }
    }
    return titles;
}

// Reads the right area's setting as the text in the store, next to the typed getter, so a test can
// check the enum and its written form separately.
QString storedRightArea()
{
    return SpUtils::getString(QStringLiteral("editorRightAreaType"), QStringLiteral("<none>"));
}

} // namespace

// Both are defined here because unique_ptr needs the full EditorFixture type, which this file
// includes and the header does not.
TestEditorTitleBar::TestEditorTitleBar() = default;
TestEditorTitleBar::~TestEditorTitleBar() = default;

// Runs before each test and each data row, so no open page or log entry is carried over from the
// one before.
void TestEditorTitleBar::init()
{
    m_f = std::make_unique<EditorFixture>();
}

void TestEditorTitleBar::cleanup()
{
    // The fixture goes first, so the values below are restored after it is gone rather than under
    // a page it still holds.
    m_f.reset();
    // Without this the last style chosen would leak into the next test:
    // rightClickChoosesTheStyle() starts by expecting a bar 52 high, which holds for LabelAndIcon
    // alone.
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType::LabelAndIcon));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    // syncButtonFollowsTheSyncState() begins by checking that no mark is shown, so both flags have
    // to be down between tests.
    SyncUtils::isNeedSync().set(false);
    SyncUtils::isSyncing().set(false);
}

// Opens the fixture's small book and waits for both the page and its logic, since the tests use
// the two without further null checks. Settings that should already hold when the page is built
// are set before this call.
void TestEditorTitleBar::openBook()
{
    await(BookPage::start(m_f->small.book.id));
    QTRY_VERIFY(m_f->page());
    QTRY_VERIFY(m_f->logic());
    EditorFixture::settle();
}

// Needs an open page. The lookup is made anew on every call and gives null if no widget has the
// name; a pointer kept across a change of style can be out of date, because the bar may then hold
// new buttons.
QWidget *TestEditorTitleBar::item(const QString &name) const
{
    return m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitle") + name);
}

// One row per style. Labels shorter than four characters get shortWidth and the others longWidth;
// the two are equal for icons alone, where no label takes up room. An iconSide of 0 stands for no
// icon, and the style is passed as an int and cast back in the test.
void TestEditorTitleBar::sizesPerStyle_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<int>("shortWidth");
    QTest::addColumn<int>("longWidth");
    QTest::addColumn<int>("iconSide");
    QTest::addColumn<bool>("labelShown");
    QTest::addColumn<QSize>("markSize");
    QTest::newRow("icon and label") << int(EditorTitleBarType::LabelAndIcon) << 52 << 50 << 58 << 15 << true
                                    << QSize(10, 2);
    QTest::newRow("icon only") << int(EditorTitleBarType::OnlyIcon) << 40 << 52 << 52 << 16 << false << QSize(3, 3);
    QTest::newRow("label only") << int(EditorTitleBarType::OnlyLabel) << 40 << 52 << 66 << 0 << true << QSize(10, 2);
}

void TestEditorTitleBar::sizesPerStyle()
{
    QFETCH(int, type);
    QFETCH(int, barHeight);
    QFETCH(int, shortWidth);
    QFETCH(int, longWidth);
    QFETCH(int, iconSide);
    QFETCH(bool, labelShown);
    QFETCH(QSize, markSize);
    const auto style = EditorTitleBarType(type);
    // The style and the need-sync flag are set before the book opens, so the page is checked as
    // first built rather than after a switch.
    await(SettingEditorTitleBarType::setValue(style));
    SyncUtils::isNeedSync().set(true);
    openBook();
    QWidget *bar = m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleBar"));
    QTRY_COMPARE(bar->height(), barHeight);
    // The tab strip above and the body below follow the bar's height.
    QCOMPARE(m_f->page()->body()->y(), 40 + barHeight + 1);

    // x holds the right edge of the button before, starting from the bar's gap. Each button must
    // begin at x or further right, which proves both the order of commandNames and that no two
    // buttons overlap.
    int x = EditorTitleBarDesktop::gap;
    for (const QString &name : commandNames) {
        auto *button = qobject_cast<EditorTitleBarItem *>(item(name));
        QVERIFY2(button, qPrintable(name));
        const bool isLong = button->label().size() >= 4;
        QCOMPARE(button->width(), isLong ? longWidth : shortWidth);
        // Two pixels stay free above and below: in a bar of 52 a button is 48 high and runs from 2
        // to 50.
        QCOMPARE(button->height(), barHeight - 4);
        QCOMPARE(button->mapTo(bar, QPoint()).y(), 2);
        // With labels alone iconSide is 0, so this asks for an empty icon rectangle.
        QCOMPARE(button->iconRect().size(), QSizeF(iconSide, iconSide));
        QCOMPARE(!button->labelRect().isEmpty(), labelShown);
        // A button has a tooltip just where its label is hidden; in the other two styles the
        // pointer is null.
        QCOMPARE(button->tooltip() != nullptr, style == EditorTitleBarType::OnlyIcon);
        QVERIFY(button->mapTo(bar, QPoint()).x() >= x);
        x = button->mapTo(bar, QPoint()).x() + button->width();
    }
    // Three characters are short, four are long.
    QCOMPARE(item(QStringLiteral("Line"))->width(), shortWidth);
    QCOMPARE(item(QStringLiteral("Compose"))->width(), longWidth);

    // The sync button keeps one width in all styles, but its icon, label and mark still follow the
    // style.
    auto *sync = qobject_cast<EditorTitleBarSyncItem *>(item(QStringLiteral("Sync")));
    QVERIFY(sync);
    QCOMPARE(sync->width(), 50);
    QCOMPARE(sync->iconRect().size(), QSizeF(iconSide, iconSide));
    QCOMPARE(!sync->labelRect().isEmpty(), style != EditorTitleBarType::OnlyIcon);
    // The flag was raised before the page opened, so the mark has to appear without a further
    // change of the flag.
    QTRY_VERIFY(sync->showsPendingMark());
    QCOMPARE(sync->pendingMarkRect().size(), QSizeF(markSize));
    // These are QRectF values, whose bottom is y plus height, so the mark ends exactly 2 pixels
    // above the button's lower edge. With a width of 50 its centre is at 25.0, and a mark 3 wide
    // spans 23.5 to 26.5.
    QCOMPARE(sync->pendingMarkRect().bottom(), sync->height() - 2.0);
    QCOMPARE(sync->pendingMarkRect().center().x(), sync->width() / 2.0);
    if (style == EditorTitleBarType::OnlyIcon) {
        auto *button = qobject_cast<EditorTitleBarItem *>(item(QStringLiteral("Theme")));
        // showNow() skips the hover wait; the bubble is still polled for, as its text can be read
        // only once it exists.
        button->tooltip()->showNow();
        QTRY_VERIFY(button->tooltip()->bubble());
        QCOMPARE(button->tooltip()->bubble()->text(), QStringLiteral("主题"));
    }
    const QString name = EnumUtils::toText(style);
    m_f->savePicture(m_f->window->window(), QStringLiteral("title_bar_%1_light.png").arg(name));
    // The same page is switched to dark while open, so the second picture also covers a live
    // change of theme; cleanup() goes back to light.
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("title_bar_%1_dark.png").arg(name));
}

// Covers the style menu from opening to the stored result. The Undo button serves as target
// because a click that ran its command with no tab open would log a toast, which the last check
// looks for.
void TestEditorTitleBar::rightClickChoosesTheStyle()
{
    openBook();
    QWidget *bar = m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleBar"));
    QCOMPARE(bar->height(), 52);
    // A right click on a button opens the menu as well as one on the free part of the bar.
    for (QWidget *target : {item(QStringLiteral("Undo")), bar}) {
        // On the bar the point lies 20 pixels from the right end at half height, where no button
        // stands; on a button it is the centre.
        const QPoint at = target == bar ? QPoint(bar->width() - 20, bar->height() / 2) : target->rect().center();
        EditorMouse::clickAt(bar->window(), target->mapTo(bar->window(), at), Qt::RightButton);
        // Polled, since popupTitles() is empty until the menu is there; the comparison fixes the
        // order of the entries too.
        QTRY_COMPARE(popupTitles(),
            (QStringList{QStringLiteral("图标+标题"), QStringLiteral("仅图标"), QStringLiteral("仅标题")}));
        // The menu opens at the pointer.
        const QPoint pointer = target->mapTo(PopupUtils::navigator(), at);
        // The distance is the sum of both offsets, so a shift of (1, 1) passes and one of (2, 1)
        // does not.
        QVERIFY((PopupUtils::current()->position() - pointer).manhattanLength() <= 2);
        // Closed before the next round, so that the titles read there come from that round's own
        // menu.
        PopupUtils::dismiss();
    }
    EditorMouse::click(item(QStringLiteral("Undo")), Qt::RightButton);
    QTRY_VERIFY(PopupUtils::current());
    // Index 1 is the second entry, icons alone. Its callback is called directly instead of through
    // a click, so the popup is dismissed by hand afterwards.
    PopupUtils::current()->findChild<OvListPopup *>()->items().at(1).onTap();
    PopupUtils::dismiss();
    QTRY_COMPARE(SettingEditorTitleBarType::getValue(), EditorTitleBarType::OnlyIcon);
    QCOMPARE(SpUtils::getString(QStringLiteral("SettingEditorTitleBarType"), QString()), QStringLiteral("onlyIcon"));
    // The open page must take the new style without being reopened: 40 is the bar's height for
    // icons alone, and 52 the width of its buttons.
    QTRY_COMPARE(bar->height(), 40);
    QTRY_COMPARE(item(QStringLiteral("Compose"))->width(), 52);
    // A right click runs no command.
    QCOMPARE(m_f->ui.log().filter(QStringLiteral("未打开文章")).size(), 0);
}

// With a book open but no chapter, commands that need a text must answer with one toast and do
// nothing else.
void TestEditorTitleBar::commandsWithoutATabToast()
{
    openBook();
    for (const QString &name :
        {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Compose"), QStringLiteral("Find")}) {
        // Remembering the log's length lets mid(before) return just what this click added, so a
        // second toast or another entry would fail the comparison as well.
        const qsizetype before = m_f->ui.log().size();
        EditorMouse::click(item(name));
        QCOMPARE(m_f->ui.log().mid(before), QStringList{QStringLiteral("toast:未打开文章")});
    }
    FindBarLogic *find = m_f->logic()->findBarLogic();
    QVERIFY(!find->isVisible().value());
    // A visible find bar closes with no chapter open.
    find->show();
    // Counted again after the bar is shown, so the check below proves that closing it logs
    // nothing, not even the toast about a missing chapter.
    const qsizetype before = m_f->ui.log().size();
    EditorMouse::click(item(QStringLiteral("Find")));
    QVERIFY(!find->isVisible().value());
    QCOMPARE(m_f->ui.log().size(), before);
    // The catalogue command needs no tab.
    EditorMouse::click(item(QStringLiteral("Catalog")));
    // The flag in the logic flips during the click, while the widget may follow later and is
    // polled. The first click hides the area, so the catalogue starts out visible.
    QVERIFY(!m_f->logic()->isShowLeftArea().value());
    QTRY_VERIFY(!m_f->page()->body()->leftArea()->isVisible());
    EditorMouse::click(item(QStringLiteral("Catalog")));
    QTRY_VERIFY(m_f->page()->body()->leftArea()->isVisible());
}

// Walks one chapter through typing, undo, redo and formatting. Each step starts from the text the
// step before left behind, so their order cannot be changed.
void TestEditorTitleBar::undoRedoAndComposeActOnTheCurrentTab()
{
    // A copy from before any edit; its text is the base that the typed characters are compared
    // with below.
    const Article chapter = m_f->small.chapters[4];
    openBook();
    m_f->logic()->openTabPage(chapter, true);
    TagLogic *tab = m_f->logic()->curTagLogic().value();
    QVERIFY(tab);
    auto *editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id);
    // Tested from left to right, so the parts may appear one after another while the macro polls
    // without a null pointer being followed.
    QTRY_VERIFY(editor && editor->textField() && editor->textField()->edit()->isVisible());
    QWidget *edit = editor->textField()->edit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The loose spaces give the formatting command something to change. The comparison below also
    // shows that a freshly opened chapter has its caret at the end, since the keys land after the
    // whole text.
    QTest::keyClicks(edit, QStringLiteral("  x  "));
    const QString typed = tab->textController()->text();
    QCOMPARE(typed, chapter.text + QStringLiteral("  x  "));

    EditorMouse::click(item(QStringLiteral("Undo")));
    QVERIFY(tab->textController()->text() != typed);
    EditorMouse::click(item(QStringLiteral("Redo")));
    QCOMPARE(tab->textController()->text(), typed);
    // Taken after the redo and before the formatting, so the difference of one belongs to the
    // Compose command alone.
    const int steps = tab->undoUtils().historyCount();
    EditorMouse::click(item(QStringLiteral("Compose")));
    QVERIFY(tab->textController()->text() != typed);
    QCOMPARE(tab->undoUtils().historyCount(), steps + 1);
    QVERIFY(m_f->ui.log().contains(QStringLiteral("toast:") + TagLogic::smartComposeDone));
    // The save may come after the click, so the stored chapter is polled until it matches the
    // controller.
    QTRY_COMPARE(EditorFixture::stored<Article>(chapter.id)->text, tab->textController()->text());
    // Re-formatting is one step: one undo brings the typed text back.
    EditorMouse::click(item(QStringLiteral("Undo")));
    QCOMPARE(tab->textController()->text(), typed);

    // The find command shows the bar with the replace row as it was, and hides it again.
    FindBarLogic *find = m_f->logic()->findBarLogic();
    // Raised before the bar opens: a command that opened the bar with the replace row reset would
    // fail the check after the first click.
    find->isShowReplace().set(true);
    EditorMouse::click(item(QStringLiteral("Find")));
    QVERIFY(find->isVisible().value());
    QVERIFY(find->isShowReplace().value());
    EditorMouse::click(item(QStringLiteral("Find")));
    QVERIFY(!find->isVisible().value());
}

// Clicks through a chain of states: a button opens its panel, the same button closes it, and
// another button switches over with no step through Hide.
void TestEditorTitleBar::panelButtonsToggleTheRightArea()
{
    openBook();
    QWidget *right = m_f->page()->body()->rightArea();
    QVERIFY(!right->isVisible());
    // One click with the setting and the stored text expected after it. A step counts on the state
    // left by the step before.
    struct Step
    {
        QString button;
        EditorRightAreaType shown;
        QString stored;
    };
    // History comes three times to show open, close and open again; Theme then replaces it
    // directly. The last pair closes the area, so the loop ends where it began.
    const QList<Step> steps{
        {QStringLiteral("History"), EditorRightAreaType::History, QStringLiteral("history")},
        {QStringLiteral("History"), EditorRightAreaType::Hide, QString()},
        {QStringLiteral("History"), EditorRightAreaType::History, QStringLiteral("history")},
        {QStringLiteral("Theme"), EditorRightAreaType::Theme, QStringLiteral("theme")},
        {QStringLiteral("Font"), EditorRightAreaType::Font, QStringLiteral("font")},
        {QStringLiteral("Layout"), EditorRightAreaType::Layout, QStringLiteral("layout")},
        {QStringLiteral("Line"), EditorRightAreaType::Line, QStringLiteral("line")},
        {QStringLiteral("More"), EditorRightAreaType::More, QStringLiteral("more")},
        {QStringLiteral("More"), EditorRightAreaType::Hide, QString()},
    };
    for (const Step &step : steps) {
        EditorMouse::click(item(step.button));
        // Waiting for the setting comes first; the stored text is then read once, and the
        // visibility is polled because the layout may lag behind.
        QTRY_COMPARE(SettingUtils::editorRightAreaType().getValue(), step.shown);
        QCOMPARE(storedRightArea(), step.stored);
        QTRY_COMPARE(right->isVisible(), step.shown != EditorRightAreaType::Hide);
    }
}

// Raises the two sync flags one after the other and reads the button after each. The need-sync
// flag stays up to the end, so the mark must give way while syncing and return afterwards.
void TestEditorTitleBar::syncButtonFollowsTheSyncState()
{
    openBook();
    auto *sync = qobject_cast<EditorTitleBarSyncItem *>(item(QStringLiteral("Sync")));
    QVERIFY(sync);
    QVERIFY(!sync->showsPendingMark());
    QCOMPARE(sync->label(), QStringLiteral("同步"));
    // The mark follows the need-sync flag alone, signed in or not.
    SyncUtils::isNeedSync().set(true);
    QTRY_VERIFY(sync->showsPendingMark());
    SyncUtils::isSyncing().set(true);
    QTRY_VERIFY(sync->showsSpinner());
    QVERIFY(!sync->showsPendingMark());
    QCOMPARE(sync->label(), QStringLiteral("同步中"));
    m_f->savePicture(
        m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleBar")), QStringLiteral("title_bar_syncing.png"));
    // Label only: no spinner, the label tells.
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType::OnlyLabel));
    // A change of style replaces the button, so the lookup is polled until it gives another
    // object. The old pointer is just compared here, not followed, and is then replaced by the new
    // one.
    QTRY_VERIFY(item(QStringLiteral("Sync")) != sync);
    sync = qobject_cast<EditorTitleBarSyncItem *>(item(QStringLiteral("Sync")));
    QTRY_COMPARE(sync->label(), QStringLiteral("同步中"));
    QVERIFY(!sync->showsSpinner());
    QVERIFY(sync->iconRect().isEmpty());
    // Only the syncing flag drops; the mark checked below comes from the need-sync flag that is
    // still raised.
    SyncUtils::isSyncing().set(false);
    QTRY_COMPARE(sync->label(), QStringLiteral("同步"));
    QVERIFY(sync->showsPendingMark());
}

// A button that took the focus would interrupt typing, so the field must still have it after each
// click, and at the end a typed letter must arrive in the text.
void TestEditorTitleBar::buttonsLeaveTheFocusInTheField()
{
    const Article chapter = m_f->small.chapters[4];
    openBook();
    m_f->logic()->openTabPage(chapter, true);
    auto *editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id);
    QTRY_VERIFY(editor && editor->textField() && editor->textField()->edit()->isVisible());
    QWidget *edit = editor->textField()->edit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Every command that opens no dialog, and the free part of the bar.
    for (const QString &name : {QStringLiteral("Catalog"), QStringLiteral("Undo"), QStringLiteral("Redo"),
             QStringLiteral("Theme"), QStringLiteral("Theme"), QStringLiteral("Sync")}) {
        // Theme is in the list twice: the first click opens the panel and the second closes it, so
        // both directions are covered.
        EditorMouse::click(item(name));
        // Focus can also move after the click, for example when a panel appears, so pending work
        // is finished before looking.
        EditorFixture::settle();
        QVERIFY2(edit->hasFocus(), qPrintable(name));
    }
    QWidget *bar = m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleBar"));
    EditorMouse::clickAt(bar->window(), bar->mapTo(bar->window(), QPoint(bar->width() - 10, 10)));
    QVERIFY(edit->hasFocus());
    // So typing goes on where it was.
    QTest::keyClicks(edit, QStringLiteral("y"));
    QVERIFY(m_f->logic()->curTagLogic().value()->textController()->text().endsWith(QLatin1Char('y')));
}

// Both rows are styles with labels, whose long buttons are wider than those with icons alone (58
// and 66 against 52).
void TestEditorTitleBar::narrowWindowKeepsEveryCommandReachable_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("icon and label") << int(EditorTitleBarType::LabelAndIcon);
    QTest::newRow("label only") << int(EditorTitleBarType::OnlyLabel);
}

// At the narrowest window, with the catalogue and the history panel open: each command is a whole button in the bar
// or an entry of the list at its end, which runs it; the text column keeps some twenty characters a line.
void TestEditorTitleBar::narrowWindowKeepsEveryCommandReachable()
{
    QFETCH(int, type);
    // Style, panel and window size are set before the book opens, so the page is laid out narrow
    // from the start.
    await(SettingEditorTitleBarType::setValue(EditorTitleBarType(type)));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::History));
    m_f->window->window()->resize(700, 560);
    openBook();
    m_f->logic()->isShowLeftArea().set(true);
    const Article chapter = m_f->small.chapters[4];
    m_f->logic()->openTabPage(chapter, true);
    auto *editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id);
    QTRY_VERIFY(editor && editor->textField() && editor->textField()->edit()->isVisible());
    QTRY_VERIFY(m_f->page()->body()->rightArea()->isVisible());
    QTRY_VERIFY(m_f->page()->body()->leftArea()->isVisible());
    EditorFixture::settle();
    QWidget *bar = m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleBar"));
    QTRY_COMPARE(bar->width(), 700);
    m_f->savePicture(m_f->window->window(), QStringLiteral("title_bar_narrow_%1.png").arg(type));

    // A button counts as present only if its full rectangle lies inside the bar; one cut off at
    // the edge is treated as missing and must then be in the list.
    const auto wholeInBar = [bar](const QWidget *button) {
        return button && button->isVisible()
            && bar->rect().contains(QRect(button->mapTo(bar, QPoint()), button->size()));
    };
    QStringList shown;
    QStringList listed;
    // Sync is appended last, so if it does not fit it is expected as the last entry. Buttons that
    // do not fit still exist as widgets, and their accessible names must equal the titles of the
    // entries.
    for (const QString &name : commandNames + QStringList{QStringLiteral("Sync")}) {
        QWidget *button = item(name);
        QVERIFY2(button, qPrintable(name));
        if (wholeInBar(button))
            shown << name;
        else
            listed << button->accessibleName();
    }
    // At 700 pixels at least one command has to overflow, otherwise the list would have nothing to
    // prove.
    QVERIFY2(!listed.isEmpty(), qPrintable(shown.join(u' ')));
    QWidget *more = item(QStringLiteral("Overflow"));
    QVERIFY(wholeInBar(more));
    // The list holds exactly the commands the bar has no room for, in the bar's order.
    EditorMouse::click(more);
    QTRY_VERIFY(PopupUtils::current());
    QCOMPARE(popupTitles(), listed);
    // This entry is tapped below, so it has to be among those pushed out of the bar.
    QVERIFY2(listed.contains(QStringLiteral("更多设置")), qPrintable(listed.join(u' ')));
    // A copy of the items, so the loop does not depend on the popup's own list while a callback
    // runs.
    const QList<OvPopupItem> entries = PopupUtils::current()->findChild<OvListPopup *>()->items();
    for (const OvPopupItem &entry : entries) {
        if (entry.title == QStringLiteral("更多设置"))
            entry.onTap();
    }
    PopupUtils::dismiss();
    QTRY_COMPARE(SettingUtils::editorRightAreaType().getValue(), EditorRightAreaType::More);

    // The side areas keep the least their panels are laid out for and the text column takes the rest; with the
    // catalogue hidden, twenty characters of the body's size fit on a line of it.
    EditorFixture::settle();
    EditorPageDesktopBody *body = m_f->page()->body();
    QCOMPARE(body->rightArea()->width(), EditorPageDesktopBody::minShrunkSide);
    // The three areas and 2 further pixels make up the body's full width, so the centre gets all
    // that the sides leave.
    QCOMPARE(body->centre()->width(), body->width() - 2 - body->leftArea()->width() - body->rightArea()->width());
    m_f->logic()->isShowLeftArea().set(false);
    QTRY_VERIFY(!body->leftArea()->isVisible());
    EditorFixture::settle();
    OvPlainTextEdit *edit = editor->textField()->edit();
    // Width of twenty full-width ideographs in the editor's own font; at one em each, 16 pixel
    // type would need about 320 pixels.
    const int wide = QFontMetrics(edit->font()).horizontalAdvance(QString(20, QChar(0x4E2D)));
    QTRY_VERIFY2(edit->viewport()->width() >= wide,
        qPrintable(QStringLiteral("%1 < %2").arg(edit->viewport()->width()).arg(wide)));
    // The catalogue comes back first, so the wide window is checked with both side areas open.
    m_f->logic()->isShowLeftArea().set(true);

    // A wide window shows every button and no list.
    m_f->window->window()->resize(1280, 800);
    // The overflow button must vanish once all commands fit; polled, as the resize is laid out
    // later.
    QTRY_VERIFY(!more->isVisible());
    for (const QString &name : commandNames)
        QVERIFY2(wholeInBar(item(name)), qPrintable(name));
}
