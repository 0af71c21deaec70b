/*
 * Checks when saving an article leaves a snapshot of the text it replaces, and how long the list
 * of snapshots grows. The tests save through ArticleHelper::updateText or call
 * HistoryHelper::checkAndInsert directly, then read the outcome back through snapshotTexts. The
 * interval rule depends on the clock, which the tests set or advance themselves, so the order of
 * saves and clock moves is part of the case.
 */
#include "test_history_helper.h"

#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/history_helper.h"

void TestHistoryHelper::init()
{
    m_f = std::make_unique<HelperFixture>();
}

void TestHistoryHelper::cleanup()
{
    m_f.reset();
}

// Keeps the order of queryList, newest first, on which the callers' first() and last() rely.
QStringList TestHistoryHelper::snapshotTexts(const QString &articleId) const
{
    QStringList texts;
    for (const History &history : await(HistoryHelper::queryList(articleId)))
        texts << history.text;
    return texts;
}

void TestHistoryHelper::snapshotTimeline()
{
    const Article chapter = m_f->small.chapters[4];
    const QString t0 = chapter.text;
    auto saveAt = [&](qint64 ms, const QString &text) {
        TimeUtils::setFixedNow(HelperFixture::start() + ms);
        await(ArticleHelper::updateText(chapter.id, text));
    };

    // Each snapshot holds the text a save replaced, at most one per 180,000 ms.
    saveAt(0, QStringLiteral("　　一"));
    QCOMPARE(snapshotTexts(chapter.id), QStringList{t0});
    saveAt(60'000, QStringLiteral("　　二"));
    saveAt(179'999, QStringLiteral("　　三"));
    QCOMPARE(snapshotTexts(chapter.id), QStringList{t0});
    // The interval runs from the snapshot at 0, not from the last save: 179,999 ms is still too
    // early, 180,000 is enough. The text kept is 三, which this save replaces; 一 and 二 were
    // overwritten in between and leave no trace.
    saveAt(180'000, QStringLiteral("　　四"));
    QCOMPARE(snapshotTexts(chapter.id), (QStringList{QStringLiteral("　　三"), t0}));
    const History newest = await(HistoryHelper::queryList(chapter.id)).first();
    QCOMPARE(newest.createTime, HelperFixture::start() + 180'000);
    QCOMPARE(newest.articleId, chapter.id);
    // 三 counts as one word; the two indentation characters before it count as none.
    QCOMPARE(newest.wordsNumText, 1);
    QCOMPARE(newest.sync, SyncMark::add);

    // A stored text equal to the newest snapshot is not kept again.
    saveAt(400'000, QStringLiteral("　　四")); // keeps 四, the newest snapshot being 三
    saveAt(800'000, QStringLiteral("　　五")); // the stored 四 equals the newest snapshot
    QCOMPARE(snapshotTexts(chapter.id), (QStringList{QStringLiteral("　　四"), QStringLiteral("　　三"), t0}));

    // Forcing skips only the interval.
    Article stored = *HelperFixture::stored<Article>(chapter.id);
    // The stored text is 五 and the newest snapshot 四, so the first forced call keeps it. The
    // second finds 五 already newest and returns false.
    QVERIFY(await(HistoryHelper::checkAndInsert(true, stored)));
    QVERIFY(!await(HistoryHelper::checkAndInsert(true, stored)));
    stored.text = QStringLiteral("　　服务器的版本");
    // One millisecond is far below the interval, so the unforced call is refused although the text
    // is new.
    TimeUtils::advance(1);
    QVERIFY(!await(HistoryHelper::checkAndInsert(false, stored)));
    QVERIFY(await(HistoryHelper::checkAndInsert(true, stored)));
    QCOMPARE(snapshotTexts(chapter.id),
        (QStringList{stored.text, QStringLiteral("　　五"), QStringLiteral("　　四"), QStringLiteral("　　三"), t0}));

    // Snapshots belong to their article and go one by one.
    QVERIFY(snapshotTexts(m_f->small.chapters[0].id).isEmpty());
    await(HistoryHelper::remove(await(HistoryHelper::queryList(chapter.id)).first()));
    QCOMPARE(snapshotTexts(chapter.id).first(), QStringLiteral("　　五"));
}

void TestHistoryHelper::blankTextIsNeverKept()
{
    const Article indentOnly = *await(
        ArticleHelper::insert(ArticleType::chapter, QStringLiteral("空"), m_f->small.book.id, QString(), false));
    await(ArticleHelper::updateText(indentOnly.id, QStringLiteral("　　有字")));
    QVERIFY(snapshotTexts(indentOnly.id).isEmpty());

    // A single space, unlike the text a new chapter starts with, is kept. It is written through
    // the DAO so that it is the stored text when updateText replaces it.
    Article blank = m_f->small.chapters[0];
    blank.text = QStringLiteral(" ");
    await(AppDb::articleDao().update(blank));
    await(ArticleHelper::updateText(blank.id, QStringLiteral("　　有字")));
    QCOMPARE(snapshotTexts(blank.id), QStringList{QStringLiteral(" ")});
}

void TestHistoryHelper::keepsFiftyNewest()
{
    Article article = m_f->small.chapters[0];
    // 51 different texts against a limit of 50: text 1 drops out, leaving 51 down to 2. Advancing
    // the clock gives the snapshots distinct times and so a definite order.
    for (int i = 1; i <= 51; ++i) {
        TimeUtils::advance(1);
        article.text = QString::number(i);
        QVERIFY(await(HistoryHelper::checkAndInsert(true, article)));
    }
    const QStringList texts = snapshotTexts(article.id);
    QCOMPARE(texts.size(), 50);
    QCOMPARE(texts.first(), QStringLiteral("51"));
    QCOMPARE(texts.last(), QStringLiteral("2"));
}
