/*
 * Checks how a User is built from a server record or from JSON text, and when none is built.
 * serverRecord supplies one valid record, and the row-driven test replaces a single field of it,
 * so a refusal can only come from that field. Missing fields fall back to defaults, but a number,
 * text or list of the wrong kind refuses the whole record, while frozen tolerates odd values.
 */
#include "test_user.h"

#include <QJsonArray>
#include <QTest>

#include "core/user/user.h"

namespace {

// Returned by value, so a test can change its record without affecting the others.
QJsonObject serverRecord()
{
    return QJsonObject{{QStringLiteral("token"), QStringLiteral("tk")}, {QStringLiteral("id"), 1001},
        {QStringLiteral("source"), QStringLiteral("desktop")}, {QStringLiteral("phone"), QStringLiteral("13800138000")},
        {QStringLiteral("password"), QStringLiteral("pw")}, {QStringLiteral("qqUnionid"), QString()},
        {QStringLiteral("wxUnionid"), QStringLiteral("wx")}, {QStringLiteral("appleUid"), QString()},
        {QStringLiteral("nickName"), QStringLiteral("作者")}, {QStringLiteral("avatar"), QStringLiteral("https://a/b")},
        {QStringLiteral("sex"), 1}, {QStringLiteral("realName"), QString()}, {QStringLiteral("idCard"), QString()},
        {QStringLiteral("createTime"), qint64(1700000000000)}, {QStringLiteral("frozen"), false},
        {QStringLiteral("vipLevel"), 3}};
}

} // namespace

void TestUser::readsTheServerRecord()
{
    const std::optional<User> user = User::fromMap(serverRecord());
    QVERIFY(user);
    QCOMPARE(user->token, QStringLiteral("tk"));
    QCOMPARE(user->id, 1001);
    QCOMPARE(user->phone, QStringLiteral("13800138000"));
    QCOMPARE(user->wxUnionid, QStringLiteral("wx"));
    QCOMPARE(user->nickName, QStringLiteral("作者"));
    QCOMPARE(user->sex, 1);
    QCOMPARE(user->createTime, 1700000000000);
    QVERIFY(!user->frozen);
    // Both round trips compare the whole user, which also covers fields without a check above. An
    // id lost by toMap, for example, would come back as -1 instead of 1001.
    QCOMPARE(User::fromMap(user->toMap()), user);
    QCOMPARE(User::fromJsonStr(user->toJsonStr()), user);

    // Dereferenced without a check: an empty object must still give a user.
    const User bare = *User::fromMap({});
    QCOMPARE(bare.id, -1);
    QCOMPARE(bare.token, QString());
    QCOMPARE(bare.createTime, 0);
    QVERIFY(!bare.frozen);
}

void TestUser::fieldsAreReadStrictly_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("readable");
    // Compared only for readable rows; where readable is false the value is a filler.
    QTest::addColumn<bool>("frozen");

    QTest::newRow("frozen true") << QStringLiteral("frozen") << QJsonValue(true) << true << true;
    QTest::newRow("frozen \"true\"") << QStringLiteral("frozen") << QJsonValue(QStringLiteral("true")) << true << true;
    QTest::newRow("frozen 1") << QStringLiteral("frozen") << QJsonValue(1) << true << true;
    QTest::newRow("frozen 0") << QStringLiteral("frozen") << QJsonValue(0) << true << false;
    // Not every nonzero number means frozen: 1 does, 2 does not, and neither refuses the record.
    QTest::newRow("frozen 2") << QStringLiteral("frozen") << QJsonValue(2) << true << false;
    QTest::newRow("frozen \"yes\"") << QStringLiteral("frozen") << QJsonValue(QStringLiteral("yes")) << true << false;
    QTest::newRow("null text") << QStringLiteral("phone") << QJsonValue(QJsonValue::Null) << true << false;
    QTest::newRow("id as text") << QStringLiteral("id") << QJsonValue(QStringLiteral("1001")) << false << false;
    // A fraction is refused rather than cut down to 10.
    QTest::newRow("id as fraction") << QStringLiteral("id") << QJsonValue(10.5) << false << false;
    QTest::newRow("nick name as number") << QStringLiteral("nickName") << QJsonValue(5) << false << false;
    QTest::newRow("token as list") << QStringLiteral("token") << QJsonValue(QJsonArray{1}) << false << false;
    QTest::newRow("sex as boolean") << QStringLiteral("sex") << QJsonValue(true) << false << false;
}

void TestUser::fieldsAreReadStrictly()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(bool, readable);
    QFETCH(bool, frozen);
    QJsonObject record = serverRecord();
    // insert overwrites the existing key, so the record never holds two values for it.
    record.insert(key, value);
    const std::optional<User> user = User::fromMap(record);
    QCOMPARE(user.has_value(), readable);
    if (user)
        QCOMPARE(user->frozen, frozen);
}

void TestUser::jsonTextThatIsNoRecordGivesNone_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("not JSON") << QStringLiteral("{user");
    QTest::newRow("a list") << QStringLiteral("[1]");
    // This text parses as a JSON object, so the refusal has to come from reading id, not from the
    // parser.
    QTest::newRow("unreadable field") << QStringLiteral("{\"id\":\"x\"}");
}

void TestUser::jsonTextThatIsNoRecordGivesNone()
{
    QFETCH(QString, text);
    QVERIFY(!User::fromJsonStr(text));
}
