#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "core/http/http_client.h"
#include "core/http/result.h"

// Turns the answer's "data" into the call's value. Throwing marks the answer unreadable; returning nothing
// gives a result with code 0 and no data.
template <typename T> using Parser = std::function<std::optional<T>(const QJsonValue &data)>;

// The optional parts of a JSON POST.
struct PostOptions
{
    // Configuration, account and sign-in answers are a few hundred bytes.
    static constexpr qint64 smallAnswerBytes = qint64(1) << 20;

    // Sent as the body when present.
    std::optional<QJsonObject> requestBody;
    // Query parameters, in order.
    QList<QPair<QString, QString>> requestParams;
    std::chrono::milliseconds sendTimeout{6000};
    std::chrono::milliseconds receiveTimeout{6000};
    // A larger answer is refused as unreadable ("HTTP：数据返回错误") without being read whole.
    qint64 maxAnswerBytes = smallAnswerBytes;

    // The whole call, sending and receiving, ends by then even while bytes keep trickling in.
    std::chrono::milliseconds deadline() const { return sendTimeout + receiveTimeout; }
};

// The multipart form of an upload: one file under one field name.
struct UploadForm
{
    QString field;
    QString filePath;
};

// The one way the program talks to its server. Every transfer completes on the calling (interface) thread;
// network and server failures come back as a Result, never as an exception (except the upload's transport
// failure, which reaches its caller as HttpError).
class Http final
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // A new client for one request; clients are never reused or shared.
    static std::unique_ptr<HttpClient> getClient(
        HttpClient::Credentials credentials = HttpClient::Credentials::ServerOrigin);

    // POSTs JSON to the full address and maps every outcome onto a Result.
    template <typename T> static QCoro::Task<Result<T>> post(Parser<T> parse, QUrl url, PostOptions options = {});

    // Multipart POST of the form to the server's upload path, with no time-out but the stall limit and the
    // upload deadline. A transport failure throws HttpError.
    template <typename T> static QCoro::Task<Result<T>> upload(Parser<T> parse, UploadForm form);

    // Downloads the address into the file at the target path; the data is the path. No token is sent, the
    // address must be https (plain http only on loopback), and only the stall limit applies.
    static QCoro::Task<Result<QString>> download(Progress progress, QString targetPath, QUrl url);

    // Decodes an answer body: nothing (undefined) for an empty or unreadable body, null for a JSON null, the
    // value otherwise with every U+0000 removed from its texts. Pure; POST answers run it on the worker pool.
    static QJsonValue parseResponseDataToMap(const QByteArray &body);

    // Upload and download give up after this long without a byte in either direction (one minute).
    static std::chrono::milliseconds stallTimeout();
    static void setStallTimeout(std::chrono::milliseconds timeout);
    // An upload ends by then whatever moves: ten stall limits.
    static std::chrono::milliseconds uploadDeadline();

private:
    struct Verdict
    {
        int code = -1;
        QString msg;
        QJsonValue data;
    };

    // The transfer and decoding of a POST: the failure text, or the decoded answer object.
    struct Answer
    {
        std::optional<QString> failure;
        QJsonObject object;
    };

    static QCoro::Task<Answer> exchange(QUrl url, PostOptions options);
    static QCoro::Task<Answer> exchangeUpload(UploadForm form);
    static Verdict readVerdict(const QJsonObject &answer);
    static void logParseFailure(const QString &what);

    template <typename T>
    static Result<T> conclude(const QJsonObject &answer, const Parser<T> &parse, const QString &unreadableText);

    Http() = delete;
};

template <typename T> QCoro::Task<Result<T>> Http::post(Parser<T> parse, QUrl url, PostOptions options)
{
    const Answer answer = co_await exchange(std::move(url), std::move(options));
    if (answer.failure)
        co_return Result<T>::failure(*answer.failure);
    co_return conclude<T>(answer.object, parse, QStringLiteral("HTTP：数据返回错误"));
}

template <typename T> QCoro::Task<Result<T>> Http::upload(Parser<T> parse, UploadForm form)
{
    const Answer answer = co_await exchangeUpload(std::move(form));
    if (answer.failure)
        co_return Result<T>::failure(*answer.failure);
    co_return conclude<T>(answer.object, parse, QStringLiteral("数据返回错误"));
}

template <typename T>
Result<T> Http::conclude(const QJsonObject &answer, const Parser<T> &parse, const QString &unreadableText)
{
    Verdict verdict = readVerdict(answer);
    if (verdict.code != 0)
        return Result<T>::failure(std::move(verdict.msg), verdict.code);
    try {
        return Result<T>{0, std::move(verdict.msg), parse(verdict.data)};
    } catch (const std::exception &e) {
        logParseFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        logParseFailure(QStringLiteral("unknown error"));
    }
    return Result<T>::failure(unreadableText);
}
