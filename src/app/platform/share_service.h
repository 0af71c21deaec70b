#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// One item handed to the share layer: a file on disk, or picture bytes held in memory.
struct ShareItem
{
    QString path;
    QByteArray bytes;
    // Extension of the in-memory bytes without the dot ("jpg"); unused for a file on disk.
    QString type;

    static ShareItem file(QString path) { return ShareItem{std::move(path), {}, {}}; }
    static ShareItem data(QByteArray bytes, QString type) { return ShareItem{{}, std::move(bytes), std::move(type)}; }
};

// Hands files to the system's share facility together with a short text. Throws a std::exception with a
// description when the items cannot be handed over.
class ShareService
{
public:
    static constexpr const char *serviceName = "share";

    virtual ~ShareService() = default;
    virtual QCoro::Task<> share(QList<ShareItem> items, QString text) = 0;
};

// Saves a picture to the system's photo library. The answer says whether it was stored.
class PhotoLibraryService
{
public:
    static constexpr const char *serviceName = "photo library";

    struct Answer
    {
        bool isSuccess = false;
        QString errorMessage;
    };

    virtual ~PhotoLibraryService() = default;
    virtual QCoro::Task<Answer> saveImage(QByteArray bytes, int quality, QString name) = 0;
};
