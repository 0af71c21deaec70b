/*
 * Answers the program's HTTP calls out of plain in-memory state. The constructor installs the
 * routes, and handlers keep a pointer to this object, so it must outlive any request the server
 * still takes. They read config, release and users when a request arrives, so a test can change
 * these between two calls. Account calls find their user by token through userOf() and work on a
 * copy, while the phone, web and Apple sign-ins all end in signIn(), which reuses an account or
 * has addUser() make one.
 */
#include "support/app_server.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QStringList>
#include <QUrlQuery>

namespace {

TestReply ok(const QJsonValue &data = QJsonValue::Null)
{
    return TestReply::answer(0, QStringLiteral("成功"), data);
}

// The reply for a missing token and for one that fits no account alike: userOf() returns an empty
// object for both.
TestReply notSignedIn()
{
    return TestReply::answer(401, QStringLiteral("请先登录"));
}

} // namespace

AppServer::AppServer(TestServer &server)
    : m_server(server)
{
    installRoutes();
}

QString AppServer::path(const QString &call)
{
    return QStringLiteral("/plumeo/app/") + call;
}

// The host may be another server than the one that answers "update/check", since the offer carries
// the full address. A second call replaces the whole offer.
void AppServer::publishRelease(
    const QString &version, const QByteArray &file, TestServer &host, const QString &fileName)
{
    const QString filePath = QStringLiteral("/files/") + fileName;
    host.serveFile(filePath, file);
    // The size is text in whole KB, rounded down: 2500 bytes read "2KB", anything under 1024 bytes
    // "0KB". The md5 is taken from the same bytes that are served, so a download can be checked
    // against it.
    release = QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("url"), host.url(filePath).toString()},
        {QStringLiteral("size"), QStringLiteral("%1KB").arg(file.size() / 1024)},
        {QStringLiteral("info"), QStringLiteral("1. 修复若干问题\n2. 提升同步速度")},
        {QStringLiteral("md5"), QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex())},
    };
}

QJsonObject AppServer::addUser(QJsonObject fields)
{
    // Ids count up from 1001, and the token, password and nickname derive from them: the first
    // account gets "token-1001-secret" and "pw-1001".
    const qint64 id = m_nextId++;
    QJsonObject user{
        {QStringLiteral("token"), QStringLiteral("token-%1-secret").arg(id)},
        {QStringLiteral("id"), id},
        {QStringLiteral("source"), QStringLiteral("desktop")},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("password"), QStringLiteral("pw-%1").arg(id)},
        {QStringLiteral("qqUnionid"), QString()},
        {QStringLiteral("wxUnionid"), QString()},
        {QStringLiteral("appleUid"), QString()},
        {QStringLiteral("nickName"), QStringLiteral("作者%1").arg(id)},
        {QStringLiteral("avatar"), QString()},
        {QStringLiteral("sex"), 0},
        {QStringLiteral("realName"), QString()},
        {QStringLiteral("idCard"), QString()},
        {QStringLiteral("createTime"), qint64(1700000000000)},
        {QStringLiteral("frozen"), false},
    };
    // The given fields go in last and so win over the defaults, the token included. Leave "id" out
    // of them: the entry is stored under the generated id, and the changing routes find it again
    // by the account's own "id".
    for (auto it = fields.begin(); it != fields.end(); ++it)
        user.insert(it.key(), it.value());
    users.insert(id, user);
    return user;
}

QJsonObject AppServer::userOf(const TestRequest &request) const
{
    const QString token = QString::fromUtf8(request.header("Authorization"));
    // Without this check a request with no Authorization would match an account that was added
    // with an empty token.
    if (token.isEmpty())
        return {};
    for (const QJsonObject &user : users) {
        // The whole header value is compared, so the token stands there bare, with no scheme word
        // before it.
        if (user.value(QStringLiteral("token")).toString() == token)
            return user;
    }
    return {};
}

// Compares part by part as numbers, not as text, so "1.10" is newer than "1.9". A part that is
// absent or not a number counts as 0, which makes "1.2" equal to "1.2.0".
int AppServer::compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int l = left.value(i).toInt();
        const int r = right.value(i).toInt();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

TestReply AppServer::signIn(QJsonObject fields)
{
    // The same phone or outside account signs in to the same user.
    for (const QJsonObject &user : users) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // One equal field is enough. Empty values are passed over because a new account holds
            // "" for each sign-in it lacks: an empty phone would otherwise match the first account
            // without one.
            if (!it.value().toString().isEmpty() && user.value(it.key()) == it.value())
                return ok(user);
        }
    }
    return ok(addUser(fields));
}

void AppServer::installRoutes()
{
    m_server.route(path(QStringLiteral("config/get")), [this](const TestRequest &) { return ok(config); });

    m_server.route(path(QStringLiteral("update/check")), [this](const TestRequest &request) {
        const QString current = request.queryValue(QStringLiteral("version"));
        // A copy, so that the type and needUpdate added for this request do not end up in the
        // published release.
        QJsonObject data = release;
        // With no release published the caller gets its own version back, and needUpdate stays
        // false below.
        if (data.isEmpty())
            data.insert(QStringLiteral("version"), current);
        data.insert(QStringLiteral("type"), request.queryValue(QStringLiteral("type")));
        // Only a strictly older caller is told to update: 1.9.0 against a release 1.10.0 gives
        // true, 1.10.0 against itself false.
        data.insert(QStringLiteral("needUpdate"),
            !release.isEmpty() && compareVersions(current, release.value(QStringLiteral("version")).toString()) < 0);
        return ok(data);
    });

    m_server.route(path(QStringLiteral("oss/upload")), [this](const TestRequest &request) {
        for (const TestRequest::Part &part : request.parts()) {
            if (part.name != "file")
                continue;
            // Recorded before the path is built, so the numbers start at 1: a first "a.png" is
            // served at /files/upload/1/a.png. The number keeps two uploads of the same name
            // apart. Only the first part named "file" is taken.
            uploads << part;
            const QString stored
                = QStringLiteral("/files/upload/%1/%2").arg(uploads.size()).arg(QString::fromUtf8(part.fileName));
            m_server.serveFile(stored, part.body);
            return ok(m_server.url(stored).toString());
        }
        return TestReply::answer(400, QStringLiteral("缺少文件"));
    });

    m_server.route(path(QStringLiteral("user/get")), [this](const TestRequest &request) {
        const QJsonObject user = userOf(request);
        return user.isEmpty() ? notSignedIn() : ok(user);
    });

    // Builds the handler for a call that changes one field, whose name is the same in the request
    // body and in the account. The handler keeps the bare pointer, so pass a string literal.
    const auto changeUser = [this](const char *field) {
        return [this, field](const TestRequest &request) {
            QJsonObject user = userOf(request);
            if (user.isEmpty())
                return notSignedIn();
            const QString key = QString::fromLatin1(field);
            // A body without the key gives an undefined value, and QJsonObject::insert() then
            // removes the field from the account.
            user.insert(key, request.json().value(key));
            // userOf() handed out a copy; the change takes effect only once it is put back under
            // the id.
            users.insert(user.value(QStringLiteral("id")).toInteger(), user);
            return ok();
        };
    };
    m_server.route(path(QStringLiteral("user/updateNickName")), changeUser("nickName"));
    m_server.route(path(QStringLiteral("user/updateAvatar")), changeUser("avatar"));

    m_server.route(path(QStringLiteral("user/deleteAccount")), [this](const TestRequest &request) {
        const QJsonObject user = userOf(request);
        if (user.isEmpty())
            return notSignedIn();
        // The token goes with the account, so a later call that still sends it is answered with
        // 401.
        users.remove(user.value(QStringLiteral("id")).toInteger());
        return ok();
    });

    // Keeps no record of the phone: "login/phone" compares with the fixed smsCode and works
    // without this call before it.
    m_server.route(path(QStringLiteral("login/getSmsCode")), [](const TestRequest &request) {
        if (request.json().value(QStringLiteral("phone")).toString().isEmpty())
            return TestReply::answer(400, QStringLiteral("请输入手机号"));
        return ok(true);
    });

    m_server.route(path(QStringLiteral("login/phone")), [this](const TestRequest &request) {
        const QJsonObject body = request.json();
        if (body.value(QStringLiteral("code")).toString() != QLatin1String(smsCode))
            return TestReply::answer(1001, QStringLiteral("验证码错误"));
        // A phone not seen before gets a new account here, so registering and signing in are the
        // same call.
        return signIn({{QStringLiteral("phone"), body.value(QStringLiteral("phone"))}});
    });

    // The outside id derives from the code alone, so the same code leads to the same account:
    // webLoginCode gives "union-auth-13579", which a test can give to addUser() beforehand. The
    // two services fill different fields, so one code used at both makes two accounts.
    const auto outsideSignIn = [this](const char *field) {
        return [this, field](const TestRequest &request) {
            const QString code = request.json().value(QStringLiteral("code")).toString();
            if (code.isEmpty())
                return TestReply::answer(1002, QStringLiteral("授权失败"));
            return signIn({{QString::fromLatin1(field), QStringLiteral("union-") + code}});
        };
    };
    m_server.route(path(QStringLiteral("login/wxWeb")), outsideSignIn("wxUnionid"));
    m_server.route(path(QStringLiteral("login/qqWeb")), outsideSignIn("qqUnionid"));

    // The authorization code only has to be present; the account is found by userIdentifier.
    m_server.route(path(QStringLiteral("login/apple")), [this](const TestRequest &request) {
        const QJsonObject body = request.json();
        if (body.value(QStringLiteral("authorizationCode")).toString().isEmpty())
            return TestReply::answer(1002, QStringLiteral("授权失败"));
        return signIn({{QStringLiteral("appleUid"), body.value(QStringLiteral("userIdentifier"))}});
    });

    // The outside services' sign-in pages: the writer agrees at once and the browser goes on to the address it
    // was given, with a code and the state it was sent. The website's redirect page is a plain page.
    const auto authorize = [](const TestRequest &request) {
        QUrl target(request.queryValue(QStringLiteral("redirect_uri")));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(webLoginCode));
        query.addQueryItem(QStringLiteral("state"), request.queryValue(QStringLiteral("state")));
        // Replaces whatever query redirect_uri brought along, so the target carries just the code
        // and the state. The state goes back as it came, for the caller to compare with what it
        // sent.
        target.setQuery(query);
        return TestReply::redirect(target, 302);
    };
    m_server.route(QString::fromLatin1(qqAuthorizePath), authorize);
    m_server.route(QString::fromLatin1(wxConnectPath), authorize);
    m_server.route(QString::fromLatin1(redirectPagePath), [](const TestRequest &) {
        return TestReply::withStatus(200,
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>登录</title></head>"
                           "<body><p>授权完成，请返回应用。</p></body></html>")
                .toUtf8(),
            "text/html; charset=utf-8");
    });

    // Nothing to reconcile until the sync side replaces this route with its per-account state.
    m_server.route(path(QStringLiteral("sync/all/v2")), [this](const TestRequest &request) {
        if (userOf(request).isEmpty())
            return notSignedIn();
        QJsonObject data;
        for (const char *table : {"groups", "books", "volumes", "articles", "recycles", "stats"})
            data.insert(QString::fromLatin1(table), QJsonArray());
        return ok(data);
    });
}
