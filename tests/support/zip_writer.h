#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes ZIP archives for tests, entry by entry, with UTF-8 names.
namespace ZipWriter {

struct Entry
{
    QString name;
    QByteArray bytes;
    // A symbolic link entry whose bytes are the link's target.
    bool isSymlink = false;
};

Entry file(QString name, QByteArray bytes);
Entry text(QString name, const QString &text);
Entry folder(QString name);
Entry symlink(QString name, QByteArray target);

// Returns false when the archive could not be written.
bool write(const QString &path, const QList<Entry> &entries);

} // namespace ZipWriter
