/*
 * Carries out the transfers behind Http. A JSON POST is encoded on the pool, sent by a client of
 * its own, checked with HttpClient::failureOf and decoded on the pool; the templates in the header
 * then pass the object to readVerdict and the parser. Uploads and downloads follow the same order
 * of send, await, check and read, but stream from or to a file and share the stall limit kept
 * here. In each of them the client stays in the coroutine until the reply has been read, because
 * the reply belongs to it.
 */
#include "core/http/http.h"

#include <cmath>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>

#include "core/http/http_log.h"
#include "core/http/urls.h"
#include "core/utils/task_utils.h"

namespace {

// Read when a transfer starts, so a change applies to later uploads and downloads, not to running
// ones.
std::chrono::milliseconds s_stallTimeout{60000};

// Removes U+0000 from every text of the value, keys included. Returns whether anything changed.
bool removeNul(QJsonValue &value)
{
    // The QJson getters return copies, so a cleaned text, array or object has to be assigned back
    // to value at every level.
    if (value.isString()) {
        QString text = value.toString();
        if (!text.contains(QChar(u'\0')))
            return false;
        text.remove(QChar(u'\0'));
        value = text;
        return true;
    }
    bool changed = false;
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QJsonValue item = array.at(i);
            if (removeNul(item)) {
                array.replace(i, item);
                changed = true;
            }
        }
        if (changed)
            value = array;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Rebuilt because a key may change. If two keys become equal, as "a" and "a" followed by
        // U+0000 do, the later one in iteration order replaces the earlier.
        QJsonObject cleaned;
        for (auto it = object.begin(); it != object.end(); ++it) {
            QString key = it.key();
            QJsonValue item = it.value();
            changed |= removeNul(item);
            if (key.contains(QChar(u'\0'))) {
                key.remove(QChar(u'\0'));
                changed = true;
            }
            cleaned.insert(key, item);
        }
        if (changed)
            value = cleaned;
    }
    return changed;
}

void logFailure(const char *method, const QUrl &url, const QString &detail)
{
    qCWarning(lcHttp).noquote() << method << HttpLog::safeAddress(url) << "failed:" << detail;
}

QUrl withQuery(QUrl url, const QList<QPair<QString, QString>> &params)
{
    if (params.isEmpty())
        return url;
    // Starts from the query already in the address, so the parameters are added to it and do not
    // replace it.
    QUrlQuery query(url);
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, and form decoding reads
    // that as a space: "1+2" goes out as "1%2B2".
    for (const auto &[key, value] : params)
        query.addQueryItem(
            QString::fromLatin1(QUrl::toPercentEncoding(key)), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url;
}

QByteArray quotedFileName(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    // Backslashes are doubled first; done later, that step would also double the ones added before
    // quotes. A name a"b becomes "a\"b". Line breaks turn into spaces, so a name cannot end the
    // header line early.
    bytes.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + bytes + '"';
}

} // namespace

std::unique_ptr<HttpClient> Http::getClient(HttpClient::Credentials credentials)
{
    return std::make_unique<HttpClient>(credentials);
}

QCoro::Task<Http::Answer> Http::exchange(QUrl url, PostOptions options)
{
    if (!url.isValid() || url.isEmpty()) {
        logFailure("POST", url, QStringLiteral("no usable server address"));
        co_return Answer{QStringLiteral("网络请求错误"), {}};
    }
    url = withQuery(std::move(url), options.requestParams);
    QByteArray body;
    if (options.requestBody) {
        // The object is moved into the task, so options.requestBody must not be read after this.
        // Encoding on the pool keeps a large sync body from blocking the calling thread.
        body = co_await TaskUtils::onPool([object = std::move(*options.requestBody)] {
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        });
    }
    const auto client = getClient();
    QNetworkReply *reply = client->post(QNetworkRequest(url), body,
        {options.sendTimeout, options.receiveTimeout, options.deadline(), options.maxAnswerBytes});
    // Resumes when the reply finishes, whether it succeeded or not; failureOf tells the two apart.
    co_await reply;
    if (const auto failure = HttpClient::failureOf(reply)) {
        logFailure("POST", url, failure->detail());
        // An oversized answer is as unreadable as one the parser refuses.
        if (failure->kind() == HttpError::Kind::TooLarge)
            co_return Answer{QStringLiteral("HTTP：数据返回错误"), {}};
        co_return Answer{failure->userMessage(), {}};
    }
    const QByteArray raw = reply->readAll();
    const QJsonValue decoded = co_await TaskUtils::onPool([raw] { return parseResponseDataToMap(raw); });
    // An empty body, a JSON null, an array and unreadable text all end here, even with status 200.
    if (!decoded.isObject()) {
        logFailure("POST", url, QStringLiteral("answer is not a JSON object (%1 bytes)").arg(raw.size()));
        co_return Answer{QStringLiteral("网络请求异常"), {}};
    }
    co_return Answer{std::nullopt, decoded.toObject()};
}

// Reports failure in two ways: a missing address, an unreadable file and a failed transfer throw,
// while an answer that is not a JSON object comes back as an Answer with a failure text.
QCoro::Task<Http::Answer> Http::exchangeUpload(UploadForm form)
{
    const QUrl url = Urls::api(QStringLiteral("oss/upload"));
    if (url.isEmpty())
        throw HttpError(HttpError::Kind::Other, QString(), QStringLiteral("no usable server address"));
    auto file = std::make_unique<QFile>(form.filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("文件无法读取：%1").arg(QFileInfo(form.filePath).fileName()).toStdString());

    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QByteArrayLiteral("form-data; name=") + quotedFileName(form.field) + QByteArrayLiteral("; filename=")
            + quotedFileName(QFileInfo(form.filePath).fileName()));
    // MatchExtension picks the type from the file name alone, without reading the content.
    part.setHeader(QNetworkRequest::ContentTypeHeader,
        QMimeDatabase().mimeTypeForFile(form.filePath, QMimeDatabase::MatchExtension).name());
    // setBodyDevice does not take ownership, and the file is read while the request is being sent.
    // It therefore becomes a child of the form, which the client hands on to the reply.
    part.setBodyDevice(file.get());
    file.release()->setParent(multipart);
    multipart->append(part);

    const auto client = getClient();
    QNetworkReply *reply = client->post(QNetworkRequest(url), multipart,
        {stallTimeout(), stallTimeout(), uploadDeadline(), PostOptions::smallAnswerBytes});
    co_await reply;
    if (auto failure = HttpClient::failureOf(reply)) {
        logFailure("upload", url, failure->detail());
        throw std::move(*failure);
    }
    const QByteArray raw = reply->readAll();
    const QJsonDocument document = QJsonDocument::fromJson(raw);
    if (!document.isObject()) {
        logFailure("upload", url, QStringLiteral("answer is not a JSON object (%1 bytes)").arg(raw.size()));
        co_return Answer{QStringLiteral("网络请求错误"), {}};
    }
    co_return Answer{std::nullopt, document.object()};
}

QCoro::Task<Result<QString>> Http::download(Progress progress, QString targetPath, QUrl url)
{
    // Puts the common prefix before every failure text of a download.
    const auto failed = [](const QString &description) {
        return Result<QString>::failure(QStringLiteral("下载失败：") + description);
    };
    // Has to come before the file is opened: Truncate empties an existing target at once, and a
    // refused address should leave it alone.
    if (!url.isValid() || !Urls::isSecureOrLoopback(url)) {
        logFailure("download", url, QStringLiteral("refused: not https"));
        co_return failed(QStringLiteral("下载地址不安全"));
    }
    QFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logFailure("download", url, QStringLiteral("cannot write %1: %2").arg(targetPath, file.errorString()));
        co_return failed(QStringLiteral("无法写入文件"));
    }

    // Without credentials the client also applies the SecureOnly redirect rule, not SameOrigin.
    const auto client = getClient(HttpClient::Credentials::None);
    QNetworkReply *reply = client->get(QNetworkRequest(url), {stallTimeout(), stallTimeout()});
    const auto writeAvailable = [&file, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Read before the status check, so the body of an error page is drained and dropped, not
        // left in the buffer.
        const QByteArray chunk = reply->readAll();
        // An error page is not the file.
        if (status < 200 || status > 299)
            return;
        // A slot cannot end the coroutine, so a short write, on a full disk for example, is
        // reported through the reply's guard.
        if (file.write(chunk) != chunk.size()) {
            if (ReplyGuard *guard = ReplyGuard::of(reply))
                guard->fail(HttpError(HttpError::Kind::Other, QStringLiteral("无法写入文件"),
                    QStringLiteral("write failed: %1").arg(file.errorString())));
        }
    };
    // Declared after file and client, so it is destroyed before them. That cuts the connections
    // while what writeAvailable refers to still exists.
    QObject context;
    QObject::connect(reply, &QNetworkReply::readyRead, &context, writeAvailable);
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, &context, progress);
    co_await reply;
    // Picks up bytes that came after the last readyRead. An aborted reply may already be closed
    // and cannot be read.
    if (reply->isOpen())
        writeAvailable();
    // Checked after the last write, so that a failure there counts too.
    if (const auto failure = HttpClient::failureOf(reply)) {
        logFailure("download", url, failure->detail());
        co_return failed(failure->userMessage());
    }
    // QFile buffers its writes, so a full disk may show up only here.
    if (!file.flush()) {
        logFailure("download", url, QStringLiteral("cannot write %1: %2").arg(targetPath, file.errorString()));
        co_return failed(QStringLiteral("无法写入文件"));
    }
    file.close();
    co_return Result<QString>{0, QStringLiteral("下载成功"), targetPath};
}

QJsonValue Http::parseResponseDataToMap(const QByteArray &body)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed, &error);
    // QJsonDocument takes only an object or array at the top level, so a bare null is recognised
    // by its text. Other bare values, such as 12, give undefined.
    if (error.error != QJsonParseError::NoError)
        return trimmed == "null" ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonValue::Undefined);
    QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // JSON can only carry U+0000 escaped, so an answer without the escape needs no walk.
    if (trimmed.contains("\\u0000"))
        removeNul(value);
    return value;
}

std::chrono::milliseconds Http::stallTimeout()
{
    return s_stallTimeout;
}

void Http::setStallTimeout(std::chrono::milliseconds timeout)
{
    s_stallTimeout = timeout;
}

std::chrono::milliseconds Http::uploadDeadline()
{
    // With the initial 60 s this is 600 s; setStallTimeout moves both.
    return 10 * s_stallTimeout;
}

Http::Verdict Http::readVerdict(const QJsonObject &answer)
{
    // The code starts at -1, so an answer whose code is missing, a text or otherwise unusable
    // counts as failed.
    Verdict verdict;
    const QJsonValue code = answer.value(QLatin1String("code"));
    if (code.isDouble()) {
        const double number = code.toDouble();
        // Only whole numbers in the range of int are taken: 200.5 and 3000000000 both leave -1.
        // The range check also matters because converting a larger double to int is undefined.
        if (std::trunc(number) == number && std::abs(number) <= std::numeric_limits<int>::max())
            verdict.code = int(number);
    }
    const QJsonValue msg = answer.value(QLatin1String("msg"));
    verdict.msg = msg.isString() ? msg.toString() : QStringLiteral("接口返回错误");
    // A missing "data" stays undefined and reaches the parser like that.
    verdict.data = answer.value(QLatin1String("data"));
    if (verdict.code != 0)
        qCWarning(lcHttp).noquote() << "server answered code" << verdict.code << verdict.msg;
    return verdict;
}

void Http::logParseFailure(const QString &what)
{
    qCWarning(lcHttp).noquote() << "answer data unreadable:" << what;
}
