#include "test_article_save_queue.h"

#include <QTest>

#include "core/database/db_error.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/helper/helper_support.h"
#include "core/utils/task_utils.h"
#include "support/db_fault.h"
#include "support/recording_ui_bridge.h"

Q_DECLARE_METATYPE(ArticlePart)

namespace {

// 200,000 characters: 166,665 words and 33,333 symbols after the indentation.
QString longText()
{
    return QStringLiteral("　　") + QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(16'667).left(199'998);
}

} // namespace

void TestArticleSaveQueue::init()
{
    m_f = std::make_unique<HelperFixture>();
}

void TestArticleSaveQueue::cleanup()
{
    ArticleSaveQueue::holdRetries(false);
    await(ArticleHelper::flushPendingSaves());
    HelperSupport::setCountDelay({});
    m_f.reset();
}

void TestArticleSaveQueue::overlappingSavesEndWithTheLastIssued_data()
{
    QTest::addColumn<bool>("longFirst");
    QTest::newRow("short, then long") << false;
    QTest::newRow("long, then short") << true;
}

void TestArticleSaveQueue::overlappingSavesEndWithTheLastIssued()
{
    QFETCH(bool, longFirst);
    const Article chapter = m_f->small.chapters[0];
    // Nine fixture words to start from: the short text adds two, within the input limit.
    const QString shortText = QStringLiteral("　　一二三四五六七八九十一");
    const QString first = longFirst ? longText() : shortText;
    const QString last = longFirst ? shortText : longText();

    // The long text's count finishes last: without ordering its save would land last as well.
    HelperSupport::setCountDelay([](qsizetype length) { return length > 1000 ? 50 : 0; });
    QCoro::Task<> firstSave = ArticleHelper::updateText(chapter.id, first);
    QCoro::Task<> lastSave = ArticleHelper::updateText(chapter.id, last);
    await(std::move(firstSave));
    await(std::move(lastSave));

    const Article stored = *HelperFixture::stored<Article>(chapter.id);
    QCOMPARE(stored.text.size(), last.size());
    QVERIFY(stored.text == last);
    const qint64 words = longFirst ? 11 : 166'665;
    QCOMPARE(stored.wordsNumText, words);
    QCOMPARE(stored.wordsNumAll, longFirst ? 11 : 199'998);
    const Stat today = *await(AppDb::statDao().queryByDate(TimeUtils::today()));
    QCOMPARE(today.wordsAllTotal, await(AppDb::statDao().queryWordCount(false)));
    QCOMPARE(today.wordsAllInput, longFirst ? 0 : 2);

    m_f->events->settle();
    const QList<EventArticleUpdate> updates = m_f->events->all<EventArticleUpdate>();
    QCOMPARE(updates.size(), 2);
    QVERIFY(updates.last().article.text == last);
}

void TestArticleSaveQueue::waitingSaveIsReplacedByTheNewest()
{
    const QString id = m_f->small.chapters[4].id;
    QCoro::Task<> a = ArticleHelper::updateText(id, QStringLiteral("　　甲"));
    // A text of its own, to see when the queue holds it.
    const QString waiting = QString::fromUtf8("　　乙");
    QCoro::Task<> b = ArticleHelper::updateText(id, waiting);
    QVERIFY(!waiting.isDetached());
    QCoro::Task<> c = ArticleHelper::updateText(id, QStringLiteral("　　丙"));
    QVERIFY(!ArticleSaveQueue::isIdle(id));
    // The replaced text is let go at once, not when its save completes: at every keystroke in a long chapter it
    // is a copy of the whole chapter.
    QVERIFY(waiting.isDetached());
    // b's text never reaches the database, yet b completes: a newer text took its place.
    await(std::move(b));
    await(std::move(a));
    await(std::move(c));
    QVERIFY(ArticleSaveQueue::isIdle(id));

    m_f->events->settle();
    QStringList stored;
    for (const EventArticleUpdate &event : m_f->events->all<EventArticleUpdate>())
        stored << event.article.text;
    QCOMPARE(stored, (QStringList{QStringLiteral("　　甲"), QStringLiteral("　　丙")}));
}

void TestArticleSaveQueue::flushFinishesEverySave()
{
    const QString one = m_f->small.chapters[0].id;
    const QString two = m_f->small.notes[0].id;
    TaskUtils::fireAndForget(ArticleHelper::updateText(one, QStringLiteral("　　一")), QStringLiteral("save"));
    TaskUtils::fireAndForget(ArticleHelper::updateText(two, QStringLiteral("　　二")), QStringLiteral("save"));
    TaskUtils::fireAndForget(ArticleHelper::updateText(one, QStringLiteral("　　三")), QStringLiteral("save"));
    await(ArticleHelper::waitForSaves(two));
    QCOMPARE(HelperFixture::stored<Article>(two)->text, QStringLiteral("　　二"));
    await(ArticleHelper::flushPendingSaves());
    QVERIFY(ArticleSaveQueue::isIdle());
    QCOMPARE(HelperFixture::stored<Article>(one)->text, QStringLiteral("　　三"));
}

void TestArticleSaveQueue::keptTextThatFindsNoLiveRowIsNotCalledStored_data()
{
    QTest::addColumn<ArticlePart>("part");
    QTest::addColumn<bool>("removed");
    QTest::newRow("text, row marked deleted") << ArticlePart::Text << false;
    QTest::newRow("text, row removed") << ArticlePart::Text << true;
    QTest::newRow("title, row marked deleted") << ArticlePart::Title << false;
}

void TestArticleSaveQueue::keptTextThatFindsNoLiveRowIsNotCalledStored()
{
    QFETCH(ArticlePart, part);
    QFETCH(bool, removed);
    UiRecorder ui;
    const Article chapter = m_f->small.chapters[0];
    HelperFixture::markSynced(chapter);
    ArticleSaveQueue::holdRetries(true);
    // Far more than the room the full database has left.
    const QString typed = QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(750);
    {
        DbFault fault(DbFault::Kind::Full);
        QVERIFY(fault.isActive());
        if (part == ArticlePart::Text)
            QVERIFY_THROWS_EXCEPTION(DbError, await(ArticleHelper::updateText(chapter.id, typed)));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, await(ArticleHelper::saveTitle(chapter.id, typed)));
    }
    QVERIFY(ArticleSaveStatus::instance().isUnsaved(chapter.id, part));

    // Deleted meanwhile (on another device, or while the queue waited): the next try finds no live row.
    if (removed)
        await(AppDb::articleDao().remove(chapter));
    else
        HelperFixture::setMark(chapter, SyncMark::del);
    ArticleSaveQueue::retryNow();
    QTRY_VERIFY(ArticleSaveQueue::isIdle());
    // Word of a stored save follows a read of the chapter's name.
    m_f->events->settle();
    QVERIFY(!ArticleSaveStatus::instance().isUnsaved(chapter.id));
    QVERIFY(ui.bridge().notices.isEmpty());
    QCOMPARE(ui.log().filter(QStringLiteral("已保存")), QStringList());
    // A deleted row stays deleted.
    const std::optional<Article> row = HelperFixture::stored<Article>(chapter.id);
    QCOMPARE(bool(row), !removed);
    if (row)
        QCOMPARE(row->sync, SyncMark::del);
}
