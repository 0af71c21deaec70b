/*
 * Exercises the article and volume helpers against a fresh database, checking the stored rows,
 * their sync marks, the events fired and whether a sync was flagged or started. The fixture's
 * clock stands still until a test advances it, so expected times are exact, and events are settled
 * before they are counted. Several tests pass an outdated object on purpose: the helpers must work
 * from the stored row, so that an old copy neither undoes a later save nor revives a deleted row.
 */
#include "test_article_helper.h"

#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/history_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/recycle_notifier.h"
#include "core/helper/stat_helper.h"
#include "core/helper/volume_helper.h"
#include "core/utils/task_utils.h"

// Each test gets its own fixture, so rows, clock changes, flags and recorded events do not carry
// over to the next one.
void TestArticleHelper::init()
{
    m_f = std::make_unique<HelperFixture>();
}

void TestArticleHelper::cleanup()
{
    // Saves may still be queued when a test ends; they have to finish while the fixture and its
    // database exist, so the flush must come before the reset.
    await(ArticleHelper::flushPendingSaves());
    m_f.reset();
}

void TestArticleHelper::insertTakesNextSeqOfWholeTable()
{
    // A deleted row with the largest position still counts.
    Article gone = m_f->small.notes.last();
    // The new position is the largest in the table plus one, not the largest within the book's
    // live rows: 500 here leads to 501 for the first insert and 502 for the second.
    gone.seq = 500;
    gone.sync = SyncMark::del;
    await(AppDb::articleDao().update(gone));

    const std::optional<Article> chapter = await(ArticleHelper::insert(
        ArticleType::chapter, QStringLiteral("新章"), m_f->small.book.id, m_f->small.volumes[0].id, true));
    QVERIFY(chapter);
    // A new chapter starts with two ideographic spaces as its indent, and these count as no words.
    QCOMPARE(chapter->text, QStringLiteral("\u3000\u3000"));
    QCOMPARE(chapter->wordsNumText, 0);
    QCOMPARE(chapter->wordsNumAll, 0);
    QCOMPARE(chapter->seq, 501);
    QCOMPARE(chapter->sync, SyncMark::add);
    QCOMPARE(chapter->createTime, HelperFixture::start());

    const std::optional<Article> quiet = await(
        ArticleHelper::insert(ArticleType::relate, QStringLiteral("设定"), m_f->small.book.id, QString(), false));
    QCOMPARE(quiet->seq, 502);
    m_f->events->settle();
    // Two rows were inserted but only one event is expected, because the second call passed false
    // as its last argument.
    QCOMPARE(m_f->events->count<EventArticleAdd>(), 1);
    QCOMPARE(m_f->events->all<EventArticleAdd>().first().article, *chapter);
    // Creating asks for no sync by itself: the dialogs do.
    QCOMPARE(m_f->syncsStarted(), 0);
}

void TestArticleHelper::updateWritesOnlyItsFieldsOfTheStoredRow()
{
    const Article stale = m_f->small.chapters[0];
    // Starting from an empty mark lets the test see the save turn it into `update`; a row still
    // marked `add` would keep that mark.
    HelperFixture::markSynced(stale);
    TimeUtils::advance(1000);
    await(ArticleHelper::updateText(stale.id, QStringLiteral("　　新的正文")));

    // A rename from an object read before the save keeps the newer text and the stored mark.
    Article renamed = stale;
    renamed.name = QStringLiteral("改名");
    renamed.volumeId = m_f->small.volumes[1].id; // not a field a rename writes
    TimeUtils::advance(1000);
    const std::optional<Article> saved = await(ArticleHelper::update(renamed, true));
    QVERIFY(saved);
    QCOMPARE(saved->name, QStringLiteral("改名"));
    QCOMPARE(saved->text, QStringLiteral("　　新的正文"));
    QCOMPARE(saved->volumeId, stale.volumeId);
    QCOMPARE(saved->sync, SyncMark::update);
    // The text save happened at +1000 and the rename at +2000, so the stored time is that of the
    // rename.
    QCOMPARE(saved->updateTime, HelperFixture::start() + 2000);
    QCOMPARE(HelperFixture::stored<Article>(stale.id), saved);

    // Saving again with nothing changed writes nothing, fires nothing and leaves the flag alone.
    m_f->events->settle();
    // Events of the two saves above are settled first and then dropped; otherwise they could
    // arrive later and spoil the count of zero.
    m_f->events->clear();
    SyncUtils::isNeedSync().set(false);
    TimeUtils::advance(1000);
    await(ArticleHelper::update(*saved, true));
    await(ArticleHelper::updateTitle(stale.id, QStringLiteral("改名")));
    m_f->events->settle();
    QCOMPARE(m_f->events->events().size(), 0);
    QVERIFY(!SyncUtils::isNeedSync().value());
    // The clock already stands at +3000, so a time still at +2000 proves that neither call touched
    // the row.
    QCOMPARE(HelperFixture::stored<Article>(stale.id)->updateTime, HelperFixture::start() + 2000);

    // A title save of a deleted row never brings it back.
    HelperFixture::setMark(stale, SyncMark::del);
    await(ArticleHelper::updateTitle(stale.id, QStringLiteral("又改名")));
    QCOMPARE(HelperFixture::stored<Article>(stale.id)->sync, SyncMark::del);
    QCOMPARE(HelperFixture::stored<Article>(stale.id)->name, QStringLiteral("又改名"));
    m_f->events->settle();
    // The title of a deleted row is still written, and that one write fires an update event and
    // raises the need-sync flag without starting a sync.
    QCOMPARE(m_f->events->count<EventArticleUpdate>(), 1);
    QVERIFY(SyncUtils::isNeedSync().value());
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Follows one chapter through growing texts and compares today's statistics row after each save.
// Typed input and totals are separate figures: small growth moves both, a large jump only the
// totals, and a related note neither.
void TestArticleHelper::textSaveFeedsStatisticsOnlyForChapters()
{
    const Article chapter = m_f->small.chapters[4];
    const Article note = m_f->small.notes[0];
    // The fixture's counts are not the counter's: a first save makes them so (and, being shorter, is no input).
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("　　开始")));
    // The baseline is read after the first save because that save itself shifts the total; later
    // totals are compared with it.
    const Stat before = *await(AppDb::statDao().queryByDate(TimeUtils::today()));
    QCOMPARE(before.wordsAllInput, 0);

    // A title never touches the statistics; five more characters add five to both inputs.
    await(ArticleHelper::updateTitle(chapter.id, QStringLiteral("新标题")));
    QCOMPARE(*await(AppDb::statDao().queryByDate(TimeUtils::today())), before);
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("　　开始一二三四五")));
    Stat today = *await(AppDb::statDao().queryByDate(TimeUtils::today()));
    QCOMPARE(today.wordsTxtInput, 5);
    QCOMPARE(today.wordsAllInput, 5);
    QCOMPARE(today.wordsAllTotal, before.wordsAllTotal + 5);
    const Article saved = *HelperFixture::stored<Article>(chapter.id);
    // Two characters from the first save plus five new ones make 7; the leading ideographic spaces
    // are left out.
    QCOMPARE(saved.wordsNumText, 7);
    QCOMPARE(saved.wordsNumAll, 7);
    // The row was never synced, so after several saves it is still marked as an addition, not as
    // an update.
    QCOMPARE(saved.sync, SyncMark::add);

    // A paste of 30 characters moves the totals but is no input.
    await(ArticleHelper::updateText(chapter.id, saved.text + QString(30, QChar(0x4E00))));
    today = *await(AppDb::statDao().queryByDate(TimeUtils::today()));
    QCOMPARE(today.wordsAllInput, 5);
    // 5 typed and 30 pasted characters make 35 over the baseline, while the input stays at 5.
    QCOMPARE(today.wordsAllTotal, before.wordsAllTotal + 35);

    // A related note counts words but never reaches the statistics.
    await(ArticleHelper::updateText(note.id, QStringLiteral("　　一二三，")));
    // The two counts differ by the comma: the text count takes the three characters, the full
    // count takes the punctuation too.
    QCOMPARE(HelperFixture::stored<Article>(note.id)->wordsNumText, 3);
    QCOMPARE(HelperFixture::stored<Article>(note.id)->wordsNumAll, 4);
    QCOMPARE(*await(AppDb::statDao().queryByDate(TimeUtils::today())), today);

    m_f->events->settle();
    // Four text saves and one title save, the note's included: events do not depend on the article
    // type, unlike the statistics.
    QCOMPARE(m_f->events->count<EventArticleUpdate>(), 5);
    QVERIFY(SyncUtils::isNeedSync().value());
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Separates two kinds of absence. A row marked `del` still takes the text but keeps its mark and
// gets no history entry; a row gone from the table is not created again by a late save.
void TestArticleHelper::saveOfDeletedOrRemovedArticle()
{
    const Article kept = m_f->small.chapters[0];
    HelperFixture::setMark(kept, SyncMark::del);
    await(ArticleHelper::updateText(kept.id, QStringLiteral("　　删除后又写")));
    const Article stored = *HelperFixture::stored<Article>(kept.id);
    QCOMPARE(stored.text, QStringLiteral("　　删除后又写"));
    QCOMPARE(stored.sync, SyncMark::del);
    QVERIFY(await(HistoryHelper::queryList(kept.id)).isEmpty());

    const Article gone = m_f->small.chapters[1];
    await(AppDb::articleDao().remove(gone));
    await(ArticleHelper::updateText(gone.id, QStringLiteral("　　无处可存")));
    await(ArticleHelper::updateTitle(gone.id, QStringLiteral("无")));
    QVERIFY(!HelperFixture::stored<Article>(gone.id));
    // The small book has seven articles, so six remain: neither late save inserted a row.
    QCOMPARE(HelperFixture::allRows<Article>().size(), 6);
}

void TestArticleHelper::moveToVolumeFirstAndLast()
{
    const Article moved = m_f->small.chapters[4];
    // The smallest position of the whole table, a deleted row's included.
    Article low = m_f->small.notes[1];
    // Moving to the front takes the smallest position minus one, so -7 leads to -8. The negative
    // start shows that positions are not clamped at zero.
    low.seq = -7;
    low.sync = SyncMark::del;
    await(AppDb::articleDao().update(low));

    const QString target = m_f->small.volumes[1].id;
    std::optional<Article> first = await(ArticleHelper::moveToVolume(moved, target, true));
    QCOMPARE(first->seq, -8);
    QCOMPARE(first->volumeId, target);
    QList<Article> listed = await(ArticleHelper::queryArticles(ArticleType::chapter, m_f->small.book.id, target));
    QCOMPARE(listed.first().id, moved.id);

    // An empty target id takes the chapter out of its volume, and false as the last argument asks
    // for the end instead of the front.
    std::optional<Article> last = await(ArticleHelper::moveToVolume(*first, QString(), false));
    // notes[1] was lowered to -7 and the chapter now sits at -8, which leaves notes[0] with the
    // largest position.
    const qint64 maxSeq = m_f->small.notes[0].seq;
    QCOMPARE(last->seq, maxSeq + 1);
    QCOMPARE(last->volumeId, QString());

    m_f->events->settle();
    const QList<EventMoveToVolume> events = m_f->events->all<EventMoveToVolume>();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].article, *first);
    QCOMPARE(events[1].article, *last);
    // A move announces itself with its own event in place of the update event, and each of the two
    // moves starts a sync.
    QCOMPARE(m_f->events->count<EventArticleUpdate>(), 0);
    QCOMPARE(m_f->syncsStarted(), 2);
}

// Sorting numbers the rows from 0 in the order of the list passed in. The test reads them back to
// prove that the order was stored, then repeats the same order to show that unchanged rows are not
// written.
void TestArticleHelper::sortWritesPositions()
{
    QList<Article> chapters
        = await(ArticleHelper::queryArticles(ArticleType::chapter, m_f->small.book.id, m_f->small.volumes[0].id));
    chapters.move(1, 0);
    const QList<Article> sorted = await(ArticleHelper::sort(chapters));
    QCOMPARE(sorted[0].seq, 0);
    QCOMPARE(sorted[1].seq, 1);
    const QList<Article> reread
        = await(ArticleHelper::queryArticles(ArticleType::chapter, m_f->small.book.id, m_f->small.volumes[0].id));
    QCOMPARE(reread[0].id, chapters[0].id);
    QCOMPARE(reread[1].id, chapters[1].id);
    QVERIFY(SyncUtils::isNeedSync().value());

    // The same order again: nothing saved, so no flag; the event still announces the order.
    SyncUtils::isNeedSync().set(false);
    await(ArticleHelper::sort(reread));
    QVERIFY(!SyncUtils::isNeedSync().value());
    await(ArticleHelper::sort({}));

    // Volumes: the event comes even for an empty list, and reordering them never asks for a sync.
    QList<Volume> volumes = await(VolumeHelper::queryListByBookId(m_f->small.book.id));
    volumes.move(1, 0);
    await(VolumeHelper::sort(volumes));
    await(VolumeHelper::sort({}));
    const QList<Volume> rereadVolumes = await(VolumeHelper::queryListByBookId(m_f->small.book.id));
    QCOMPARE(rereadVolumes[0].id, m_f->small.volumes[1].id);
    QVERIFY(!SyncUtils::isNeedSync().value());

    m_f->events->settle();
    const QList<EventArticleSort> sorts = m_f->events->all<EventArticleSort>();
    // Three article sorts were called but two events are expected: the empty list fires none, in
    // contrast to the volumes.
    QCOMPARE(sorts.size(), 2);
    QCOMPARE(sorts[0].bookId, m_f->small.book.id);
    QCOMPARE(sorts[0].type, ArticleType::chapter);
    QCOMPARE(m_f->events->count<EventVolumeSort>(), 2);
    QCOMPARE(m_f->syncsStarted(), 0);
}

// Deletes a synced chapter, deletes it again, then deletes a note that was never synced, and
// checks what each step leaves in the table, the bin, the history and today's totals.
void TestArticleHelper::removeBinsTheStoredRowOnce()
{
    const Article stale = m_f->small.chapters[2];
    HelperFixture::markSynced(stale);
    await(HistoryHelper::checkAndInsert(true, stale));
    int refreshes = 0;
    // Declared after the counter, the context object is destroyed before it, which ends the
    // connection while the lambda's reference is still valid.
    QObject context;
    QObject::connect(&RecycleNotifier::instance(), &RecycleNotifier::refreshNeeded, &context, [&] { ++refreshes; });

    // A save still waiting when the delete is issued reaches the bin: the bin keeps the stored row, not the
    // caller's old copy.
    TaskUtils::fireAndForget(
        ArticleHelper::updateText(stale.id, QStringLiteral("　　最后的字")), QStringLiteral("save"));
    TimeUtils::advance(5000);
    // `stale` was read before the save and still holds the old text, so the bin row checked below
    // can only have got the new text from the database.
    QVERIFY(await(ArticleHelper::remove(stale, true)));

    const Article stored = *HelperFixture::stored<Article>(stale.id);
    // A synced row stays in the table marked `del`, so that the deletion can still be passed on;
    // its history rows are removed at once.
    QCOMPARE(stored.sync, SyncMark::del);
    QCOMPARE(stored.updateTime, HelperFixture::start() + 5000);
    QVERIFY(HelperFixture::allRows<History>().isEmpty());
    QList<Recycle> bin = await(RecycleHelper::queryAll());
    QCOMPARE(bin.size(), 1);
    QCOMPARE(bin[0].name, stale.name);
    QCOMPARE(bin[0].text, QStringLiteral("　　最后的字"));
    QCOMPARE(bin[0].type, ArticleType::chapter);
    QCOMPARE(bin[0].bookName, m_f->small.book.name);
    QCOMPARE(bin[0].wordsNumText, 4);
    QCOMPARE(bin[0].sync, SyncMark::add);

    // Deleting it again adds nothing; a row never sent disappears without a trace.
    QVERIFY(!await(ArticleHelper::remove(stale, true)));
    const Article fresh = m_f->small.notes[0];
    await(AppDb::bookDao().remove(m_f->small.book)); // its book is gone: the bin row has no book name
    QVERIFY(await(ArticleHelper::remove(fresh, false)));
    QVERIFY(!HelperFixture::stored<Article>(fresh.id));
    bin = await(RecycleHelper::queryAll());
    QCOMPARE(bin.size(), 2);
    // The order of the two bin rows does not matter here: one book name is empty, so joining them
    // either way gives the book's name.
    QCOMPARE(bin[0].bookName + bin[1].bookName, m_f->small.book.name);

    m_f->events->settle();
    QCOMPARE(m_f->events->count<EventArticleDelete>(), 1);
    QCOMPARE(m_f->events->all<EventArticleDelete>().first().article.id, stale.id);
    // Only the first deletion counts: the repeated one did nothing, and the note was removed with
    // false as its last argument, which fires neither the event nor the refresh.
    QCOMPARE(refreshes, 1);
    // Today's totals no longer hold the deleted chapter.
    const Stat today = *await(AppDb::statDao().queryByDate(TimeUtils::today()));
    // The total stored for today must equal a new count over the table, so the deletion has to
    // update the statistics as well as the row.
    QCOMPARE(today.wordsAllTotal, await(AppDb::statDao().queryWordCount(false)));
    QCOMPARE(today.wordsAllInput, 0);
}

// Removing a volume treats each of its chapters by its own mark: the synced one stays as `del`,
// the unsynced one leaves the table, and both get a bin row. Chapters of the other volume stay as
// they were.
void TestArticleHelper::removeVolumeBinsItsChapters()
{
    const Volume volume = m_f->small.volumes[0];
    HelperFixture::markSynced(volume);
    HelperFixture::markSynced(m_f->small.chapters[0]);
    QVERIFY(await(VolumeHelper::remove(volume, false)));

    QCOMPARE(HelperFixture::stored<Volume>(volume.id)->sync, SyncMark::del);
    QCOMPARE(HelperFixture::stored<Article>(m_f->small.chapters[0].id)->sync, SyncMark::del);
    QVERIFY(!HelperFixture::stored<Article>(m_f->small.chapters[1].id));
    QCOMPARE(HelperFixture::stored<Article>(m_f->small.chapters[2].id), m_f->small.chapters[2]);
    const QList<Recycle> bin = await(RecycleHelper::queryAll());
    QCOMPARE(bin.size(), 2);
    for (const Recycle &row : bin)
        QCOMPARE(row.bookName, m_f->small.book.name);
    m_f->events->settle();
    QCOMPARE(m_f->events->events().size(), 0);

    QVERIFY(await(VolumeHelper::remove(m_f->small.volumes[1], true)));
    m_f->events->settle();
    // One event covers the whole volume; its chapters are not announced one by one, although two
    // more of them reach the bin.
    QCOMPARE(m_f->events->events().size(), 1);
    QCOMPARE(m_f->events->all<EventVolumeDelete>().first().bookId, m_f->small.book.id);
    QCOMPARE(await(RecycleHelper::queryAll()).size(), 4);
    QCOMPARE(m_f->syncsStarted(), 0);
}

void TestArticleHelper::replaceWithBookRewritesEveryArticle()
{
    // A second book with the same kind of contents shows that the replacement stays within the
    // given book id.
    const SmallBook other = m_f->db->buildSmallBook(QStringLiteral("别的书"));
    const std::optional<Article> note = await(
        ArticleHelper::insert(ArticleType::note, QStringLiteral("第九笔记"), m_f->small.book.id, QString(), false));
    await(ArticleHelper::updateText(note->id, QStringLiteral("　　第九条")));

    // An empty search text is refused with false instead of being matched at every position.
    QVERIFY(!await(ArticleHelper::replaceWithBook(m_f->small.book.id, QString(), QStringLiteral("x"))));
    QVERIFY(await(ArticleHelper::replaceWithBook(m_f->small.book.id, QStringLiteral("第"), QStringLiteral("之"))));

    const QList<Article> mine = await(AppDb::articleDao().queryArticlesNoOrder(m_f->small.book.id));
    // Seven articles of the small book plus the inserted note; the loop then checks names and
    // texts of all eight.
    QCOMPARE(mine.size(), 8);
    for (const Article &article : mine) {
        QVERIFY2(!article.name.contains(QStringLiteral("第")) && !article.text.contains(QStringLiteral("第")),
            qPrintable(article.name + article.text));
    }
    QCOMPARE(HelperFixture::stored<Article>(m_f->small.chapters[0].id)->name, QStringLiteral("之1章"));
    QCOMPARE(HelperFixture::stored<Article>(m_f->small.chapters[0].id)->text, QStringLiteral("　　之1章的正文。"));
    QCOMPARE(HelperFixture::stored<Article>(note->id)->name, QStringLiteral("之九笔记"));
    for (const Article &article : other.chapters)
        QCOMPARE(HelperFixture::stored<Article>(article.id), article);
}
