#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"

// What the preference file holds now, parsed; an empty object when there is no file.
inline QJsonObject prefFile()
{
    QFile file(SpUtils::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QJsonObject entry(const char *type, const QJsonValue &value)
{
    return QJsonObject{{QStringLiteral("t"), QString::fromLatin1(type)}, {QStringLiteral("v"), value}};
}

// As after a restart: the store is read again from its file and every setting from the store.
inline void reopen()
{
    SpUtils::init(SpUtils::filePath());
    SettingUtils::reloadAll();
}

// A path whose folder is a regular file: writing there fails even for root.
QString unwritablePath(const QString &root);
