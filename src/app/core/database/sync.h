#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/database/row_codec.h"

// What the server needs to know of every row: its id, its mark and its last change.
struct Sync
{
    QString id;
    QString sync;
    qint64 updateTime = 0;

    // All three values must be present with their types; anything else throws RowFormatError.
    static Sync fromJson(const QJsonObject &map)
    {
        const QJsonValue id = map.value(QLatin1String("id"));
        const QJsonValue sync = map.value(QLatin1String("sync"));
        const QJsonValue updateTime = map.value(QLatin1String("updateTime"));
        if (!id.isString() || !sync.isString() || !updateTime.isDouble())
            throw RowFormatError("sync state: id, sync and updateTime must be present");
        return Sync{id.toString(), sync.toString(), RowCodec::readInteger(updateTime.toVariant(), "updateTime")};
    }

    QJsonObject toJson() const
    {
        return QJsonObject{
            {QStringLiteral("id"), id}, {QStringLiteral("sync"), sync}, {QStringLiteral("updateTime"), updateTime}};
    }

    bool operator==(const Sync &) const = default;
};
