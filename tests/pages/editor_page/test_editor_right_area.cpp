/*
 * Drives the editor page as a user would and checks the setting panels on its right side: that
 * they show, fit, read well, close, and act on the open chapter. A typical test stores a panel
 * type in the settings, calls openBook() and openChapter(), and then asks panel() for the widget
 * named after the type now set. Two kinds of state are shared: the fixture m_f, made anew for each
 * run of a test, and the settings, which outlive it and are put back by cleanup(). The free
 * functions at the top return lists of faults, so an empty list is a pass and a failure message
 * can name the widgets. Many steps finish later in the event loop, hence the QTRY macros and
 * EditorFixture::settle() before anything is measured.
 */
#include "test_editor_right_area.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/helper/history_helper.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/time_utils.h"
#include "desktop/editor_page_desktop_body.h"
#include "desktop/editor_tab_bar_desktop.h"
#include "editor_fixture.h"
#include "editor_mouse.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "pages/editor_setting_page/editor_base_dialog.h"
#include "pages/editor_setting_page/editor_history_desktop.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "pages/history_page/history_page.h"
#include "pages/history_page/history_page_logic.h"
#include "widgets/drop_down_probe.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_drag/ov_drag.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_tooltip/ov_tooltip.h"
#include "widgets/ov_window/window_utils.h"

namespace {

// The widgets under root that would take the keyboard focus from a click, text inputs aside.
QStringList focusTakers(const QWidget *root)
{
    // Only widgets below root are looked at, not root itself. Each entry holds the class and
    // object name, so a failed comparison shows which widget to correct.
    QStringList takers;
    const auto children = root->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        // Text inputs take it by right; the list of an open drop-down lives in a pop-up window of its own.
        if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QLineEdit *>(w)
            || w->window() != root->window())
            continue;
        // The bit test also catches Qt::StrongFocus and Qt::WheelFocus, which both include
        // ClickFocus; a widget with TabFocus or NoFocus passes.
        if (w->focusPolicy() & Qt::ClickFocus)
            takers << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return takers;
}

// The texts a user could read now under root: isVisible() is false as well when a parent is
// hidden, so labels on a page that is not shown are left out. Texts come back untrimmed, so a
// caller has to match trailing spaces too.
QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    const auto labels = root->findChildren<OvText *>();
    for (const OvText *label : labels) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

// What of root's shown widgets lies outside it left or right, is squeezed below its least width, or (for texts) is
// cut short or runs into another text; empty when every control is whole.
QStringList cutOrCrowded(const QWidget *root)
{
    // Works in two passes: the first checks each widget alone and gathers the texts, the second
    // compares every pair of those texts. All places are in root's coordinates, so widgets with
    // different parents can be compared.
    QStringList faults;
    // Describes a widget for the failure message, with its left and right pixel columns inside
    // root, both inclusive.
    const auto name = [root](const QWidget *w) {
        const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
        const auto *text = qobject_cast<const OvText *>(w);
        return QStringLiteral("%1 %2 \"%3\" at %4..%5")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text ? text->text() : QString())
            .arg(at.left())
            .arg(at.right());
    };
    QList<const OvText *> texts;
    const auto children = root->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        // isVisibleTo(root) asks about the widgets between w and root, not whether the window
        // itself is on screen. Widgets in windows of their own are left out because their place
        // says nothing about the panel's layout, and empty ones because they draw nothing.
        if (!w->isVisibleTo(root) || w->window() != root->window() || w->size().isEmpty())
            continue;
        const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
        // QRect::right() is the last column inside the rectangle, so in a root 210 wide a widget
        // ending at column 209 is whole and one ending at 210 is outside.
        if (at.left() < 0 || at.right() >= root->width())
            faults << QStringLiteral("outside: ") + name(w);
        // Drop-downs and switches are measured against their least size, whereas a text, below,
        // needs its full size hint to be read whole.
        if ((qobject_cast<const QComboBox *>(w) || qobject_cast<const OvSwitch *>(w))
            && w->width() < w->minimumSizeHint().width())
            faults << QStringLiteral("squeezed: ") + name(w);
        if (const auto *text = qobject_cast<const OvText *>(w); text && !text->text().trimmed().isEmpty()) {
            // Blank labels never get here: spacers with no text may touch their neighbours without
            // harm.
            texts << text;
            if (text->width() < text->sizeHint().width())
                faults << QStringLiteral("cut: ") + name(w);
        }
    }
    // Texts side by side keep a gap the eye sees: closer than that, two labels read as one word.
    constexpr int readableGap = 4;
    // Starting j after i reports each pair once and never compares a text with itself.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRect a(texts[i]->mapTo(root, QPoint(0, 0)), texts[i]->size());
            const QRect b(texts[j]->mapTo(root, QPoint(0, 0)), texts[j]->size());
            // True when the two share at least one pixel row; texts on separate lines may be as
            // close as they like.
            const bool sideBySide = a.top() <= b.bottom() && b.top() <= a.bottom();
            // Counts the free columns between the two, whichever comes first. With one text at
            // 10..49 and the other at 52..90 it is 52 - 49 - 1 = 2, under the 4 needed; a start at
            // 54 gives 4 and passes. Overlapping columns give a negative gap.
            const int gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;
            if (a.intersects(b) || (sideBySide && gap < readableGap))
                faults << QStringLiteral("crowded: ") + name(texts[i]) + QStringLiteral(" and ") + name(texts[j]);
        }
    }
    return faults;
}

// The scroll views under root that scroll further than their content reaches (onto blank space below it): the
// content ends with the lowest shown control, allowing for the padding under it.
QStringList scrollsPastItsContent(const QWidget *root)
{
    // The blank space allowed under the last control; a panel with more bottom padding than this
    // is reported as soon as it scrolls that far.
    constexpr int padding = 16;
    QStringList faults;
    const auto areas = root->findChildren<QScrollArea *>();
    for (const QScrollArea *area : areas) {
        const QWidget *body = area->widget();
        if (!area->isVisibleTo(root) || !body)
            continue;
        // The lower edge of the lowest shown leaf, in the coordinates of the scrolled body, so the
        // current scroll position does not matter.
        int bottom = 0;
        const auto children = body->findChildren<QWidget *>();
        for (const QWidget *w : children) {
            // Only widgets without a shown child count. A container may be stretched over the
            // blank space this check is looking for, and would hide it.
            const bool leaf = std::none_of(children.begin(), children.end(),
                [w](const QWidget *c) { return c->parentWidget() == w && c->isVisibleTo(w); });
            if (leaf && w->isVisibleTo(body))
                bottom = std::max(bottom, w->mapTo(body, QPoint(0, w->height())).y());
        }
        // How far the view has to scroll to bring the content's end into sight. With the content
        // ending at 700 and a viewport 440 high it is 700 + 16 - 440 = 276, so a scroll bar
        // maximum of 277 is a fault. Content that fits gives 0, and then no scrolling at all is
        // accepted.
        const int reach = std::max(0, bottom + padding - area->viewport()->height());
        if (area->verticalScrollBar()->maximum() > reach)
            faults << QStringLiteral("scrolls %1 px, its content needs %2 (shown controls end at %3 of %4)")
                          .arg(area->verticalScrollBar()->maximum())
                          .arg(reach)
                          .arg(bottom)
                          .arg(area->viewport()->height());
    }
    return faults;
}

// Reads the entry straight from storage, past the setting object, to show what was really written.
// The fallback text marks a missing entry, so it cannot be taken for one that is stored without
// text.
QString storedRightArea()
{
    return SpUtils::getString(QStringLiteral("editorRightAreaType"), QStringLiteral("<none>"));
}

} // namespace

// Constructor and destructor are defined here, where editor_fixture.h makes EditorFixture a
// complete type: deleting what m_f owns needs it.
TestEditorRightArea::TestEditorRightArea() = default;
TestEditorRightArea::~TestEditorRightArea() = default;

// Qt Test calls this before every test function, and for each row of a data-driven one, so no run
// sees the book or window of another.
void TestEditorRightArea::init()
{
    m_f = std::make_unique<EditorFixture>();
}

// Runs after each test and each data row, also after a failed one, so a setting changed by a test
// belongs here. The fixture goes first: the settings are put back when its page no longer depends
// on them.
void TestEditorRightArea::cleanup()
{
    m_f.reset();
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    // morePanelStoresAndApplies() counts on this value: it expects the indent of two characters to
    // be shown and ticked at its start.
    await(SettingUtils::paragraphIndent().setValue(QStringLiteral("two")));
    await(SettingUtils::isOnlyTextMode().setValue(false));
    await(SettingUtils::isTwinSymbol().setValue(false));
    await(SettingUtils::openMoveToBottom().setValue(false));
    await(SettingUtils::editorRowLineShow().setValue(false));
    await(SettingEditorBar::setLeftAreaWidth(SettingEditorBar::defAreaWidth));
    await(SettingEditorBar::setRightAreaWidth(SettingEditorBar::defAreaWidth));
    // One history test fixes and advances the time; clearing the clock keeps that from reaching
    // the tests after it.
    TimeUtils::setClock({});
}

// Starts the page for the fixture's small book and waits for both the widget and its logic, since
// openChapter() uses the two. Settings and window sizes that must hold from the first layout are
// set before this call.
void TestEditorRightArea::openBook()
{
    await(BookPage::start(m_f->small.book.id));
    QTRY_VERIFY(m_f->page());
    QTRY_VERIFY(m_f->logic());
    EditorFixture::settle();
}

// Opens the chapter at this position of the small book in a tab and waits up to 10 seconds for its
// text field. It uses qWaitFor because the QTRY macros return without a value, which a function
// returning a pointer cannot do. The index must be one the fixture's list has.
OvEditor *TestEditorRightArea::openChapter(int index)
{
    const QString id = m_f->small.chapters[index].id;
    // The chapter is read from storage rather than taken from the fixture's copy, so a text a test
    // has saved beforehand is the one that opens.
    m_f->logic()->openTabPage(*EditorFixture::stored<Article>(id), false);
    OvEditor *editor = nullptr;
    // The caller checks for null.
    QTest::qWaitFor(
        [&] {
            // Looked up on every try, as the editor may not exist yet when the wait begins.
            editor = m_f->page()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + id);
            return editor && editor->textField() && editor->textField()->edit()->isVisible();
        },
        10000);
    // Null means that no editor, or no text field in it, was found. The visibility waited for
    // above is not tested again here.
    return editor && editor->textField() ? editor : nullptr;
}

// Finds the panel by the text of the current setting, which is also its object name. The result
// changes with the setting and can be null while the page is still catching up, so callers wait
// for it and ask again after a change instead of keeping the pointer.
QWidget *TestEditorRightArea::panel() const
{
    const QString name = EnumUtils::toText(SettingUtils::editorRightAreaType().getValue());
    return m_f->page()->body()->rightArea()->findChild<QWidget *>(name);
}

// The rows come from the enum itself, so a new panel type is tested without being added here. Hide
// is left out because it stands for no panel.
void TestEditorRightArea::everyPanelShowsAndClosesItself_data()
{
    QTest::addColumn<int>("type");
    for (const EditorRightAreaType type : EnumUtils::members<EditorRightAreaType>()) {
        if (type != EditorRightAreaType::Hide)
            QTest::newRow(qPrintable(EnumUtils::toText(type))) << int(type);
    }
}

// Takes one panel through its whole life: shown at the set type, checked for size and focus,
// switched to the dark colours, and closed with its own button, which must also change the
// setting, the stored entry and the side handle.
void TestEditorRightArea::everyPanelShowsAndClosesItself()
{
    QFETCH(int, type);
    const auto shown = EditorRightAreaType(type);
    await(SettingUtils::editorRightAreaType().setValue(shown));
    openBook();
    QVERIFY(openChapter(4));
    QWidget *right = m_f->page()->body()->rightArea();
    QTRY_VERIFY(right->isVisible());
    QCOMPARE(right->width(), 210);
    QTRY_VERIFY(panel());
    QTRY_VERIFY(panel()->isVisible());
    QCOMPARE(panel()->geometry().size(), right->size());
    EditorFixture::settle();
    // No control of the panel may take the focus on a click, or the writer would lose the caret in
    // the text. The names are joined so that a failure prints them all.
    QCOMPARE(focusTakers(right).join(QLatin1Char(',')), QString());

    const QString name = EnumUtils::toText(shown);
    m_f->savePicture(m_f->window->window(), QStringLiteral("panel_%1_light.png").arg(name));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("panel_%1_dark.png").arg(name));
    // Asked for again after the change of theme, since the panel from before could have been
    // replaced by a new one.
    QTRY_VERIFY(panel());
    // Rows kept across the change of colours take the dark set too.
    const auto sliders = panel()->findChildren<OvItemSlider *>();
    for (const OvItemSlider *slider : sliders) {
        const auto *value = slider->findChild<OvText *>(QStringLiteral("value"));
        // The expected colour is wrapped in an optional, so a label whose colour was never set
        // fails as well.
        QCOMPARE(value->options().color, std::optional<QColor>(OvThemeUtils::getColors(value).text33));
    }

    // The panels are built on three different bases, each with its own way to reach the close
    // button; the last kind sits inside the panel and has to be searched for. A panel of another
    // kind leaves this null and fails the check below until it gets a branch.
    QWidget *close = nullptr;
    if (auto *frame = qobject_cast<EditorBaseDialog *>(panel()))
        close = frame->closeButton();
    else if (auto *history = qobject_cast<EditorHistoryDesktop *>(panel()))
        close = history->closeButton();
    else if (auto *view = panel()->findChild<EditorSettingViewDesktop *>())
        close = view->closeButton();
    QVERIFY(close);
    EditorMouse::click(close);
    QTRY_COMPARE(SettingUtils::editorRightAreaType().getValue(), EditorRightAreaType::Hide);
    // Compared without waiting: the entry must already be written by the time the setting reads
    // Hide.
    QCOMPARE(storedRightArea(), QString());
    QTRY_VERIFY(!right->isVisible());
    QVERIFY(!m_f->page()->body()->rightHandle()->isVisible());
}

// Crosses each panel type with two heights, the least the window allows and 500, giving row names
// made of the type and the height.
void TestEditorRightArea::everyPanelIsWholeAtTheSmallestWindow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("height");
    for (const EditorRightAreaType type : EnumUtils::members<EditorRightAreaType>()) {
        if (type == EditorRightAreaType::Hide)
            continue;
        for (const int height : {WindowUtils::minimumHeight, 500})
            QTest::addRow("%s_%d", qPrintable(EnumUtils::toText(type)), height) << int(type) << height;
    }
}

// In the narrowest window, with the catalogue shown too, the right area keeps the width its panels are laid out
// for, every control of the panel lies whole inside it, every label apart from the others, and the panel scrolls
// only as far as its rows reach; in the light and the dark mode, and on both pages of the theme panel.
void TestEditorRightArea::everyPanelIsWholeAtTheSmallestWindow()
{
    // The settings and the window size are set before the page starts, so it is laid out for the
    // narrow window from the beginning. Each mode is then checked in turn on the same open page.
    QFETCH(int, type);
    QFETCH(int, height);
    const auto shown = EditorRightAreaType(type);
    // The lined-paper panel with all its rows.
    await(SettingUtils::editorRowLineShow().setValue(true));
    await(SettingUtils::editorRightAreaType().setValue(shown));
    m_f->window->window()->resize(WindowUtils::minimumWidth, height);
    openBook();
    QVERIFY(openChapter(4));
    QWidget *right = m_f->page()->body()->rightArea();
    QTRY_VERIFY(panel() && panel()->isVisible());
    QVERIFY(m_f->page()->body()->leftArea()->isVisible());
    QVERIFY2(right->width() >= int(SettingEditorBar::minAreaWidth), qPrintable(QString::number(right->width())));
    // right() is the last column inside the area, so it has to stay below the body's width;
    // otherwise the area would reach past the window's edge.
    QVERIFY(right->geometry().right() < m_f->page()->body()->width());
    const QString name = EnumUtils::toText(shown);
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        const QString look = QStringLiteral("%1_%2").arg(height).arg(mode == ThemeMode::Dark ? "dark" : "light");
        // The theme panel's page of presets, then its page of the theme's own colours and picture.
        for (const int tab : shown == EditorRightAreaType::Theme ? QList<int>{0, 1} : QList<int>{0}) {
            if (tab == 1) {
                QWidget *own = panel()->findChild<QWidget *>(QStringLiteral("tab1"));
                QVERIFY(own);
                EditorMouse::click(own);
                // This label is on the theme's own page and not among the presets, so its
                // appearance shows that the click has switched pages; further down its absence
                // shows the way back.
                QTRY_VERIFY(shownTexts(panel()).contains(QStringLiteral("文字颜色")));
            }
            EditorFixture::settle();
            m_f->savePicture(
                m_f->window->window(), QStringLiteral("smallest_%1%2_%3.png").arg(name, tab == 1 ? "_own" : "", look));
            // Both checks run before the verdict, so one failure lists everything wrong in this
            // state.
            const QStringList faults = cutOrCrowded(right) + scrollsPastItsContent(right);
            const QString where = look + (tab == 1 ? QStringLiteral(" 自定义") : QString());
            QVERIFY2(faults.isEmpty(), qPrintable(where + QStringLiteral("\n") + faults.join(QStringLiteral("\n"))));
            // Its five rows fit in a window 500 high.
            if (tab == 1 && height >= 500)
                QVERIFY(!qobject_cast<EditorBaseDialog *>(panel())->scrollArea()->verticalScrollBar()->isVisible());
        }
        if (shown == EditorRightAreaType::Theme) {
            // The next mode starts again from the presets.
            QWidget *presets = panel()->findChild<QWidget *>(QStringLiteral("tab0"));
            QVERIFY(presets);
            EditorMouse::click(presets);
            QTRY_VERIFY(!shownTexts(panel()).contains(QStringLiteral("文字颜色")));
        }
    }
}

// Checks the way from a stored text to a visible panel. The same text serves as the storage value
// and as the panel's object name.
void TestEditorRightArea::storedPanelOpensWithTheScreen()
{
    // As a restart would find it: the stored text is read back into the type.
    await(SpUtils::putString(QStringLiteral("editorRightAreaType"), QStringLiteral("layout")));
    // The entry was written past the setting object, which has to read it again to learn of it.
    SettingUtils::editorRightAreaType().reload();
    QCOMPARE(SettingUtils::editorRightAreaType().getValue(), EditorRightAreaType::Layout);
    openBook();
    QTRY_VERIFY(panel() && panel()->isVisible());
    QCOMPARE(panel()->objectName(), QStringLiteral("layout"));
}

// Follows the number of kept versions through three rounds of typing: "a" makes it 1, "bc" within
// the interval leaves it at 1, and "d" after the interval makes it 2. The same list widget has to
// live through all of it, as a rebuilt one would lose its place.
void TestEditorRightArea::historyPanelFollowsSnapshotsNotKeystrokes()
{
    // With the time held still, a slow machine cannot pass the snapshot interval by itself; only
    // advance() below moves it.
    TimeUtils::setFixedNow(TimeUtils::now());
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::History));
    openBook();
    OvEditor *editor = openChapter(4);
    QVERIFY(editor);
    const QString id = m_f->small.chapters[4].id;
    HistoryPage *list = nullptr;
    // The assignment is part of the condition, so each try looks the list up again until it
    // exists.
    QTRY_VERIFY((list = m_f->page()->body()->rightArea()->findChild<HistoryPage *>()));
    // A QPointer turns null when its widget is destroyed, which shows at the end whether the list
    // was replaced.
    const QPointer<HistoryPage> first = list;
    HistoryPageLogic *logic = list->logic();
    QTRY_COMPARE(logic->versions().size(), 0);
    EditorFixture::settle();
    QSignalSpy reloads(&logic->versions(), &ObservableBase::changed);
    QWidget *edit = editor->textField()->edit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // The first save keeps the text before it as a version.
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTRY_COMPARE(logic->versions().size(), 1);
    QTRY_COMPARE(EditorFixture::stored<Article>(id)->text, m_f->small.chapters[4].text + QLatin1Char('a'));
    // Saves inside the snapshot interval keep no version: the list is not read again, nor made anew.
    EditorFixture::settle();
    // settle() has let the signals of the first version arrive, so whatever is counted from here
    // on comes from the saves that follow.
    reloads.clear();
    QTest::keyClicks(edit, QStringLiteral("bc"));
    QTRY_COMPARE(EditorFixture::stored<Article>(id)->text, m_f->small.chapters[4].text + QStringLiteral("abc"));
    EditorFixture::settle();
    QCOMPARE(reloads.count(), 0);
    QCOMPARE(logic->versions().size(), 1);
    // Past the interval the next save keeps one more, and the open list shows it.
    TimeUtils::advance(HistoryHelper::snapshotInterval + 1);
    QTest::keyClicks(edit, QStringLiteral("d"));
    QTRY_COMPARE(logic->versions().size(), 2);
    QTRY_COMPARE(m_f->page()->body()->rightArea()->findChildren<QWidget *>(QStringLiteral("historyRow")).size(), 2);
    QVERIFY(first);
    QCOMPARE(m_f->page()->body()->rightArea()->findChild<HistoryPage *>(), first.data());
    // At least one, not exactly one: how many signals a single reload sends is left open.
    QVERIFY(reloads.count() >= 1);
    m_f->savePicture(m_f->window->window(), QStringLiteral("panel_history_versions.png"));
}

// Opens two tabs, goes back to the first and then closes all; the panel must show the history of
// whichever chapter is current. Chapter 4 comes first because the tab opened last is the current
// one.
void TestEditorRightArea::historyPanelFollowsTheCurrentTab()
{
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::History));
    openBook();
    openChapter(0);
    openChapter(4);
    auto *history = qobject_cast<EditorHistoryDesktop *>(panel());
    QVERIFY(history);
    QTRY_COMPARE(history->shownArticleId(), m_f->small.chapters[4].id);
    m_f->logic()->tagPageTabController()->animateTo(0);
    QTRY_COMPARE(history->shownArticleId(), m_f->small.chapters[0].id);
    // Exactly one list: the one of the chapter left behind must be gone, not stacked under the new
    // one.
    QTRY_COMPARE(m_f->page()->body()->rightArea()->findChildren<HistoryPage *>().size(), 1);

    history->helpTooltip()->showNow();
    QTRY_VERIFY(history->helpTooltip()->bubble());
    QCOMPARE(history->helpTooltip()->bubble()->text(), EditorHistoryDesktop::helpText);
    // Five breaks make six lines of help, so a line added to or taken from the text changes this
    // number.
    QCOMPARE(EditorHistoryDesktop::helpText.count(QLatin1Char('\n')), 5);
    EditorFixture::settle();
    m_f->savePicture(m_f->window->window(), QStringLiteral("panel_history_help.png"));
    history->helpTooltip()->hide();

    // With no tab open only the header stays.
    m_f->logic()->closeAllTabPage();
    QTRY_COMPARE(history->shownArticleId(), QString());
    QTRY_VERIFY(!m_f->page()->body()->rightArea()->findChild<HistoryPage *>());
    // The header's text ends in a space, and contains() needs the whole string to match.
    QVERIFY(shownTexts(history).contains(QStringLiteral("历史版本 ")));
}

// Changes two settings through the panel, one from a list and one by a switch, and checks that
// each is stored and takes effect at once.
void TestEditorRightArea::morePanelStoresAndApplies()
{
    const Article chapter = m_f->small.chapters[4];
    // Three characters and two punctuation marks, so that counting with and without punctuation
    // gives different numbers. Saved before the chapter is opened, because openChapter() reads the
    // stored row.
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("一，二。三")));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::More));
    openBook();
    openChapter(4);
    QTRY_VERIFY(panel() && panel()->isVisible());
    QVERIFY(shownTexts(panel()).contains(QStringLiteral("缩进2字符")));
    for (const QString &heading :
        {QStringLiteral("排版设置"), QStringLiteral("输入设置"), QStringLiteral("字数设置"), QStringLiteral("其他")})
        QVERIFY2(shownTexts(panel()).contains(heading), qPrintable(heading));

    // The choice list ticks the stored value; a row stores its value and closes the list.
    EditorMouse::click(panel()->findChild<QWidget *>(QStringLiteral("paragraphIndent")));
    QWidget *sheet = nullptr;
    // Searched for from the window, since the sheet is not looked for inside the panel that opened
    // it.
    QTRY_VERIFY((sheet = m_f->window->window()->findChild<QWidget *>(QStringLiteral("paragraphIndentList"))));
    QTRY_VERIFY(sheet->findChild<QWidget *>(QStringLiteral("paragraphIndent_two")));
    QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("paragraphIndent_two"))->property("checked").toBool());
    const QPointer<QWidget> open = sheet;
    // Once the sheet has risen into place.
    QWidget *choice = sheet->findChild<QWidget *>(QStringLiteral("paragraphIndent_not"));
    QWidget *window = m_f->window->window();
    // A click sent while the sheet is still moving could miss the row. First its lower right
    // corner must lie inside the window, then the topmost widget at its centre must be the row or
    // a part of it, so nothing covers it.
    QTRY_VERIFY(window->rect().contains(choice->mapTo(window, choice->rect().bottomRight())));
    QTRY_VERIFY(choice->isAncestorOf(window->childAt(choice->mapTo(window, choice->rect().center())))
        || window->childAt(choice->mapTo(window, choice->rect().center())) == choice);
    EditorMouse::click(choice);
    QTRY_COMPARE(SettingUtils::paragraphIndent().getValue(), QStringLiteral("not"));
    QTRY_VERIFY(!open);
    QTRY_VERIFY(shownTexts(panel()).contains(QStringLiteral("不处理缩进")));

    // Leaving punctuation out changes the bottom bar's count at once.
    // The count is rebuilt when the setting changes: read whichever label is on screen.
    const auto count = [this] {
        const auto labels = m_f->page()->findChildren<QLabel *>(QStringLiteral("editorWordCount"));
        for (const QLabel *label : labels) {
            if (label->isVisible())
                return label->text();
        }
        return QStringLiteral("<none>");
    };
    const std::optional<Article> stored = EditorFixture::stored<Article>(chapter.id);
    QTRY_COMPARE(count(), QString::number(stored->getWordsNumBySetting(false)) + QStringLiteral("字"));
    EditorMouse::click(panel()->findChild<OvSwitch *>(QStringLiteral("isOnlyTextMode")));
    QTRY_VERIFY(SettingUtils::isOnlyTextMode().getValue());
    QTRY_COMPARE(count(), QString::number(stored->getWordsNumBySetting(true)) + QStringLiteral("字"));
    // If the two counts were equal, the comparison above would pass even when the switch did
    // nothing.
    QVERIFY(stored->getWordsNumBySetting(true) != stored->getWordsNumBySetting(false));
}

// The section headings are bold, 12.5 px, in the theme's main text colour: they head the regular rows under them.
void TestEditorRightArea::morePanelHeadingsStandApart()
{
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::More));
    openBook();
    QVERIFY(openChapter(4));
    // Goes through both modes on one open page, so the headings must also follow a change of
    // theme, not just start with the right colour.
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        EditorFixture::settle();
        QTRY_VERIFY(panel() && panel()->isVisible());
        const OvBaseTheme colors = OvThemeUtils::getColors(panel());
        QStringList headings;
        const auto texts = panel()->findChildren<OvText *>(QStringLiteral("editorMoreHeading"));
        for (const OvText *heading : texts) {
            if (!heading->isVisible())
                continue;
            headings << heading->text();
            // A heading without a weight of its own counts as normal and fails.
            QCOMPARE(heading->options().fontWeight.value_or(QFont::Normal), int(QFont::Bold));
            QCOMPARE(OvFontUtils::pixelSizeOf(heading->effectiveFont()), 12.5);
            QCOMPARE(heading->currentTextColor(), colors.text33);
        }
        // Compares the order as well as the words, so a section that is moved, missing or doubled
        // fails.
        QCOMPARE(headings, (QStringList{"排版设置", "输入设置", "字数设置", "其他"}));
        const auto *row = panel()->findChild<QWidget *>(QStringLiteral("isTwinSymbolItem"));
        QVERIFY(row);
        const OvText *rowTitle = nullptr;
        for (const OvText *text : row->findChildren<OvText *>()) {
            if (text->text() == QStringLiteral("成对标点"))
                rowTitle = text;
        }
        QVERIFY(rowTitle);
        // Drawn heavier than the row (the interface face draws bold as a regular weight with a shadow).
        const OvText *heading = texts.constFirst();
        QVERIFY(heading->effectiveStyle().fontWeight.value_or(QFont::Normal)
            > rowTitle->effectiveStyle().fontWeight.value_or(QFont::Normal));
        m_f->savePicture(m_f->page()->body()->rightArea(),
            QStringLiteral("more_headings_%1.png").arg(mode == ThemeMode::Dark ? "dark" : "light"));
    }
}

// Clicks a switch, the panel's ground and a tab in turn while the body has the focus, and types a
// letter at the end to prove that the keys still reach the text.
void TestEditorRightArea::clicksLeaveTheFocusInTheField()
{
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::More));
    openBook();
    openChapter(0);
    OvEditor *editor = openChapter(4);
    QVERIFY(editor);
    QWidget *edit = editor->textField()->edit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(focusTakers(m_f->page()->tabBar()), QStringList());
    QCOMPARE(focusTakers(m_f->page()->findChild<QWidget *>(QStringLiteral("editorTitleBar"))), QStringList());

    QTRY_VERIFY(panel() && panel()->isVisible());
    EditorMouse::click(panel()->findChild<OvSwitch *>(QStringLiteral("isTwinSymbol")));
    QTRY_VERIFY(SettingUtils::isTwinSymbol().getValue());
    // Gives a focus change that arrives late the time to show itself before the check.
    EditorFixture::settle();
    QVERIFY(edit->hasFocus());
    QWidget *right = m_f->page()->body()->rightArea();
    // A point 20 px in from the lower left corner, given in window coordinates as clickAt() takes
    // the window. It aims at the panel's ground rather than at a control.
    EditorMouse::clickAt(right->window(), right->mapTo(right->window(), QPoint(20, right->height() - 20)));
    QVERIFY(edit->hasFocus());
    QWidget *tab
        = m_f->page()->tabBar()->findChild<QWidget *>(QStringLiteral("editorTab_") + m_f->small.chapters[4].id);
    EditorMouse::click(tab);
    EditorFixture::settle();
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("z"));
    // Looks at the text held by the current tab's logic, not at the widget. The letter must be the
    // last one, so a caret moved by the clicks would fail too.
    QVERIFY(m_f->logic()->curTagLogic().value()->textController()->text().endsWith(QLatin1Char('z')));
}

void TestEditorRightArea::openAtTheEnd_data()
{
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

// Opens a long chapter with the setting off and on, and checks the body's scroll position together
// with the title, which moves out of sight with the text.
void TestEditorRightArea::openAtTheEnd()
{
    QFETCH(bool, atEnd);
    const Article chapter = m_f->small.chapters[4];
    QStringList lines;
    // Enough paragraphs for the body to be scrollable; in a short text the start and the end would
    // be the same position.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("\u3000\u3000第%1段，风吹过山岗。").arg(i);
    await(ArticleHelper::updateText(chapter.id, lines.join(QLatin1Char('\n'))));
    await(SettingUtils::openMoveToBottom().setValue(atEnd));
    openBook();
    OvEditor *editor = openChapter(4);
    QVERIFY(editor);
    QScrollBar *body = editor->textField()->edit()->verticalScrollBar();
    QTRY_VERIFY(body->maximum() > 0);
    if (atEnd) {
        // Waits, because the maximum can still change while the long text is being laid out. At
        // the end the title is shifted by its full height.
        QTRY_COMPARE(body->value(), body->maximum());
        QCOMPARE(editor->titleShift(), editor->titleField()->height());
    } else {
        // 0 is also where the body starts, so a check made at once could pass before a late jump
        // to the end.
        EditorFixture::settle();
        QCOMPARE(body->value(), 0);
        QCOMPARE(editor->titleShift(), 0);
    }
}

// One row with small margins, one with very large margins, and one where the side areas are given
// 500 each in a window 700 wide, so the margins have to shrink.
void TestEditorRightArea::marginsKeepTheTextUsable_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("sides");
    QTest::addColumn<int>("percent");
    QTest::newRow("wide window") << QSize(1280, 800) << 210 << 4;
    QTest::newRow("wide margins") << QSize(1280, 800) << 210 << 50;
    QTest::newRow("narrow window, wide sides") << QSize(700, 500) << 500 << 30;
}

void TestEditorRightArea::marginsKeepTheTextUsable()
{
    QFETCH(QSize, window);
    QFETCH(int, sides);
    QFETCH(int, percent);
    await(SettingEditorLayoutHorizontalPadding::setValue(percent));
    await(SettingEditorBar::setLeftAreaWidth(sides));
    await(SettingEditorBar::setRightAreaWidth(sides));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Line));
    m_f->window->window()->resize(window);
    openBook();
    OvEditor *editor = openChapter(4);
    QVERIFY(editor);
    EditorFixture::settle();
    OvTextField *field = editor->textField();
    const int fieldWidth = field->width();
    // The margins are worked out from the window's width but have to fit the field, which is what
    // the side areas leave; both widths are therefore passed.
    const auto [left, right] = SettingEditorLayoutHorizontalPadding::getMargins(window.width(), fieldWidth);
    const QRect text = field->edit()->geometry();
    QCOMPARE(text.left(), int(std::lround(left)));
    // right() is the last column of the text, so in a field 800 wide with the text at 100..699 the
    // margin is 800 - 1 - 699 = 100.
    QCOMPARE(fieldWidth - 1 - text.right(), int(std::lround(right)));
    // Never narrower than the minimum while the field has the room; unshrunk while the margins fit.
    QVERIFY(text.width() >= qMin(fieldWidth, int(SettingEditorLayoutHorizontalPadding::minTextWidth)) - 1);
    const double full = SettingEditorLayoutHorizontalPadding::getLeftValue(window.width())
        + SettingEditorLayoutHorizontalPadding::getRightValue(window.width());
    // When both full margins and the least text width fit into the field, the left margin must be
    // the unshrunk one.
    if (full + SettingEditorLayoutHorizontalPadding::minTextWidth <= fieldWidth)
        QCOMPARE(left, SettingEditorLayoutHorizontalPadding::getLeftValue(window.width()));
    // Makes sure this row really reaches the shrinking. The QByteArray makes the comparison look
    // at the characters; two plain char pointers would be compared by address.
    if (QTest::currentDataTag() == QByteArray("narrow window, wide sides"))
        QVERIFY(left < SettingEditorLayoutHorizontalPadding::getLeftValue(window.width()));
    // The title lines up with the body.
    QCOMPARE(editor->titleField()->edit()->geometry().left(), text.left());
    // cleanup() does not restore the margin, so the test sets it back itself.
    await(SettingEditorLayoutHorizontalPadding::setValue(4));
}

void TestEditorRightArea::fontPanelListsAreReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The open family and size lists of the font panel: the chosen entry and the one under the pointer stand out from
// the others, and every text reads at a contrast of at least 4.5 to 1 with its ground.
void TestEditorRightArea::fontPanelListsAreReadable()
{
    QFETCH(bool, dark);
    await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Font));
    openBook();
    QVERIFY(openChapter(4));
    QTRY_VERIFY(panel() && panel()->isVisible());
    EditorFixture::settle();
    const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
    struct Case
    {
        QString name;
        int hovered;
        // An entry neither chosen nor under the pointer, to compare the others with. A value below
        // zero means there is none: the probe then gets 0 and the checks on this entry are
        // skipped.
        int other;
    };
    // The family list: the default, then the names the fixture's font list gives.
    for (const Case &c : {Case{QStringLiteral("family"), 1, 2}, Case{QStringLiteral("size"), 26, 25}}) {
        auto *box = panel()->findChild<QComboBox *>(c.name);
        QVERIFY(box);
        const DropDownProbe::Look look = DropDownProbe::open(box, c.hovered, qMax(0, c.other));
        QVERIFY(!look.picture.isNull());
        look.picture.save(QDir(TestEnv::outputDir(QStringLiteral("editor_page")))
                              .filePath(QStringLiteral("font_list_%1_%2.png").arg(c.name, mode)));
        const QString what = c.name + u' ' + mode;
        QVERIFY2(
            look.chosen.contrast >= 4.5, qPrintable(what + QStringLiteral(" chosen %1").arg(look.chosen.contrast)));
        QVERIFY2(
            look.hovered.contrast >= 4.5, qPrintable(what + QStringLiteral(" hovered %1").arg(look.hovered.contrast)));
        // The mark belongs to the chosen entry alone; the checks below make sure the hovered and
        // the other entry do not carry it.
        QVERIFY2(look.chosen.marked, qPrintable(what));
        if (c.other < 0)
            continue;
        QVERIFY2(look.other.contrast >= 4.5, qPrintable(what + QStringLiteral(" other %1").arg(look.other.contrast)));
        QVERIFY2(look.hovered.ground != look.other.ground, qPrintable(what + QStringLiteral(" no hover")));
        QVERIFY2(!look.other.marked && !look.hovered.marked, qPrintable(what));
    }
}

// A drop-down of the font panel shows its arrow, and its list opens beside the box (below, or above where more of it
// fits there), inside the window, scrolling through what does not fit.
void TestEditorRightArea::fontPanelListsOpenBesideTheirBoxes()
{
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Font));
    m_f->window->window()->resize(900, 620);
    openBook();
    QVERIFY(openChapter(4));
    QTRY_VERIFY(panel() && panel()->isVisible());
    EditorFixture::settle();
    QWidget *window = m_f->window->window();
    // The list opens in a window of its own, so the window, the box and the list are all compared
    // in screen coordinates.
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (const QString &name : {QStringLiteral("family"), QStringLiteral("size")}) {
        auto *box = panel()->findChild<QComboBox *>(name);
        QVERIFY(box);
        // The arrow: the box's right end holds more than its ground and its border.
        const QImage closed = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Sampled near the top edge, above the arrow, to get the plain colour of the box.
        const QRgb ground = closed.pixel(closed.width() - 12, 3);
        int arrow = 0;
        // Counts the pixels in a strip at the right end that differ clearly from the ground. The
        // strip stops 4 px short of the right side and 6 px short of the top and bottom, so the
        // border is not counted. In a box 80 wide it covers columns 58 to 75.
        for (int y = 6; y < closed.height() - 6; ++y)
            for (int x = closed.width() - 22; x < closed.width() - 4; ++x)
                arrow += DropDownProbe::contrast(closed.pixel(x, y), ground) > 1.5 ? 1 : 0;

        box->showPopup();
        QWidget *list = box->view()->window();
        QTRY_VERIFY(list->isVisible());
        const QRect placed = list->geometry();
        const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QString where
            = QStringLiteral("%1: list %2, box %3, window %4")
                  .arg(name, KitTest::describe(placed), KitTest::describe(boxRect), KitTest::describe(inside));
        QImage picture = window->grab().toImage();
        {
            // The inner block ends the painter before the picture is saved. The list is drawn in
            // by hand because grabbing the window does not include another window.
            QPainter painter(&picture);
            painter.drawPixmap(placed.topLeft() - inside.topLeft(), list->grab());
        }
        picture.save(QDir(TestEnv::outputDir(QStringLiteral("editor_page")))
                         .filePath(QStringLiteral("font_list_open_%1.png").arg(name)));
        QVERIFY2(inside.contains(placed), qPrintable(where));
        // Entirely below or entirely above the box, so the list never covers the entry it belongs
        // to.
        QVERIFY2(placed.top() > boxRect.bottom() || placed.bottom() < boxRect.top(), qPrintable(where));
        if (box->count() > 12)
            QVERIFY2(box->view()->verticalScrollBar()->maximum() > 0, qPrintable(where));
        // The chosen entry is in sight.
        const QRect chosen = box->view()->visualRect(box->model()->index(box->currentIndex(), 0));
        // Being partly in sight is enough, as a list need not stop at a whole row.
        QVERIFY2(box->view()->viewport()->rect().intersects(chosen), qPrintable(where));
        box->hidePopup();
        QTRY_VERIFY(!list->isVisible());
        // Checked last, so that a missing arrow is reported after the picture is saved and the
        // list is closed.
        QVERIFY2(arrow >= 6, qPrintable(name + QStringLiteral(" arrow pixels %1").arg(arrow)));
    }
}

// Every panel's title stands where the others' do, so switching panels does not make it jump.
void TestEditorRightArea::panelTitlesStandInOnePlace()
{
    // The book is opened once and the panels are switched on the same page, as a user would see
    // them change.
    openBook();
    QVERIFY(openChapter(4));
    // Every type but Hide needs its title here, because the loop below runs over the whole enum.
    const QMap<EditorRightAreaType, QString> titles{
        {EditorRightAreaType::Theme, QStringLiteral("编辑器主题")},
        {EditorRightAreaType::Font, QStringLiteral("字体")},
        {EditorRightAreaType::Layout, QStringLiteral("页面布局")},
        {EditorRightAreaType::Line, QStringLiteral("行间线")},
        {EditorRightAreaType::History, QStringLiteral("历史版本")},
        {EditorRightAreaType::More, QStringLiteral("更多设置")},
    };
    // The first panel in the enum's order sets the place; the later ones are compared with it.
    std::optional<QPoint> first;
    QStringList places;
    for (const EditorRightAreaType type : EnumUtils::members<EditorRightAreaType>()) {
        if (type == EditorRightAreaType::Hide)
            continue;
        await(SettingUtils::editorRightAreaType().setValue(type));
        QTRY_VERIFY(panel() && panel()->isVisible());
        EditorFixture::settle();
        const OvText *title = nullptr;
        const auto labels = panel()->findChildren<OvText *>();
        for (const OvText *label : labels) {
            // Trimmed, because a title may be stored with a space at its end, as the one of the
            // history panel is.
            if (label->isVisible() && label->text().trimmed() == titles.value(type))
                title = label;
        }
        QVERIFY2(title, qPrintable(titles.value(type)));
        QWidget *right = m_f->page()->body()->rightArea();
        // Where its first character is drawn: the left end and the middle of its line.
        const QRect at(title->mapTo(right, QPoint(0, 0)), title->size());
        // The label's own left margin is added, so a panel that indents its title by a margin and
        // one that does so by its layout compare as equal.
        const QPoint place(at.left() + title->contentsMargins().left(), at.center().y());
        places << QStringLiteral("%1 %2,%3").arg(titles.value(type)).arg(place.x()).arg(place.y());
        if (!first)
            first = place;
        m_f->savePicture(right, QStringLiteral("panel_title_%1.png").arg(EnumUtils::toText(type)));
        // The differences across and down are added and may come to 1 px: 25,20 against 24,20
        // passes, 25,21 does not. The message lists all places so far, which shows the panel that
        // departs from the rest.
        QVERIFY2((place - *first).manhattanLength() <= 1, qPrintable(places.join(QStringLiteral("; "))));
    }
}
