/*
 * Checks the life of a recycle bin row: how its remaining days are counted, when it is hidden and
 * purged, how it turns back into an article, and how it is deleted. The tests create rows with
 * addRow, which can date them back, call RecycleHelper, and then compare the stored rows, the
 * recorded events and the number of syncs started. Rows the server has seen and rows it has not
 * are removed differently, so the row counts depend on the sync mark.
 */
#include "test_recycle_helper.h"

#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/stat_helper.h"

namespace {

constexpr qint64 day = 86'400'000;
constexpr qint64 hour = 3'600'000;

// Local midnight, since this QDateTime constructor uses local time; the deadline is measured from
// the start of the local day.
qint64 midnight()
{
    return QDateTime(QDate(2024, 5, 6), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

void TestRecycleHelper::init()
{
    m_f = std::make_unique<HelperFixture>();
}

void TestRecycleHelper::cleanup()
{
    // Pending article saves are finished while the fixture still exists; resetting it first would
    // leave them to run after their surroundings are gone.
    await(ArticleHelper::flushPendingSaves());
    m_f.reset();
}

// Inserts through the helper and then overwrites updateTime through the DAO, which lets a test
// choose the row's age. The returned row matches the stored one, so it can be compared with it
// later.
Recycle TestRecycleHelper::addRow(const QString &name, qint64 updateTime)
{
    Article article;
    article.name = name;
    article.text = QStringLiteral("　　") + name + QStringLiteral("的正文");
    article.type = ArticleType::chapter;
    Recycle row = *await(RecycleHelper::insert(article, QStringLiteral("旧书")));
    row.updateTime = updateTime;
    await(AppDb::recycleDao().update(row));
    return row;
}

void TestRecycleHelper::daysLeftAroundMidnight_data()
{
    QTest::addColumn<qint64>("sinceMidnight");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<qint64>("daysLeft");
    QTest::newRow("29 days") << 10 * hour << 29 * day << true << qint64(1);
    QTest::newRow("30 days") << 10 * hour << 30 * day << true << qint64(0);
    // At 10:00 the deadline lies ten hours further back than 30 days, at that day's midnight. One
    // extra millisecond therefore changes nothing, and the row stays listed with 0 days left.
    QTest::newRow("30 days + 1 ms") << 10 * hour << 30 * day + 1 << true << qint64(0);
    QTest::newRow("30 days at midnight") << qint64(0) << 30 * day << true << qint64(0);
    // At midnight the deadline is exactly 30 days back, so the same extra millisecond puts the row
    // before it: -1 days and hidden.
    QTest::newRow("30 days + 1 ms at midnight") << qint64(0) << 30 * day + 1 << false << qint64(-1);
    QTest::newRow("31 days") << 10 * hour << 31 * day << false << qint64(-1);
}

void TestRecycleHelper::daysLeftAroundMidnight()
{
    QFETCH(qint64, sinceMidnight);
    QFETCH(qint64, age);
    QFETCH(bool, listed);
    QFETCH(qint64, daysLeft);
    TimeUtils::setFixedNow(midnight() + sinceMidnight);
    const Recycle row = addRow(QStringLiteral("章"), TimeUtils::now() - age);

    // With today being 6 May the deadline is the start of 6 April, whatever the time of day.
    QCOMPARE(RecycleHelper::getDeadlineTime(), midnight() - 30 * day);
    QCOMPARE(RecycleHelper::getSurplusDays(row), daysLeft);
    QCOMPARE(await(RecycleHelper::queryAll()).size(), listed ? 1 : 0);

    // The first start after the deadline purges what the list already hides.
    await(RecycleHelper::deleteExpired());
    // The row was never synced, so an expired one disappears from the table instead of staying
    // with a deletion mark.
    QCOMPARE(HelperFixture::allRows<Recycle>().size(), listed ? 1 : 0);
    // One sync start is counted even in the cases where nothing was purged.
    QCOMPARE(m_f->syncsStarted(), 1);
}

void TestRecycleHelper::recoveryRestoresRowsIntoBook()
{
    const Recycle first = addRow(QStringLiteral("甲"), TimeUtils::now());
    const Recycle second = addRow(QStringLiteral("乙"), TimeUtils::now());
    // This row is removed from the bin but still handed to recovery below, as a stale selection
    // would do. It is skipped without making the whole call fail.
    const Recycle gone = addRow(QStringLiteral("丙"), TimeUtils::now());
    await(RecycleHelper::remove(gone));
    // The highest seq is taken over all stored articles, chapters and notes alike, because the
    // first restored note is expected right after it.
    qint64 maxSeq = 0;
    for (const Article &article : HelperFixture::allRows<Article>())
        maxSeq = std::max(maxSeq, article.seq);

    const RecoveryResult result
        = await(RecycleHelper::recovery({first, gone, second}, m_f->small.book, ArticleType::relate));
    QCOMPARE(result.restored, 2);
    QVERIFY(result.isSuccess());
    const QList<Article> notes
        = await(ArticleHelper::queryArticles(ArticleType::relate, m_f->small.book.id, QString()));
    // The book's two notes plus the two restored ones, which follow in the order of the list
    // passed in.
    QCOMPARE(notes.size(), 4);
    QCOMPARE(notes[2].name, first.name);
    QCOMPARE(notes[2].text, first.text);
    // The text is 甲的正文 behind an indentation: four characters count, the indentation does not.
    QCOMPARE(notes[2].wordsNumText, 4);
    QCOMPARE(notes[2].seq, maxSeq + 1);
    QCOMPARE(notes[3].name, second.name);
    QCOMPARE(notes[3].volumeId, QString());
    QVERIFY(HelperFixture::allRows<Recycle>().isEmpty());

    // Events are counted after settling, so that any still on their way are included.
    m_f->events->settle();
    QCOMPARE(m_f->events->count<EventArticleAdd>(), 2);
    QCOMPARE(m_f->syncsStarted(), 1);
}

void TestRecycleHelper::recoveryIntoGoneBookIsRefused_data()
{
    QTest::addColumn<bool>("erased");
    QTest::newRow("book marked deleted") << false;
    QTest::newRow("book no longer stored") << true;
}

void TestRecycleHelper::recoveryIntoGoneBookIsRefused()
{
    QFETCH(bool, erased);
    const Recycle row = addRow(QStringLiteral("甲"), TimeUtils::now());
    const Book book = m_f->small.book;
    const qint64 wordsBefore = await(StatHelper::queryWordCount());
    // Deleted meanwhile by a sync or by another window, while the bin still offers it as the target.
    await(AppDb::run([id = book.id, erased](QSqlDatabase &db) {
        if (erased)
            RowSql::erase<Book>(db, id);
        else
            SqlUtils::exec(db, QStringLiteral("UPDATE tb_book SET sync = 'del' WHERE id = ?"), {id});
    }));
    // Counted after the book is gone, so that a difference later can come only from the recovery.
    const int articlesBefore = int(HelperFixture::allRows<Article>().size());

    const RecoveryResult result = await(RecycleHelper::recovery({row}, book, ArticleType::chapter));
    QCOMPARE(result.restored, 0);
    QVERIFY(!result.isSuccess());
    QVERIFY2(result.message.contains(book.name) && result.message.contains(QStringLiteral("无法恢复")),
        qPrintable(result.message));
    QCOMPARE(HelperFixture::allRows<Article>().size(), articlesBefore);
    // The whole row is compared, so a refused recovery must leave its sync mark and update time
    // alone too, not just keep it in the bin.
    QVERIFY(HelperFixture::stored<Recycle>(row.id) == std::optional<Recycle>(row));
    QCOMPARE(await(StatHelper::queryWordCount()), wordsBefore);
    m_f->events->settle();
    QCOMPARE(m_f->events->count<EventArticleAdd>(), 0);
}

void TestRecycleHelper::restoresIssuedTogetherCreateOneArticle()
{
    const Recycle row = addRow(QStringLiteral("甲"), TimeUtils::now());
    const QString bookId = m_f->small.book.id;
    // Counts by name among the chapters without a volume, where recovery puts them.
    const auto restoredChapters = [&] {
        int found = 0;
        for (const Article &article : await(ArticleHelper::queryArticles(ArticleType::chapter, bookId, QString())))
            found += article.name == row.name ? 1 : 0;
        return found;
    };
    QCOMPARE(restoredChapters(), 0);

    // A double click: the second restore is issued before the first has done anything.
    QCoro::Task<RecoveryResult> firstClick = RecycleHelper::recovery({row}, m_f->small.book, ArticleType::chapter);
    QCoro::Task<RecoveryResult> secondClick = RecycleHelper::recovery({row}, m_f->small.book, ArticleType::chapter);
    const RecoveryResult first = await(std::move(firstClick));
    const RecoveryResult second = await(std::move(secondClick));
    // The sum is checked because either call may win. The one that finds the row gone restores 0
    // and still reports success.
    QCOMPARE(first.restored + second.restored, 1);
    QVERIFY(first.isSuccess() && second.isSuccess());
    QCOMPARE(restoredChapters(), 1);
    QVERIFY(HelperFixture::allRows<Recycle>().isEmpty());
}

void TestRecycleHelper::deleteListAndClearAll()
{
    const Recycle seen = addRow(QStringLiteral("甲"), TimeUtils::now());
    HelperFixture::markSynced(seen);
    const Recycle fresh = addRow(QStringLiteral("乙"), TimeUtils::now());
    const Recycle old = addRow(QStringLiteral("丙"), TimeUtils::now() - 40 * day);

    await(RecycleHelper::deleteList({seen, fresh}));
    // A row the server knows stays with a deletion mark for the next sync to pass on, while the
    // one it never saw is erased at once.
    QCOMPARE(HelperFixture::stored<Recycle>(seen.id)->sync, SyncMark::del);
    QVERIFY(!HelperFixture::stored<Recycle>(fresh.id));
    // The 40 day old row is still stored here; the list is empty because that row is past the
    // deadline.
    QVERIFY(await(RecycleHelper::queryAll()).isEmpty());

    // Emptying the bin takes rows of any age.
    await(RecycleHelper::clearAll());
    QVERIFY(!HelperFixture::stored<Recycle>(old.id));
    // What remains is the marked row from the first deletion; clearing the bin does not erase it.
    QCOMPARE(HelperFixture::allRows<Recycle>().size(), 1);
}
