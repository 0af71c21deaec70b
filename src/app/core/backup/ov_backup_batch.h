#pragma once

#include <optional>

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/backup/ov_backup_parser.h"
#include "core/utils/zip_extractor.h"

// One chapter or related note of a backup with its word counts, ready to be stored.
struct OvBackupRow
{
    QString volumeName;
    QString title;
    QString text;
    qint64 wordsNumText = 0;
    qint64 wordsNumAll = 0;
};

// What reading one text file of an unpacked backup gives: its rows (and, for the chapters, the book header), or
// the reason it could not be read, a message for the writer.
struct OvBackupRead
{
    std::optional<OvBackupHeader> header;
    QList<OvBackupRow> rows;
    QString failure;
};

// A whole backup brought in as batches: each text file read, parsed and counted in one go on the worker pool,
// and its rows written in one database job, one transaction, with positions computed once.
class OvBackupBatch final
{
public:
    // The largest text file taken, checked before it is read: about forty million Chinese characters, far
    // beyond the longest novel, while reading, decoding and parsing it stays within a few times its size.
    static constexpr qint64 maxTextBytes = qint64(128) << 20;

    // Refuses, before anything is unpacked, a backup whose archive directory states a text file larger than
    // maxTextBytes. The reason for the writer, or "" when the sizes are fine.
    static QString checkSizes(const ZipExtractor::Listing &listing);

    // Worker pool. The chapters file gives the header (none when its first lines are not one) and the chapters;
    // the notes file gives the notes. Never throws: an unreadable file comes back as failure.
    static OvBackupRead readChapters(const QString &folder);
    static OvBackupRead readNotes(const QString &folder);

    // Database thread, inside one job. Creates the volumes and chapters of the book in file order after every
    // stored row (a change of volume name starts a new volume) with their texts and counts, and brings today's
    // statistics where the text saves of those chapters one by one would have left them. Throws DbError; the
    // caller's transaction then stores nothing.
    static void storeChapters(
        QSqlDatabase &db, const QString &bookId, const QList<OvBackupRow> &chapters, qint64 now, qint64 today);
    // The related notes of the book, after every stored article.
    static void storeNotes(QSqlDatabase &db, const QString &bookId, const QList<OvBackupRow> &notes, qint64 now);

private:
    OvBackupBatch() = delete;
};
