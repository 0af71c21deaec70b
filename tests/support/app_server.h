#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "support/test_server.h"

// The program's server as the tests know it: every path of the calls, installed on a TestServer, with a small
// state behind them (configuration, a release, accounts, uploads). Another file can replace or add routes on
// http() (the sync side does), and a test can script faults on any path with http().script().
class AppServer final
{
    Q_DISABLE_COPY_MOVE(AppServer)

public:
    // The text-message code every phone accepts.
    static constexpr const char *smsCode = "246810";
    // The authorisation code the two services' sign-in pages hand out.
    static constexpr const char *webLoginCode = "auth-13579";
    // The paths of the two services' sign-in pages and of the website's redirect page.
    static constexpr const char *qqAuthorizePath = "/oauth2.0/authorize";
    static constexpr const char *wxConnectPath = "/connect/qrconnect";
    static constexpr const char *redirectPagePath = "/page/thirdLogin.html";

    explicit AppServer(TestServer &server);

    TestServer &http() { return m_server; }
    // "/plumeo/app/" and the call's path.
    static QString path(const QString &call);

    // What "config/get" answers in its data.
    QJsonObject config{
        {QStringLiteral("qqGroupNum"), QStringLiteral("12345678")}, {QStringLiteral("notice"), QStringLiteral("欢迎")}};

    // Serves the file on host and makes "update/check" offer it as the given version.
    void publishRelease(const QString &version, const QByteArray &file, TestServer &host,
        const QString &fileName = QStringLiteral("plumeo-setup.AppImage"));
    // The release as "update/check" describes it (url, md5, size, info, version).
    QJsonObject release;

    // Creates an account and returns it with its token.
    QJsonObject addUser(QJsonObject fields);
    // The account the request's Authorization names; empty when none.
    QJsonObject userOf(const TestRequest &request) const;
    QHash<qint64, QJsonObject> users;

    // Every file part uploaded, in order.
    QList<TestRequest::Part> uploads;

    // -1, 0 or 1 as the dotted versions compare.
    static int compareVersions(const QString &a, const QString &b);

private:
    TestReply signIn(QJsonObject fields);
    void installRoutes();

    TestServer &m_server;
    qint64 m_nextId = 1001;
};
