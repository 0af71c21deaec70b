#pragma once

#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/font/ov_font.h"

class QFileInfo;

// A font file that cannot be read, or whose tables are damaged.
class FontFileError : public std::runtime_error
{
public:
    explicit FontFileError(const QString &why)
        : std::runtime_error(why.toStdString())
    { }
};

// Finds the writer's font files and reads their names from their name tables.
class TtfUtils final
{
public:
    // Files below this size are not fonts worth offering (and are never opened).
    static constexpr qint64 minFontFileSize = 2 * 1024 * 1024;

    // The font files of at least minFontFileSize directly inside the folder (.ttf, .otf, .ttc, any case), each
    // named by nameFontFile. Files that cannot be read are logged and left out; a missing folder gives none.
    static QCoro::Task<QList<OvFont>> loadFontList(QString folder);

    // The file's name from the preference cache; else from its name table; else its file name without the
    // extension, trimmed. The name is then kept in the cache under a key that changes with the file's time and
    // size. Throws FontFileError when the file cannot be read or its tables are damaged.
    static QCoro::Task<QString> nameFontFile(QString path);

    // The font's name from its name table, or none when it has no usable name. Throws FontFileError when the
    // file cannot be read or is damaged. The read and the parse run on the worker pool.
    static QCoro::Task<std::optional<QString>> parseFontName(QString path);

    // The name in a whole font file's bytes. Every read is bounds-checked: a table or record that points
    // outside the data throws FontFileError.
    static std::optional<QString> readFontName(const QByteArray &data);

    // The family name in English of a bare name table (as a font engine hands out a font's "name" table), or none
    // when it has none. Every read is bounds-checked: a record that points outside the data throws FontFileError.
    static std::optional<QString> readEnglishFamilyName(const QByteArray &nameTable);

    // Big-endian UTF-16 code units, two bytes each, high byte first; none for an odd number of bytes.
    static std::optional<QString> utf16beToString(const QByteArray &bytes);

    // "font:" + path + "-" + modification time in ms + "-" + size in bytes.
    static QString cacheKey(const QFileInfo &file);

private:
    TtfUtils() = delete;
};
