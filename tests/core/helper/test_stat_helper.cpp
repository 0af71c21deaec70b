/*
 * Checks the daily statistics row and the counts shown from it. StatHelper::updateToday takes the
 * words just typed, adds them to today's inputs and recomputes the totals from the stored
 * chapters; the tests call it, then read the row back through its result, the DAO or the fixture.
 * The fixed clock decides which day's row is meant, and the only-text setting decides which word
 * count is read.
 */
#include "test_stat_helper.h"

#include <limits>

#include <QTest>

#include "core/helper/book_helper.h"
#include "core/helper/stat_helper.h"
#include "core/setting/setting_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/task_utils.h"

void TestStatHelper::init()
{
    m_f = std::make_unique<HelperFixture>();
}

void TestStatHelper::cleanup()
{
    m_f.reset();
}

void TestStatHelper::updateTodayClampsInputs_data()
{
    QTest::addColumn<qint64>("textDelta");
    QTest::addColumn<qint64>("allDelta");
    QTest::addColumn<qint64>("textInput");
    QTest::addColumn<qint64>("allInput");
    // The limit is inclusive: 20 in all is still typing. Beyond it, or when either delta is
    // negative, both inputs are dropped and not just the offending one.
    QTest::newRow("typing") << qint64(5) << qint64(20) << qint64(5) << qint64(20);
    QTest::newRow("paste above 20") << qint64(5) << qint64(25) << qint64(0) << qint64(0);
    QTest::newRow("negative text") << qint64(-1) << qint64(3) << qint64(0) << qint64(0);
    QTest::newRow("negative all") << qint64(3) << qint64(-1) << qint64(0) << qint64(0);
    QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0) << qint64(0);
}

void TestStatHelper::updateTodayClampsInputs()
{
    QFETCH(qint64, textDelta);
    QFETCH(qint64, allDelta);
    QFETCH(qint64, textInput);
    QFETCH(qint64, allInput);
    // The totals always come from the live chapters, whatever the inputs.
    const Stat first = *await(StatHelper::updateToday(textDelta, allDelta));
    QCOMPARE(first.date, TimeUtils::today());
    QCOMPARE(first.wordsTxtTotal, 44);
    QCOMPARE(first.wordsAllTotal, 44);
    QCOMPARE(first.wordsTxtInput, textInput);
    QCOMPARE(first.wordsAllInput, allInput);
    // The second call must add to the same row: typing gives 5 + 5 = 10 for the text and 20 + 20 =
    // 40 in all, while the id stays.
    await(StatHelper::updateToday(textDelta, allDelta));
    const Stat second = *await(AppDb::statDao().queryByDate(TimeUtils::today()));
    QCOMPARE(second.wordsTxtInput, 2 * textInput);
    QCOMPARE(second.wordsAllInput, 2 * allInput);
    QCOMPARE(second.id, first.id);
}

void TestStatHelper::oneRowPerDay()
{
    // Issued together without waiting, the calls still see each other's row.
    for (int i = 0; i < 9; ++i)
        TaskUtils::fireAndForget(StatHelper::updateToday(1, 1), QStringLiteral("stat"));
    await(StatHelper::updateToday(1, 1));
    QList<Stat> rows = HelperFixture::allRows<Stat>();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].wordsAllInput, 10);

    // Nothing new: the row is left as it is; a change marks a row the server has seen.
    HelperFixture::markSynced(rows[0]);
    // Moves the clock so that a new updateTime would differ from the old one.
    TimeUtils::advance(1000);
    await(StatHelper::updateToday(0, 0));
    QCOMPARE(HelperFixture::stored<Stat>(rows[0].id)->sync, QString());
    await(StatHelper::updateToday(2, 2));
    const Stat changed = *HelperFixture::stored<Stat>(rows[0].id);
    QCOMPARE(changed.sync, SyncMark::update);
    QCOMPARE(changed.updateTime, TimeUtils::now());
    // The 10 from before plus the 2 just added; the call with zero deltas contributed nothing.
    QCOMPARE(changed.wordsAllInput, 12);

    // The next day gets its own row, with the first save's deltas as its inputs.
    TimeUtils::setFixedNow(QDateTime(QDate(2024, 5, 7), QTime(0, 0)).toMSecsSinceEpoch());
    const Stat tomorrow = *await(StatHelper::updateToday(3, 4));
    QCOMPARE(tomorrow.date, TimeUtils::today());
    QCOMPARE(tomorrow.wordsTxtInput, 3);
    QCOMPARE(tomorrow.wordsAllInput, 4);
    QCOMPARE(HelperFixture::allRows<Stat>().size(), 2);

    // With no chapters at all the start still makes today's row, all zero.
    await(AppDb::clearAllTables());
    const Stat empty = *await(StatHelper::updateToday(0, 0));
    QCOMPARE(empty.wordsAllTotal + empty.wordsTxtTotal + empty.wordsAllInput + empty.wordsTxtInput, 0);
}

void TestStatHelper::countsFollowTheSetting()
{
    Article chapter = m_f->small.chapters[0];
    // Only the text count is lowered, the count of all words stays, so that the two modes give
    // different sums.
    chapter.wordsNumText = 1;
    await(AppDb::articleDao().update(chapter));
    HelperFixture::setMark(m_f->small.chapters[1], SyncMark::del);
    await(BookHelper::insert(QStringLiteral("另一本"), QString(), QString(), QString(), false, true));

    // The fixture's 44 words less 9 of the chapter marked deleted make 35. In only-text mode the
    // changed chapter counts 1 instead of 9, hence 35 - 8 = 27.
    QCOMPARE(await(StatHelper::queryWordCount()), 35);
    await(SettingUtils::isOnlyTextMode().setValue(true));
    QCOMPARE(await(StatHelper::queryWordCount()), 27);
    await(SettingUtils::isOnlyTextMode().setValue(false));
    QCOMPARE(await(StatHelper::queryChapterCount()), 4);
    QCOMPARE(await(StatHelper::queryBookCount()), 2);
}

void TestStatHelper::countsBelowZeroReadAsZero()
{
    // Rows as a damaged file or the server may hold them: yesterday's far below zero, today's a little.
    const QList<qint64> days = StatHelper::calendarDays(2);
    // Builds a row with the same total and the same input in both counting modes, so that the loop
    // below meets the negative value whichever mode it reads. The DAO stores it as it is, without
    // going through updateToday.
    const auto row = [](qint64 day, qint64 total, qint64 input) {
        Stat stat;
        RowSql::stampNew(stat, IdUtils::createUUID(), TimeUtils::now());
        stat.date = day;
        stat.wordsTxtTotal = total;
        stat.wordsAllTotal = total;
        stat.wordsTxtInput = input;
        stat.wordsAllInput = input;
        return stat;
    };
    // The smallest qint64 has no positive counterpart, and subtracting from it overflows, so the
    // value must be raised to 0 before any arithmetic.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    QVERIFY(await(AppDb::statDao().insert(row(days.at(0), lowest, lowest))));
    QVERIFY(await(AppDb::statDao().insert(row(days.at(1), -7, -3))));

    for (const bool onlyText : {false, true}) {
        await(SettingUtils::isOnlyTextMode().setValue(onlyText));
        // Days without a row are among the seven as well, and they must read 0 like the two
        // negative ones.
        const StatBean bean = await(StatHelper::queryWordStat(Days::day7));
        for (const QList<StatSpot> &spots : {bean.totalSpots, bean.inputSpots}) {
            for (const StatSpot &spot : spots)
                QVERIFY2(spot.value == 0, qPrintable(spot.label + QStringLiteral(": ") + QString::number(spot.value)));
        }
    }
    await(SettingUtils::isOnlyTextMode().setValue(false));

    // Today's words are added to 0, not to the stored negative count.
    const Stat today = *await(StatHelper::updateToday(4, 5));
    // Adding to the stored -3 would give 1 and 2 instead of 4 and 5.
    QCOMPARE(today.wordsTxtInput, 4);
    QCOMPARE(today.wordsAllInput, 5);
}
