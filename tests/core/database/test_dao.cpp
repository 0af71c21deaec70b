/*
 * Runs the data access objects against a fixture built anew for each test and checks what they
 * store, hide, order and add up. A test writes rows through a DAO, or through raw SQL handed to
 * AppDb::run, and reads them back through the DAO under test. Each call is awaited before the next
 * starts, so a read sees the writes above it, and a failed statement surfaces as a DbError thrown
 * from await().
 */
#include "test_dao.h"

#include <QTest>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/database/history/history_dao.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/database/stat/stat_dao.h"
#include "core/database/volume/volume_dao.h"
#include "support/db_fixture.h"

namespace {

// Fills just the four fields the row types here share and leaves the rest at their defaults. The
// one time goes into both createTime and updateTime, so a test can set a row's age with a small
// number.
template <typename Row> Row makeRow(const QString &id, const QString &sync = SyncMark::add, qint64 time = 1)
{
    Row row;
    row.id = id;
    row.sync = sync;
    row.createTime = time;
    row.updateTime = time;
    return row;
}

} // namespace

void TestDao::init()
{
    m_db = std::make_unique<DbFixture>();
}

void TestDao::cleanup()
{
    // Destroys the old fixture before the next init(). Assigning over it there would build the new
    // fixture first, and two would exist at once.
    m_db.reset();
}

void TestDao::insertAndUpdateById()
{
    Book book = makeRow<Book>(QStringLiteral("b1"));
    book.name = QStringLiteral("书");
    const auto stored = await(AppDb::bookDao().insert(book));
    QVERIFY(stored);
    QCOMPARE(*stored, book);

    // Same id but another name, so the query after the failure tells which of the two rows the
    // table kept.
    Book clash = book;
    clash.name = QStringLiteral("另一本");
    try {
        await(AppDb::bookDao().insert(clash));
        QFAIL("a second row with the same id was stored");
    } catch (const DbError &e) {
        // The writer reads a plain reason; what SQLite said and the statement stay in the log's detail.
        QCOMPARE(e.userMessage(), QStringLiteral("数据库操作失败"));
        for (const char *word : {"INSERT", "VALUES", "UNIQUE", "?", "["})
            QVERIFY2(!e.userMessage().contains(QLatin1String(word)), qPrintable(e.userMessage()));
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("INSERT")));
    }
    QCOMPARE(await(AppDb::bookDao().query(QStringLiteral("b1")))->name, QStringLiteral("书"));

    // An update of an unknown id reports false and must not create the row.
    Book ghost = makeRow<Book>(QStringLiteral("ghost"));
    QCOMPARE(await(AppDb::bookDao().update(ghost)), false);
    QVERIFY(!await(AppDb::bookDao().query(QStringLiteral("ghost"))));

    book.name = QStringLiteral("新名");
    QCOMPARE(await(AppDb::bookDao().update(book)), true);
    QCOMPARE(await(AppDb::bookDao().query(QStringLiteral("b1")))->name, QStringLiteral("新名"));

    await(AppDb::bookDao().remove(book));
    // query() also returns rows marked del, as bookkeepingSeesDeletedRows() relies on, so an empty
    // result means that remove() took the row out and did not merely mark it.
    QVERIFY(!await(AppDb::bookDao().query(QStringLiteral("b1"))));
}

void TestDao::textsAreStoredAsGiven_data()
{
    QTest::addColumn<QString>("text");
    // What reading should give back; it differs from the text put in for the U+FFFE row alone.
    QTest::addColumn<QString>("read");
    QTest::newRow("U+FEFF first") << QStringLiteral("\uFEFF前后") << QStringLiteral("\uFEFF前后");
    // Stored as given, not taken for a mark that turns the rest around; the database reads the noncharacter
    // back as U+FFFD (text from outside never brings one in).
    QTest::newRow("U+FFFE first") << QStringLiteral("\uFFFE前后") << QStringLiteral("\uFFFD前后");
    QTest::newRow("two U+FEFF first") << QStringLiteral("\uFEFF\uFEFF前后") << QStringLiteral("\uFEFF\uFEFF前后");
    QTest::newRow("U+FEFF alone") << QStringLiteral("\uFEFF") << QStringLiteral("\uFEFF");
    QTest::newRow("U+FEFF inside") << QStringLiteral("前\uFEFF后") << QStringLiteral("前\uFEFF后");
    QTest::newRow("plain") << QStringLiteral("前后") << QStringLiteral("前后");
}

// Whatever a text starts with, the file holds its UTF-8 and reading it back gives the same text, on insert and on
// update.
void TestDao::textsAreStoredAsGiven()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    // Has SQLite print the stored bytes as hex, so the check on the file's content does not pass
    // through the decoding that query() is tested for.
    const auto storedHex = [] {
        return await(AppDb::run([](QSqlDatabase &db) {
            return SqlUtils::select(db, QStringLiteral("SELECT hex(name) FROM tb_book WHERE id = 'b1'"))
                .first()
                .value(0)
                .toString();
        }));
    };
    // SQLite's hex() writes capitals while toHex() writes small letters, hence toUpper(). U+FEFF
    // followed by 前 becomes EFBBBFE5898D.
    const QString hex = QString::fromLatin1(text.toUtf8().toHex().toUpper());
    Book book = makeRow<Book>(QStringLiteral("b1"));
    book.name = text;
    QVERIFY(await(AppDb::bookDao().insert(book)));
    QCOMPARE(storedHex(), hex);
    QCOMPARE(await(AppDb::bookDao().query(book.id))->name, read);

    // Puts a different text in between. Without it the row would still hold the inserted bytes,
    // and an update that wrote nothing would pass.
    book.name = QStringLiteral("旧");
    QVERIFY(await(AppDb::bookDao().update(book)));
    book.name = text;
    QVERIFY(await(AppDb::bookDao().update(book)));
    QCOMPARE(storedHex(), hex);
    QCOMPARE(await(AppDb::bookDao().query(book.id))->name, read);
}

void TestDao::bookkeepingSeesDeletedRows()
{
    QVERIFY(!await(AppDb::groupDao().needPush()));
    // g1 is deleted but not yet pushed, g2 is live and has nothing to push; the checks below
    // depend on this pair.
    await(AppDb::groupDao().insert(makeRow<Group>(QStringLiteral("g1"), SyncMark::del)));
    await(AppDb::groupDao().insert(makeRow<Group>(QStringLiteral("g2"), SyncMark::none)));

    QCOMPARE(await(AppDb::groupDao().query(QStringLiteral("g1")))->sync, SyncMark::del);
    // The ordinary list hides g1 and returns g2 alone, while the sync queries below must still
    // find g1, or its deletion would never be passed on.
    QCOMPARE(await(AppDb::groupDao().queryAll()).size(), 1);
    QVERIFY(await(AppDb::groupDao().needPush()));
    const auto pending = await(AppDb::groupDao().querySyncData());
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().id, QStringLiteral("g1"));
    // g2 is expected with QString() because QString's comparison treats null and empty as equal.
    // The 1 is makeRow's default time.
    QCOMPARE(await(AppDb::groupDao().querySyncs()),
        (QList<Sync>{{QStringLiteral("g1"), SyncMark::del, 1}, {QStringLiteral("g2"), QString(), 1}}));

    // g1 was the only pending row, so clearing its mark is enough to turn needPush() back to
    // false.
    await(AppDb::groupDao().resetSync(QStringLiteral("g1")));
    QVERIFY(!await(AppDb::groupDao().needPush()));
}

void TestDao::listsSkipDeletedAndNullMarkIsLive()
{
    const SmallBook small = m_db->buildSmallBook();
    // A row written by another program with a NULL mark must stay visible and must not count as pending.
    await(AppDb::run([](QSqlDatabase &db) {
        // In SQL a comparison such as sync <> 'del' yields NULL for a NULL mark, which would drop
        // the row from every list filtered that way. The seq of 99 puts it behind the small book.
        SqlUtils::exec(
            db, QStringLiteral("INSERT INTO tb_book (id, sync, seq, groupId) VALUES ('nullmark', NULL, 99, '')"));
    }));
    Book deleted = makeRow<Book>(QStringLiteral("gone"), SyncMark::del);
    await(AppDb::bookDao().insert(deleted));

    const auto books = await(AppDb::bookDao().queryAll());
    // The small book and nullmark; the row marked del is left out.
    QCOMPARE(books.size(), 2);
    QCOMPARE(books.last().id, QStringLiteral("nullmark"));
    // A null QString has to find rows whose groupId is stored as ''. Bound as NULL it would match
    // nothing, since = NULL is never true.
    QCOMPARE(await(AppDb::bookDao().queryListByGroupId(QString())).size(), 2);

    const auto chapters
        = await(AppDb::articleDao().querySimpleArticles(ArticleType::chapter, small.book.id, small.volumes[0].id));
    QCOMPARE(chapters.size(), 2);
    QCOMPARE(chapters[0].name, QStringLiteral("第1章"));
    QCOMPARE(chapters[1].name, QStringLiteral("第2章"));
    const auto outside = await(AppDb::articleDao().queryArticles(ArticleType::chapter, small.book.id, QString()));
    QCOMPARE(outside.size(), 1);
    QVERIFY(outside.first().volumeId.isEmpty());
    QCOMPARE(await(AppDb::articleDao().queryCount(small.book.id, ArticleType::relate)), 2);
    // Five chapters and two articles of type relate.
    QCOMPARE(await(AppDb::articleDao().queryArticlesNoOrder(small.book.id)).size(), 7);

    // Deleting by mark goes through a plain update. The counts then fall from five chapters to
    // four without the row leaving the table.
    Article gone = small.chapters[0];
    gone.sync = SyncMark::del;
    await(AppDb::articleDao().update(gone));
    QCOMPARE(await(AppDb::articleDao().queryCount(small.book.id, ArticleType::chapter)), 4);
    QCOMPARE(await(AppDb::statDao().queryChapterCount()), 4);
    QCOMPARE(await(AppDb::statDao().queryBookCount()), 2);
}

void TestDao::positionQueriesCoverWholeTable()
{
    // MAX and MIN over an empty table give NULL in SQL; the DAO has to turn that into 0.
    QCOMPARE(await(AppDb::articleDao().queryMaxSeq()), 0);
    QCOMPARE(await(AppDb::articleDao().queryMinSeq()), 0);
    // Both rows are marked del and still count, so a position held by a deleted row is not handed
    // out as free. One seq is below zero to show that the minimum is not cut off at 0.
    Article a = makeRow<Article>(QStringLiteral("a"), SyncMark::del);
    a.seq = -4;
    Article b = makeRow<Article>(QStringLiteral("b"), SyncMark::del);
    b.seq = 12;
    await(AppDb::articleDao().insert(a));
    await(AppDb::articleDao().insert(b));
    QCOMPARE(await(AppDb::articleDao().queryMaxSeq()), 12);
    QCOMPARE(await(AppDb::articleDao().queryMinSeq()), -4);
    QCOMPARE(await(AppDb::volumeDao().queryMaxSeq()), 0);
}

void TestDao::searchKeyIsOnlyEverAValue_data()
{
    QTest::addColumn<QString>("key");
    // Expected hits in a database that holds a single book, so 0 or 1.
    QTest::addColumn<int>("books");
    // Pasted into the statement, the quote would end the literal and the rest would run as SQL; as
    // a bound value it is merely a name that no book has.
    QTest::newRow("quote and drop") << QStringLiteral("'; DROP TABLE tb_book; --") << 0;
    QTest::newRow("or true") << QStringLiteral("\" OR 1=1 OR \"") << 0;
    QTest::newRow("percent") << QStringLiteral("%") << 1;
    QTest::newRow("underscore") << QStringLiteral("_") << 1;
    QTest::newRow("backslash") << QStringLiteral("\\") << 0;
    QTest::newRow("plain") << QStringLiteral("小") << 1;
}

void TestDao::searchKeyIsOnlyEverAValue()
{
    QFETCH(QString, key);
    QFETCH(int, books);
    const SmallBook small = m_db->buildSmallBook();
    QCOMPARE(await(AppDb::bookDao().searchKey(key)).size(), books);
    // The results of these two searches are not compared; they only have to run without throwing
    // on the same key.
    await(AppDb::articleDao().searchKey(std::nullopt, key, ArticleType::chapter));
    await(AppDb::volumeDao().searchKey(small.book.id, key));
    // The book and its seven articles must outlast every key, the DROP TABLE one included.
    QCOMPARE(await(AppDb::bookDao().queryAll()).size(), 1);
    QCOMPARE(await(AppDb::articleDao().queryArticlesNoOrder(small.book.id)).size(), 7);
}

void TestDao::searchesStopAt200()
{
    await(AppDb::run([](QSqlDatabase &db) {
        // One transaction for all 230 inserts, which spares a commit per row.
        SqlUtils::inTransaction(db, [&] {
            // seq runs against the insert order: a0 gets 230 and a229 gets 1. A search that cut at
            // 200 before sorting could keep a0 to a199 and start at seq 31; a first seq of 1 shows
            // that sorting comes first.
            for (int i = 0; i < 230; ++i) {
                SqlUtils::exec(db,
                    QStringLiteral("INSERT INTO tb_article (id, sync, createTime, name, type, bookId, volumeId, text, "
                                   "seq) VALUES (?, 'add', ?, ?, 'chapter', 'b', '', '雨', ?)"),
                    {QStringLiteral("a%1").arg(i), i, QStringLiteral("章%1").arg(i), 230 - i});
            }
        });
    }));
    const auto found
        = await(AppDb::articleDao().searchKey(QStringLiteral("b"), QStringLiteral("雨"), ArticleType::chapter));
    QCOMPARE(found.size(), 200);
    QCOMPARE(found.first().seq, 1); // ordered by position
    // The same word under another book id finds nothing, so the book filter applies as well.
    QCOMPARE(await(AppDb::articleDao().searchKey(QStringLiteral("other"), QStringLiteral("雨"), ArticleType::chapter))
                 .size(),
        0);
}

void TestDao::wordSumsFollowTheFlag()
{
    const SmallBook small = m_db->buildSmallBook();
    Article c = small.chapters[0];
    // The two counts differ in this chapter so that the sums reveal which column the flag picks:
    // true takes wordsNumText, false takes wordsNumAll.
    c.wordsNumText = 10;
    c.wordsNumAll = 15;
    await(AppDb::articleDao().update(c));
    // Added up from wordsNumAll but also used for the true case below, so the fixture's other
    // chapters must have equal values in both columns.
    const qint64 others = small.chapters[1].wordsNumAll + small.chapters[2].wordsNumAll + small.chapters[3].wordsNumAll
        + small.chapters[4].wordsNumAll;
    QCOMPARE(await(AppDb::articleDao().queryWordsOfBook(small.book.id, true)), 10 + others);
    QCOMPARE(await(AppDb::articleDao().queryWordsOfBook(small.book.id, false)), 15 + others);
    // The first volume holds chapters 0 and 1 only.
    QCOMPARE(await(AppDb::articleDao().queryWordsOfVolume(small.book.id, small.volumes[0].id, true)),
        10 + small.chapters[1].wordsNumText);
    // A sum over no rows is NULL in SQL and has to arrive as 0.
    QCOMPARE(await(AppDb::articleDao().queryWordsOfBook(QStringLiteral("none"), false)), 0);
    QCOMPARE(await(AppDb::statDao().queryWordCount(false)), 15 + others);
}

void TestDao::historyKeepsFiftyNewest()
{
    // One more than the limit, with times from 1000 to 51000, so h1 is the oldest and the one to
    // go.
    for (int i = 1; i <= 51; ++i) {
        History h = makeRow<History>(QStringLiteral("h%1").arg(i), SyncMark::add, i * 1000);
        h.articleId = QStringLiteral("a");
        await(AppDb::historyDao().insert(h));
    }
    // Older than every h row but belonging to another article, so trimming "a" must not touch it.
    History other = makeRow<History>(QStringLiteral("other"), SyncMark::add, 1);
    other.articleId = QStringLiteral("b");
    await(AppDb::historyDao().insert(other));
    // Belongs to "a" and is the oldest of all at time 0, yet marked del: it must neither be
    // trimmed nor take up one of the fifty places.
    History del = makeRow<History>(QStringLiteral("deleted"), SyncMark::del, 0);
    del.articleId = QStringLiteral("a");
    await(AppDb::historyDao().insert(del));

    QCOMPARE(await(AppDb::historyDao().queryFirst(QStringLiteral("a")))->id, QStringLiteral("h51"));
    await(AppDb::historyDao().deleteOverLimit(QStringLiteral("a")));
    const auto list = await(AppDb::historyDao().queryList(QStringLiteral("a")));
    QCOMPARE(list.size(), 50);
    QCOMPARE(list.first().id, QStringLiteral("h51"));
    // 51 live rows less h1 leaves h51 down to h2, newest first.
    QCOMPARE(list.last().id, QStringLiteral("h2"));
    QVERIFY(await(AppDb::historyDao().query(QStringLiteral("deleted"))));
    QVERIFY(await(AppDb::historyDao().query(QStringLiteral("other"))));
    QVERIFY(!await(AppDb::historyDao().queryFirst(QStringLiteral("none"))));
}

void TestDao::statQueries()
{
    for (qint64 day : {100, 200, 300}) {
        Stat s = makeRow<Stat>(QStringLiteral("s%1").arg(day));
        s.date = day;
        s.wordsTxtTotal = day;
        await(AppDb::statDao().insert(s));
    }
    // Nothing is stored up to day 99, so the result is empty. Day 250 falls between two stored
    // days and gives the earlier one, 200.
    QVERIFY(!await(AppDb::statDao().queryLast(99)));
    QCOMPARE(await(AppDb::statDao().queryLast(250))->date, 200);
    QCOMPARE(await(AppDb::statDao().queryByDate(300))->id, QStringLiteral("s300"));
    QVERIFY(!await(AppDb::statDao().queryByDate(301)));
    // Both ends belong to the range: 100 and 200 are returned, in ascending order.
    const auto range = await(AppDb::statDao().queryList(100, 200));
    QCOMPARE(range.size(), 2);
    QCOMPARE(range.first().date, 100);
}

void TestDao::recycleQueries()
{
    for (qint64 t : {10, 20, 30}) {
        Recycle r = makeRow<Recycle>(QStringLiteral("r%1").arg(t), SyncMark::add, t);
        await(AppDb::recycleDao().insert(r));
    }
    // Older than the others but marked del, so it shows up neither in the lists nor among the
    // expired rows.
    await(AppDb::recycleDao().insert(makeRow<Recycle>(QStringLiteral("gone"), SyncMark::del, 5)));
    const auto all = await(AppDb::recycleDao().queryList(0));
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.first().id, QStringLiteral("r30"));
    // The two calls split the three live rows at time 20: the list takes r20 and r30, and the
    // expired list takes r10. A row at exactly 20 is therefore not expired.
    QCOMPARE(await(AppDb::recycleDao().queryList(20)).size(), 2);
    QCOMPARE(await(AppDb::recycleDao().getExpiredList(20)).size(), 1);
}
