#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

// Where a picture from the network was stored, or why it could not be had.
struct OvCachedFile
{
    QString path;
    QString error;

    bool isOk() const { return !path.isEmpty(); }
};

// The program's one cache of downloaded pictures. Each address is downloaded once and then read from disk
// until its entry is 30 days old; asking for an address that is being downloaded waits for that download.
// At most 10 downloads run at a time and at most 200 entries are kept (the least recently used go first).
// Files live in a folder of the user's own cache location, named by a hash of the address, so an address
// never becomes a path. The entry list is written atomically after each change.
class OvDefaultCacheManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDefaultCacheManager)

public:
    static constexpr const char *key = "plumeo_image_cache";
    static constexpr qint64 stalePeriodMs = 30LL * 24 * 60 * 60 * 1000;
    static constexpr int maxEntries = 200;
    static constexpr int maxDownloads = 10;

    // Created at first use, kept until the program ends.
    static OvDefaultCacheManager *instance();
    // Tests: drops the instance so the next one reads the (fresh) folders again.
    static void resetInstance();

    explicit OvDefaultCacheManager(const QString &folder, QObject *parent = nullptr);
    ~OvDefaultCacheManager() override;

    QString folder() const { return m_folder; }
    int entryCount() const { return int(m_entries.size()); }

    // The local file of the picture at url. A stale entry is downloaded again; when that fails the stale
    // file is still given. Never throws.
    QCoro::Task<OvCachedFile> getFile(QUrl url);

private:
    struct Entry
    {
        QString file;
        qint64 storedAt = 0;
        qint64 usedAt = 0;
    };
    class Pending;

    QCoro::Task<> download(QUrl url, QSharedPointer<Pending> pending);
    QString fileFor(const QUrl &url) const;
    void evict();
    void load();
    void save() const;

    QString m_folder;
    QNetworkAccessManager m_network;
    QHash<QUrl, Entry> m_entries;
    QHash<QUrl, QSharedPointer<Pending>> m_pending;
    QSharedPointer<Pending> m_gate;
    int m_running = 0;
};
