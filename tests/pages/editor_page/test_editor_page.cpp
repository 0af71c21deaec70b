/*
 * Drives the phone editing screen and its sheets through real widgets in a 430 by 860 window, then
 * checks what the user would see and what was stored. init() builds a new PhoneFixture for each
 * test; it owns the window, and registerBook() puts the small book into the logic registry where
 * the screen looks for it. Tests tap widgets found by object name or class name, let the event
 * loop settle, and read back toasts, tabs, settings, database rows or the clipboard. Routes opened
 * on the way are closed with closeAbove(), and cleanup() tears the fixture down before the next
 * test.
 */
#include "test_editor_page.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "core/helper/book_helper.h"
#include "core/logic/logic_registry.h"
#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/editor_page_desktop_tab_views.h"
#include "editor_fixture.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_list_view.h"
#include "pages/editor_page/developer_book_page.h"
#include "pages/editor_page/editor_bg_effects.h"
#include "pages/editor_page/editor_bottom_info_bar.h"
#include "pages/editor_page/editor_more_dialog.h"
#include "pages/editor_page/editor_page.h"
#include "pages/editor_page/editor_tab_bar.h"
#include "pages/editor_page/ov_editor.h"
#include "pages/editor_setting_page/editor_bg_dialog.h"
#include "pages/editor_setting_page/editor_bg_effects_dialog.h"
#include "pages/editor_setting_page/editor_bg_inner_dialog.h"
#include "pages/editor_setting_page/editor_color_dialog.h"
#include "pages/editor_setting_page/editor_font_dialog.h"
#include "pages/editor_setting_page/editor_layout_dialog.h"
#include "pages/editor_setting_page/editor_row_line_dialog.h"
#include "pages/editor_setting_page/editor_setting_page.h"
#include "pages/editor_setting_page/editor_theme_circle.h"
#include "pages/editor_setting_page/editor_theme_dialog.h"
#include "pages/editor_setting_page/words_setting_dialog.h"
#include "platform/developer_options.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"

// The editor fixture in a phone-sized window; registerBook() opens the small book the way a phone book page
// does, so the phone editing screen finds it.
struct PhoneFixture : EditorFixture
{
    // The orientation is set from the same size as the window, so layout code sees a portrait
    // phone. The route count is read after the window is replaced, because closeAbove() uses it as
    // the floor it must not go below.
    PhoneFixture()
    {
        window = std::make_unique<TestWindow>(QSize(430, 860));
        OrientationUtils::updateFromSize(QSizeF(430, 860));
        m_baseRoutes = window->navigator()->routes().size();
    }

    // Popups go first, then the routes, then the book's logic, so pages are closed while the
    // BookLogic they use is still registered. The last settle() lets pending events run while the
    // fixture's own members still exist. The logic is removed here only if registerBook() put it
    // there; a book opened through BookPage::start() is released by its page.
    ~PhoneFixture()
    {
        PopupUtils::dismiss();
        closeAbove();
        if (m_registered)
            LogicRegistry::instance().remove<BookLogic>();
        settle();
    }

    void registerBook()
    {
        // Records that the destructor has to take the BookLogic out of the registry again.
        m_registered = true;
        LogicRegistry::instance().put(new BookLogic(small.book));
        settle();
    }

    // Searches the whole widget tree and gives null when no phone screen is there, so tests use it
    // both to reach the screen and to check that it is closed.
    EditorPage *phone() const { return window ? window->window()->findChild<EditorPage *>() : nullptr; }

    // Closes every route pushed after the fixture was made, or above the route of keep.
    void closeAbove(const QWidget *keep = nullptr)
    {
        // Closes from the top down and stops at the route of keep or at the starting count,
        // whichever comes first. With one starting route, the editor and a sheet,
        // closeAbove(phone()) removes the sheet and closeAbove() removes both.
        OvNavigator *navigator = window ? window->navigator() : nullptr;
        if (!navigator)
            return;
        const OvRoute *floor = keep ? OvNavigator::routeOf(keep) : nullptr;
        // The limit of 20 rounds ends the loop even if a route refuses to go. settle() runs after
        // each removal so that the next round reads an updated stack.
        for (int i = 0; i < 20 && navigator->topRoute() && navigator->routes().size() > m_baseRoutes
             && navigator->topRoute() != floor;
             ++i) {
            navigator->removeRoute(navigator->topRoute());
            settle();
        }
    }

    // Picks the toast entries out of the recorder's log, in order. section() with no end field
    // keeps the rest of the text, so "toast:a:b" gives "a:b". The log grows until a test clears
    // it, so tests that tap several things clear it before the tap they check.
    QStringList toasts() const
    {
        QStringList out;
        for (const QString &entry : ui.log()) {
            if (entry.startsWith(QLatin1String("toast")))
                out << entry.section(QLatin1Char(':'), 1);
        }
        return out;
    }

    bool m_registered = false;
    qsizetype m_baseRoutes = 0;
};

namespace {

// An empty string stands for both no open book and no selected tab.
QString currentId(BookLogic *logic)
{
    const TagLogic *tag = logic ? logic->curTagLogic().value() : nullptr;
    return tag ? tag->articleId() : QString();
}

// A null logic gives an empty list, so startRefuses() can compare the tabs before and after even
// with no book open.
QStringList tabIds(BookLogic *logic)
{
    QStringList ids;
    if (logic) {
        for (const TagLogic *tab : logic->tagLogics().value())
            ids << tab->articleId();
    }
    return ids;
}

// The value text an OvItem row shows at its right.
QString rowValue(QWidget *root, const QString &name)
{
    QWidget *row = root->findChild<QWidget *>(name);
    auto *value = row ? row->findChild<OvText *>(QStringLiteral("value")) : nullptr;
    return value ? value->text() : QStringLiteral("<none>");
}

// Jumps the animations below root to their end, so tests need not wait for them in real time. It
// reaches those that exist at the moment of the call, which is why callers let the event loop
// settle before or after it.
void finishAnimations(QWidget *root)
{
    for (QAbstractAnimation *a : root->findChildren<QAbstractAnimation *>())
        a->setCurrentTime(a->totalDuration());
}

} // namespace

// PhoneFixture is defined in this file, and destroying it through a unique_ptr needs the complete
// type, so the constructor and destructor are placed here.
TestEditorPage::TestEditorPage() = default;
TestEditorPage::~TestEditorPage() = default;

// The font is fixed before the fixture creates its widgets, so they are laid out with it from the
// start.
void TestEditorPage::init()
{
    KitTest::useFixedFont();
    m_f = std::make_unique<PhoneFixture>();
}

// The fixture goes first, so the pages close while the variable still has the value they were
// opened with. Qt Test runs cleanup() after a failed test too, so the developer switch does not
// carry over into the next one.
void TestEditorPage::cleanup()
{
    m_f.reset();
    qunsetenv(DeveloperOptions::phoneEditorVariable);
}

// QTest sends the click straight to the widget it is given, so the deepest child under the middle
// is looked up first, as a real pointer would hit it, and the point is mapped into that child's
// coordinates. If the child ignores the press, Qt passes it on to its parents.
void TestEditorPage::tap(QWidget *widget)
{
    // A failed check returns from this helper alone; the calling test carries on after it.
    QVERIFY(widget);
    const QPoint middle = widget->rect().center();
    QWidget *target = widget->childAt(middle);
    target = target ? target : widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

// Compares class names as text, so pages can be found without including their headers, ReaderPage
// and BackupPage among them. The match is exact: a subclass under another name is not found.
// Widgets for which OvNavigator finds no navigator are skipped.
QWidget *TestEditorPage::sheetOf(const char *className) const
{
    for (QWidget *w : m_f->window->window()->findChildren<QWidget *>()) {
        if (qstrcmp(w->metaObject()->className(), className) == 0 && OvNavigator::of(w))
            return w;
    }
    return nullptr;
}

// Awaiting start() is not taken as proof that the page is there: the test waits for the widget,
// lets the layout settle, and then waits until it is visible, since taps need real geometry.
void TestEditorPage::openPhone(const QString &articleId)
{
    await(EditorPage::start(articleId));
    QTRY_VERIFY(m_f->phone());
    EditorFixture::settle();
    QTRY_VERIFY(m_f->phone()->isVisible());
}

void TestEditorPage::opensTheChapterStoresTypingAndCloses()
{
    m_f->registerBook();
    BookLogic *logic = m_f->logic();
    // Two other chapters are opened first, so the check for a single tab below shows that start()
    // replaced them.
    logic->openTabPage(m_f->small.chapters[0], false);
    logic->openTabPage(m_f->small.chapters[1], false);
    const Article chapter = m_f->small.chapters[4];
    openPhone(chapter.id);

    // The chapter is the only tab: no strip.
    QCOMPARE(tabIds(logic), QStringList{chapter.id});
    QVERIFY(!m_f->phone()->findChild<EditorTabBar *>());
    OvEditor *editor = m_f->phone()->tabViews()->currentEditor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(editor->textField()->controller()->text(), chapter.text);

    QWidget *edit = editor->textField()->edit();
    // The edit must have the focus before the keys are sent, so that it takes them as it would
    // from a user.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    // Storing happens some time after typing, so the row is polled. The expected text has "xyz"
    // after the chapter's own, which also fixes that the caret starts at the end.
    QTRY_COMPARE(EditorFixture::storedText(chapter.id), chapter.text + QStringLiteral("xyz"));

    // The word label and the information bar follow the tab.
    auto *words = m_f->phone()->findChild<QWidget *>(QStringLiteral("editorWordCount"));
    QVERIFY(words);
    // The label has to match what the current tab's logic reports, so the test does not count
    // words itself.
    QTRY_COMPARE(words->findChild<OvText *>()->text(), logic->curTagLogic().value()->getWordsNumShow());
    auto *info = m_f->phone()->findChild<EditorBottomInfoBar *>();
    QVERIFY(info && info->isShown());
    QTRY_COMPARE(info->findChild<OvText *>(QStringLiteral("infoBook"))->text(), QStringLiteral("《小书》"));
    QCOMPARE(info->findChild<OvText *>(QStringLiteral("infoChapter"))->text(), chapter.name);

    // Back closes the screen and hides the find bar; the tab stays with the book.
    logic->findBarLogic()->show();
    QPointer<EditorPage> page = m_f->phone();
    tap(page->findChild<QWidget *>(QStringLiteral("editorBack")));
    QTRY_VERIFY(!page);
    // The QPointer turned null above, so the page has been destroyed and not just hidden by the
    // time the find bar and the tabs are checked.
    QVERIFY(!logic->findBarLogic()->isVisible().value());
    QCOMPARE(tabIds(logic), QStringList{chapter.id});
}

// The rows name a situation that startRefuses() sets up and the toast it must lead to. Without an
// open book the message is about the book; in the other cases it is about the chapter.
void TestEditorPage::startRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("toast");

    QTest::newRow("no open book") << "noBook"
                                  << "未打开作品";
    QTest::newRow("no such chapter") << "unknown"
                                     << "文章不存在";
    QTest::newRow("chapter marked del") << "deletedChapter"
                                        << "文章不存在";
    QTest::newRow("book gone") << "deletedBook"
                               << "文章不存在";
    QTest::newRow("chapter of another book") << "otherBook"
                                             << "文章不存在";
}

void TestEditorPage::startRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, toast);

    // Outside the "noBook" case a tab is open beforehand, so the later comparison can show that a
    // refused start leaves it alone.
    if (kind != QLatin1String("noBook")) {
        m_f->registerBook();
        m_f->logic()->openTabPage(m_f->small.chapters[0], false);
    }
    QString id = m_f->small.chapters[2].id;
    if (kind == QLatin1String("unknown")) {
        id = QStringLiteral("0123456789abcdef0123456789abcdef");
    } else if (kind == QLatin1String("deletedChapter")) {
        // The deletion mark is written straight to the database, so the open book is not told and
        // start() has to find out from the stored row.
        Article row = m_f->small.chapters[2];
        row.sync = SyncMark::del;
        await(AppDb::run([row](QSqlDatabase &db) { (void)RowSql::write(db, row); }));
    } else if (kind == QLatin1String("deletedBook")) {
        Book row = m_f->small.book;
        row.sync = SyncMark::del;
        await(AppDb::run([row](QSqlDatabase &db) { (void)RowSql::write(db, row); }));
    } else if (kind == QLatin1String("otherBook")) {
        // The chapter really exists in the database, but under a second book. The refusal
        // therefore comes from its not belonging to the open one.
        const SmallBook other = m_f->db->buildSmallBook(QStringLiteral("别的书"));
        id = other.chapters[0].id;
    }
    // Read before start() runs, because a refusal must not close, add or reorder tabs.
    const QStringList before = tabIds(m_f->logic());

    await(EditorPage::start(id));
    EditorFixture::settle();
    QVERIFY(!m_f->phone());
    // The whole list is compared, so a second toast would fail the test as well as a wrong one.
    QCOMPARE(m_f->toasts(), QStringList{toast});
    QCOMPARE(tabIds(m_f->logic()), before);
}

void TestEditorPage::developerSwitchOpensThePhoneEditorFromTheCatalogue()
{
    // The variable has to be set before BookPage::start(), which chooses the kind of page to open.
    // cleanup() unsets it.
    qputenv(DeveloperOptions::phoneEditorVariable, "1");
    QVERIFY(DeveloperOptions::phoneEditor());
    // registerBook() is not used here: the page brings its own BookLogic and has to release it
    // again, which the last check waits for.
    await(BookPage::start(m_f->small.book.id));
    QTRY_VERIFY(m_f->window->window()->findChild<DeveloperBookPage *>());
    QPointer<DeveloperBookPage> bookPage = m_f->window->window()->findChild<DeveloperBookPage *>();
    QVERIFY(!m_f->page());
    QCOMPARE(bookPage->bookLogic(), m_f->logic());
    EditorFixture::settle();
    const Article chapter = m_f->small.chapters[4];
    auto *group = bookPage->findChild<QWidget *>(QStringLiteral("catalogList0"));
    QVERIFY(group);
    auto *list = group->findChild<CatalogListView *>();
    QVERIFY(list);
    int row = -1;
    // The search runs inside QTRY_VERIFY, so it is repeated until the list has loaded its rows.
    // The lambda gives -1 while the chapter is absent, and row keeps the index that was found.
    QTRY_VERIFY((row = [&] {
        for (int i = 0; i < list->rows().size(); ++i) {
            if (list->rows().at(i).id == chapter.id)
                return i;
        }
        return -1;
    }()) >= 0);
    // rowRect() is used as viewport coordinates, so the click goes to the viewport and not to the
    // list widget around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    QTRY_VERIFY(m_f->phone());
    QTRY_COMPARE(currentId(m_f->logic()), chapter.id);
    QCOMPARE(m_f->phone()->bookLogic(), m_f->logic());
    QCOMPARE(tabIds(m_f->logic()), QStringList{chapter.id});

    // Back twice: the phone screen, then the book's page, which releases the book.
    OvNavigator::back(m_f->phone());
    // The phone screen has to be gone before the page below it is sent back, so the two steps are
    // awaited one by one.
    QTRY_VERIFY(!m_f->phone());
    OvNavigator::back(bookPage);
    QTRY_VERIFY(!bookPage);
    QTRY_VERIFY(!m_f->logic());
}

void TestEditorPage::tabStripFromTheSecondTab()
{
    m_f->registerBook();
    BookLogic *logic = m_f->logic();
    openPhone(m_f->small.chapters[0].id);
    QVERIFY(!m_f->phone()->findChild<EditorTabBar *>());

    // The strip appears with the second tab. The screen is already open at this point, so it has
    // to react to the change in the tab list.
    logic->openTabPage(m_f->small.chapters[1], false);
    QTRY_VERIFY(m_f->phone()->findChild<EditorTabBar *>());
    EditorFixture::settle();
    auto *strip = m_f->phone()->findChild<EditorTabBar *>();
    QTRY_VERIFY(strip->isVisible());
    QCOMPARE(strip->height(), EditorTabBar::barHeight);
    QTRY_VERIFY(strip->findChild<QWidget *>(QStringLiteral("editorTab_") + m_f->small.chapters[0].id));

    // A tap on a pill selects it; the close icon of the selected pill closes it and the strip goes again.
    QWidget *first = strip->findChild<QWidget *>(QStringLiteral("editorTab_") + m_f->small.chapters[0].id);
    // The click lands 20 pixels from the left edge, clear of the close icon at the right end, so
    // it selects the tab without closing it.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, first->height() / 2));
    QTRY_COMPARE(currentId(logic), m_f->small.chapters[0].id);
    EditorFixture::settle();
    // The pill is looked up again after the selection, so the next click does not depend on the
    // strip keeping the same widgets.
    first = m_f->phone()->findChild<QWidget *>(QStringLiteral("editorTab_") + m_f->small.chapters[0].id);
    QVERIFY(first);
    // 12 pixels in from the right edge lies on the close icon of the selected pill. Closing the
    // first chapter leaves one tab, which takes the strip away again.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 12, first->height() / 2));
    QTRY_COMPARE(tabIds(logic), QStringList{m_f->small.chapters[1].id});
    QTRY_VERIFY(!m_f->phone()->findChild<EditorTabBar *>());
}

// The navigation bar follows the text colour in each row. The status bar follows it when the title
// bar is transparent; with a solid bar it is light even for dark text, so 0xFF333333 gives light
// above and dark below. Brightness travels as int to fit the data columns.
void TestEditorPage::barBrightness_data()
{
    QTest::addColumn<quint32>("fontColor");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("navigation");

    QTest::newRow("dark text, transparent bar")
        << 0xFF333333u << true << int(Brightness::dark) << int(Brightness::dark);
    QTest::newRow("dark text, solid bar") << 0xFF333333u << false << int(Brightness::light) << int(Brightness::dark);
    QTest::newRow("light text, transparent bar")
        << 0xFFBBBBBBu << true << int(Brightness::light) << int(Brightness::light);
    QTest::newRow("light text, solid bar") << 0xFFEEEEEEu << false << int(Brightness::light) << int(Brightness::light);
}

void TestEditorPage::barBrightness()
{
    QFETCH(quint32, fontColor);
    QFETCH(bool, transparent);
    QFETCH(int, status);
    QFETCH(int, navigation);

    await(EditorThemeUtils::setEditorFontColor(fontColor));
    await(SettingUtils::editorLayoutTransparentTitleBar().setValue(transparent));
    // The static getters are checked before a page exists, so they must work from the stored
    // settings alone.
    QCOMPARE(int(EditorPage::getStatusBarBrightness()), status);
    QCOMPARE(int(EditorPage::getNavBarBrightness()), navigation);

    // The screen hands the same values to its system bars.
    m_f->registerBook();
    openPhone(m_f->small.chapters[0].id);
    // lastApplied() shows what was really applied, which happens after the page opens and is
    // therefore polled. The controller's own fields are compared afterwards.
    QTRY_COMPARE(int(SysBarController::lastApplied().statusBar), status);
    QCOMPARE(m_f->phone()->sysBarController().statusBarBrightness, std::optional(Brightness(status)));
    QCOMPARE(m_f->phone()->sysBarController().navBarBrightness, std::optional(Brightness(navigation)));
}

void TestEditorPage::readerToolChecksTheChapterAgain()
{
    m_f->registerBook();
    const Article chapter = m_f->small.chapters[1];
    openPhone(chapter.id);
    // The tools of the title bar carry their icon path as object name, so the path serves as the
    // lookup key.
    const QString reader = QStringLiteral("assets/icons/ic_common_reader.png");
    tap(m_f->phone()->findChild<QWidget *>(reader));
    QTRY_VERIFY(sheetOf("ReaderPage"));
    // Closes the reading mode but keeps the editor, so the second tap starts from the same open
    // tab.
    m_f->closeAbove(m_f->phone());
    QTRY_VERIFY(!sheetOf("ReaderPage"));

    // The chapter went away meanwhile (a sync): the reading mode does not open.
    Article row = chapter;
    row.sync = SyncMark::del;
    await(AppDb::run([row](QSqlDatabase &db) { (void)RowSql::write(db, row); }));
    // Empties the log so that the comparison below sees the toasts of this tap alone.
    m_f->ui.bridge().log.clear();
    tap(m_f->phone()->findChild<QWidget *>(reader));
    QTRY_COMPARE(m_f->toasts(), QStringList{EditorPage::articleMissing});
    // Gives a page that was opened by mistake time to show up before its absence is checked.
    EditorFixture::settle();
    QVERIFY(!sheetOf("ReaderPage"));
}

void TestEditorPage::findBarHidesTheInformationBar()
{
    m_f->registerBook();
    openPhone(m_f->small.chapters[0].id);
    // The same pointer is used to the end of the test, so the bar has to be hidden and not
    // destroyed.
    auto *info = m_f->phone()->findChild<EditorBottomInfoBar *>();
    QVERIFY(info->isShown());
    QVERIFY(m_f->phone()->findChild<QWidget *>(QStringLiteral("editorBottomSpacer")));
    m_f->logic()->findBarLogic()->show();
    QTRY_VERIFY(!info->isShown());
    // The spacer stays because the find bar now takes the place of the information bar. It goes
    // when neither of the two is shown, as the next step checks.
    QVERIFY(m_f->phone()->findChild<QWidget *>(QStringLiteral("editorBottomSpacer")));

    // Without the information bar and the find bar there is no spacer either.
    m_f->logic()->findBarLogic()->hide();
    await(SettingUtils::editorLayoutBottomInfoBar().setValue(false));
    EditorFixture::settle();
    QTRY_VERIFY(!m_f->phone()->findChild<QWidget *>(QStringLiteral("editorBottomSpacer")));
    QVERIFY(!info->isShown());
    await(SettingUtils::editorLayoutBottomInfoBar().setValue(true));
}

void TestEditorPage::moreSheetEntries()
{
    m_f->registerBook();
    const Article chapter = m_f->small.chapters[4];
    openPhone(chapter.id);

    // Describes one row of the sheet: its caption, which is also its object name, and what a tap
    // on it must do. An empty toast means that toasts are not compared for that row.
    struct Entry
    {
        QString caption;
        const char *opens; // the sheet it opens, or null
        // Whether the tap also closes the sheet. The five rows for the look of the editor leave it
        // open beneath their own sheet; the rows after them close it.
        bool closes;
        QString toast;
    };
    const QList<Entry> entries{
        {QStringLiteral("主题"), "EditorThemeDialog", false, {}},
        {QStringLiteral("背景"), "EditorBgDialog", false, {}},
        {QStringLiteral("字体"), "EditorFontDialog", false, {}},
        {QStringLiteral("页面布局"), "EditorLayoutDialog", false, {}},
        {QStringLiteral("行间线"), "EditorRowLineDialog", false, {}},
        {QStringLiteral("字数设置"), "WordsSettingDialog", true, {}},
        {QStringLiteral("复制标题"), nullptr, true, QStringLiteral("复制成功")},
        {QStringLiteral("复制正文"), nullptr, true, QStringLiteral("复制成功")},
        {QStringLiteral("屏幕方向"), "ScreenOrientationPage", true, {}},
        {QStringLiteral("长图分享"), "ShareImagePage", true, {}},
        {QStringLiteral("排版设置"), "EditorSettingPage", true, {}},
        {QStringLiteral("快捷输入栏"), "QuickInputBarPage", true, {}},
        {QStringLiteral("更多设置"), "EditorSettingPage", true, {}},
        {QStringLiteral("同步备份"), "BackupPage", true, {}},
    };
    for (const Entry &entry : entries) {
        // The log is emptied on every pass, as both copy rows give the same toast and would
        // otherwise add up.
        m_f->ui.bridge().log.clear();
        tap(m_f->phone()->findChild<QWidget *>(QStringLiteral("assets/icons/ic_common_more_vertical.png")));
        QTRY_VERIFY(m_f->window->window()->findChild<EditorMoreDialog *>());
        QPointer<EditorMoreDialog> more = m_f->window->window()->findChild<EditorMoreDialog *>();
        // Ends the opening animation, so the row is tapped on a sheet at rest.
        finishAnimations(m_f->window->window());
        EditorFixture::settle();
        tap(more->findChild<QWidget *>(entry.caption));
        if (entry.opens)
            QTRY_VERIFY2(sheetOf(entry.opens), qPrintable(entry.caption));
        // Closing takes time and is polled. For a row that keeps the sheet, one check is enough
        // once its own sheet has been found.
        if (entry.closes)
            QTRY_VERIFY2(!more, qPrintable(entry.caption));
        else
            QVERIFY2(more, qPrintable(entry.caption));
        if (!entry.toast.isEmpty())
            QTRY_COMPARE(m_f->toasts(), QStringList{entry.toast});
        if (entry.caption == QLatin1String("排版设置") || entry.caption == QLatin1String("更多设置")) {
            // Two captions open the same page class, told apart by type(): it is set for "排版设置"
            // and empty for "更多设置". The cast result needs no null check, since opens is set for
            // both and the page was found above.
            auto *settings = qobject_cast<EditorSettingPage *>(sheetOf("EditorSettingPage"));
            QCOMPARE(settings->type().has_value(), entry.caption == QLatin1String("排版设置"));
        }
        if (entry.caption == QLatin1String("复制标题"))
            QCOMPARE(QGuiApplication::clipboard()->text(), chapter.name);
        if (entry.caption == QLatin1String("复制正文"))
            QCOMPARE(QGuiApplication::clipboard()->text(), chapter.text);
        // Back to the editing screen alone.
        m_f->closeAbove(m_f->phone());
        // Ends the animations left over from closing, so the next pass starts with the editor at
        // rest.
        finishAnimations(m_f->window->window());
        EditorFixture::settle();
    }

    // Find and replace is tested outside the table because it shows the find bar of the current
    // book and opens no sheet.
    tap(m_f->phone()->findChild<QWidget *>(QStringLiteral("assets/icons/ic_common_more_vertical.png")));
    QTRY_VERIFY(m_f->window->window()->findChild<EditorMoreDialog *>());
    finishAnimations(m_f->window->window());
    EditorFixture::settle();
    tap(m_f->window->window()->findChild<EditorMoreDialog *>()->findChild<QWidget *>(QStringLiteral("查找替换")));
    QTRY_VERIFY(m_f->logic()->findBarLogic()->isVisible().value());
}

void TestEditorPage::moreSheetWithoutAChapter()
{
    m_f->registerBook();
    openPhone(m_f->small.chapters[0].id);
    // Closing the tabs leaves the editing screen open with no current chapter, the state the rest
    // of the test works in.
    m_f->logic()->closeAllTabPage();
    EditorFixture::settle();
    for (const QString &caption : {QStringLiteral("复制标题"), QStringLiteral("复制正文"), QStringLiteral("查找替换"),
             QStringLiteral("历史版本"), QStringLiteral("长图分享"), QStringLiteral("字数设置")}) {
        m_f->ui.bridge().log.clear();
        // Opened directly with the book's logic, so this part does not depend on the button in the
        // title bar.
        EditorMoreDialog::show(m_f->logic());
        QTRY_VERIFY(m_f->window->window()->findChild<EditorMoreDialog *>());
        QPointer<EditorMoreDialog> more = m_f->window->window()->findChild<EditorMoreDialog *>();
        // Confirms that the sheet really has no chapter before its rows are tried; otherwise the
        // refusals below would prove nothing.
        QVERIFY(!more->article());
        finishAnimations(m_f->window->window());
        EditorFixture::settle();
        tap(more->findChild<QWidget *>(caption));
        // The sheet closes even though the action is refused. The toast, the word-count sheet and
        // the find bar are checked after that.
        QTRY_VERIFY2(!more, qPrintable(caption));
        QCOMPARE(m_f->toasts(), QStringList{BookLogic::noOpenArticle});
        QVERIFY(!sheetOf("WordsSettingDialog"));
        QVERIFY(!m_f->logic()->findBarLogic()->isVisible().value());
        finishAnimations(m_f->window->window());
        EditorFixture::settle();
    }
    // The title bar's tools that need a chapter refuse the same way.
    for (const char *icon : {"assets/icons/ic_common_reader.png", "assets/icons/ic_common_undo.png"}) {
        m_f->ui.bridge().log.clear();
        tap(m_f->phone()->findChild<QWidget *>(QString::fromLatin1(icon)));
        QTRY_COMPARE(m_f->toasts(), QStringList{BookLogic::noOpenArticle});
    }
    // The word label normally opens the word-count sheet, so without a chapter it has to refuse
    // with the same toast as the tools.
    m_f->ui.bridge().log.clear();
    tap(m_f->phone()->findChild<QWidget *>(QStringLiteral("editorWordCount")));
    QTRY_COMPARE(m_f->toasts(), QStringList{BookLogic::noOpenArticle});
}

void TestEditorPage::wordCountSheetFigures_data()
{
    QTest::addColumn<qint64>("text");
    QTest::addColumn<qint64>("all");
    QTest::addColumn<QString>("textLabel");
    QTest::addColumn<QString>("punctuationLabel");
    QTest::addColumn<QString>("totalLabel");

    // Punctuation is the total less the text count: 1350 - 1200 = 150.
    QTest::newRow("ordinary chapter") << qint64(1200) << qint64(1350) << "1200字"
                                      << "150个"
                                      << "1350字";
    QTest::newRow("empty chapter") << qint64(0) << qint64(0) << "0字"
                                   << "0个"
                                   << "0字";
    // Here the difference would be 1200 - 1350 = -150, so punctuation is shown as 0 while the
    // other two figures stay as given.
    QTest::newRow("total below the text count") << qint64(1350) << qint64(1200) << "1350字"
                                                << "0个"
                                                << "1200字";
    // Negative counts are shown as 0 one by one. The difference, -9 - (-5) = -4, becomes 0 as
    // well.
    QTest::newRow("negative counts") << qint64(-5) << qint64(-9) << "0字"
                                     << "0个"
                                     << "0字";
}

void TestEditorPage::wordCountSheetFigures()
{
    QFETCH(qint64, text);
    QFETCH(qint64, all);
    QFETCH(QString, textLabel);
    QFETCH(QString, punctuationLabel);
    QFETCH(QString, totalLabel);

    // A copy of the chapter gets the counts of the data row and goes straight to the sheet, so
    // neither a database write nor an open book is needed.
    Article article = m_f->small.chapters[0];
    article.wordsNumText = text;
    article.wordsNumAll = all;
    QPointer<WordsSettingDialog> sheet = new WordsSettingDialog(article);
    // show() is not awaited: the test goes on and waits for the sheet to become visible instead.
    TaskUtils::fireAndForget(sheet->show(), QStringLiteral("word-count sheet"));
    EditorFixture::settle();
    QTRY_VERIFY(sheet->isVisible());
    QCOMPARE(rowValue(sheet, QStringLiteral("wordsText")), textLabel);
    QCOMPARE(rowValue(sheet, QStringLiteral("wordsPunctuation")), punctuationLabel);
    QCOMPARE(rowValue(sheet, QStringLiteral("wordsAll")), totalLabel);
    sheet->close();
    // Closing must also destroy the sheet. The test made it with new and does not delete it
    // itself.
    QTRY_VERIFY(!sheet);
}

void TestEditorPage::wordCountSheetSwitch()
{
    m_f->registerBook();
    openPhone(m_f->small.chapters[0].id);
    // Sets a known starting value, so the tap has to turn the switch on and the check of its first
    // state holds.
    await(SettingUtils::isOnlyTextMode().setValue(false));
    tap(m_f->phone()->findChild<QWidget *>(QStringLiteral("editorWordCount")));
    QTRY_VERIFY(sheetOf("WordsSettingDialog"));
    QPointer<QWidget> sheet = sheetOf("WordsSettingDialog");
    finishAnimations(m_f->window->window());
    EditorFixture::settle();
    // The switch has the key of its setting as object name, so the lookup follows the key if it
    // changes.
    auto *toggle = sheet->findChild<OvSwitch *>(SettingUtils::isOnlyTextMode().key());
    QVERIFY(toggle && !toggle->value());
    tap(toggle);
    QTRY_VERIFY(SettingUtils::isOnlyTextMode().getValue());
    // The switch is looked up again and not read through toggle, so the check also holds if the
    // sheet rebuilds its rows.
    QTRY_VERIFY(sheet->findChild<OvSwitch *>(SettingUtils::isOnlyTextMode().key())->value());
    // The label of the title bar follows the setting; closing the sheet undoes nothing.
    const TagLogic *tag = m_f->logic()->curTagLogic().value();
    // With the setting on, the label shows the text count without punctuation, so it is compared
    // with wordsNumText of the current tab.
    QTRY_COMPARE(m_f->phone()->findChild<QWidget *>(QStringLiteral("editorWordCount"))->findChild<OvText *>()->text(),
        QString::number(tag->articleRow().wordsNumText) + QStringLiteral("字"));
    OvNavigator::back(sheet);
    QTRY_VERIFY(!sheet);
    QVERIFY(SettingUtils::isOnlyTextMode().getValue());
    // Puts the setting back to the value this test started from.
    await(SettingUtils::isOnlyTextMode().setValue(false));
}

void TestEditorPage::themeSheetAppliesThemes()
{
    // No book is registered: the theme sheet works on the stored settings and needs no open
    // chapter.
    EditorThemeDialog::show();
    QTRY_VERIFY(sheetOf("EditorThemeDialog"));
    QWidget *sheet = sheetOf("EditorThemeDialog");
    EditorFixture::settle();
    const QList<EditorTheme> &themes = EditorThemeUtils::editorThemes();
    QCOMPARE(sheet->findChildren<EditorThemeCircle *>().size(), themes.size());
    // Each name is written in its theme's own text colour.
    for (const EditorTheme &theme : themes) {
        // The cells have the theme's name as object name, so this check also shows that none of
        // them is missing.
        auto *cell = sheet->findChild<QWidget *>(theme.name);
        QVERIFY2(cell, qPrintable(theme.name));
        QCOMPARE(cell->findChild<EditorThemeCircle *>()->labelColor(), QColor::fromRgba(theme.fontColor));
    }
    // A light theme with a picture, then one with a colour: each is stored at once and the sheet stays open.
    for (const EditorTheme &theme : themes) {
        // Dark themes are passed over; their names and colours were already checked in the loop
        // above.
        if (theme.isDark)
            continue;
        tap(sheetOf("EditorThemeDialog")->findChild<QWidget *>(theme.name));
        // The theme can have a separate background for landscape, so the expected value depends on
        // the current orientation.
        QTRY_COMPARE(EditorThemeUtils::getEditorBg(),
            EditorThemeUtils::isLandscape() ? theme.getBackgroundLandscape() : theme.background);
        QTRY_COMPARE(EditorThemeUtils::getEditorFontColor(), theme.fontColor);
        QVERIFY(sheetOf("EditorThemeDialog"));
        // Ends the loop once a theme with a plain colour has been applied. The light themes before
        // it in the list have picture backgrounds and were tapped on the way.
        if (EditorBgValue::colorOf(theme.background))
            break;
    }
}

void TestEditorPage::backgroundSheetFollowsTheBackground()
{
    // The background is one string setting: a colour is stored as its ARGB value in decimal, here
    // "4292605691" for 0xFFDBF6FB, and a built-in picture as its asset path.
    await(EditorThemeUtils::setEditorBg(QString::number(0xFFDBF6FBu)));
    EditorBgDialog::show();
    QTRY_VERIFY(sheetOf("EditorBgDialog"));
    EditorFixture::settle();
    // Both lambdas search from the sheet on each call, because the preview is another kind of
    // widget once a picture is set and a kept pointer could go stale.
    auto swatch = [this] {
        return sheetOf("EditorBgDialog")
            ->findChild<QWidget *>(QStringLiteral("纯色背景"))
            ->findChild<OvContainer *>(QStringLiteral("swatch"));
    };
    auto preview = [this](const QString &row) {
        return sheetOf("EditorBgDialog")->findChild<QWidget *>(row)->findChild<QWidget *>(QStringLiteral("preview"));
    };
    QCOMPARE(swatch()->options().color, std::optional(QColor::fromRgba(0xFFDBF6FB)));
    // With a plain colour the preview is not an OvImage, so the cast gives null. After a picture
    // has been chosen the same lookup has to give an image.
    QVERIFY(!qobject_cast<OvImage *>(preview(QStringLiteral("内置图片"))));
    QCOMPARE(
        rowValue(sheetOf("EditorBgDialog"), QStringLiteral("背景特效")), SettingUtils::editorBgEffects().getValue());

    // A built-in picture: both previews show it and the swatch is empty.
    tap(sheetOf("EditorBgDialog")->findChild<QWidget *>(QStringLiteral("内置图片")));
    QTRY_VERIFY(sheetOf("EditorBgInnerDialog"));
    EditorFixture::settle();
    const QString picture = QStringLiteral("assets/papers/inner/05.png");
    tap(sheetOf("EditorBgInnerDialog")->findChild<QWidget *>(picture));
    QTRY_COMPARE(EditorThemeUtils::getEditorBg(), picture);
    QTRY_VERIFY(qobject_cast<OvImage *>(preview(QStringLiteral("内置图片"))));
    QCOMPARE(qobject_cast<OvImage *>(preview(QStringLiteral("内置图片")))->path(), picture);
    QCOMPARE(qobject_cast<OvImage *>(preview(QStringLiteral("图库选择")))->path(), picture);
    // The swatch is painted transparent when a picture is set; its colour is not left unset, so
    // the comparison is with a value and not with an empty optional.
    QCOMPARE(swatch()->options().color, std::optional(QColor(Qt::transparent)));

    // The colour row opens the colour popup with the presets; a picked colour becomes the background.
    OvNavigator::back(sheetOf("EditorBgInnerDialog"));
    EditorFixture::settle();
    tap(sheetOf("EditorBgDialog")->findChild<QWidget *>(QStringLiteral("纯色背景")));
    // The colour dialog sits in a popup, so it is reached through PopupUtils and not through
    // sheetOf(). It is still open when the test ends, and the fixture's destructor dismisses it.
    QTRY_VERIFY(PopupUtils::current());
    auto *colours = PopupUtils::current()->findChild<EditorColorDialog *>();
    QVERIFY(colours);
    // A picture gives no colour to start from, so the dialog falls back to its own default.
    QCOMPARE(colours->defaultColor(), QColor::fromRgba(EditorColorDialog::fallbackColor));
}

void TestEditorPage::effectsSheetRules()
{
    // The text colour that the sheet finds when it opens. It must be stored before show(), since
    // "原图" later brings back this value.
    const quint32 opening = 0xFF222222;
    await(EditorThemeUtils::setEditorFontColor(opening));
    await(SettingUtils::editorBgEffects().setValue(QString::fromUtf8(EditorBgEffects::original)));
    const QString darken = QString::fromUtf8(EditorBgEffects::darken);
    const QString lighten = QString::fromUtf8(EditorBgEffects::lighten);
    const QString original = QString::fromUtf8(EditorBgEffects::original);

    // Over a solid colour only "原图" is taken.
    await(EditorThemeUtils::setEditorBg(QString::number(0xFFF5F6F9u)));
    EditorBgEffectsDialog::show();
    QTRY_VERIFY(sheetOf("EditorBgEffectsDialog"));
    EditorFixture::settle();
    tap(sheetOf("EditorBgEffectsDialog")->findChild<QWidget *>(darken));
    QTRY_COMPARE(m_f->toasts(), QStringList{QString::fromUtf8(EditorBgEffectsDialog::onlyPictures)});
    EditorFixture::settle();
    // The refused tap must change neither the effect nor the text colour.
    QCOMPARE(SettingUtils::editorBgEffects().getValue(), original);
    QCOMPARE(EditorThemeUtils::getEditorFontColor(), opening);
    tap(sheetOf("EditorBgEffectsDialog")->findChild<QWidget *>(original));
    EditorFixture::settle();
    // The log has not been cleared since the first tap, so finding one message here shows that
    // "原图" was taken without a toast.
    QCOMPARE(m_f->toasts().join(u"|"), QString::fromUtf8(EditorBgEffectsDialog::onlyPictures));

    // Over a picture: "浅色" writes black and is framed; "原图" in the same sheet brings back the opening colour.
    await(EditorThemeUtils::setEditorBg(QStringLiteral("assets/papers/inner/02.png")));
    // The sheet stayed open while the background changed from a colour to a picture. The effect is
    // taken now, so the sheet has to look at the background at the time of the tap.
    tap(sheetOf("EditorBgEffectsDialog")->findChild<QWidget *>(lighten));
    QTRY_COMPARE(SettingUtils::editorBgEffects().getValue(), lighten);
    QTRY_COMPARE(EditorThemeUtils::getEditorFontColor(), 0xFF000000u);
    QTRY_VERIFY(sheetOf("EditorBgEffectsDialog")
                    ->findChild<QWidget *>(lighten)
                    ->findChild<QWidget *>(QStringLiteral("chosen")));
    QVERIFY(!sheetOf("EditorBgEffectsDialog")
                 ->findChild<QWidget *>(original)
                 ->findChild<QWidget *>(QStringLiteral("chosen")));
    tap(sheetOf("EditorBgEffectsDialog")->findChild<QWidget *>(original));
    // The sheet remembered 0xFF222222 from its opening, so the black written by "浅色" is undone.
    QTRY_COMPARE(EditorThemeUtils::getEditorFontColor(), opening);

    // A sheet opened after "浅色" keeps the black text for "原图".
    tap(sheetOf("EditorBgEffectsDialog")->findChild<QWidget *>(lighten));
    QTRY_COMPARE(EditorThemeUtils::getEditorFontColor(), 0xFF000000u);
    // Closing drops the remembered colour. The next sheet opens while the text is black and
    // remembers 0xFF000000, so "原图" there resets the effect but leaves the text black.
    OvNavigator::back(sheetOf("EditorBgEffectsDialog"));
    EditorFixture::settle();
    EditorBgEffectsDialog::show();
    QTRY_VERIFY(sheetOf("EditorBgEffectsDialog"));
    EditorFixture::settle();
    tap(sheetOf("EditorBgEffectsDialog")->findChild<QWidget *>(original));
    QTRY_COMPARE(SettingUtils::editorBgEffects().getValue(), original);
    QCOMPARE(EditorThemeUtils::getEditorFontColor(), 0xFF000000u);
}

// Takes pictures of the screen and its sheets; beyond the waits in openPhone() it checks nothing
// itself. Two themes with six shots each give twelve pictures, from phone_screen_light to
// phone_words_dark.
void TestEditorPage::screensInLightAndDark()
{
    m_f->registerBook();
    m_f->logic()->openTabPage(m_f->small.chapters[0], false);
    openPhone(m_f->small.chapters[4].id);
    // Opening the screen leaves its chapter as the only tab, so a second one is added here to
    // bring the tab strip into the pictures.
    m_f->logic()->openTabPage(m_f->small.chapters[1], false);
    await(EditorThemeUtils::setEditorBg(QStringLiteral("assets/papers/inner/02.png")));
    QWidget *root = m_f->window->window();
    // One picture: the name goes into the file name, and open brings up the sheet. For the plain
    // screen open does nothing.
    struct Shot
    {
        QString name;
        std::function<void()> open;
    };
    const QList<Shot> shots{
        {QStringLiteral("screen"), [] {}},
        {QStringLiteral("more"), [this] { EditorMoreDialog::show(m_f->logic()); }},
        {QStringLiteral("theme"), [] { EditorThemeDialog::show(); }},
        {QStringLiteral("background"), [] { EditorBgDialog::show(); }},
        {QStringLiteral("effects"), [] { EditorBgEffectsDialog::show(); }},
        {QStringLiteral("words"),
            [this] {
                // The sheet gets the row of the current tab, which exists because the editor stays
                // open between shots.
                TaskUtils::fireAndForget(
                    (new WordsSettingDialog(m_f->logic()->curTagLogic().value()->articleRow()))->show(),
                    QStringLiteral("word-count sheet"));
            }},
    };
    for (const bool dark : {false, true}) {
        await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
        EditorFixture::settle();
        for (const Shot &shot : shots) {
            shot.open();
            EditorFixture::settle();
            // The first settle lets the sheet start its animations, this call jumps them to their
            // end, and the second settle lets the layout follow before the grab.
            finishAnimations(root);
            EditorFixture::settle();
            KitTest::grab(root, QStringLiteral("editor_page"),
                QStringLiteral("phone_%1_%2").arg(shot.name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
            // Removes the sheet and keeps the editor, so the next shot has the same screen behind
            // it.
            m_f->closeAbove(m_f->phone());
        }
    }
    // Returns to the light theme, so the last pass of the loop does not leave the dark one set.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}
