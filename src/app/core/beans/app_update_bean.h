#pragma once

#include <QJsonObject>
#include <QString>

// The answer of the update check.
struct AppUpdateBean
{
    QString version;
    // The installation file.
    QString url;
    // The file size as a display text.
    QString size;
    // The release notes.
    QString info;
    bool needUpdate = false;
    QString type;
    // Hexadecimal MD5 digest of the installation file; the download is checked against it.
    QString md5;

    // Missing texts read as empty; needUpdate is true for true, "true" or 1.
    static AppUpdateBean fromMap(const QJsonObject &map);
    QJsonObject toMap() const;

    bool operator==(const AppUpdateBean &) const = default;
};
