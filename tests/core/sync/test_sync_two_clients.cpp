/*
 * Runs whole exchanges between two clients of one account and checks what each client ends up
 * with. useClient() switches the current client, and the helper calls and exchange() after it work
 * on that client's data; client 0 is A and client 1 is B. The clock is fixed and moved by hand,
 * which settles whose edit is newer. A change reaches the other client only when its author
 * exchanges first and the other one exchanges afterwards.
 */
#include "test_sync_two_clients.h"

#include <QJsonArray>
#include <QTest>

#include "core/database/history/history_dao.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/stat_helper.h"
#include "core/helper/volume_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

// Base of the fixed clock. Later moments are set as offsets from it, so the order of edits does
// not depend on how fast the test runs.
const qint64 start = 1'700'000'000'000;

bool exchange()
{
    return await(SyncUtils::syncAll(true));
}

// What goes wrong with client A's first exchange after B deleted what A is still editing.
enum class FirstExchange
{
    // Adds no exchange of its own; the test goes straight on to the two that all cases share.
    Answered,
    ServerError,
    StalledWhileTyping,
    ClosedMidAnswer,
    Malformed,
};

// Sorted, so that two clients compare equal whatever order their tables return. Duplicates are
// kept, so a doubled row still shows as a difference.
QStringList namesOf(const QList<Article> &articles)
{
    QStringList names;
    for (const Article &article : articles)
        names << article.name;
    names.sort();
    return names;
}

} // namespace

// Makes the enum known to QVariant for addColumn() and QFETCH. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(FirstExchange)

void TestSyncTwoClients::init()
{
    m_fx = std::make_unique<SyncFixture>();
    TimeUtils::setFixedNow(start);
    m_fx->signIn();
}

void TestSyncTwoClients::cleanup()
{
    m_fx.reset();
}

// Takes one book through creation, edit, deletion and an emptied bin. Each stage builds on the
// rows that the one before left on both clients.
void TestSyncTwoClients::bookWrittenOnOneClientTravelsBothWays()
{
    // Client A writes a book with a volume, two chapters and its related notes.
    const Book book
        = *await(BookHelper::insert(QStringLiteral("长夜"), QStringLiteral("作者"), QString(), QString(), true, true));
    const Volume volume = *await(VolumeHelper::insert(QStringLiteral("第一卷"), book.id, true));
    const Article first
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book.id, volume.id, true));
    const Article second
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第二章"), book.id, volume.id, true));
    await(ArticleHelper::updateText(first.id, QStringLiteral("　　夜色很深。")));
    await(ArticleHelper::updateText(second.id, QStringLiteral("　　天亮了。")));
    QVERIFY(exchange());
    // Read while A is still current; after useClient(1) the same call would read B's table.
    const QList<Article> notesOnA = SyncFixture::allRows<Article>();

    // Client B starts empty and receives everything.
    m_fx->useClient(1);
    TimeUtils::advance(60'000);
    QVERIFY(exchange());
    QCOMPARE(SyncFixture::stored<Book>(book.id)->name, QStringLiteral("长夜"));
    QCOMPARE(SyncFixture::stored<Volume>(volume.id)->name, QStringLiteral("第一卷"));
    QCOMPARE(namesOf(SyncFixture::allRows<Article>()), namesOf(notesOnA));
    QCOMPARE(SyncFixture::stored<Article>(first.id)->text, QStringLiteral("　　夜色很深。"));
    QCOMPARE(SyncFixture::allRows<Stat>().size(), 1);
    for (const QString &mark : SyncFixture::allMarks())
        QCOMPARE(mark, SyncMark::none);
    // Snapshots stay on the device that took them.
    QVERIFY(SyncFixture::allRows<History>().isEmpty());

    // B edits the first chapter; A gets the edit and keeps its own text as a snapshot.
    TimeUtils::advance(60'000);
    await(ArticleHelper::updateText(first.id, QStringLiteral("　　夜色很深，风很冷。")));
    QVERIFY(exchange());
    m_fx->useClient(0);
    TimeUtils::advance(60'000);
    // Counted just before the exchange, because A's own edits may have left snapshots already.
    // Only the one added on top of these belongs to the answer.
    const int snapshotsBefore = int(await(HistoryHelper::queryList(first.id)).size());
    QVERIFY(exchange());
    QCOMPARE(SyncFixture::stored<Article>(first.id)->text, QStringLiteral("　　夜色很深，风很冷。"));
    const QList<History> snapshots = await(HistoryHelper::queryList(first.id));
    QCOMPARE(snapshots.size(), snapshotsBefore + 1);
    // The list gives the added snapshot first, and it holds the text A had until the answer
    // replaced it.
    QCOMPARE(snapshots.first().text, QStringLiteral("　　夜色很深。"));

    // A deletes the second chapter: B loses it and finds it in its recycle bin.
    TimeUtils::advance(60'000);
    QVERIFY(await(ArticleHelper::remove(*SyncFixture::stored<Article>(second.id), true)));
    m_fx->settle();
    QVERIFY(exchange());
    QVERIFY(!SyncFixture::stored<Article>(second.id));
    m_fx->useClient(1);
    TimeUtils::advance(60'000);
    QVERIFY(exchange());
    QVERIFY(!SyncFixture::stored<Article>(second.id));
    const QList<Recycle> bin = await(RecycleHelper::queryAll());
    // B's copy was the same as A's, so a single bin row is right: the deletion must not leave the
    // same text twice.
    QCOMPARE(bin.size(), 1);
    QCOMPARE(bin.first().name, QStringLiteral("第二章"));
    QCOMPARE(bin.first().text, QStringLiteral("　　天亮了。"));

    // B empties its bin; A's bin follows.
    await(RecycleHelper::clearAll());
    QVERIFY(exchange());
    m_fx->useClient(0);
    QVERIFY(exchange());
    QVERIFY(await(RecycleHelper::queryAll()).isEmpty());
    QVERIFY(m_fx->uiLog().filter(QStringLiteral("同步失败")).isEmpty());
}

// The edits stand at start + 100'000 (A), + 200'000 (B) and + 300'000 (A again). The last one,
// typed while an older answer is under way, has to win on both clients.
void TestSyncTwoClients::editDuringTheExchangeSurvivesAndGoesOutNext()
{
    const Book book = *await(BookHelper::insert(QStringLiteral("书"), QString(), QString(), QString(), false, false));
    const Article chapter
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book.id, QString(), false));
    QVERIFY(exchange());
    m_fx->useClient(1);
    QVERIFY(exchange());

    // A edits first, B later; B's newer edit reaches the server first.
    m_fx->useClient(0);
    TimeUtils::setFixedNow(start + 100'000);
    // Stays unsent for now, so A's next request carries an older text than the one the server gets
    // from B.
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("甲的修改")));
    m_fx->useClient(1);
    TimeUtils::setFixedNow(start + 200'000);
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("乙的修改")));
    QVERIFY(exchange());

    // A's exchange brings B's text back, but A types again while the answer is on its way.
    m_fx->useClient(0);
    // Leaves a gap between the request's arrival and its answer, in which A's new edit has to be
    // stored.
    m_fx->sync().answerDelayMs = 400;
    const QString syncPath = AppServer::path(QStringLiteral("sync/all/v2"));
    // Taken before the start, as earlier exchanges have raised the count. One more means that the
    // request, with A's old text, has reached the server.
    const int requests = m_fx->http().countTo(syncPath);
    // Started without waiting for it: await() would return only after the answer had been applied,
    // too late for the edit.
    TaskUtils::fireAndForget(SyncUtils::syncAll(false), QStringLiteral("test sync"));
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->http().countTo(syncPath), requests + 1, 5000);
    TimeUtils::setFixedNow(start + 300'000);
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("甲在同步时的修改")));
    m_fx->settle();

    const std::optional<Article> afterExchange = SyncFixture::stored<Article>(chapter.id);
    QCOMPARE(afterExchange->text, QStringLiteral("甲在同步时的修改"));
    // The mark has to outlive this exchange. If the answer cleared it, the new text would look
    // sent and stay on A alone.
    QCOMPARE(afterExchange->sync, SyncMark::update);
    QVERIFY(SyncUtils::isNeedSync().value());

    // The next exchange sends it, and B gets it.
    m_fx->sync().answerDelayMs = 0;
    QVERIFY(exchange());
    QCOMPARE(SyncFixture::stored<Article>(chapter.id)->sync, SyncMark::none);
    m_fx->useClient(1);
    QVERIFY(exchange());
    QCOMPARE(SyncFixture::stored<Article>(chapter.id)->text, QStringLiteral("甲在同步时的修改"));
}

void TestSyncTwoClients::deletionElsewhereKeepsUnsentTextInBin_data()
{
    QTest::addColumn<FirstExchange>("first");
    // All rows end in the same checks; they differ only in what A goes through before them.
    QTest::newRow("answered at once") << FirstExchange::Answered;
    QTest::newRow("500 first") << FirstExchange::ServerError;
    QTest::newRow("answer stalls while the writer types") << FirstExchange::StalledWhileTyping;
    QTest::newRow("connection closed mid-answer first") << FirstExchange::ClosedMidAnswer;
    QTest::newRow("malformed answer first") << FirstExchange::Malformed;
}

void TestSyncTwoClients::deletionElsewhereKeepsUnsentTextInBin()
{
    QFETCH(FirstExchange, first);
    const Book book = *await(BookHelper::insert(QStringLiteral("长夜"), QString(), QString(), QString(), false, false));
    const Article chapter
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book.id, QString(), false));
    const Article note
        = *await(ArticleHelper::insert(ArticleType::relate, QStringLiteral("人物"), book.id, QString(), false));
    // Both clients share these originals. A's later texts differ from them, so the final bin rows
    // can be told apart by text.
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("　　原文。")));
    await(ArticleHelper::updateText(note.id, QStringLiteral("　　原设定。")));
    QVERIFY(exchange());
    m_fx->useClient(1);
    QVERIFY(exchange());

    // A writes on, without syncing; B deletes both and syncs first.
    m_fx->useClient(0);
    TimeUtils::advance(60'000);
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("　　甲写下的新段落，服务器从未收到。")));
    await(ArticleHelper::updateText(note.id, QStringLiteral("　　甲改过的设定。")));
    m_fx->useClient(1);
    TimeUtils::advance(60'000);
    QVERIFY(await(ArticleHelper::remove(*SyncFixture::stored<Article>(chapter.id), true)));
    QVERIFY(await(ArticleHelper::remove(*SyncFixture::stored<Article>(note.id), true)));
    m_fx->settle();
    QVERIFY(exchange());

    m_fx->useClient(0);
    TimeUtils::advance(60'000);
    QString chapterText = QStringLiteral("　　甲写下的新段落，服务器从未收到。");
    // The rows as A last stored them, before any answer deletes them.
    std::optional<Article> lastChapter = SyncFixture::stored<Article>(chapter.id);
    // Const, unlike lastChapter, because typeMore() changes only the chapter.
    const std::optional<Article> lastNote = SyncFixture::stored<Article>(note.id);
    // Appends a sentence and reads the row back, so that lastChapter has the text and word counts
    // which the bin row must match later. This needs the chapter to be still in A's table, so a
    // failed first exchange must not have deleted it.
    const auto typeMore = [&] {
        chapterText += QStringLiteral("又写了一句。");
        await(ArticleHelper::updateText(chapter.id, chapterText));
        lastChapter = SyncFixture::stored<Article>(chapter.id);
    };
    const QString syncPath = AppServer::path(QStringLiteral("sync/all/v2"));
    switch (first) {
    case FirstExchange::Answered:
        break;
    case FirstExchange::ServerError:
        // The function is handed a reply that has already been built, so the server may have taken
        // in A's request although A sees a failure.
        m_fx->sync().spoilNextAnswer = [](TestReply) { return TestReply::withStatus(500, "Internal Server Error"); };
        QVERIFY(!exchange());
        typeMore();
        break;
    case FirstExchange::StalledWhileTyping: {
        // Cuts at half the reply, for example after 500 of 1000 bytes. std::move() is only a cast,
        // so wire() still sees the whole reply when the argument is evaluated.
        m_fx->sync().spoilNextAnswer
            = [](TestReply reply) { return std::move(reply).stalledAfter(reply.wire().size() / 2, 1500); };
        const int requests = m_fx->http().countTo(syncPath);
        TaskUtils::fireAndForget(SyncUtils::syncAll(false), QStringLiteral("test sync"));
        // Typing sooner could put the new sentence into the request itself, which is not the case
        // under test.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx->http().countTo(syncPath), requests + 1, 5000);
        typeMore();
        // syncAll() refuses to run beside another exchange, so this one has to be over before the
        // shared ones below.
        m_fx->settle();
        break;
    }
    case FirstExchange::ClosedMidAnswer:
        m_fx->sync().spoilNextAnswer
            = [](TestReply reply) { return std::move(reply).closedAfter(reply.wire().size() / 2); };
        QVERIFY(!exchange());
        typeMore();
        break;
    case FirstExchange::Malformed:
        // The code is 0 and the JSON is valid, but five of the six lists are absent: the failure
        // lies in the content, not in the connection.
        m_fx->sync().spoilNextAnswer = [](TestReply) {
            return TestReply::answer(0, QStringLiteral("成功"), QJsonObject{{QStringLiteral("groups"), QJsonArray()}});
        };
        QVERIFY(!exchange());
        typeMore();
        break;
    }
    QVERIFY(lastChapter && lastNote);
    QCOMPARE(lastChapter->text, chapterText);

    // Deletion wins; what A wrote is in A's bin, once, whatever the first exchange went through.
    QVERIFY(exchange());
    // Bin rows made while the first answer is applied are newer than its request, so they need
    // another exchange to reach the server. Repeating it also shows that the bin does not grow
    // again.
    QVERIFY(exchange());
    QVERIFY(!SyncFixture::stored<Article>(chapter.id));
    QVERIFY(!SyncFixture::stored<Article>(note.id));
    // Gives a row only if exactly one bin row has the text. No match and a second match both
    // return nullopt, so one check covers lost and doubled texts. The name would not do, since the
    // rows from B's deletions carry the same names.
    const auto keptRow = [](const Article &article) -> std::optional<Recycle> {
        std::optional<Recycle> found;
        for (const Recycle &row : await(RecycleHelper::queryAll())) {
            if (row.text != article.text)
                continue;
            if (found)
                return std::nullopt;
            found = row;
        }
        return found;
    };
    for (const Article &article : {*lastChapter, *lastNote}) {
        const std::optional<Recycle> kept = keptRow(article);
        QVERIFY2(kept, qPrintable(article.name));
        QCOMPARE(kept->name, article.name);
        QCOMPARE(kept->type, article.type);
        QCOMPARE(kept->bookName, book.name);
        QCOMPARE(kept->wordsNumText, article.wordsNumText);
        QCOMPARE(kept->wordsNumAll, article.wordsNumAll);
        // Equal counts would also hold at 0 and 0, so the kept count must be more than that.
        QVERIFY(kept->wordsNumText > 0);
    }
    // B's own deletions arrived as well, with the texts B had.
    QCOMPARE(await(RecycleHelper::queryAll()).size(), 4);

    // The kept texts travel: B can restore them too.
    m_fx->useClient(1);
    QVERIFY(exchange());
    QVERIFY(keptRow(*lastChapter));
    QVERIFY(keptRow(*lastNote));
}
