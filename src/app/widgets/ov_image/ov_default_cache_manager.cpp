/*
 * Serves pictures by address from a folder on disk and downloads what is missing or stale.
 * getFile() answers from m_entries when it can; otherwise it joins the Pending of a running
 * download or starts one, and download() stores the file, updates the index and wakes the waiters.
 * State changes happen between co_awaits without locks, so the object belongs to one thread.
 * Failures travel as the error text in OvCachedFile.
 */
#include "widgets/ov_image/ov_default_cache_manager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

#include "core/utils/file_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

// A QPointer goes null when the manager is deleted, by the application or by resetInstance(), so
// the next instance() builds a new one instead of returning a dangling pointer.
QPointer<OvDefaultCacheManager> &slot()
{
    static QPointer<OvDefaultCacheManager> manager;
    return manager;
}

constexpr const char *indexName = "index.json";
constexpr int transferTimeoutMs = 30000;

} // namespace

// One download in flight (everybody who asks for its address waits for done()), or the gate that opens
// when a download slot frees up.
class OvDefaultCacheManager::Pending final : public QObject
{
    Q_OBJECT

public:
    OvCachedFile result;
    bool finished = false;

Q_SIGNALS:
    void done();
};

OvDefaultCacheManager *OvDefaultCacheManager::instance()
{
    if (!slot()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // The application object becomes the owner, so it has to exist before the first call.
        slot() = new OvDefaultCacheManager(QDir(base).filePath(QString::fromLatin1(key)), QCoreApplication::instance());
    }
    return slot();
}

void OvDefaultCacheManager::resetInstance()
{
    delete slot().data();
}

OvDefaultCacheManager::OvDefaultCacheManager(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
    QDir().mkpath(m_folder);
    // Set at each start, so a folder that already existed is narrowed to its owner as well.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A server that stops sending would otherwise hold one of the download slots; the time-out
    // ends the reply with an error and frees it.
    m_network.setTransferTimeout(transferTimeoutMs);
    m_gate.reset(new Pending);
    load();
}

OvDefaultCacheManager::~OvDefaultCacheManager()
{
    // Whoever still waits gets a failure instead of waiting forever.
    for (const QSharedPointer<Pending> &pending : std::as_const(m_pending)) {
        pending->result = OvCachedFile{QString(), QStringLiteral("cache closed")};
        pending->finished = true;
        Q_EMIT pending->done();
    }
    Q_EMIT m_gate->done();
}

QCoro::Task<OvCachedFile> OvDefaultCacheManager::getFile(QUrl url)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        co_return OvCachedFile{QString(), QStringLiteral("not a web address")};
    const qint64 now = TimeUtils::now();
    // Three things make a hit: an entry, an age below 30 days and the file itself. If the file was
    // removed from the folder, the address is downloaded again.
    auto found = m_entries.find(url);
    if (found != m_entries.end() && now - found->storedAt < stalePeriodMs
        && QFile::exists(QDir(m_folder).filePath(found->file))) {
        // A hit renews only usedAt, which evict() goes by. storedAt stays, so frequent use does
        // not put off the next download.
        found->usedAt = now;
        save();
        co_return OvCachedFile{QDir(m_folder).filePath(found->file), QString()};
    }
    QSharedPointer<Pending> pending = m_pending.value(url);
    if (!pending) {
        pending.reset(new Pending);
        // Inserted before the download starts, so a second request for the address finds it and
        // waits along.
        m_pending.insert(url, pending);
        TaskUtils::fireAndForget(download(url, pending), QStringLiteral("image download"));
    }
    // The download may have ended before this point; its signal has then been emitted already, and
    // waiting for it would never end.
    if (!pending->finished)
        co_await qCoro(pending.get(), &Pending::done);
    // A copy: QCoro's return_value(U &&) would move out of a named lvalue and leave the other waiters nothing.
    co_return OvCachedFile(pending->result);
}

QCoro::Task<> OvDefaultCacheManager::download(QUrl url, QSharedPointer<Pending> pending)
{
    QPointer<OvDefaultCacheManager> self(this);
    auto finish = [&](OvCachedFile result) {
        pending->result = std::move(result);
        pending->finished = true;
        Q_EMIT pending->done();
    };
    // A loop, because opening the gate wakes all waiting downloads while perhaps one slot is free.
    // With 10 running and one ending, the first to wake brings the count from 9 back to 10 and the
    // others wait again.
    while (m_running >= maxDownloads) {
        const QSharedPointer<Pending> gate = m_gate;
        co_await qCoro(gate.get(), &Pending::done);
        if (!self)
            co_return;
    }
    // Nothing is awaited between the test above and this line, so no other download can take the
    // slot in between.
    ++m_running;
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network.get(request);
    co_await reply;
    if (!self)
        co_return;
    --m_running;
    // The gate is replaced before the old one opens, so a download that wakes and finds no slot
    // waits on a fresh gate and not on the one that has just fired.
    const QSharedPointer<Pending> gate = std::exchange(m_gate, QSharedPointer<Pending>(new Pending));
    Q_EMIT gate->done();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->readAll();
    const QString networkError = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
    reply->deleteLater();
    // From here on there is no co_await, so no request can come between this removal and the new
    // entry. A failure is not remembered: the next request tries again.
    m_pending.remove(url);

    OvCachedFile result;
    if (!networkError.isEmpty() || status < 200 || status >= 300) {
        result.error = networkError.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : networkError;
    } else {
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer);
        // Recognises the format without decoding the whole picture, so an HTML page sent with
        // status 200 is not stored.
        if (!reader.canRead()) {
            result.error = QStringLiteral("not a picture");
        } else {
            const QString name = fileFor(url);
            const QString why = FileUtils::writeAtomically(QDir(m_folder).filePath(name), data);
            if (why.isEmpty()) {
                const qint64 now = TimeUtils::now();
                // Replaces a stale entry of the same address and starts its 30 days anew.
                m_entries.insert(url, Entry{name, now, now});
                evict();
                save();
                result.path = QDir(m_folder).filePath(name);
            } else {
                result.error = why;
            }
        }
    }
    // A stale copy is better than the placeholder when the address cannot be had again.
    if (!result.isOk()) {
        // The error text stays set next to the path; isOk() looks at the path alone, so the caller
        // sees a success.
        const auto stale = m_entries.constFind(url);
        if (stale != m_entries.constEnd() && QFile::exists(QDir(m_folder).filePath(stale->file)))
            result.path = QDir(m_folder).filePath(stale->file);
    }
    finish(result);
}

// The same address gives the same name, so a new download overwrites the old file. load() compares
// stored names with this result, so a change here makes it skip the entries written before.
QString OvDefaultCacheManager::fileFor(const QUrl &url) const
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex());
}

void OvDefaultCacheManager::evict()
{
    // Scans all entries for the smallest usedAt on each round; with the limit at 200, one
    // insertion means about 201 steps.
    while (m_entries.size() > maxEntries) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->usedAt < oldest->usedAt)
                oldest = it;
        }
        QFile::remove(QDir(m_folder).filePath(oldest->file));
        m_entries.erase(oldest);
    }
}

void OvDefaultCacheManager::load()
{
    QFile file(QDir(m_folder).filePath(QString::fromLatin1(indexName)));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Unreadable JSON gives an empty array, and the cache starts with no entries.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : entries) {
        const QJsonObject object = value.toObject();
        const QUrl url(object.value(QLatin1String("url")).toString());
        const QString name = object.value(QLatin1String("file")).toString();
        // Only names this cache makes itself: an edited index cannot point outside the folder.
        if (!url.isValid() || name != fileFor(url))
            continue;
        m_entries.insert(url,
            Entry{name, qint64(object.value(QLatin1String("storedAt")).toDouble()),
                qint64(object.value(QLatin1String("usedAt")).toDouble())});
    }
}

void OvDefaultCacheManager::save() const
{
    QJsonArray entries;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // JSON numbers are doubles; times in milliseconds lie far below 2^53 and survive the round
        // trip exactly.
        entries.append(QJsonObject{
            {QStringLiteral("url"), it.key().toString()},
            {QStringLiteral("file"), it->file},
            {QStringLiteral("storedAt"), double(it->storedAt)},
            {QStringLiteral("usedAt"), double(it->usedAt)},
        });
    }
    const QString why = FileUtils::writeAtomically(
        QDir(m_folder).filePath(QString::fromLatin1(indexName)), QJsonDocument(entries).toJson(QJsonDocument::Compact));
    // Only a warning: the entries in memory stay valid and the next save() writes the whole list
    // again.
    if (!why.isEmpty())
        qWarning("image cache: index not written: %s", qPrintable(why));
}

#include "ov_default_cache_manager.moc"
