/*
 * Checks the conversion between a JSON answer and SyncTableData without going through an exchange.
 * The tests start from a map with six empty lists and put in an articles row or a single defect.
 * Good input is read with fromJson() and compared field by field; bad input must make the same
 * call throw RowFormatError.
 */
#include "test_sync_messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "core/sync/sync_table_data.h"

namespace {

// All six keys have to be there, since a map lacking one is rejected; a test then changes only
// what it is about.
QJsonObject emptyLists()
{
    QJsonObject map;
    for (const char *key : {"groups", "books", "volumes", "articles", "recycles", "stats"})
        map.insert(QLatin1String(key), QJsonArray());
    return map;
}

// Has no wordsNumText, which lets a test see an absent integer read as 0.
QJsonObject articleMap()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("a1")}, {QStringLiteral("sync"), QStringLiteral("add")},
        {QStringLiteral("createTime"), 10}, {QStringLiteral("updateTime"), 20},
        {QStringLiteral("name"), QStringLiteral("第一章")}, {QStringLiteral("type"), QStringLiteral("chapter")},
        {QStringLiteral("text"), QStringLiteral("正文")}, {QStringLiteral("wordsNumAll"), 2}};
}

} // namespace

void TestSyncMessages::answerReadsRowsThroughTheirColumns()
{
    QJsonObject map = emptyLists();
    QJsonObject article = articleMap();
    // Keys no column knows, and SQL in a value, are only data.
    article.insert(QStringLiteral("extra"), QStringLiteral("x"));
    article.insert(QStringLiteral("id; DROP TABLE tb_article"), 1);
    article.insert(QStringLiteral("brief"), QStringLiteral("'); DROP TABLE tb_book; --"));
    map.insert(QStringLiteral("articles"), QJsonArray{article});
    map.insert(QStringLiteral("comment"), QStringLiteral("ignored"));

    const SyncTableData data = SyncTableData::fromJson(map);
    // The five other lists are empty and the unknown key "comment" adds nothing, so the total is
    // 1.
    QCOMPARE(data.rowCount(), 1);
    const Article &row = data.articles.first();
    QCOMPARE(row.id, QStringLiteral("a1"));
    QCOMPARE(row.sync, QStringLiteral("add"));
    QCOMPARE(row.updateTime, 20);
    QCOMPARE(row.text, QStringLiteral("正文"));
    QCOMPARE(row.brief, QStringLiteral("'); DROP TABLE tb_book; --"));
    QCOMPARE(row.wordsNumText, 0); // missing integer

    // Written back, it reads the same.
    QCOMPARE(SyncTableData::fromJson(data.toJson()).articles, data.articles);
}

// A text with half of a surrogate pair escaped on its own is kept with U+FFFD there, as every other text coming
// in: stored as it came, the half would join the next character into another one.
void TestSyncMessages::answerTextsAreWholeCharacters()
{
    QJsonObject map = emptyLists();
    map.insert(QStringLiteral("articles"), QJsonArray{articleMap()});
    // The broken texts go into the serialized bytes, because the escapes have to pass through the
    // JSON parser. Qt writes the Chinese text as plain UTF-8, so replace() finds it.
    QByteArray wire = QJsonDocument(map).toJson(QJsonDocument::Compact);
    wire.replace("\"正文\"", R"("前\ud800后\ud83d\ude00")");
    wire.replace("\"第一章\"", R"("\udc00题")");
    const SyncTableData data = SyncTableData::fromJson(QJsonDocument::fromJson(wire).object());
    QCOMPARE(data.articles.size(), 1);
    QCOMPARE(data.articles.first().text, QStringLiteral("前\uFFFD后\U0001F600"));
    QCOMPARE(data.articles.first().name, QStringLiteral("\uFFFD题"));
}

void TestSyncMessages::malformedAnswerFailsAsAWhole_data()
{
    QTest::addColumn<QJsonObject>("map");

    QJsonObject missing = emptyLists();
    missing.remove(QStringLiteral("stats"));
    QTest::newRow("a list missing") << missing;

    QJsonObject notList = emptyLists();
    notList.insert(QStringLiteral("books"), QJsonObject());
    QTest::newRow("a list that is an object") << notList;

    QJsonObject notObject = emptyLists();
    notObject.insert(QStringLiteral("articles"), QJsonArray{articleMap(), QStringLiteral("a2")});
    QTest::newRow("an element that is not a row") << notObject;

    QJsonObject wrongText = emptyLists();
    QJsonObject article = articleMap();
    article.insert(QStringLiteral("text"), 5);
    // A good row comes first, so the reader has to reject the answer even after it has read a
    // valid article.
    wrongText.insert(QStringLiteral("articles"), QJsonArray{articleMap(), article});
    QTest::newRow("a number where a text belongs") << wrongText;

    QJsonObject wrongInteger = emptyLists();
    article = articleMap();
    article.insert(QStringLiteral("updateTime"), QStringLiteral("20"));
    wrongInteger.insert(QStringLiteral("articles"), QJsonArray{article});
    QTest::newRow("a text where an integer belongs") << wrongInteger;

    QJsonObject fraction = emptyLists();
    article = articleMap();
    // JSON has one number type, so 1.5 passes as a number and is caught only by a check for whole
    // values.
    article.insert(QStringLiteral("seq"), 1.5);
    fraction.insert(QStringLiteral("articles"), QJsonArray{article});
    QTest::newRow("a fraction where an integer belongs") << fraction;
}

void TestSyncMessages::malformedAnswerFailsAsAWhole()
{
    QFETCH(QJsonObject, map);
    QVERIFY_THROWS_EXCEPTION(RowFormatError, SyncTableData::fromJson(map));
}
