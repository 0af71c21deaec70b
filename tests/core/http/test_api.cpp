/*
 * Checks the Api functions against a local test server: what request they send and what they make
 * of the answer. A table drives most calls through one test, which compares path, method and body;
 * the others script single replies or read beans straight from JSON. The fixture holds the server
 * and the sign-in state and is rebuilt around each test function and data row. Scripted replies
 * are set just before the call that is to receive them.
 */
#include "test_api.h"

#include <functional>

#include <QJsonArray>
#include <QTest>

#include "core/http/api.h"
#include "core/http/parsers.h"
#include "support/server_fixture.h"

namespace {

// One call, reduced to what the table compares: its code and whether it brought data.
using Call = std::function<QCoro::Task<QPair<int, bool>>()>;

// Strips the result type, so that calls returning different beans fit one table column. The task
// is taken by value and thereby lives in this coroutine's frame until it has been awaited.
template <typename T> QCoro::Task<QPair<int, bool>> outcome(QCoro::Task<Result<T>> task)
{
    const Result<T> result = co_await task;
    co_return QPair<int, bool>(result.code, result.isSuccess());
}

QJsonObject user(qint64 id, const char *token)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("token"), QString::fromLatin1(token)}};
}

} // namespace

// Qt Test keeps column values in the meta-type system, which must know Call before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(Call)

TestApi::TestApi() = default;
// ServerFixture is a complete type at this point, as deleting the fixture through a smart pointer
// requires.
TestApi::~TestApi() = default;

void TestApi::init()
{
    m_fixture = std::make_unique<ServerFixture>();
}

void TestApi::cleanup()
{
    m_fixture.reset();
}

// Qt Test builds the table before init runs, when there is no fixture yet. The rows therefore hold
// functions that make the call later, not tasks, which would start at once. A row lists the path,
// the exact JSON body and whether the user must be signed in first.
void TestApi::everyCallHitsItsPath_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<bool>("signedIn");

    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    QTest::newRow("config") << Call([] {
        // The last field, left empty here, is still expected in the body as an empty text and not
        // left out.
        AppInfoBean info{42, QStringLiteral("d1"), QStringLiteral("1.0.0"), QStringLiteral("Debian"),
            QStringLiteral("linux"), QString()};
        return outcome(Api::getAppConfig(info));
    }) << s("config/get")
                            << QJsonObject{{s("userId"), 42}, {s("utdid"), s("d1")}, {s("appVersion"), s("1.0.0")},
                                   {s("sysVersion"), s("Debian")}, {s("deviceManufacturer"), s("linux")},
                                   {s("deviceModel"), s("")}}
                            << false;
    // A call without parameters still posts a JSON object, an empty one.
    QTest::newRow("user") << Call([] { return outcome(Api::getUserInfo()); }) << s("user/get") << QJsonObject() << true;
    QTest::newRow("nick name") << Call([] { return outcome(Api::updateNickName(QStringLiteral("新名字"))); })
                               << s("user/updateNickName") << QJsonObject{{s("nickName"), s("新名字")}} << true;
    QTest::newRow("avatar") << Call([] { return outcome(Api::updateAvatar(QStringLiteral("https://x/a.png"))); })
                            << s("user/updateAvatar") << QJsonObject{{s("avatar"), s("https://x/a.png")}} << true;
    QTest::newRow("delete account") << Call([] { return outcome(Api::deleteAccount()); }) << s("user/deleteAccount")
                                    << QJsonObject() << true;
    QTest::newRow("phone") << Call([] {
        return outcome(Api::loginByPhone(QStringLiteral("13800001111"), QString::fromLatin1(AppServer::smsCode)));
    }) << s("login/phone") << QJsonObject{{s("phone"), s("13800001111")}, {s("code"), s("246810")}}
                           << false;
    QTest::newRow("sms") << Call([] { return outcome(Api::sendSmsCaptcha(QStringLiteral("13800001111"))); })
                         << s("login/getSmsCode") << QJsonObject{{s("phone"), s("13800001111")}} << false;
    QTest::newRow("wx") << Call([] { return outcome(Api::loginByWxWeb(QStringLiteral("c1"))); }) << s("login/wxWeb")
                        << QJsonObject{{s("code"), s("c1")}} << false;
    QTest::newRow("qq") << Call([] { return outcome(Api::loginByQQWeb(QStringLiteral("c2"))); }) << s("login/qqWeb")
                        << QJsonObject{{s("code"), s("c2")}} << false;
    QTest::newRow("apple") << Call([] {
        // Two known keys and a foreign one go in. The body must hold the seven fixed keys: the two
        // with their values, the other five as empty texts, and the foreign key dropped.
        return outcome(Api::loginByApple({{QStringLiteral("authorizationCode"), QStringLiteral("ac")},
            {QStringLiteral("userIdentifier"), QStringLiteral("uid")},
            {QStringLiteral("unknown"), QStringLiteral("dropped")}}));
    }) << s("login/apple")
                           << QJsonObject{{s("authorizationCode"), s("ac")}, {s("userIdentifier"), s("uid")},
                                  {s("familyName"), s("")}, {s("givenName"), s("")}, {s("identityToken"), s("")},
                                  {s("email"), s("")}, {s("state"), s("")}}
                           << false;
    // The parser hands the object through unchanged, so this row tests the path and the body and
    // not the reading of lists.
    QTest::newRow("sync") << Call([] {
        return outcome(Api::syncAll<QJsonObject>(QJsonObject{{QStringLiteral("data"), QJsonObject()}},
            Parsers::object<QJsonObject>([](const QJsonObject &o) { return o; })));
    }) << s("sync/all/v2") << QJsonObject{{s("data"), QJsonObject()}}
                          << true;
}

void TestApi::everyCallHitsItsPath()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(bool, signedIn);

    // Signing in is left out for the other rows, which must work without a token. The account
    // comes from the server itself, so its token is one the server accepts.
    if (signedIn) {
        const QJsonObject account = m_fixture->app().addUser({});
        m_fixture->signIn(account.value(QStringLiteral("token")).toString());
    }
    const QPair<int, bool> result = await(call());
    QCOMPARE(result, (QPair<int, bool>(0, true)));
    const TestRequest request = m_fixture->http().lastRequest(AppServer::path(path));
    QCOMPARE(request.method, QByteArray("POST"));
    // The whole object is compared, so an additional key fails the test just as a missing one
    // does.
    QCOMPARE(request.json(), body);
    // Parameters travel in the body alone; the update check, tested separately below, works the
    // other way round.
    QCOMPARE(request.query.isEmpty(), true);
}

void TestApi::updateCheckSendsQueryOnly()
{
    // A second server stands for the place the release is downloaded from; the address in the
    // answer must point there and not to the API server.
    TestServer files;
    m_fixture->app().publishRelease(QStringLiteral("2.0.1"), "new build", files);
    const Result<AppUpdateBean> newer = await(Api::checkAppUpdate(QStringLiteral("1.9.9")));
    QVERIFY(newer.isSuccess());
    QVERIFY(newer.data->needUpdate);
    QCOMPARE(newer.data->version, QStringLiteral("2.0.1"));
    QCOMPARE(newer.data->url, files.url(QStringLiteral("/files/plumeo-setup.AppImage")).toString());
    QVERIFY(!newer.data->md5.isEmpty());

    const TestRequest request = m_fixture->http().lastRequest(AppServer::path(QStringLiteral("update/check")));
    QCOMPARE(request.queryValue(QStringLiteral("type")), QStringLiteral("linux"));
    QCOMPARE(request.queryValue(QStringLiteral("version")), QStringLiteral("1.9.9"));
    // The type and the version go into the query, and the body is empty, not even an empty JSON
    // object.
    QCOMPARE(request.body, QByteArray());

    // Asking with the published version itself is a successful answer too, just without an update.
    const Result<AppUpdateBean> same = await(Api::checkAppUpdate(QStringLiteral("2.0.1")));
    QVERIFY(same.isSuccess());
    QVERIFY(!same.data->needUpdate);
}

void TestApi::answerShapes()
{
    const QString phone = AppServer::path(QStringLiteral("login/phone"));
    TestServer &http = m_fixture->http();

    // Code 0 is not enough where an object is expected: null data turns the result into code -1,
    // and the server's own message gives way to the general one.
    http.script(phone, TestReply::answer(0, QStringLiteral("好"), QJsonValue::Null));
    Result<QJsonObject> signIn = await(Api::loginByPhone(QStringLiteral("1"), QStringLiteral("2")));
    QCOMPARE(signIn.code, -1);
    QCOMPARE(signIn.msg, QStringLiteral("HTTP：数据返回错误"));

    // An array is refused as well, even though its single element would be a valid user.
    http.script(phone, TestReply::answer(0, QStringLiteral("好"), QJsonArray{user(1, "t")}));
    signIn = await(Api::loginByPhone(QStringLiteral("1"), QStringLiteral("2")));
    QCOMPARE(signIn.msg, QStringLiteral("HTTP：数据返回错误"));

    http.script(phone, TestReply::answer(0, QStringLiteral("好"), user(7, "t7")));
    signIn = await(Api::loginByPhone(QStringLiteral("1"), QStringLiteral("2")));
    QVERIFY(signIn.isSuccess());
    QCOMPARE(signIn.data->value(QStringLiteral("token")).toString(), QStringLiteral("t7"));

    // Verdict-only calls succeed on the code alone, whatever the data.
    http.script(
        AppServer::path(QStringLiteral("user/updateNickName")), TestReply::answer(0, QString(), QJsonValue::Null));
    QVERIFY(await(Api::updateNickName(QStringLiteral("n"))).isSuccess());
    // This reply passes no data argument at all, while the one above has an explicit null; both
    // count as success.
    http.script(AppServer::path(QStringLiteral("user/deleteAccount")), TestReply::answer(0, QString()));
    QVERIFY(await(Api::deleteAccount()).isSuccess());
    // A nonzero code from the server reaches the caller unchanged along with its message, unlike
    // the -1 used for unreadable data.
    http.script(AppServer::path(QStringLiteral("user/updateAvatar")), TestReply::answer(9, QStringLiteral("拒绝")));
    const Result<QString> refused = await(Api::updateAvatar(QStringLiteral("a")));
    QCOMPARE(refused.code, 9);
    QCOMPARE(refused.msg, QStringLiteral("拒绝"));

    // A configuration without the group number reads as "".
    http.script(AppServer::path(QStringLiteral("config/get")),
        TestReply::answer(0, QString(), QJsonObject{{QStringLiteral("other"), 1}}));
    // An empty AppInfoBean stands for nobody signed in: the user id is sent as null, not as 0 and
    // not left out.
    const Result<AppConfigBean> config = await(Api::getAppConfig({}));
    QVERIFY(config.isSuccess());
    QCOMPARE(config.data->qqGroupNum, QString());
    QCOMPARE(http.lastRequest(AppServer::path(QStringLiteral("config/get"))).json().value(QStringLiteral("userId")),
        QJsonValue(QJsonValue::Null));

    // The sync answer's parser decides: a missing list fails the whole call.
    const auto sixLists = [](const QJsonObject &data) {
        for (const char *key : {"groups", "books", "volumes", "articles", "recycles", "stats"}) {
            if (!data.value(QLatin1String(key)).isArray())
                throw ParseError("missing list");
        }
        return data;
    };
    m_fixture->signIn(m_fixture->app().addUser({}).value(QStringLiteral("token")).toString());
    // The answer has the groups list alone, so the parser passes that key and throws at books.
    http.script(AppServer::path(QStringLiteral("sync/all/v2")),
        TestReply::answer(0, QString(), QJsonObject{{QStringLiteral("groups"), QJsonArray()}}));
    const Result<QJsonObject> sync
        = await(Api::syncAll<QJsonObject>(QJsonObject(), Parsers::object<QJsonObject>(sixLists)));
    QCOMPARE(sync.code, -1);
    QCOMPARE(sync.msg, QStringLiteral("HTTP：数据返回错误"));
}

// Three forms count as true: the JSON value true, the text "true" and the number 1. The text "1"
// and the number 2 do not, so neither a general text conversion nor a nonzero test would do.
void TestApi::updateBeanReadsFlags_data()
{
    QTest::addColumn<QJsonValue>("needUpdate");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("text true") << QJsonValue(QStringLiteral("true")) << true;
    QTest::newRow("one") << QJsonValue(1) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("text 1") << QJsonValue(QStringLiteral("1")) << false;
    QTest::newRow("two") << QJsonValue(2) << false;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
}

void TestApi::updateBeanReadsFlags()
{
    QFETCH(QJsonValue, needUpdate);
    QFETCH(bool, expected);
    QJsonObject map{{QStringLiteral("version"), QStringLiteral("3.0")}, {QStringLiteral("size"), 12}};
    // An undefined value stands for a missing key, so it is kept out of the map.
    if (!needUpdate.isUndefined())
        map.insert(QStringLiteral("needUpdate"), needUpdate);
    const AppUpdateBean bean = AppUpdateBean::fromMap(map);
    QCOMPARE(bean.needUpdate, expected);
    QCOMPARE(bean.version, QStringLiteral("3.0"));
    QCOMPARE(bean.size, QString()); // not a text
    // The map has no url, and a missing text reads as an empty one, the same as a value of the
    // wrong type.
    QCOMPARE(bean.url, QString());
}

void TestApi::configBeanFromText()
{
    // The quote inside the value makes the round trip depend on proper JSON escaping; pasted in
    // unescaped, it would end the text early.
    const AppConfigBean bean{QStringLiteral("9\"9")};
    QCOMPARE(AppConfigBean::fromJson(bean.toJson()), std::optional<AppConfigBean>(bean));
    // Empty text, valid JSON that is not an object, and broken JSON all give no bean, so a caller
    // can tell them from a configuration whose field is empty.
    QCOMPARE(AppConfigBean::fromJson(QString()), std::nullopt);
    QCOMPARE(AppConfigBean::fromJson(QStringLiteral("[1]")), std::nullopt);
    QCOMPARE(AppConfigBean::fromJson(QStringLiteral("{broken")), std::nullopt);
}
