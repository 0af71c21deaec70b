/*
 * Checks how local rows are marked, collected into a sync request and changed by the server's
 * answer, using a database that each test and data row gets anew. A row's mark says what the
 * server still has to learn about it, and the same field carries the server's instruction when the
 * row comes back in an answer. A full exchange is collect, then applyExchange with the rows that
 * were sent and the answer; tests may pass an empty set for either to look at one half alone. The
 * clock is fixed, so expected times can be given as exact numbers.
 */
#include "test_sync_helper.h"

#include <QTest>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/database/group/group_dao.h"
#include "core/database/history/history_dao.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/database/stat/stat_dao.h"
#include "core/database/volume/volume_dao.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/time_utils.h"

namespace {

// Fills only the columns that the synced tables share and leaves the others at their defaults. The
// default time of 5 lies far before the fixed clock, so a row touched later is easy to tell from
// an untouched one.
template <typename Row> Row stamped(const QString &id, const QString &mark, qint64 time = 5)
{
    Row row;
    row.id = id;
    row.sync = mark;
    row.createTime = time;
    row.updateTime = time;
    return row;
}

// The default name is what the data rows expect when an answer must leave the stored row alone.
Volume volume(const QString &id, const QString &mark, const QString &name = QStringLiteral("卷"))
{
    Volume row = stamped<Volume>(id, mark);
    row.name = name;
    row.bookId = QStringLiteral("b1");
    return row;
}

Article chapter(const QString &id, const QString &mark, const QString &text)
{
    Article row = stamped<Article>(id, mark);
    row.name = QStringLiteral("第一章");
    row.type = ArticleType::chapter;
    row.bookId = QStringLiteral("b1");
    row.text = text;
    return row;
}

// Reads the row directly by its id, without going through SyncHelper, so the checks do not depend
// on the code under test. The result is empty when no such row is stored.
template <typename Row> std::optional<Row> stored(const QString &id)
{
    return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
}

} // namespace

void TestSyncHelper::init()
{
    m_db = std::make_unique<DbFixture>();
    // From here time moves only when a test calls advance. Snapshot ages and updateTime can
    // therefore be checked to the millisecond.
    TimeUtils::setFixedNow(1'000'000);
}

void TestSyncHelper::cleanup()
{
    m_db.reset();
}

// A row the server has never received can simply be removed. Any other row has to stay with the
// mark del, because that mark is what tells the server about the deletion in the next exchange.
void TestSyncHelper::deleteRuleFollowsTheMark_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("after"); // "gone" when the row was removed
    QTest::newRow("never sent") << SyncMark::add << QStringLiteral("gone");
    QTest::newRow("in step") << SyncMark::none << SyncMark::del;
    QTest::newRow("changed") << SyncMark::update << SyncMark::del;
    QTest::newRow("already deleted") << SyncMark::del << SyncMark::del;
}

void TestSyncHelper::deleteRuleFollowsTheMark()
{
    QFETCH(QString, mark);
    QFETCH(QString, after);
    Volume volume;
    volume.id = QStringLiteral("v1");
    volume.sync = mark;
    volume.name = QStringLiteral("卷");
    volume.createTime = volume.updateTime = 5;
    await(AppDb::volumeDao().insert(volume));

    TimeUtils::advance(10);
    // The call returns the row as it was before the deletion, which is compared here with all its
    // columns.
    const std::optional<Volume> before = await(SyncHelper::deleteTableRecord<Volume>(volume.id));
    QCOMPARE(before, volume);
    const std::optional<Volume> stored = await(AppDb::volumeDao().query(volume.id));
    if (after == QStringLiteral("gone")) {
        QVERIFY(!stored);
        return;
    }
    QCOMPARE(stored->sync, after);
    // The deletion counts as a change made now: 1'000'000 from init plus the 10 advanced gives
    // 1'000'010, replacing the 5. This holds for a row that was already marked del as well.
    QCOMPARE(stored->updateTime, 1'000'010);
    QCOMPARE(stored->name, volume.name);

    // An id that is not stored: nothing happens.
    QVERIFY(!await(SyncHelper::deleteTableRecord<Volume>(QStringLiteral("none"))));
}

void TestSyncHelper::modifySyncSetsTheFlag()
{
    SyncUtils::isNeedSync().set(false);
    // The counter belongs to SyncUtils and not to this test, so only its growth is compared, never
    // its absolute value.
    const int started = SyncUtils::startedSyncCount();
    // With false the flag is raised but no exchange is started; with true an exchange is started
    // too, which raises the counter by one.
    SyncUtils::modifySync(false);
    QVERIFY(SyncUtils::isNeedSync().value());
    QCOMPARE(SyncUtils::startedSyncCount(), started);
    SyncUtils::modifySync(true);
    QCOMPARE(SyncUtils::startedSyncCount(), started + 1);
    // Nobody is signed in: the exchange ends at once and the flag stays.
    QVERIFY(SyncUtils::isNeedSync().value());
    // The raw flag and this answer differ here: the flag is still true, but with nobody signed in
    // getIsNeedSync says false.
    QVERIFY(!SyncUtils::getIsNeedSync());
    QVERIFY(!SyncUtils::isSyncing().value());
}

void TestSyncHelper::onlySyncedTablesNeedAPush()
{
    QVERIFY(!await(SyncHelper::checkDbNeedPush()));

    // History never travels, whatever its mark.
    History history = stamped<History>(QStringLiteral("h1"), SyncMark::add);
    history.articleId = QStringLiteral("a1");
    await(AppDb::historyDao().insert(history));
    // A row without a pending change must not ask for a push either, so the answer stays false
    // with both rows stored.
    await(AppDb::groupDao().insert(stamped<Group>(QStringLiteral("g1"), SyncMark::none)));
    QVERIFY(!await(SyncHelper::checkDbNeedPush()));

    // The last of the six tables is asked too.
    await(AppDb::statDao().insert(stamped<Stat>(QStringLiteral("s1"), SyncMark::update)));
    QVERIFY(await(SyncHelper::checkDbNeedPush()));
}

void TestSyncHelper::collectSendsChangedRowsAndEveryState()
{
    // The time 7, unlike the default 5, lets the check on groupSyncs show that the state carries
    // this row's own time.
    await(AppDb::groupDao().insert(stamped<Group>(QStringLiteral("g1"), SyncMark::none, 7)));
    await(AppDb::articleDao().insert(chapter(QStringLiteral("a1"), SyncMark::del, QStringLiteral("旧的正文"))));
    await(AppDb::articleDao().insert(chapter(QStringLiteral("a2"), SyncMark::update, QStringLiteral("正文"))));
    Recycle recycle = stamped<Recycle>(QStringLiteral("r1"), SyncMark::del);
    recycle.text = QStringLiteral("回收的正文");
    await(AppDb::recycleDao().insert(recycle));
    History history = stamped<History>(QStringLiteral("h1"), SyncMark::add);
    await(AppDb::historyDao().insert(history));

    // The request has two parts: message is what goes to the server, and sent keeps the rows as
    // they were read, for applyExchange to compare with later.
    const SyncRequest request = await(SyncHelper::collect());
    const QJsonObject body = request.message.toJson();

    // Tables without changes (or without rows) are sent as empty lists, never left out.
    const QJsonObject data = body.value(QStringLiteral("data")).toObject();
    const QJsonObject syncs = body.value(QStringLiteral("syncs")).toObject();
    for (const char *key : {"groups", "books", "volumes", "articles", "recycles", "stats"})
        QVERIFY2(data.value(QLatin1String(key)).isArray(), key);
    for (const char *key : {"groupSyncs", "bookSyncs", "volumeSyncs", "articleSyncs", "recycleSyncs", "statSyncs"})
        QVERIFY2(syncs.value(QLatin1String(key)).isArray(), key);
    // The unchanged group g1 is not among the rows sent, though its state is in groupSyncs.
    QCOMPARE(data.value(QStringLiteral("groups")).toArray().size(), 0);
    QCOMPARE(data.value(QStringLiteral("volumes")).toArray().size(), 0);
    QVERIFY(!body.contains(QStringLiteral("histories")) && !data.contains(QStringLiteral("histories")));

    // Every row's state, the unchanged and the deleted ones included.
    QCOMPARE(request.message.syncs.groupSyncs, QList<Sync>({Sync{QStringLiteral("g1"), QString(), 7}}));
    QCOMPARE(request.message.syncs.articleSyncs.size(), 2);

    // A deleted chapter or recycle-bin row travels without its text; the stored row keeps it.
    QCOMPARE(request.message.data.articles.size(), 2);
    // One comparison covers both directions: a1 is deleted and must have no text, a2 is only
    // changed and must still have its own.
    for (const Article &article : request.message.data.articles)
        QCOMPARE(article.text.isEmpty(), article.id == QStringLiteral("a1"));
    QCOMPARE(request.message.data.recycles.first().text, QString());
    // Clearing the text affects the outgoing message only. The copy in sent must keep it, as it
    // stands for the row that is in the database.
    QCOMPARE(request.sent.articles.first().text, QStringLiteral("旧的正文"));
    QCOMPARE(stored<Article>(QStringLiteral("a1"))->text, QStringLiteral("旧的正文"));
    QCOMPARE(stored<Recycle>(QStringLiteral("r1"))->text, QStringLiteral("回收的正文"));
}

// Each row gives the local state of v1 before the answer, the instruction that comes for it, and
// the name that must be stored afterwards. A local change that is still unsent wins over both
// update and del.
void TestSyncHelper::answerFollowsEachInstruction_data()
{
    QTest::addColumn<QString>("storedMark"); // "-" when no row is stored
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("expected"); // the stored name afterwards, "-" when no row is stored

    QTest::newRow("del removes the row") << SyncMark::none << SyncMark::del << QStringLiteral("-");
    QTest::newRow("del of an unknown id") << QStringLiteral("-") << SyncMark::del << QStringLiteral("-");
    QTest::newRow("add inserts") << QStringLiteral("-") << SyncMark::add << QStringLiteral("新名");
    QTest::newRow("update overwrites") << SyncMark::none << SyncMark::update << QStringLiteral("新名");
    QTest::newRow("update never inserts") << QStringLiteral("-") << SyncMark::update << QStringLiteral("-");
    QTest::newRow("other instructions are skipped") << SyncMark::none << QStringLiteral("move") << QStringLiteral("卷");
    // The row changed locally while the exchange was on its way: it keeps the change and its mark.
    QTest::newRow("changed in flight, update") << SyncMark::update << SyncMark::update << QStringLiteral("卷");
    QTest::newRow("changed in flight, del") << SyncMark::update << SyncMark::del << QStringLiteral("卷");
}

void TestSyncHelper::answerFollowsEachInstruction()
{
    QFETCH(QString, storedMark);
    QFETCH(QString, instruction);
    QFETCH(QString, expected);
    if (storedMark != QStringLiteral("-"))
        await(AppDb::volumeDao().insert(volume(QStringLiteral("v1"), storedMark)));

    SyncTableData answer;
    // In an answer the sync field holds the instruction, so the helper's mark argument is used to
    // pass it.
    Volume incoming = volume(QStringLiteral("v1"), instruction, QStringLiteral("新名"));
    incoming.updateTime = 99;
    answer.volumes << incoming;
    // No sent rows are passed, so no local mark is cleared first and the stored mark alone decides
    // whether the row counts as changed in flight.
    await(SyncHelper::applyExchange({}, answer));

    const std::optional<Volume> after = stored<Volume>(QStringLiteral("v1"));
    if (expected == QStringLiteral("-")) {
        QVERIFY(!after);
        return;
    }
    QVERIFY(after);
    QCOMPARE(after->name, expected);
    if (expected == QStringLiteral("新名")) {
        // Every row the answer writes is stored in step with the server.
        QCOMPARE(after->sync, SyncMark::none);
        // The server's time is kept as it came. Stamping the row with the local clock would give
        // 1'000'000 here.
        QCOMPARE(after->updateTime, 99);
    } else {
        // Covers the skipped instruction and both in-flight rows: the mark must survive along with
        // the name, or the local change would never be sent.
        QCOMPARE(after->sync, storedMark);
    }
}

// When an answer replaces a chapter's text, the old text is kept as a history snapshot, unless it
// equals the incoming text, equals the newest snapshot, or is blank. Every row starts with one
// recent snapshot holding the earlier text.
void TestSyncHelper::updatedChapterKeepsItsTextAsSnapshot_data()
{
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("incomingText");
    QTest::addColumn<int>("older");             // snapshots older than the recent one
    QTest::addColumn<QStringList>("snapshots"); // newest first
    const QString local = QStringLiteral("本机的正文");
    const QString earlier = QStringLiteral("更早的正文");
    const QString incoming = QStringLiteral("服务器的正文");
    QTest::newRow("text changed") << local << incoming << 0 << QStringList{local, earlier};
    QTest::newRow("same text") << local << local << 0 << QStringList{earlier};
    QTest::newRow("stored text is the newest snapshot") << earlier << incoming << 0 << QStringList{earlier};
    // Two ideographic spaces: text made only of white space counts as blank, although the string
    // is not empty.
    QTest::newRow("blank stored text") << QStringLiteral("\u3000\u3000") << incoming << 0 << QStringList{earlier};
    QTest::newRow("empty stored text") << QString() << incoming << 0 << QStringList{earlier};
    // Fifty snapshots already: the oldest goes.
    QStringList full{local, earlier};
    // Before the answer there are 50 snapshots, the recent one and 旧1 to 旧49. The local text would
    // make 51, so 旧1 is dropped and the expected list is the first two plus 旧49 down to 旧2, again
    // 50.
    for (int i = 49; i >= 2; --i)
        full << QStringLiteral("旧%1").arg(i);
    QTest::newRow("full history") << local << incoming << 49 << full;
}

void TestSyncHelper::updatedChapterKeepsItsTextAsSnapshot()
{
    QFETCH(QString, storedText);
    QFETCH(QString, incomingText);
    QFETCH(int, older);
    QFETCH(QStringList, snapshots);
    await(AppDb::articleDao().insert(chapter(QStringLiteral("a1"), SyncMark::none, storedText)));
    // A snapshot a few seconds old: the ordinary 180-s rule would take none.
    History recent = stamped<History>(QStringLiteral("h1"), SyncMark::add, TimeUtils::now() - 5'000);
    recent.articleId = QStringLiteral("a1");
    recent.text = QStringLiteral("更早的正文");
    await(AppDb::historyDao().insert(recent));
    for (int i = 1; i <= older; ++i) {
        // The recent snapshot is at 995'000, so these get 994'001 to 994'049. All are older than
        // it, and a higher number means a newer one, which makes 旧1 the oldest.
        History old = stamped<History>(QStringLiteral("old%1").arg(i), SyncMark::add, recent.createTime - 1000 + i);
        old.articleId = QStringLiteral("a1");
        old.text = QStringLiteral("旧%1").arg(i);
        await(AppDb::historyDao().insert(old));
    }

    SyncTableData answer;
    // The other columns change too, or stay.
    Article incoming = chapter(QStringLiteral("a1"), SyncMark::update, incomingText);
    incoming.name = QStringLiteral("改名的一章");
    incoming.updateTime = 99;
    incoming.seq = 7;
    incoming.wordsNumAll = 12;
    answer.articles << incoming;
    await(SyncHelper::applyExchange({}, answer));

    // The stored chapter must equal the incoming one in every compared column except the mark,
    // which becomes none because the row now matches the server.
    incoming.sync = SyncMark::none;
    QCOMPARE(*stored<Article>(QStringLiteral("a1")), incoming);
    QStringList texts;
    for (const History &history : await(AppDb::historyDao().queryList(QStringLiteral("a1"))))
        texts << history.text;
    // The list comes newest first, so this checks the order as well as the texts.
    QCOMPARE(texts, snapshots);
}

void TestSyncHelper::failingRowStopsTheAnswerAndKeepsWhatWasApplied()
{
    const Article local = chapter(QStringLiteral("a1"), SyncMark::add, QStringLiteral("正文"));
    await(AppDb::articleDao().insert(local));
    SyncTableData sent;
    sent.articles << local;

    SyncTableData answer;
    answer.volumes << volume(QStringLiteral("v1"), SyncMark::add);
    // An add for an id that is already stored fails in the database. The volume before it is
    // valid, and a2 after it would be valid too, so the rows left behind show where the work
    // stopped.
    answer.articles << chapter(QStringLiteral("a1"), SyncMark::add, QStringLiteral("重复"))
                    << chapter(QStringLiteral("a2"), SyncMark::add, QStringLiteral("之后"));
    QVERIFY_THROWS_EXCEPTION(DbError, await(SyncHelper::applyExchange(sent, answer)));

    // The answer is not undone as a whole: v1, applied before the failure, stays, while a2 was
    // never reached.
    QVERIFY(stored<Volume>(QStringLiteral("v1")));
    QVERIFY(!stored<Article>(QStringLiteral("a2")));
    const std::optional<Article> kept = stored<Article>(QStringLiteral("a1"));
    QCOMPARE(kept->text, QStringLiteral("正文"));
    // The mark of the sent row was cleared before the answer's rows were applied, so the failure
    // does not cause a1 to be sent again.
    QCOMPARE(kept->sync, SyncMark::none);
}

// An exchange may clear a mark only if the row is still the one that was sent. Otherwise a change
// made while waiting would look as if the server already had it.
void TestSyncHelper::rowChangedAfterCollectKeepsItsMark()
{
    await(AppDb::volumeDao().insert(volume(QStringLiteral("v1"), SyncMark::add)));
    await(AppDb::volumeDao().insert(volume(QStringLiteral("v2"), SyncMark::update)));
    const SyncRequest request = await(SyncHelper::collect());

    // Renamed while the exchange waits for the server, in the same millisecond (the clock stands still).
    Volume renamed = *stored<Volume>(QStringLiteral("v2"));
    // The copy in request.sent still has the old name. With the clock standing still, time alone
    // cannot reveal this change, so the contents have to be compared.
    renamed.name = QStringLiteral("改过的卷");
    await(AppDb::volumeDao().update(renamed));

    // An empty answer, so only the handling of the sent rows is at work. v1 is unchanged since
    // collect and loses its mark; v2 differs and keeps update.
    await(SyncHelper::applyExchange(request.sent, {}));
    QCOMPARE(stored<Volume>(QStringLiteral("v1"))->sync, SyncMark::none);
    QCOMPARE(stored<Volume>(QStringLiteral("v2"))->sync, SyncMark::update);
    // The mark left on v2 is what makes the next push necessary, so the rename reaches the server
    // in a later exchange.
    QVERIFY(await(SyncHelper::checkDbNeedPush()));
}
