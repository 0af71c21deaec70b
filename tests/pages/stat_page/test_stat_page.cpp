/*
 * Checks the writing statistics from stored day rows up to the painted page. Rows go in through
 * putStat, StatHelper turns them into spots per day and per book, and the page's logic and charts
 * are then compared with the same numbers. The tests lean on a pinned clock: init sets today to 10
 * May 2024, so a 7-day range runs from 4 to 10 May, and the zone chosen in initTestCase decides
 * when those days begin. init builds a database and a UI recorder for each run, and cleanup takes
 * them down after the logic registry is emptied.
 */
#include <ctime>
#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/row_sql.h"
#include "core/helper/stat_helper.h"
#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/page_settle.h"
#include "pages/stat_page/stat_page.h"
#include "pages/stat_page/stat_page_logic.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_chart/ov_line_chart.h"
#include "widgets/ov_chart/ov_pie_chart.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_window/window_utils.h"

namespace {

using PageSettle::settle;

// Milliseconds of the day's start in the local zone, not in UTC. With the zone from initTestCase,
// 10 May 2024 starts at 22:00 UTC on 9 May, so a lookup by UTC day would miss the row.
qint64 midnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
}

// A statistics row of the day: text total and input, and twice those for the counts with symbols.
void putStat(const QDate &date, qint64 total, qint64 input)
{
    await(AppDb::run([date, total, input](QSqlDatabase &db) {
        Stat stat;
        RowSql::stampNew(stat, QStringLiteral("stat-") + date.toString(Qt::ISODate), midnight(date));
        stat.date = midnight(date);
        stat.wordsTxtTotal = total;
        stat.wordsTxtInput = input;
        // The doubling tells the two pairs apart: a total of 100 must come back as 200 once
        // symbols count, so reading the wrong columns cannot pass unnoticed.
        stat.wordsAllTotal = total * 2;
        stat.wordsAllInput = input * 2;
        RowSql::insert(db, stat);
    }));
}

QList<qint64> values(const QList<StatSpot> &spots)
{
    QList<qint64> out;
    for (const StatSpot &spot : spots)
        out << spot.value;
    return out;
}

QStringList labels(const QList<StatSpot> &spots)
{
    QStringList out;
    for (const StatSpot &spot : spots)
        out << spot.label;
    return out;
}

} // namespace

class TestStatPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void daysWithoutRowsRepeatTheTotal();
    void firstDayTakesTheLatestEarlierRow();
    void calendarDaysAcrossDaylightSavingChanges_data();
    void calendarDaysAcrossDaylightSavingChanges();
    void booksLargestFirstByTheWordSetting();
    void theRangeChosenLastIsShown();
    void dialogShowsTheChartsAndTheRange();
    void smallestWindowScrollsUnderTheKitsBar();

private:
    void setToday(const QDate &date) { TimeUtils::setFixedNow(QDateTime(date, QTime(15, 0)).toMSecsSinceEpoch()); }

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
};

void TestStatPage::initTestCase()
{
    // A zone with daylight-saving time: the days must follow its calendar.
    qputenv("TZ", "Europe/Berlin");
    // Setting the variable alone may leave the C library on a zone it has already read; tzset
    // makes it read TZ again before a test computes local times.
    tzset();
    // The program's own style, as its start installs it.
    OvThemeUtils::install();
    KitTest::useFixedFont();
}

void TestStatPage::init()
{
    m_db = std::make_unique<DbFixture>();
    m_ui = std::make_unique<UiRecorder>();
    setToday(QDate(2024, 5, 10));
    // The expected numbers start from the text-only pair. It is set for each run because some
    // tests switch it off and do not switch it back.
    await(SettingUtils::isOnlyTextMode().setValue(true));
}

void TestStatPage::cleanup()
{
    // Pending work is settled while the database and the recorder exist, and again after the
    // registry is cleared, since dropping the logics can leave work behind. Resetting the fixtures
    // first would pull them from under that work.
    settle();
    LogicRegistry::instance().clear();
    settle();
    m_ui.reset();
    m_db.reset();
    TimeUtils::setClock({});
}

void TestStatPage::daysWithoutRowsRepeatTheTotal()
{
    putStat(QDate(2024, 5, 4), 100, 10);
    putStat(QDate(2024, 5, 6), 150, 50);
    putStat(QDate(2024, 5, 10), 200, 30);
    const StatBean bean = await(StatHelper::getWordStat(StatBean(), Days::day7));
    QCOMPARE(labels(bean.totalSpots),
        (QStringList{QStringLiteral("05/04"), QStringLiteral("05/05"), QStringLiteral("05/06"), QStringLiteral("05/07"),
            QStringLiteral("05/08"), QStringLiteral("05/09"), QStringLiteral("05/10")}));
    // A total is a level and carries over a gap: 100 from 4 May stands on 5 May, and 150 from 6
    // May stands until 200 on 10 May. Input belongs to its own day, so the days without rows show
    // 0 below.
    QCOMPARE(values(bean.totalSpots), (QList<qint64>{100, 100, 150, 150, 150, 150, 200}));
    QCOMPARE(values(bean.inputSpots), (QList<qint64>{10, 0, 50, 0, 0, 0, 30}));
    QCOMPARE(labels(bean.inputSpots), labels(bean.totalSpots));
    // The setting with symbols takes the other pair.
    await(SettingUtils::isOnlyTextMode().setValue(false));
    const StatBean all = await(StatHelper::getWordStat(StatBean(), Days::day7));
    QCOMPARE(values(all.totalSpots), (QList<qint64>{200, 200, 300, 300, 300, 300, 400}));
    // The long range also gives one spot per calendar day, though only three rows exist: 1
    // February to 10 May 2024 is 29 + 31 + 30 + 10 = 100 days.
    QCOMPARE(await(StatHelper::getWordStat(StatBean(), Days::day100)).totalSpots.size(), 100);
}

void TestStatPage::firstDayTakesTheLatestEarlierRow()
{
    // With no row at all there is nothing to carry, and the range still has its seven days, each
    // at 0.
    const StatBean empty = await(StatHelper::getWordStat(StatBean(), Days::day7));
    QCOMPARE(values(empty.totalSpots), QList<qint64>(7, 0));
    // 20 April lies before the range. Its total of 80 fills the four days up to 7 May, and the row
    // of 8 May then raises it to 90. Its input of 5 must not show up, as it belongs to a day
    // outside the range.
    putStat(QDate(2024, 4, 20), 80, 5);
    putStat(QDate(2024, 5, 8), 90, 10);
    const StatBean bean = await(StatHelper::getWordStat(StatBean(), Days::day7));
    QCOMPARE(values(bean.totalSpots), (QList<qint64>{80, 80, 80, 80, 90, 90, 90}));
    QCOMPARE(values(bean.inputSpots), (QList<qint64>{0, 0, 0, 0, 10, 0, 0}));
}

void TestStatPage::calendarDaysAcrossDaylightSavingChanges_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("before");
    QTest::addColumn<QDate>("after");
    // Berlin springs forward on 31 March 2024 and falls back on 27 October 2024.
    QTest::newRow("spring") << QDate(2024, 4, 2) << QDate(2024, 3, 28) << QDate(2024, 4, 1);
    // The ranges run from 27 March to 2 April and from 24 to 30 October. The clock change falls
    // between the two rows in both cases, and the rows land on positions 1 and 5.
    QTest::newRow("autumn") << QDate(2024, 10, 30) << QDate(2024, 10, 25) << QDate(2024, 10, 29);
}

void TestStatPage::calendarDaysAcrossDaylightSavingChanges()
{
    QFETCH(QDate, today);
    QFETCH(QDate, before);
    QFETCH(QDate, after);
    // Proves that the zone is in force: at noon Berlin is one hour ahead of UTC on 28 March and
    // two hours on 1 April. In a zone without the change the rest could pass without testing it.
    QVERIFY(QDateTime(before, QTime(12, 0)).offsetFromUtc() != QDateTime(after, QTime(12, 0)).offsetFromUtc());
    setToday(today);
    putStat(before, 100, 7);
    putStat(after, 300, 9);
    const StatBean bean = await(StatHelper::getWordStat(StatBean(), Days::day7));
    // The expected labels step by calendar days. Steps of 24 hours would go wrong: from midnight
    // on 31 March they reach 01:00 on 1 April, and from midnight on 27 October only 23:00 of that
    // same day, which would give its label twice.
    QStringList expected;
    for (int i = 6; i >= 0; --i)
        expected << today.addDays(-i).toString(QStringLiteral("MM/dd"));
    QCOMPARE(labels(bean.totalSpots), expected);
    const qsizetype beforeAt = expected.indexOf(before.toString(QStringLiteral("MM/dd")));
    const qsizetype afterAt = expected.indexOf(after.toString(QStringLiteral("MM/dd")));
    QCOMPARE(bean.inputSpots.at(beforeAt).value, 7);
    QCOMPARE(bean.inputSpots.at(afterAt).value, 9);
    QCOMPARE(bean.totalSpots.at(afterAt - 1).value, 100);
    QCOMPARE(bean.totalSpots.last().value, 300);
    // Today's row, written by the daily update at today's local midnight, is found on the last day.
    await(StatHelper::updateToday(0, 0));
    const StatBean withToday = await(StatHelper::getWordStat(StatBean(), Days::day7));
    QCOMPARE(withToday.inputSpots.last().value, 0);
    QCOMPARE(withToday.totalSpots.last().label, today.toString(QStringLiteral("MM/dd")));
}

void TestStatPage::booksLargestFirstByTheWordSetting()
{
    const Book small = *await(BookHelper::insert(QStringLiteral("小"), QString(), QString(), QString(), false, false));
    const Book big = *await(BookHelper::insert(QStringLiteral("大"), QString(), QString(), QString(), false, false));
    const Book gone = *await(BookHelper::insert(QStringLiteral("删"), QString(), QString(), QString(), false, false));
    const auto write = [](const Book &book, const QString &text) {
        const Article article
            = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("章"), book.id, QString(), false));
        await(ArticleHelper::updateText(article.id, text));
    };
    write(small, QStringLiteral("一二三"));
    write(big, QStringLiteral("一二三四五六七八"));
    write(big, QStringLiteral("，，，，"));
    // The removed book has the longest text, 14 characters, so it would lead the list if it were
    // still counted.
    write(gone, QStringLiteral("一二三四五六七八九十十一十二"));
    await(ArticleHelper::flushPendingSaves());
    await(BookHelper::remove(gone));
    settle();
    const StatBean bean = await(StatHelper::queryWordStat(Days::day7));
    QCOMPARE(labels(bean.bookSpots), (QStringList{QStringLiteral("大"), QStringLiteral("小")}));
    // The two chapters of the large book add up: 8 characters plus 4 commas, and the commas count
    // only with symbols. That gives 8 here and 12 below, while the small book keeps 3 under both
    // settings.
    QCOMPARE(values(bean.bookSpots), (QList<qint64>{8, 3}));
    await(SettingUtils::isOnlyTextMode().setValue(false));
    const StatBean all = await(StatHelper::queryWordStat(Days::day7));
    QCOMPARE(values(all.bookSpots), (QList<qint64>{12, 3}));
}

void TestStatPage::theRangeChosenLastIsShown()
{
    // The 100-day load needs one read more (the row before its first day), so it ends after the 7-day load.
    putStat(QDate(2024, 5, 4), 100, 10);
    StatPageLogic logic;
    settle();
    QCOMPARE(logic.statBean().value().totalSpots.size(), 7);
    // No settle stands between the two choices, so the second is made while the first load may
    // still be running. Its 100 spots must not replace the 7 when they arrive late.
    logic.chooseDays(Days::day100);
    logic.chooseDays(Days::day7);
    for (int i = 0; i < 5; ++i)
        settle();
    QCOMPARE(logic.days().value(), Days::day7);
    QCOMPARE(logic.statBean().value().totalSpots.size(), 7);
}

void TestStatPage::dialogShowsTheChartsAndTheRange()
{
    putStat(QDate(2024, 5, 6), 1500, 500);
    putStat(QDate(2024, 5, 9), 2600, 1100);
    putStat(QDate(2024, 5, 10), 3000, 400);
    await(BookHelper::insert(QStringLiteral("长夜"), QString(), QString(), QString(), false, false));
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        TestWindow window(QSize(1000, 760));
        QPointer<StatPage> page = StatPage::start();
        TestWindow::settle();
        settle();
        TestWindow::settle();
        QVERIFY(page);
        auto *line = page->findChild<OvLineChart *>(QStringLiteral("statTotalChart"));
        QVERIFY(line);
        // The dark pass expects 7 days again although the light pass ended on 30: a new page does
        // not take over the range chosen on the last one.
        QCOMPARE(line->spots().size(), 7);
        QCOMPARE(line->spots().last().value, 3000);
        const QList<OvText *> links = page->findChildren<OvText *>(QStringLiteral("statRangeLink"));
        QCOMPARE(links.size(), 2);
        QCOMPARE(links.first()->text(), QStringLiteral("近7天 >"));
        KitTest::grab(window.window(), QStringLiteral("stat_page"),
            mode == ThemeMode::Dark ? QStringLiteral("stat_dark") : QStringLiteral("stat_light"));
        if (mode == ThemeMode::Light) {
            QTest::mouseClick(links.first(), Qt::LeftButton, {}, links.first()->rect().center());
            TestWindow::settle();
            QWidget *row = window.window()->findChild<QWidget *>(QStringLiteral("statDays_30"));
            QVERIFY(row);
            KitTest::grab(window.window(), QStringLiteral("stat_page"), QStringLiteral("stat_range_list"));
            // The deepest widget under the pointer gets the click, as it would from a real press.
            const QPoint at(40, row->height() / 2);
            QWidget *target = row->childAt(at) ? row->childAt(at) : row;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(row, at));
            TestWindow::settle();
            settle();
            TestWindow::settle();
            // The chart is looked up again instead of going through line, because the new range
            // may have rebuilt it.
            QTRY_COMPARE(page->findChild<OvLineChart *>(QStringLiteral("statTotalChart"))->spots().size(), 30);
            QCOMPARE(page->findChildren<OvText *>(QStringLiteral("statRangeLink")).first()->text(),
                QStringLiteral("近30天 >"));
        }
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// In the smallest window the statistics scroll under the kit's thin handle, in light and dark, and the pie's legend
// keeps inside its card.
void TestStatPage::smallestWindowScrollsUnderTheKitsBar()
{
    putStat(QDate(2024, 5, 9), 2600, 1100);
    for (const QString &name : {QStringLiteral("长夜"), QStringLiteral("第二本很长很长的书名"), QStringLiteral("三")})
        await(BookHelper::insert(name, QString(), QString(), QString(), false, false));
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        TestWindow window(QSize(WindowUtils::minimumWidth, WindowUtils::minimumHeight));
        QPointer<StatPage> page = StatPage::start();
        TestWindow::settle();
        settle();
        TestWindow::settle();
        QVERIFY(page);
        auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("statScroll"));
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        const QString shot
            = mode == ThemeMode::Dark ? QStringLiteral("stat_smallest_dark") : QStringLiteral("stat_smallest_light");
        KitTest::grab(window.window(), QStringLiteral("stat_page"), shot);
        const QStringList faults = KitTest::scrollBarFaults(window.window(), OvThemeUtils::getColors(page).pageF7);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        TestWindow::settle();
        KitTest::grab(window.window(), QStringLiteral("stat_page"), shot + QStringLiteral("_end"));
        // The legend's first dot stands inside the card, clear of its left edge.
        auto *pie = page->findChild<OvPieChart *>(QStringLiteral("statBookChart"));
        QVERIFY(pie);
        QWidget *card = pie->parentWidget();
        const QList<QRectF> legend = pie->legendRects();
        QVERIFY(!legend.isEmpty());
        for (const QRectF &entry : legend) {
            // legendRects are in the pie's coordinates and are moved into the card's before
            // comparing. With a card 300 wide, an entry must lie between 10 and 290.
            const QRectF inCard = entry.translated(pie->mapTo(card, QPoint(0, 0)));
            QVERIFY2(inCard.left() >= 10 && inCard.right() <= card->width() - 10,
                qPrintable(QStringLiteral("%1..%2 of %3").arg(inCard.left()).arg(inCard.right()).arg(card->width())));
        }
    }
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

QTEST_MAIN(TestStatPage)
#include "test_stat_page.moc"
