/*
 * Brings an unpacked backup into the database in two halves. The read functions turn a text file
 * into rows with word counts and never touch the database; the store functions insert such rows
 * and do no file work, so the halves can run on different threads. checkSizes belongs before both,
 * on the archive's listing. Problems with a file travel as message text, while an empty message
 * means that the file could be read.
 */
#include "core/backup/ov_backup_batch.h"

#include <QDir>
#include <QFile>

#include "core/database/article/article.h"
#include "core/database/volume/volume.h"
#include "core/helper/row_sql.h"
#include "core/helper/stat_helper.h"
#include "core/utils/file_error_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/string_utils.h"

namespace {

QString tooLargeMessage(const QString &name)
{
    // The shift turns bytes into megabytes: 134,217,728 >> 20 is 128.
    return QStringLiteral("无法读取“%1”：文件大于 %2 MB，不是可导入的备份")
        .arg(name)
        .arg(OvBackupBatch::maxTextBytes >> 20);
}

// The lines of one text file at the top of the unpacked folder, or the reason they cannot be read. The file's
// size is checked before its bytes are read, and no more than the limit is ever read.
std::optional<QStringList> readLines(const QString &folder, const QString &name, QString &failure)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.exists()) {
        failure = QStringLiteral("无法读取“%1”：备份文件中没有此文件").arg(name);
        return std::nullopt;
    }
    const QString tooLarge = tooLargeMessage(name);
    if (file.size() > OvBackupBatch::maxTextBytes) {
        failure = tooLarge;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        failure = FileErrorUtils::describe(QStringLiteral("无法读取"), name, file.errorString());
        return std::nullopt;
    }
    // Asks for one byte more than the limit, so that a file which grew after the size check shows
    // itself: exactly the limit is accepted, one byte more is refused.
    QByteArray bytes = file.read(OvBackupBatch::maxTextBytes + 1);
    // A failed read can still return the bytes it got before the error, so the error state
    // decides, not the length.
    if (file.error() != QFileDevice::NoError) {
        failure = FileErrorUtils::describe(QStringLiteral("无法读取"), name, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > OvBackupBatch::maxTextBytes) {
        failure = tooLarge;
        return std::nullopt;
    }
    std::optional<QString> text = OvBackupParser::decodeUtf8(bytes);
    // Frees the raw bytes before the text is split, so that bytes, text and lines are not all in
    // memory together.
    bytes = QByteArray();
    if (!text) {
        failure = QStringLiteral("无法读取“%1”：文件不是 UTF-8 编码的文本").arg(name);
        return std::nullopt;
    }
    return OvBackupParser::splitLines(*text);
}

QList<OvBackupRow> counted(const QList<OvBackupSection> &sections)
{
    QList<OvBackupRow> rows;
    rows.reserve(sections.size());
    for (const OvBackupSection &section : sections) {
        const WordsBean counts = StringUtils::_countWords(section.text);
        rows.append(
            OvBackupRow{section.volumeName, section.title, section.text, counts.wordsNumText(), counts.wordsNumAll()});
    }
    return rows;
}

} // namespace

QString OvBackupBatch::checkSizes(const ZipExtractor::Listing &listing)
{
    // These are only the sizes the archive states; readLines measures the unpacked file again.
    for (const QString &name : {OvBackupParser::chapterFile, OvBackupParser::notesFile}) {
        if (listing.sizeOf(name) > maxTextBytes)
            return tooLargeMessage(name);
    }
    return QString();
}

namespace {

// An empty volumeId marks an article outside any volume, as the notes and the chapters without a
// volume name are.
Article newArticle(
    const QString &type, const OvBackupRow &row, const QString &bookId, const QString &volumeId, qint64 seq, qint64 now)
{
    Article article;
    RowSql::stampNew(article, IdUtils::createUUID(), now);
    article.name = row.title;
    article.type = type;
    article.bookId = bookId;
    article.volumeId = volumeId;
    article.text = row.text;
    article.wordsNumText = row.wordsNumText;
    article.wordsNumAll = row.wordsNumAll;
    article.seq = seq;
    return article;
}

} // namespace

OvBackupRead OvBackupBatch::readChapters(const QString &folder)
{
    OvBackupRead read;
    std::optional<QStringList> lines = readLines(folder, OvBackupParser::chapterFile, read.failure);
    if (!lines)
        return read;
    // Without a header the chapters are not parsed, and failure stays empty too, so a caller has
    // to test header to notice it.
    read.header = OvBackupParser::parseHeader(*lines);
    if (read.header) {
        const QList<OvBackupSection> chapters = OvBackupParser::parseChapters(*lines);
        // The sections hold their own strings, so the lines can be released before the counting
        // starts.
        lines.reset();
        read.rows = counted(chapters);
    }
    return read;
}

OvBackupRead OvBackupBatch::readNotes(const QString &folder)
{
    OvBackupRead read;
    std::optional<QStringList> lines = readLines(folder, OvBackupParser::notesFile, read.failure);
    if (!lines)
        return read;
    const QList<OvBackupSection> notes = OvBackupParser::parseNotes(*lines);
    lines.reset();
    read.rows = counted(notes);
    return read;
}

void OvBackupBatch::storeChapters(
    QSqlDatabase &db, const QString &bookId, const QList<OvBackupRow> &chapters, qint64 now, qint64 today)
{
    // The highest positions are read once and then counted up in memory: after a stored 40, three
    // chapters get 41, 42 and 43. This needs the surrounding job to keep other writers out.
    qint64 volumeSeq = RowSql::maxSeq<Volume>(db);
    qint64 articleSeq = RowSql::maxSeq<Article>(db);
    std::optional<Volume> volume;
    qint64 textInput = 0;
    qint64 allInput = 0;
    for (const OvBackupRow &row : chapters) {
        // Only the volume of the row before counts. Rows named A, A, none, A give two volumes
        // called A, because the unnamed row closes the first.
        if (row.volumeName.isEmpty()) {
            volume.reset();
        } else if (!volume || volume->name != row.volumeName) {
            // Starts from a fresh object, so no field of the previous volume carries over.
            volume.emplace();
            RowSql::stampNew(*volume, IdUtils::createUUID(), now);
            volume->name = row.volumeName;
            volume->bookId = bookId;
            volume->seq = ++volumeSeq;
            RowSql::insert(db, *volume);
        }
        RowSql::insert(
            db, newArticle(ArticleType::chapter, row, bookId, volume ? volume->id : QString(), ++articleSeq, now));
        // Each chapter's text arrives as one change from an empty chapter: a paste above the limit is no input.
        if (row.wordsNumAll <= StatHelper::inputLimit) {
            // The limit is tested on the full count alone, and a chapter above it adds to neither
            // sum.
            textInput += row.wordsNumText;
            allInput += row.wordsNumAll;
        }
    }
    // Chapters that are all above the limit still reach the statistics, with zero sums; an empty
    // list leaves them alone.
    if (!chapters.isEmpty())
        StatHelper::addTodayOn(db, textInput, allInput, today, now);
}

void OvBackupBatch::storeNotes(QSqlDatabase &db, const QString &bookId, const QList<OvBackupRow> &notes, qint64 now)
{
    // Read afresh here, so notes stored after the chapters in the same transaction follow on from
    // their positions.
    qint64 articleSeq = RowSql::maxSeq<Article>(db);
    for (const OvBackupRow &row : notes)
        RowSql::insert(db, newArticle(ArticleType::relate, row, bookId, QString(), ++articleSeq, now));
}
