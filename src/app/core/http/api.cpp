/*
 * Builds the requests to the server: each method pairs a path with a JSON body or query and a
 * parser, and gives them to Http. Apart from the upload, the methods return the task of Http::post
 * as it is; that call takes its arguments by value, so nothing here has to outlive the return.
 */
#include "core/http/api.h"

#include <QStringList>

#include "core/config/device_utils.h"
#include "core/http/http_error.h"
#include "core/http/http_log.h"
#include "core/http/parsers.h"

namespace {

using namespace std::chrono_literals;

Parser<QJsonObject> objectData()
{
    return Parsers::object<QJsonObject>([](const QJsonObject &map) { return map; });
}

// Time-outs and the answer limit stay at the PostOptions defaults: 6 s each way and 1 MiB. Passing
// {} still sets requestBody, so the server receives the text "{}" and not an empty body.
PostOptions body(QJsonObject object)
{
    PostOptions options;
    options.requestBody = std::move(object);
    return options;
}

QUrl at(const char *path)
{
    return Urls::api(QString::fromLatin1(path));
}

} // namespace

QCoro::Task<Result<AppUpdateBean>> Api::checkAppUpdate(QString version)
{
    PostOptions options;
    // Both values travel in the query. requestBody stays unset, so the POST goes out with an empty
    // body.
    options.requestParams
        = {{QStringLiteral("type"), DeviceUtils::platformWord()}, {QStringLiteral("version"), std::move(version)}};
    // Together these make a deadline of 20 s for the whole call.
    options.sendTimeout = 10s;
    options.receiveTimeout = 10s;
    return Http::post<AppUpdateBean>(
        Parsers::object<AppUpdateBean>(&AppUpdateBean::fromMap), at("update/check"), std::move(options));
}

QCoro::Task<Result<AppConfigBean>> Api::getAppConfig(AppInfoBean info)
{
    return Http::post<AppConfigBean>(
        Parsers::object<AppConfigBean>(&AppConfigBean::fromMap), at("config/get"), body(info.toMap()));
}

QCoro::Task<Result<QString>> Api::uploadFile(QString filePath)
{
    // Http::upload throws when the transfer fails or the file cannot be read; both become a Result
    // here. HttpError has to be caught first: it is also a std::exception, and its what() is the
    // log detail, not the user's text.
    try {
        // Awaited inside the try on purpose: if the task were just returned, its exceptions would
        // pass these handlers by.
        co_return co_await Http::upload<QString>(
            Parsers::text(), UploadForm{QStringLiteral("file"), std::move(filePath)});
    } catch (const HttpError &e) {
        qCWarning(lcHttp).noquote() << "upload failed:" << e.detail();
        co_return Result<QString>::failure(e.userMessage());
    } catch (const std::exception &e) {
        qCWarning(lcHttp).noquote() << "upload failed:" << e.what();
        co_return Result<QString>::failure(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<Result<QJsonObject>> Api::getUserInfo()
{
    return Http::post<QJsonObject>(objectData(), at("user/get"), body({}));
}

QCoro::Task<Result<QString>> Api::updateNickName(QString nickName)
{
    return Http::post<QString>(
        Parsers::verdictOnly(), at("user/updateNickName"), body({{QStringLiteral("nickName"), nickName}}));
}

QCoro::Task<Result<QString>> Api::updateAvatar(QString avatar)
{
    return Http::post<QString>(
        Parsers::verdictOnly(), at("user/updateAvatar"), body({{QStringLiteral("avatar"), avatar}}));
}

QCoro::Task<Result<QString>> Api::deleteAccount()
{
    return Http::post<QString>(Parsers::verdictOnly(), at("user/deleteAccount"), body({}));
}

QCoro::Task<Result<QJsonObject>> Api::loginByPhone(QString phone, QString code)
{
    return Http::post<QJsonObject>(
        objectData(), at("login/phone"), body({{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}}));
}

QCoro::Task<Result<QJsonValue>> Api::sendSmsCaptcha(QString phone)
{
    return Http::post<QJsonValue>(
        Parsers::unchanged(), at("login/getSmsCode"), body({{QStringLiteral("phone"), phone}}));
}

QCoro::Task<Result<QJsonObject>> Api::loginByWxWeb(QString code)
{
    return Http::post<QJsonObject>(objectData(), at("login/wxWeb"), body({{QStringLiteral("code"), code}}));
}

QCoro::Task<Result<QJsonObject>> Api::loginByQQWeb(QString code)
{
    return Http::post<QJsonObject>(objectData(), at("login/qqWeb"), body({{QStringLiteral("code"), code}}));
}

QCoro::Task<Result<QJsonObject>> Api::loginByApple(QMap<QString, QString> map)
{
    QJsonObject object;
    // Only these seven keys are copied; any other entry of the map is not sent.
    for (const char *key :
        {"authorizationCode", "userIdentifier", "familyName", "givenName", "identityToken", "email", "state"}) {
        const QString name = QString::fromLatin1(key);
        object.insert(name, map.value(name));
    }
    return Http::post<QJsonObject>(objectData(), at("login/apple"), body(object));
}
