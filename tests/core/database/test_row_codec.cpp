/*
 * Checks the mapping between row structs and variant maps, with no database involved. Incoming
 * JSON is parsed by QJsonDocument and turned into a QVariantMap, which Book::fromJson() either
 * reads in full or rejects with RowFormatError; toJson() goes the other way. The last test joins
 * both directions through real JSON text.
 */
#include "test_row_codec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/database/book/book.h"
#include "core/database/group/group.h"

void TestRowCodec::fromJsonIsStrict_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("groupId");

    // An absent field and an explicit null both leave the default: 0 for integers, an empty string
    // for text.
    QTest::newRow("missing fields") << QByteArray(R"({"id":"b"})") << true << qint64(0) << QString();
    QTest::newRow("nulls") << QByteArray(R"({"id":"b","seq":null,"groupId":null})") << true << qint64(0) << QString();
    // A number written with a decimal point is accepted as long as its value is whole; 3.5 below
    // is refused, not rounded.
    QTest::newRow("integral double") << QByteArray(R"({"id":"b","seq":3.0})") << true << qint64(3) << QString();
    // Exceeds 32 bits, so a detour through int would lose it.
    QTest::newRow("big integer") << QByteArray(R"({"id":"b","seq":1700000000123})") << true << qint64(1700000000123)
                                 << QString();
    QTest::newRow("unknown key ignored") << QByteArray(R"({"id":"b","groupId":"g","evil":"x"})") << true << qint64(0)
                                         << QStringLiteral("g");
    // From here on the rows expect a throw, and their seq and groupId are mere fillers: the test
    // returns before comparing them.
    QTest::newRow("fraction") << QByteArray(R"({"id":"b","seq":3.5})") << false << qint64(0) << QString();
    QTest::newRow("text for integer") << QByteArray(R"({"id":"b","seq":"3"})") << false << qint64(0) << QString();
    QTest::newRow("number for text") << QByteArray(R"({"id":"b","name":12})") << false << qint64(0) << QString();
    QTest::newRow("bool for integer") << QByteArray(R"({"id":"b","seq":true})") << false << qint64(0) << QString();
    QTest::newRow("object for text") << QByteArray(R"({"id":{"a":1}})") << false << qint64(0) << QString();
}

void TestRowCodec::fromJsonIsStrict()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(qint64, seq);
    QFETCH(QString, groupId);

    const QVariantMap map = QJsonDocument::fromJson(json).object().toVariantMap();
    if (!ok) {
        QVERIFY_THROWS_EXCEPTION(RowFormatError, Book::fromJson(map));
        return;
    }
    const Book book = Book::fromJson(map);
    QCOMPARE(book.id, QStringLiteral("b"));
    QCOMPARE(book.seq, seq);
    QCOMPARE(book.groupId, groupId);
    QVERIFY(!book.groupId.isNull() || groupId.isEmpty());
}

void TestRowCodec::toJsonHoldsOnlyStoredFields()
{
    Book book;
    // Set to a non-default value to show that it stays out of the map even when filled; covers
    // does the same for Group.
    book.volumeCount = 3;
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical and independent of
    // the order in which the fields are declared.
    QCOMPARE(book.toJson().keys(),
        (QStringList{
            "author", "brief", "cover", "createTime", "flag", "groupId", "id", "name", "seq", "sync", "updateTime"}));
    Group group;
    group.covers = {QStringLiteral("x")};
    QCOMPARE(group.toJson().keys(), (QStringList{"createTime", "id", "name", "remarks", "seq", "sync", "updateTime"}));
    // The number must stay a 64-bit integer in the map; a double or a string would change how it
    // is written out.
    QCOMPARE(book.toJson().value(QStringLiteral("seq")).metaType().id(), QMetaType::LongLong);
}

void TestRowCodec::roundTripThroughJson()
{
    Book book;
    book.id = QStringLiteral("id");
    // Quote, newline and backslash all need escaping in JSON, so a slip in either direction would
    // alter the name.
    book.name = QStringLiteral("名\"字\n\\");
    book.seq = -7;
    book.updateTime = 1700000000123;
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(book.toJson())).toJson();
    QCOMPARE(Book::fromJson(QJsonDocument::fromJson(json).object().toVariantMap()), book);
    QCOMPARE(book.getSortTitle(), QStringLiteral("《名\"字\n\\》"));
}
