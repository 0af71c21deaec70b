#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/app_config_bean.h"
#include "core/beans/app_info_bean.h"
#include "core/beans/app_update_bean.h"
#include "core/http/http.h"
#include "core/http/result.h"
#include "core/http/urls.h"

// One member per server call: its path, body, query, time-outs and parser. Every call returns a Result and
// never throws for a network or server failure.
//
// The calls that answer with a user record give the record's JSON object (the data must be an object); the
// account module reads it into its user type. The sync call takes the parser of its answer.
class Api final
{
public:
    static QCoro::Task<Result<AppUpdateBean>> checkAppUpdate(QString version);
    static QCoro::Task<Result<AppConfigBean>> getAppConfig(AppInfoBean info);

    // A sync answer carries whole chapter texts: room for a library of many long books.
    static constexpr qint64 maxSyncAnswerBytes = qint64(512) << 20;

    template <typename T> static QCoro::Task<Result<T>> syncAll(QJsonObject syncFrom, Parser<T> parse)
    {
        using namespace std::chrono_literals;
        return Http::post<T>(std::move(parse), Urls::api(QStringLiteral("sync/all/v2")),
            PostOptions{std::move(syncFrom), {}, 300s, 300s, maxSyncAnswerBytes});
    }

    // Uploads the file as the one part "file"; the data is the stored file's address.
    static QCoro::Task<Result<QString>> uploadFile(QString filePath);

    static QCoro::Task<Result<QJsonObject>> getUserInfo();
    static QCoro::Task<Result<QString>> updateNickName(QString nickName);
    static QCoro::Task<Result<QString>> updateAvatar(QString avatar);
    static QCoro::Task<Result<QString>> deleteAccount();

    static QCoro::Task<Result<QJsonObject>> loginByPhone(QString phone, QString code);
    static QCoro::Task<Result<QJsonValue>> sendSmsCaptcha(QString phone);
    static QCoro::Task<Result<QJsonObject>> loginByWxWeb(QString code);
    static QCoro::Task<Result<QJsonObject>> loginByQQWeb(QString code);
    // The texts "authorizationCode", "userIdentifier", "familyName", "givenName", "identityToken", "email",
    // "state"; a missing one is sent as "".
    static QCoro::Task<Result<QJsonObject>> loginByApple(QMap<QString, QString> map);

private:
    Api() = delete;
};
