/*
 * Opens the reading mode in a 360 by 640 test window and checks its pages, page turns, panel,
 * catalogue sheet, clock and colours. init() fills three chapters with long prose before the
 * window exists, and open() starts the reader and waits until its pages are cut. The tests then
 * send mouse and key events to the pager or call ReaderLogic, let the work settle, and compare
 * page controller, page list and visible items. Reader settings outlive a single test, so
 * cleanup() puts them back to the values that other tests count on.
 */
#include "test_reader_page.h"

#include <QMouseEvent>
#include <QSqlQuery>
#include <QTest>

#include "core/services/screen_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/catalog_view.h"
#include "pages/editor_page/editor_page.h"
#include "pages/reader_page/reader_clock.h"
#include "pages/reader_page/reader_function_view.h"
#include "pages/reader_page/reader_item_page.h"
#include "pages/reader_page/reader_logic.h"
#include "pages/reader_page/reader_page.h"
#include "pages/reader_page/reader_page_controller.h"
#include "pages/reader_page/reader_pager.h"
#include "reader_texts.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_navigator/ov_navigator.h"

namespace {

const QSize windowSize(360, 640);

// sendEvent() delivers synchronously, so the handler has run when this returns and the event can
// live on the stack. The position is local to the target. The buttons argument is the state after
// the event, which is why a release passes NoButton.
void send(QWidget *target, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget *target, QPointF pos)
{
    send(target, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Marks the row in the database directly and leaves it in place, so a test meets an article or
// book that still has a row but counts as deleted.
void markDeleted(const char *table, const QString &id)
{
    await(AppDb::run([table, id](QSqlDatabase &db) {
        QSqlQuery query(db);
        // A table name cannot be a bound value, so it is put into the text, while the id is bound.
        query.prepare(QStringLiteral("UPDATE %1 SET sync = 'del' WHERE id = ?").arg(QLatin1String(table)));
        query.addBindValue(id);
        query.exec();
    }));
}

void settleAll()
{
    BookFixture::settle();
    TestWindow::settle();
}

} // namespace

void TestReaderPage::initTestCase()
{
    KitTest::useFixedFont();
}

// Gives chapters 0 to 2 texts that differ by the last argument of prose(), and flushes the saves
// before the window is made, so the reader finds them stored. Tests that turn pages open only
// these chapters. The screen size is set to the window's, as several tests compute positions from
// a width of 360.
void TestReaderPage::init()
{
    m_f = std::make_unique<BookFixture>();
    for (int i = 0; i < 3; ++i)
        await(ArticleHelper::updateText(m_f->small.chapters.at(i).id, ReaderTexts::prose(2500, true, quint32(i + 1))));
    await(ArticleHelper::flushPendingSaves());
    BookFixture::settle();
    m_window = std::make_unique<TestWindow>(windowSize);
    ScreenUtils::size().set(QSizeF(windowSize));
}

// The window goes before the fixture, with a settle between them, so that no page is left on
// screen when the book's data is torn down. The settings go back to fixed values; the size of 17
// is the one pagesShowHeaderTitleAndFooter() uses in its sums.
void TestReaderPage::cleanup()
{
    m_window.reset();
    BookFixture::settle();
    m_f.reset();
    await(SettingUtils::readerFontSize().setValue(17));
    await(SettingUtils::readerStyle().setValue(ReaderStyle::Parchment));
    await(SettingUtils::isReaderDarkMode().setValue(false));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// Starts the reader without awaiting it, then looks for the page in up to 50 rounds of settling.
// Once found, it gets up to 10 seconds to have pages cut and a top item. Gives null if either wait
// fails, so callers verify the result before using it.
ReaderPage *TestReaderPage::open(int chapter)
{
    TaskUtils::fireAndForget(ReaderPage::start(m_f->small.chapters.at(chapter)), QStringLiteral("test reader"));
    ReaderPage *page = nullptr;
    for (int i = 0; i < 50 && !page; ++i) {
        settleAll();
        page = m_window->window()->findChild<ReaderPage *>();
    }
    // QTRY_VERIFY returns without a value on failure, which a function returning a pointer cannot
    // do; qWaitFor() gives a bool instead.
    if (page
        && !QTest::qWaitFor(
            [page] { return !page->logic()->pageBeans().isEmpty() && page->pager()->topItem(); }, 10000))
        return nullptr;
    settleAll();
    return page;
}

// Goes back through the navigator. With no reader open it only settles.
void TestReaderPage::closeReader()
{
    if (auto *page = m_window->window()->findChild<ReaderPage *>())
        OvNavigator::back(page);
    settleAll();
}

// The hour is padded to two digits and has no morning or afternoon mark: 13 becomes 01, while hour
// 0 and hour 12 both show as 12.
void TestReaderPage::clockShowsTheTwelveHourTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("after noon") << QTime(13, 5) << "01:05";
    QTest::newRow("half past midnight") << QTime(0, 30) << "12:30";
    QTest::newRow("noon") << QTime(12, 0) << "12:00";
    QTest::newRow("morning") << QTime(9, 7) << "09:07";
}

void TestReaderPage::clockShowsTheTwelveHourTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    // A QDateTime made from a date and a time is in local time, so the clock must turn the
    // milliseconds back into local time for these rows to hold in every time zone.
    QCOMPARE(ReaderClock::format(QDateTime(QDate(2026, 12, 16), time).toMSecsSinceEpoch()), shown);
}

// Three refusals: a deleted article, a live article in a deleted book, and no BookLogic
// registered. Each start is awaited, so its toast is already in the log when it is checked, and an
// empty route list shows that no page was pushed.
void TestReaderPage::startRefusesWhatIsGone()
{
    const Article chapter = m_f->small.chapters.at(3);
    markDeleted("tb_article", chapter.id);
    await(ReaderPage::start(chapter));
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:文章不存在"));
    QCOMPARE(m_window->navigator()->routes().size(), 0);

    markDeleted("tb_book", m_f->small.book.id);
    await(ReaderPage::start(m_f->small.chapters.at(0)));
    // The second toast has the same words as the first, so only the log's size proves that a new
    // one came.
    QCOMPARE(m_f->ui.log().size(), 2);
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:文章不存在"));

    // The book is still marked deleted here, yet the other message is expected: a missing
    // BookLogic is reported ahead of a deleted book.
    LogicRegistry::instance().remove<BookLogic>();
    BookFixture::settle();
    await(ReaderPage::start(m_f->small.chapters.at(0)));
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:未打开作品"));
    QCOMPARE(m_window->navigator()->routes().size(), 0);
}

void TestReaderPage::phoneEditorOpensTheReadingModeOnItsChapter()
{
    await(EditorPage::start(m_f->small.chapters.at(1).id));
    settleAll();
    auto *editor = m_window->window()->findChild<EditorPage *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    // The button is found by its object name, which is the path of its icon.
    KitTest::tap(editor->findChild<QWidget *>(QStringLiteral("assets/icons/ic_common_reader.png")));
    QTRY_VERIFY(m_window->window()->findChild<ReaderPage *>());
    ReaderPage *page = m_window->window()->findChild<ReaderPage *>();
    QTRY_VERIFY(!page->logic()->pageBeans().isEmpty());
    QCOMPARE(page->logic()->curArticle()->id, m_f->small.chapters.at(1).id);
    closeReader();
    // The reader lies over the editor on the navigator, so going back must uncover the same editor
    // page.
    QVERIFY(editor->isVisible());
}

void TestReaderPage::pagesShowHeaderTitleAndFooter()
{
    ReaderPage *page = open(1);
    QVERIFY(page);
    ReaderLogic *logic = page->logic();
    ReaderItemPage *first = page->pager()->topItem();
    QCOMPARE(first->page()->article.name, QStringLiteral("第2章"));
    QCOMPARE(first->headerText(), m_f->small.book.name);
    const int count = first->page()->pageCount;
    QCOMPARE(first->footerText(), QStringLiteral("1/%1").arg(count));
    // The text of a first page starts below the title's box of five font sizes.
    QCOMPARE(first->textRect().top(), 24 + 30 + 17 * 5.0);
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_first_page"));

    // The page list can also hold the chapter before, so the jump is relative to the current page.
    // Three on from page index 0 is index 3, shown as 4.
    logic->pageController()->jumpToPage(logic->pageController()->page() + 3);
    settleAll();
    ReaderItemPage *fourth = page->pager()->topItem();
    QCOMPARE(fourth->headerText(), QStringLiteral("第2章"));
    QCOMPARE(fourth->footerText(), QStringLiteral("4/%1").arg(count));
    // Without the title's box of 85 the text starts at 54, against 139 on the first page.
    QCOMPARE(fourth->textRect().top(), 24 + 30.0);
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_fourth_page"));
}

void TestReaderPage::dragTurnsThePageOverTheNextAndClocksShareATimer()
{
    ReaderPage *page = open(1);
    QVERIFY(page);
    ReaderPager *pager = page->pager();
    ReaderPageController *controller = page->logic()->pageController();
    const int start = controller->page();
    QCOMPARE(ReaderClock::clockCount(), 1);
    QVERIFY(ReaderClock::isTimerRunning());

    // The drag goes 90 pixels left in a window 360 wide, so the position moves on by 90 / 360 =
    // 0.25. The button stays down while the checks run, which keeps the turn half done.
    send(pager, QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton);
    send(pager, QEvent::MouseMove, QPointF(210, 300), Qt::LeftButton);
    settleAll();
    QVERIFY(controller->isTurning());
    QVERIFY(qAbs(controller->position() - (start + 0.25)) < 0.01);
    // The page being turned slides left over the next one, which stays still beneath it with the shadow at the
    // sliding page's edge.
    QCOMPARE(pager->topItem()->page(), page->logic()->pageBeans().at(start));
    QCOMPARE(pager->topItem()->x(), -90);
    QCOMPARE(pager->underItem()->page(), page->logic()->pageBeans().at(start + 1));
    QCOMPARE(pager->underItem()->x(), 0);
    QVERIFY(pager->shadowStrip()->isVisible());
    // The sliding page's right edge is at 360 - 90 = 270.
    QCOMPARE(pager->shadowStrip()->x(), 270);
    // Both pages are built, with one clock each and one timer between them.
    QCOMPARE(ReaderClock::clockCount(), 2);
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_turning"));

    // Letting go a quarter of the way must finish the turn, after which the item beneath, its
    // shadow and its clock are gone.
    send(pager, QEvent::MouseButtonRelease, QPointF(210, 300), Qt::NoButton);
    QTRY_COMPARE(controller->position(), double(start + 1));
    settleAll();
    QVERIFY(!pager->underItem());
    QVERIFY(!pager->shadowStrip()->isVisible());
    QTRY_COMPARE(ReaderClock::clockCount(), 1);

    // A short drag springs back.
    send(pager, QEvent::MouseButtonPress, QPointF(100, 300), Qt::LeftButton);
    // 30 pixels to the right is only about 0.08 of a page backwards, so the position must return
    // to where it was.
    send(pager, QEvent::MouseMove, QPointF(130, 300), Qt::LeftButton);
    send(pager, QEvent::MouseButtonRelease, QPointF(130, 300), Qt::NoButton);
    QTRY_COMPARE(controller->position(), double(start + 1));

    // Closing the reader must leave no clock, no running timer and no ReaderLogic in the registry.
    closeReader();
    QCOMPARE(ReaderClock::clockCount(), 0);
    QVERIFY(!ReaderClock::isTimerRunning());
    QCOMPARE(LogicRegistry::instance().find<ReaderLogic>(), nullptr);
}

void TestReaderPage::keysTurnPagesAcrossArticles()
{
    ReaderPage *page = open(0);
    QVERIFY(page);
    ReaderLogic *logic = page->logic();
    const int count = logic->pageBeans().at(0)->pageCount;
    // Turning back on the very first page does nothing.
    QTest::keyClick(page->pager(), Qt::Key_Left);
    settleAll();
    QCOMPARE(logic->pageController()->position(), 0.0);
    // Chapter 0 has nothing before it, so its pages have indexes 0 to count - 1, and count presses
    // end on index count, the first page of the next chapter. Each turn is waited out before the
    // next key.
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(page->pager(), Qt::Key_Right);
        QTRY_COMPARE(logic->pageController()->position(), double(i + 1));
        settleAll();
    }
    const ReaderPageRef shown = logic->pageBeans().at(logic->pageController()->page());
    QCOMPARE(shown->article.name, QStringLiteral("第2章"));
    QCOMPARE(shown->pageIndex, 0);
    QCOMPARE(page->pager()->topItem()->headerText(), m_f->small.book.name);
    const int before = logic->pageController()->page();
    QTest::keyClick(page->pager(), Qt::Key_PageUp);
    QTRY_COMPARE(logic->pageController()->position(), double(before - 1));
    settleAll();
    // Going back over the boundary lands on the last page of the previous chapter, not on its
    // first.
    QCOMPARE(logic->pageBeans().at(logic->pageController()->page())->pageIndex, count - 1);
}

void TestReaderPage::tapsShowAndHideThePanel()
{
    ReaderPage *page = open(1);
    QVERIFY(page);
    ReaderLogic *logic = page->logic();
    click(page->pager(), QPointF(180, 400));
    QTRY_VERIFY(page->functionView()->isVisible());
    settleAll();
    auto *settings = page->functionView()->findChild<QWidget *>(QStringLiteral("readerSettingButton"));
    QVERIFY(settings);
    click(settings, settings->rect().center());
    QTRY_VERIFY(page->functionView()->findChild<OvItemSlider *>(QStringLiteral("readerFontSize")));
    settleAll();
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_panel_settings"));
    auto *middle = page->functionView()->findChild<QWidget *>(QStringLiteral("readerFunctionMiddle"));
    click(middle, middle->rect().center());
    // click() is synchronous and these checks do not retry, so the panel must be hidden by the
    // time the click returns.
    QVERIFY(!logic->isShowFunction().value());
    QVERIFY(!page->functionView()->isVisible());
    // A press on the header's back arrow or title closes the reading mode.
    const QRectF header = page->pager()->topItem()->headerHitRect();
    click(page->pager(), header.center());
    settleAll();
    QVERIFY(!m_window->window()->findChild<ReaderPage *>());
}

void TestReaderPage::catalogueButtonOpensTheSheetOnTheArticleRead()
{
    ReaderPage *page = open(2);
    QVERIFY(page);
    // Opens the panel through the logic; the tap that does the same is covered by
    // tapsShowAndHideThePanel().
    page->logic()->showFunctionView();
    QTRY_VERIFY(page->functionView()->isVisible());
    settleAll();
    auto *catalog = page->functionView()->findChild<QWidget *>(QStringLiteral("readerCatalogButton"));
    click(catalog, catalog->rect().center());
    settleAll();
    // The panel gives way to the sheet, which marks the article being read.
    QVERIFY(!page->logic()->isShowFunction().value());
    QTRY_VERIFY(m_window->window()->findChild<CatalogView *>());
    QCOMPARE(m_f->logic->readerCatalogLogic()->readerArticleId().value(), m_f->small.chapters.at(2).id);
    settleAll();
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_catalog"));
}

void TestReaderPage::nightModeChangesColoursNotTheCut()
{
    ReaderPage *page = open(1);
    QVERIFY(page);
    // A copy of the page list from before the switch. The list afterwards must compare equal to
    // it, since colours do not affect where the text is cut.
    const QList<ReaderPageRef> cut = page->logic()->pageBeans().value();
    await(SettingUtils::isReaderDarkMode().setValue(true));
    settleAll();
    QCOMPARE(page->logic()->pageBeans().value(), cut);
    const QImage night = page->pager()->topItem()->grab().toImage();
    QCOMPARE(night.pixelColor(5, 300), QColor::fromRgba(0xFF383838));
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_night"));
    click(page->pager(), QPointF(180, 400));
    QTRY_VERIFY(page->functionView()->isVisible());
    settleAll();
    KitTest::grab(m_window->window(), QStringLiteral("reader_page"), QStringLiteral("reader_night_panel"));
}

void TestReaderPage::fontSizeResetRecutsOnTheFirstPage()
{
    // Set before opening, so the first cut is already made at 24 and the slider's reset has
    // something to change.
    await(SettingUtils::readerFontSize().setValue(24));
    ReaderPage *page = open(1);
    QVERIFY(page);
    ReaderLogic *logic = page->logic();
    logic->pageController()->jumpToPage(logic->pageController()->page() + 2);
    settleAll();
    // Keeps hold of the old page after the list is replaced. Its absence from the new list is the
    // sign that the recut has happened.
    const ReaderPageRef reading = logic->pageBeans().at(logic->pageController()->page());
    const int countAt24 = reading->pageCount;
    // Set before the panel is shown, so that the panel comes up with the settings part and its
    // slider.
    logic->isShowSetting().set(true);
    logic->showFunctionView();
    QTRY_VERIFY(page->functionView()->findChild<OvItemSlider *>(QStringLiteral("readerFontSize")));
    page->functionView()->findChild<OvItemSlider *>(QStringLiteral("readerFontSize"))->reset();
    QCOMPARE(SettingUtils::readerFontSize().getValue(), 17.0);
    QTRY_VERIFY(!logic->pageBeans().value().contains(reading));
    const ReaderPageRef shown = logic->pageBeans().at(logic->pageController()->page());
    QCOMPARE(shown->article.id, reading->article.id);
    // The reader was on page index 2. The recut keeps the article but goes to its first page, and
    // the smaller type needs fewer pages.
    QCOMPARE(shown->pageIndex, 0);
    QVERIFY(shown->pageCount < countAt24);
}

void TestReaderPage::stylesLookedAt()
{
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        for (const ReaderStyle style : EnumUtils::members<ReaderStyle>()) {
            await(SettingUtils::readerStyle().setValue(style));
            ReaderPage *page = open(1);
            QVERIFY(page);
            const QImage shot = page->pager()->topItem()->grab().toImage();
            // A style whose background has no single colour gives no value here, so it is only
            // grabbed. The pixel is taken 5 from the left edge, to meet background and not text.
            if (const std::optional<quint32> argb = EditorBgValue::colorOf(ReaderStyles::background(style)))
                QCOMPARE(shot.pixelColor(5, 300), QColor::fromRgba(*argb));
            KitTest::grab(m_window->window(), QStringLiteral("reader_page"),
                QStringLiteral("reader_%1_%2")
                    .arg(EnumUtils::toText(style), mode == ThemeMode::Dark ? "dark" : "light"));
            // open() takes the first ReaderPage it finds in the window, so the old one must be
            // closed before the next style is opened.
            closeReader();
        }
    }
}
