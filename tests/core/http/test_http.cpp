/*
 * Checks the HTTP client layer against a local scripted server: posts, uploads, downloads,
 * diagnostic logging and the rules for server addresses. A typical test queues a TestReply for a
 * path, runs the client call through await, then compares the code, msg and data of the Result, or
 * the request that the server recorded. Rows from a _data slot run one at a time through its
 * namesake. The token, the stall limit, the server base and the log switch are set outside the
 * call they affect, so a test has to set them before it.
 */
#include "test_http.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/http/api.h"
#include "core/http/http.h"
#include "core/http/http_log.h"
#include "core/http/parsers.h"
#include "core/http/urls.h"
#include "support/server_fixture.h"

using namespace std::chrono_literals;

// Lets a TestReply travel through a QVariant, which is how Qt Test stores the reply columns that
// QFETCH reads back.
Q_DECLARE_METATYPE(TestReply)

namespace {

// The path as the server sees it. Clients reach it through Urls::api("test/echo"), so the two
// spellings have to stay in step or scripted replies are never used.
const QString kEcho = QStringLiteral("/plumeo/app/test/echo");

// Reads {"n": <integer>} and throws for anything else.
Parser<int> strictNumber()
{
    return [](const QJsonValue &data) -> std::optional<int> {
        const QJsonObject object = Parsers::requireObject(data);
        // Checked explicitly because toInt would quietly turn a missing or textual n into 0, and
        // the rows with bad data would then look like successes.
        if (!object.value(QStringLiteral("n")).isDouble())
            throw ParseError("no n");
        return object.value(QStringLiteral("n")).toInt();
    };
}

// The 1500 ms limits sit between the 300 ms pauses that postMapsEveryOutcome must survive and the
// 5000 ms stall that must time out. Changing them means checking those rows again.
PostOptions shortTimeouts()
{
    PostOptions options;
    options.sendTimeout = 1500ms;
    options.receiveTimeout = 1500ms;
    return options;
}

// Creates or overwrites a file in the temporary directory and returns its path. A short write
// aborts the whole run through qFatal, since later comparisons would mean nothing without the
// fixture file.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(QDir::tempPath()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture file");
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that exists but is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lives at file scope because a Qt message handler is a plain function pointer and cannot capture
// a list. The test that uses it clears it first.
QStringList s_log;

// While installed it receives messages from any category, not just the HTTP one, and prints
// nothing.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_log << message;
}

} // namespace

TestHttp::TestHttp() = default;
TestHttp::~TestHttp() = default;

// Qt Test runs this before each data row as well as each plain test, so replies and recorded
// requests left on one row's server do not reach the next.
void TestHttp::init()
{
    m_fixture = std::make_unique<ServerFixture>();
}

void TestHttp::cleanup()
{
    m_fixture.reset();
    // The log switch is global, and a failed check returns from a test early. Switching it off
    // here works in that case too, because Qt Test still runs cleanup.
    HttpLog::setEnabled(false);
}

void TestHttp::postMapsEveryOutcome_data()
{
    // The strict column picks the parser, and the columns after it hold the expected Result.
    // String literals in the rows are stored as QString, which matches the msg column; a value of
    // another type than its column stops the test.
    QTest::addColumn<TestReply>("reply");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("hasData");

    const QJsonObject three{{QStringLiteral("n"), 3}};
    QTest::newRow("success") << TestReply::answer(0, QStringLiteral("好"), three) << true << 0 << "好" << true;
    // The reply does carry data, yet none is expected: a code other than 0 drops it.
    QTest::newRow("server code") << TestReply::answer(7, QStringLiteral("余额不足"), three) << true << 7 << "余额不足"
                                 << false;
    // A missing msg is replaced by a fixed text while the server's code 5 is kept.
    QTest::newRow("code without msg") << TestReply::json(QJsonObject{{QStringLiteral("code"), 5}}) << true << 5
                                      << "接口返回错误" << false;
    // Without a code the result falls back to -1, but the server's msg still reaches the caller.
    QTest::newRow("msg without code") << TestReply::json(QJsonObject{{QStringLiteral("msg"), QStringLiteral("坏了")}})
                                      << true << -1 << "坏了" << false;
    // The text "0" is not taken for the number 0, so this counts as a missing code and not as
    // success.
    QTest::newRow("code as text") << TestReply::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}) << true
                                  << -1 << "接口返回错误" << false;
    // Code 0 and the msg survive, but the parser returns nothing, so isSuccess is expected to be
    // false.
    QTest::newRow("code 0 without data, pass-through parser")
        << TestReply::answer(0, QStringLiteral("好")) << false << 0 << "好" << false;
    // The server said 0, yet the throwing parser turns the outcome into -1 and replaces the
    // server's msg.
    QTest::newRow("data the parser cannot read")
        << TestReply::answer(0, QStringLiteral("好"), QJsonObject{{QStringLiteral("m"), 1}}) << true << -1
        << "HTTP：数据返回错误" << false;
    QTest::newRow("data missing, strict parser")
        << TestReply::answer(0, QStringLiteral("好")) << true << -1 << "HTTP：数据返回错误" << false;
    // Status 200 alone is not enough: a body that does not decode to a JSON object ends in this
    // same message in the rows down to the JSON list.
    QTest::newRow("empty body") << TestReply::withStatus(200, "", "application/json") << true << -1 << "网络请求异常"
                                << false;
    QTest::newRow("JSON null") << TestReply::json(QJsonValue::Null) << true << -1 << "网络请求异常" << false;
    QTest::newRow("not JSON") << TestReply::withStatus(200, "<html>oops</html>", "text/html") << true << -1
                              << "网络请求异常" << false;
    QTest::newRow("JSON list") << TestReply::json(QJsonArray{1, 2}) << true << -1 << "网络请求异常" << false;
    // The body claims code 0 to show that the HTTP status wins over whatever the body says.
    QTest::newRow("HTTP 500") << TestReply::withStatus(500, "{\"code\":0}") << true << -1 << "服务器返回错误：HTTP 500"
                              << false;
    QTest::newRow("HTTP 404") << TestReply::withStatus(404) << true << -1 << "服务器返回错误：HTTP 404" << false;
    QTest::newRow("closed without answer") << TestReply::closed() << true << -1 << "无法连接到服务器" << false;
    const TestReply whole = TestReply::answer(0, QStringLiteral("好"), three);
    // Stopping five bytes before the end delivers the headers and most of the body, so the client
    // must notice a short body and not parse what it has.
    QTest::newRow("closed inside the body")
        << TestReply(whole).closedAfter(whole.wire().size() - 5) << true << -1 << "无法连接到服务器" << false;
    // The client takes a peer that does not speak HTTP for a lost connection.
    QTest::newRow("not HTTP") << TestReply::garbage() << true << -1 << "无法连接到服务器" << false;
    // Port 1 is another origin than the fixture's server, so the expected message is that of a
    // refused redirect, not of a failed connection.
    QTest::newRow("redirect off the server")
        << TestReply::redirect(QUrl(QStringLiteral("http://127.0.0.1:1/x"))) << true << -1 << "网络请求错误" << false;
    QTest::newRow("delay within the limit")
        << TestReply::answer(0, QStringLiteral("好"), three).delayedBy(300) << true << 0 << "好" << true;
    // The pause begins after 40 bytes, when the answer is already under way, and its 300 ms stay
    // below the 1500 ms limit.
    QTest::newRow("stall that ends within the limit")
        << TestReply::answer(0, QStringLiteral("好"), three).stalledAfter(40, 300) << true << 0 << "好" << true;
    QTest::newRow("stall past the limit") << TestReply::answer(0, QStringLiteral("好"), three).stalledAfter(40, 5000)
                                          << true << -1 << "接收数据超时" << false;
    // Nothing is sent and the pause has no end, so only the client's own limit can finish this
    // row.
    QTest::newRow("no answer at all") << TestReply::answer(0, QStringLiteral("好")).stalledAfter(0, -1) << true << -1
                                      << "接收数据超时" << false;
}

void TestHttp::postMapsEveryOutcome()
{
    QFETCH(TestReply, reply);
    QFETCH(bool, strict);
    QFETCH(int, code);
    QFETCH(QString, msg);
    QFETCH(bool, hasData);

    // A connection closed before any answer is resent by the client a few times; the fault stays for each.
    const bool resent = reply.closeAfter == 0 || reply.raw;
    // Four copies cover the resends. With a single one, a resend would find the script used up and
    // could get a different answer, hiding the fault.
    m_fixture->http().script(kEcho, reply, resent ? 4 : 1);
    // The lenient parser returns no value for absent data instead of throwing, which makes the row
    // with code 0 and no data possible. For an object without n it would give 0.
    const Parser<int> parse = strict ? strictNumber() : [](const QJsonValue &data) -> std::optional<int> {
        if (data.isUndefined() || data.isNull())
            return std::nullopt;
        return data.toObject().value(QStringLiteral("n")).toInt();
    };
    const Result<int> result = await(Http::post<int>(parse, Urls::api(QStringLiteral("test/echo")), shortTimeouts()));
    QCOMPARE(result.code, code);
    QCOMPARE(result.msg, msg);
    QCOMPARE(result.data.has_value(), hasData);
    // Success takes both a zero code and a value; either one alone is not enough.
    QCOMPARE(result.isSuccess(), code == 0 && hasData);
    if (hasData)
        QCOMPARE(*result.data, 3);
    // Counted only where the network client does not resend by itself, since there a second
    // request could only come from the code under test.
    if (!resent)
        QCOMPARE(m_fixture->http().countTo(kEcho), 1); // no retry of ours
}

void TestHttp::postToUnreachableServer()
{
    QUrl closedPort;
    {
        // The server takes a free port and gives it up at the end of the block, which leaves an
        // address where nothing listens.
        TestServer gone;
        closedPort = gone.url(kEcho);
    }
    QElapsedTimer timer;
    timer.start();
    const Result<int> result = await(Http::post<int>(strictNumber(), closedPort));
    QCOMPARE(result.code, -1);
    QCOMPARE(result.msg, QStringLiteral("无法连接到服务器"));
    QVERIFY(!result.data);
}

void TestHttp::postCarriesHeadersBodyAndQuery()
{
    const QString path = AppServer::path(QStringLiteral("config/get"));
    PostOptions options;
    // Quotes, an ampersand and Chinese text show that the body is escaped as JSON and not mangled
    // on the way.
    options.requestBody
        = QJsonObject{{QStringLiteral("name"), QStringLiteral("第一章 & \"引号\"")}, {QStringLiteral("n"), 2}};
    // Each special character would change the query if sent raw: an unescaped & would end q at "a
    // b", and a + could be read back as a space. The null value of z checks that a parameter
    // without text is still sent.
    options.requestParams = {{QStringLiteral("q"), QStringLiteral("a b&c=d+中")}, {QStringLiteral("z"), QString()}};
    await(Http::post<QJsonValue>(Parsers::unchanged(), Urls::api(QStringLiteral("config/get")), options));

    TestRequest request = m_fixture->http().lastRequest(path);
    QCOMPARE(request.method, QByteArray("POST"));
    QVERIFY(request.hasHeader("Authorization")); // signed out: present and empty
    QCOMPARE(request.header("Authorization"), QByteArray(""));
    // The version comes from AppUtils, so raising it does not break this check.
    QCOMPARE(request.header("User-Agent"), "QtNetwork plumeo_for_linux_v" + AppUtils::appVersion().toUtf8());
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(request.json(), *options.requestBody);
    QCOMPARE(request.queryValue(QStringLiteral("q")), QStringLiteral("a b&c=d+中"));
    QVERIFY(request.query.hasQueryItem(QStringLiteral("z")));

    // The token is read when each request leaves, so signing in and out takes effect on the next one.
    m_fixture->signIn(QStringLiteral("tok-1"));
    await(Http::post<QJsonValue>(Parsers::unchanged(), Urls::api(QStringLiteral("config/get"))));
    QCOMPARE(m_fixture->http().lastRequest(path).header("Authorization"), QByteArray("tok-1"));
    // An empty token signs out again. The header must remain present but empty, as it was before
    // the first sign-in.
    m_fixture->signIn(QString());
    await(Http::post<QJsonValue>(Parsers::unchanged(), Urls::api(QStringLiteral("config/get"))));
    request = m_fixture->http().lastRequest(path);
    QVERIFY(request.hasHeader("Authorization"));
    QCOMPARE(request.header("Authorization"), QByteArray(""));
}

void TestHttp::tokenStaysWithServerOrigin()
{
    TestServer other; // another port on loopback: another origin
    const QString otherPath = QStringLiteral("/elsewhere");
    other.route(otherPath, [](const TestRequest &) { return TestReply::answer(0, QStringLiteral("好"), 1); });
    other.serveFile(QStringLiteral("/file.bin"), "bytes");
    m_fixture->http().serveFile(QStringLiteral("/own.bin"), "own");
    m_fixture->signIn(QStringLiteral("secret-token"));

    // Straight to the other origin.
    await(Http::post<QJsonValue>(Parsers::unchanged(), other.url(otherPath)));
    // This count of 1 is the baseline for the redirect check further down.
    QCOMPARE(other.countTo(otherPath), 1);
    QVERIFY(!other.lastRequest(otherPath).hasHeader("Authorization"));

    // A redirect that leaves the server is not followed.
    m_fixture->http().script(kEcho, TestReply::redirect(other.url(otherPath)));
    const Result<QJsonValue> redirected
        = await(Http::post<QJsonValue>(Parsers::unchanged(), Urls::api(QStringLiteral("test/echo"))));
    QCOMPARE(redirected.code, -1);
    QCOMPARE(redirected.msg, QStringLiteral("网络请求错误"));
    // Still 1, so the redirected request never reached the other server; an error code alone would
    // not prove that.
    QCOMPARE(other.countTo(otherPath), 1);

    // One that stays on the server is followed, token and body included.
    const QString target = AppServer::path(QStringLiteral("config/get"));
    // The target keeps the fixture's normal answer, so a code of 0 below means the second hop
    // really arrived there.
    m_fixture->http().script(kEcho, TestReply::redirect(m_fixture->http().url(target)));
    PostOptions options;
    options.requestBody = QJsonObject{{QStringLiteral("k"), 1}};
    const Result<QJsonValue> followed
        = await(Http::post<QJsonValue>(Parsers::unchanged(), Urls::api(QStringLiteral("test/echo")), options));
    QCOMPARE(followed.code, 0);
    QCOMPARE(m_fixture->http().lastRequest(target).header("Authorization"), QByteArray("secret-token"));
    QCOMPARE(m_fixture->http().lastRequest(target).json(), *options.requestBody);

    // Downloads never carry it, not even from the server's own origin.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("d.bin"));
    // The empty function passed first means no progress reports. Both downloads must succeed, or
    // the header checks after them would have no request to look at.
    QCOMPARE(await(Http::download({}, path, other.url(QStringLiteral("/file.bin")))).code, 0);
    QCOMPARE(await(Http::download({}, path, m_fixture->http().url(QStringLiteral("/own.bin")))).code, 0);
    QVERIFY(!other.lastRequest(QStringLiteral("/file.bin")).hasHeader("Authorization"));
    QVERIFY(!m_fixture->http().lastRequest(QStringLiteral("/own.bin")).hasHeader("Authorization"));

    // A last sweep over what the other server recorded, which also catches requests to paths not
    // checked one by one above.
    for (const TestRequest &request : other.requests())
        QVERIFY2(!request.header("Authorization").contains("secret-token"), qPrintable(request.path));
}

void TestHttp::nulRemovedFromDecodedTexts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("expected");

    // In a raw string the escape stays six characters, and the JSON decoder turns it into a real
    // NUL. Removing both leaves "ab" from a, NUL, b, NUL.
    QTest::newRow("escaped NUL in a text") << QByteArray(R"({"t":"a\u0000b\u0000"})")
                                           << QJsonValue(QJsonObject{{QStringLiteral("t"), QStringLiteral("ab")}});
    // Keys are cleaned as well as values, and a text made of a single NUL becomes an empty text
    // instead of vanishing from the list.
    QTest::newRow("nested in lists and keys")
        << QByteArray(R"({"l":[{"k\u0000":"x\u0000y"}, "\u0000"]})")
        << QJsonValue(QJsonObject{
               {QStringLiteral("l"), QJsonArray{QJsonObject{{QStringLiteral("k"), QStringLiteral("xy")}}, QString()}}});
    // Here JSON escapes the backslash itself, so the decoded text really contains a backslash
    // followed by u0000. Stripping the pattern from the raw bytes before decoding would damage it.
    QTest::newRow("the six characters as text survive")
        << QByteArray(R"({"t":"写着\\u0000的章节"})")
        << QJsonValue(QJsonObject{{QStringLiteral("t"), QStringLiteral("写着\\u0000的章节")}});
    // Blank and broken input give Undefined, while a literal null stays Null, so callers can tell
    // the two apart.
    QTest::newRow("empty") << QByteArray("  ") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("null") << QByteArray("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("not JSON") << QByteArray("{oops") << QJsonValue(QJsonValue::Undefined);
}

void TestHttp::nulRemovedFromDecodedTexts()
{
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, expected);
    QCOMPARE(Http::parseResponseDataToMap(body), expected);
}

void TestHttp::uploadSendsOneFilePart()
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // The NUL run breaks code that treats the content as a C string, and the tail looks like the
    // start of a multipart delimiter, so the part must be split on the real boundary only.
    bytes += QByteArray(70000, '\0') + "\r\n--tail";
    const QString path = writeFile(QStringLiteral("封面.png"), bytes);
    m_fixture->signIn(QStringLiteral("tok-up"));

    const Result<QString> result = await(Api::uploadFile(path));
    QCOMPARE(result.code, 0);
    QVERIFY(result.data->startsWith(m_fixture->http().baseUrl().toString()));

    const TestRequest request = m_fixture->http().lastRequest(AppServer::path(QStringLiteral("oss/upload")));
    QCOMPARE(request.header("Authorization"), QByteArray("tok-up"));
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QList<TestRequest::Part> parts = request.parts();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0].name, QByteArray("file"));
    // The file name is compared after decoding as UTF-8, since it contains non-ASCII characters.
    QCOMPARE(QString::fromUtf8(parts[0].fileName), QStringLiteral("封面.png"));
    QCOMPARE(parts[0].contentType, QByteArray("image/png"));
    QCOMPARE(parts[0].body, bytes);
}

void TestHttp::uploadMapsOutcomes_data()
{
    // Where thrown is not -1, the direct upload has no Result, so code is compared only on the
    // call through Api; msg is compared on both.
    QTest::addColumn<TestReply>("reply");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<int>("thrown"); // HttpError::Kind, or -1 when nothing is thrown

    QTest::newRow("success") << TestReply::answer(0, QStringLiteral("好"), QStringLiteral("https://x/a.png")) << 0
                             << "好" << -1;
    QTest::newRow("server code") << TestReply::answer(3, QStringLiteral("太大")) << 3 << "太大" << -1;
    QTest::newRow("msg without code") << TestReply::json(QJsonObject{{QStringLiteral("msg"), QStringLiteral("坏")}})
                                      << -1 << "坏" << -1;
    // An unreadable answer is still a Result and not an exception, and its text differs from the
    // one post gives for an empty body.
    QTest::newRow("empty body") << TestReply::withStatus(200, "", "application/json") << -1 << "网络请求错误" << -1;
    // The parser wants a text, so the number 5 is refused although the code was 0.
    QTest::newRow("data not a text") << TestReply::answer(0, QStringLiteral("好"), 5) << -1 << "数据返回错误" << -1;
    QTest::newRow("HTTP 500") << TestReply::withStatus(500) << -1 << "服务器返回错误：HTTP 500"
                              << int(HttpError::Kind::Status);
    QTest::newRow("closed") << TestReply::closed() << -1 << "无法连接到服务器" << int(HttpError::Kind::Socket);
    QTest::newRow("not HTTP") << TestReply::garbage() << -1 << "无法连接到服务器" << int(HttpError::Kind::Socket);
    QTest::newRow("redirect off the server") << TestReply::redirect(QUrl(QStringLiteral("http://127.0.0.1:1/x"))) << -1
                                             << "网络请求错误" << int(HttpError::Kind::Other);
}

void TestHttp::uploadMapsOutcomes()
{
    QFETCH(TestReply, reply);
    QFETCH(int, code);
    QFETCH(QString, msg);
    QFETCH(int, thrown);

    const QString path = writeFile(QStringLiteral("a.png"), "png");
    const QString uploadPath = AppServer::path(QStringLiteral("oss/upload"));
    // The same resend allowance as in postMapsEveryOutcome.
    const int times = reply.closeAfter == 0 || reply.raw ? 4 : 1;
    m_fixture->http().script(uploadPath, reply, times);
    try {
        const Result<QString> result = await(Http::upload<QString>(Parsers::text(), {QStringLiteral("file"), path}));
        // Guards both directions: a row that expects an exception fails here if none came, and an
        // unexpected one fails on the kind below, which cannot match -1.
        QCOMPARE(thrown, -1);
        QCOMPARE(result.code, code);
        QCOMPARE(result.msg, msg);
    } catch (const HttpError &e) {
        QCOMPARE(int(e.kind()), thrown);
        QCOMPARE(e.userMessage(), msg);
    }

    // The call above it never throws: the same outcome comes back as a Result.
    m_fixture->http().script(uploadPath, reply, times);
    // The reply is queued again just above because the direct call has already consumed it.
    const Result<QString> viaApi = await(Api::uploadFile(path));
    QCOMPARE(viaApi.code, code);
    QCOMPARE(viaApi.msg, msg);
}

void TestHttp::downloadWritesFileWithProgress()
{
    QByteArray bytes;
    // As 7 is odd, i * 7 runs through all 256 byte values before repeating, so NUL, CR and LF are
    // in the file and text conversion would show up.
    for (int i = 0; i < 300000; ++i)
        bytes += char(i * 7);
    m_fixture->http().serveFile(QStringLiteral("/big.bin"), bytes);
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("big.bin"));
    // The target already exists, so the comparison of contents also shows that old bytes are
    // replaced and not appended to.
    writeFile(QStringLiteral("big.bin"), "older and longer content that must go away completely");

    QList<QPair<qint64, qint64>> reports;
    const Result<QString> result = await(Http::download(
        [&](qint64 received, qint64 total) {
            reports.append({received, total});
        },
        path, m_fixture->http().url(QStringLiteral("/big.bin"))));
    QCOMPARE(result.code, 0);
    QCOMPARE(result.msg, QStringLiteral("下载成功"));
    QCOMPARE(*result.data, path);
    QCOMPARE(readFile(path), bytes);
    QVERIFY(!reports.isEmpty());
    // The last report must show the full size on both sides, here 300000 of 300000, so a progress
    // bar ends complete.
    QCOMPARE(reports.last(), (QPair<qint64, qint64>(bytes.size(), bytes.size())));
    // Equal neighbours are allowed; only a step backwards fails.
    for (qsizetype i = 1; i < reports.size(); ++i)
        QVERIFY(reports[i].first >= reports[i - 1].first);
}

void TestHttp::downloadFailures_data()
{
    QTest::addColumn<TestReply>("reply");
    QTest::addColumn<QString>("msg");

    // Rows that cut or stall the file work on a copy of this constant, so one row's change cannot
    // leak into another.
    const TestReply file = TestReply::file(QByteArray(5000, 'x'));
    QTest::newRow("HTTP 404") << TestReply::withStatus(404, "not here") << "下载失败：服务器返回错误：HTTP 404";
    QTest::newRow("closed") << TestReply::closed() << "下载失败：无法连接到服务器";
    // With a body of 5000 bytes, stopping after 2000 always falls before its end.
    QTest::newRow("closed inside the body") << TestReply(file).closedAfter(2000) << "下载失败：无法连接到服务器";
    QTest::newRow("stalled inside the body") << TestReply(file).stalledAfter(2000, -1) << "下载失败：接收数据超时";
    QTest::newRow("not HTTP") << TestReply::garbage() << "下载失败：无法连接到服务器";
    // The target lies in a range reserved for documentation, and the expected text is that of a
    // refused redirect.
    QTest::newRow("redirect to plain http")
        << TestReply::redirect(QUrl(QStringLiteral("http://192.0.2.1/f.bin"))) << "下载失败：网络请求错误";
}

void TestHttp::downloadFailures()
{
    QFETCH(TestReply, reply);
    QFETCH(QString, msg);

    // Downloads take no PostOptions, so their limit is this shared setting, and it has to be in
    // place before the transfer starts.
    Http::setStallTimeout(1500ms);
    m_fixture->http().script(QStringLiteral("/f.bin"), reply, reply.closeAfter == 0 || reply.raw ? 4 : 1);
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("f.bin"));
    const Result<QString> result = await(Http::download({}, path, m_fixture->http().url(QStringLiteral("/f.bin"))));
    QCOMPARE(result.code, -1);
    QCOMPARE(result.msg, msg);
    QVERIFY(!result.data);
    // Holds whether the failed download left no file or a partial one, because readFile returns
    // its marker when there is none.
    QVERIFY(!readFile(path).contains("not here")); // an error page is never taken for the file
}

void TestHttp::stalledTransfersEnd()
{
    Http::setStallTimeout(1500ms);
    const QString path = writeFile(QStringLiteral("s.png"), "png");

    // An upload whose answer never comes.
    m_fixture->http().script(AppServer::path(QStringLiteral("oss/upload")),
        TestReply::answer(0, QString(), QStringLiteral("u")).stalledAfter(0, -1));
    // The request is sent in full and only the answer is missing, so the expected text is the
    // receive time-out.
    const Result<QString> upload = await(Api::uploadFile(path));
    QCOMPARE(upload.code, -1);
    QCOMPARE(upload.msg, QStringLiteral("接收数据超时"));

    // A download that pauses for less than the limit goes on; one whose address is plain http elsewhere, or
    // whose file cannot be written, never starts.
    m_fixture->http().script(
        QStringLiteral("/slow.bin"), TestReply::file(QByteArray(4000, 'y')).stalledAfter(1000, 200));
    const QString target = QDir(QDir::tempPath()).filePath(QStringLiteral("slow.bin"));
    // The pause of 200 ms after 1000 bytes is below the 1500 ms limit, and the content check that
    // follows shows that nothing was lost across it.
    QCOMPARE(await(Http::download({}, target, m_fixture->http().url(QStringLiteral("/slow.bin")))).code, 0);
    QCOMPARE(readFile(target), QByteArray(4000, 'y'));

    // An address given directly has its own message here, unlike a redirect to the same host in
    // downloadFailures.
    const Result<QString> insecure
        = await(Http::download({}, target, QUrl(QStringLiteral("http://192.0.2.1/update.bin"))));
    QCOMPARE(insecure.msg, QStringLiteral("下载失败：下载地址不安全"));
    // The path goes below s.png, which is a regular file, so no directory can exist there and
    // opening fails whatever rights the user has.
    const Result<QString> unwritable = await(Http::download(
        {}, path + QStringLiteral("/below-a-file.bin"), m_fixture->http().url(QStringLiteral("/slow.bin"))));
    QCOMPARE(unwritable.msg, QStringLiteral("下载失败：无法写入文件"));
    // Only the slow download reached the server; the unwritable one failed before it sent a
    // request.
    QCOMPARE(m_fixture->http().countTo(QStringLiteral("/slow.bin")), 1);
}

void TestHttp::drippingAnswersEndAtTheDeadline()
{
    // One byte every 50 ms never trips a 300 ms stall limit; the whole answer would take about 15 s.
    const TestReply drip
        = TestReply::answer(0, QStringLiteral("成功"), QJsonObject{{"n", 1}, {"pad", QString(250, 'p')}})
              .drippedAfter(40, 50);
    // The dripped answer is valid and has an n, so if it were allowed to finish the post would
    // succeed. The error can only come from the limit on the whole transfer.
    m_fixture->http().script(kEcho, drip);
    PostOptions options;
    options.sendTimeout = 300ms;
    options.receiveTimeout = 300ms;
    const Result<int> post = await(Http::post<int>(strictNumber(), Urls::api(QStringLiteral("test/echo")), options));
    QCOMPARE(post.code, -1);
    QCOMPARE(post.msg, QStringLiteral("接收数据超时"));

    // An upload has no time-outs of its own: ten stall limits end it.
    Http::setStallTimeout(100ms);
    // Ten limits of 100 ms make about 1 s, while 400 characters at 20 ms each need about 8 s. The
    // 20 ms gaps never reach the stall limit itself.
    m_fixture->http().script(AppServer::path(QStringLiteral("oss/upload")),
        TestReply::answer(0, QString(), QString(400, 'u')).drippedAfter(40, 20));
    const Result<QString> upload = await(Api::uploadFile(writeFile(QStringLiteral("d.png"), "png")));
    QCOMPARE(upload.code, -1);
    QCOMPARE(upload.msg, QStringLiteral("接收数据超时"));
}

void TestHttp::oversizedAnswersAreRefused_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("padBytes");
    QTest::addColumn<QString>("message");

    // Converted to int because the padBytes column is declared as int.
    const int small = int(PostOptions::smallAnswerBytes);
    // The 1000 bytes left free make room for the JSON around the padding. In the rows beyond the
    // cap the padding alone equals the cap, so the wrapping pushes the answer over it.
    QTest::newRow("configuration within its cap") << "config" << small - 1000 << "";
    QTest::newRow("configuration beyond its cap") << "config" << small << "HTTP：数据返回错误";
    QTest::newRow("user beyond its cap") << "user" << small << "HTTP：数据返回错误";
    QTest::newRow("upload beyond its cap") << "upload" << small << "数据返回错误";
    // Twenty times the small cap must still pass, which shows that the small cap is not applied to
    // sync.
    QTest::newRow("sync of a large library") << "sync" << 20 * small << "";
}

void TestHttp::oversizedAnswersAreRefused()
{
    QFETCH(QString, call);
    QFETCH(int, padBytes);
    QFETCH(QString, message);

    const QString pad(padBytes, QLatin1Char('x'));
    const QJsonObject data{{QStringLiteral("qqGroupNum"), pad}, {QStringLiteral("id"), 7}};
    // Any name other than the first three selects sync, here and in the branches below, so a
    // misspelt row would silently test sync.
    const QString path = call == QLatin1String("config") ? QStringLiteral("config/get")
        : call == QLatin1String("user")                  ? QStringLiteral("user/get")
        : call == QLatin1String("upload")                ? QStringLiteral("oss/upload")
                                                         : QStringLiteral("sync/all/v2");
    m_fixture->http().script(AppServer::path(path),
        TestReply::answer(0, QStringLiteral("成功"), call == QLatin1String("upload") ? QJsonValue(pad) : data));

    // The calls return different types, so each outcome is folded into a Result<QString> and one
    // set of checks at the end serves them all.
    Result<QString> result;
    if (call == QLatin1String("config")) {
        const Result<AppConfigBean> config = await(Api::getAppConfig(AppInfoBean{}));
        result = {config.code, config.msg, config.data ? std::optional(config.data->qqGroupNum) : std::nullopt};
    } else if (call == QLatin1String("user")) {
        const Result<QJsonObject> user = await(Api::getUserInfo());
        // Only the presence of user data matters here, so an empty text stands for it.
        result = {user.code, user.msg, user.data ? std::optional(QString()) : std::nullopt};
    } else if (call == QLatin1String("upload")) {
        result = await(Api::uploadFile(writeFile(QStringLiteral("big.png"), "png")));
    } else {
        // The parser reduces the large text to its length, so the padding is not copied on into
        // the result.
        const Result<int> sync = await(Api::syncAll<int>(QJsonObject{}, [](const QJsonValue &value) {
            return std::optional<int>(int(value.toObject().value(QStringLiteral("qqGroupNum")).toString().size()));
        }));
        result = {sync.code, sync.msg, sync.data ? std::optional(QString::number(*sync.data)) : std::nullopt};
    }
    if (message.isEmpty()) {
        // isSuccess also needs data, so an answer that was cut down to nothing would fail here.
        QVERIFY2(result.isSuccess(), qPrintable(result.msg));
    } else {
        QCOMPARE(result.code, -1);
        QCOMPARE(result.msg, message);
    }
}

void TestHttp::diagnosticLogHoldsNoSecrets()
{
    HttpLog::setEnabled(true);
    m_fixture->signIn(QStringLiteral("secret-token"));
    // Two replies are queued and used in order. The first has a text for n, so the strict parser
    // rejects it; the second is a server error. Together they put a distinct marker into each
    // place that could leak into a log line.
    m_fixture->http().script(kEcho,
        TestReply::answer(
            0, QStringLiteral("answer-secret"), QJsonObject{{QStringLiteral("n"), QStringLiteral("data-secret")}}));
    m_fixture->http().script(kEcho, TestReply::withStatus(500, "error-page-secret"));
    PostOptions options;
    options.requestBody = QJsonObject{{QStringLiteral("text"), QStringLiteral("body-secret")}};

    s_log.clear();
    // No check may stand between here and the restore below: a failing one returns at once and
    // would leave captureLog installed, swallowing the output of later tests.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    QLoggingCategory::setFilterRules(QStringLiteral("plumeo.http.debug=true"));
    const Result<int> first = await(Http::post<int>(strictNumber(), Urls::api(QStringLiteral("test/echo")), options));
    const Result<int> second = await(Http::post<int>(strictNumber(), Urls::api(QStringLiteral("test/echo")), options));
    // The filter rules and the handler are global, so both are put back before the first
    // comparison.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    QCOMPARE(first.msg, QStringLiteral("HTTP：数据返回错误"));
    QCOMPARE(second.code, -1);
    const QString log = s_log.join(QLatin1Char('\n'));
    // Without this, a log that stayed empty would pass the search for secrets.
    QVERIFY2(log.contains(QStringLiteral("/plumeo/app/test/echo")), qPrintable(log)); // the step did log
    QVERIFY(log.contains(QStringLiteral("500")));
    for (const char *secret : {"secret-token", "body-secret", "answer-secret", "data-secret", "error-page-secret"})
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
}

void TestHttp::serverAddressMustBeSecure_data()
{
    // An empty api value means that the stored address must be refused.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("api");

    QTest::newRow("https") << "https://api.example.org"
                           << "https://api.example.org/plumeo/app/config/get";
    // The address's own path is kept as a prefix, and its trailing slash must not produce a double
    // one.
    QTest::newRow("https with a path") << "https://example.org/v1/"
                                       << "https://example.org/v1/plumeo/app/config/get";
    QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080"
                                       << "http://127.0.0.1:8080/plumeo/app/config/get";
    // The brackets of an IPv6 host have to survive when the URL is put together.
    QTest::newRow("http on ::1") << "http://[::1]:9000"
                                 << "http://[::1]:9000/plumeo/app/config/get";
    QTest::newRow("http elsewhere") << "http://api.example.org"
                                    << "";
    // Plain http is accepted for literal loopback addresses but not for the name, which depends on
    // name resolution.
    QTest::newRow("http by name localhost") << "http://localhost:8080"
                                            << "";
    QTest::newRow("other scheme") << "ftp://api.example.org"
                                  << "";
    // Refused although it is https, because the address carries a user name and password.
    QTest::newRow("user info") << "https://me:pw@api.example.org"
                               << "";
    QTest::newRow("not an address") << "::::"
                                    << "";
}

void TestHttp::serverAddressMustBeSecure()
{
    QFETCH(QString, stored);
    QFETCH(QString, api);

    await(Urls::setServerBase(QUrl(stored)));
    QCOMPARE(Urls::api(QStringLiteral("config/get")).toString(), api);
    // With a refused base there is no URL to call, and post must report that as an ordinary Result
    // instead of throwing.
    if (api.isEmpty()) {
        const Result<QJsonValue> result
            = await(Http::post<QJsonValue>(Parsers::unchanged(), Urls::api(QStringLiteral("config/get"))));
        QCOMPARE(result.code, -1);
        QCOMPARE(result.msg, QStringLiteral("网络请求错误"));
    }
}
