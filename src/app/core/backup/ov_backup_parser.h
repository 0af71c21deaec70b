#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The book header of a backup's "正文.txt".
struct OvBackupHeader
{
    QString name;
    QString author;
    QString flag;

    bool operator==(const OvBackupHeader &) const = default;
};

// One chapter of "正文.txt" or one related note of "作品相关.txt". A note has no volume name.
struct OvBackupSection
{
    QString volumeName;
    QString title;
    QString text;

    bool operator==(const OvBackupSection &) const = default;
};

// Reads the two text files of a backup archive. Pure functions of their input.
class OvBackupParser final
{
public:
    static const QString chapterFile;
    static const QString notesFile;

    // The bytes as UTF-8 text; one leading byte-order mark is dropped. None when the bytes are not valid UTF-8
    // (so damaged text is refused instead of imported garbled).
    static std::optional<QString> decodeUtf8(const QByteArray &bytes);
    // Lines split at "\r\n", "\n" or a lone "\r"; a final line ending adds no empty line.
    static QStringList splitLines(const QString &text);

    // The first three lines as "书名：", "作者：" and "标签：" lines; none when any is missing or wrong.
    static std::optional<OvBackupHeader> parseHeader(const QStringList &lines);
    // Every line containing " | " is a chapter header (volume name before the first " | ", title after it); the
    // lines up to the next header are its text. The header lines themselves count as chapter headers too when
    // they contain " | ".
    static QList<OvBackupSection> parseChapters(const QStringList &lines);
    // Every line beginning with " | " is a note header (the title is the rest); the lines up to the next one
    // are its text.
    static QList<OvBackupSection> parseNotes(const QStringList &lines);

    // A section's text: empty lines before the first non-empty line dropped, the rest joined with "\n".
    static QString joinText(const QStringList &lines);

private:
    OvBackupParser() = delete;
};
