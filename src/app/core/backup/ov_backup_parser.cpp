/*
 * Turns the bytes of a backup's text files into sections. The steps build on each other:
 * decodeUtf8 gives the text, splitLines its lines, and parseHeader, parseChapters or parseNotes
 * read those lines. Nothing is kept between calls. The two section parsers differ in what they
 * take for a heading: a separator anywhere in the line for chapters, only at its start for notes.
 */
#include "core/backup/ov_backup_parser.h"

#include <QStringDecoder>

namespace {

// The spaces are part of it, so a bare bar inside a sentence does not make a heading.
const QString separator = QStringLiteral(" | ");
const QString namePrefix = QStringLiteral("书名：");
const QString authorPrefix = QStringLiteral("作者：");
const QString flagPrefix = QStringLiteral("标签：");

} // namespace

const QString OvBackupParser::chapterFile = QStringLiteral("正文.txt");
const QString OvBackupParser::notesFile = QStringLiteral("作品相关.txt");

std::optional<QString> OvBackupParser::decodeUtf8(const QByteArray &bytes)
{
    // The decoder drops one leading byte-order mark by default; a second one stays in the text as U+FEFF.
    // Stateless: a sequence cut off at the end is an error, not input kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // One malformed sequence refuses the whole text instead of letting replacement characters into
    // a chapter.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QStringList OvBackupParser::splitLines(const QString &text)
{
    // Takes all three line endings: "a\r\n\nb\r" gives "a", "" and "b".
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A final line break adds no empty line, and an empty text gives no lines.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

std::optional<OvBackupHeader> OvBackupParser::parseHeader(const QStringList &lines)
{
    // The size test comes first because at() needs a valid index.
    if (lines.size() < 3 || !lines.at(0).startsWith(namePrefix) || !lines.at(1).startsWith(authorPrefix)
        || !lines.at(2).startsWith(flagPrefix))
        return std::nullopt;
    return OvBackupHeader{
        lines.at(0).mid(namePrefix.size()), lines.at(1).mid(authorPrefix.size()), lines.at(2).mid(flagPrefix.size())};
}

QList<OvBackupSection> OvBackupParser::parseChapters(const QStringList &lines)
{
    QList<OvBackupSection> chapters;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString &line = lines.at(i++);
        // The first separator divides the line: "A | B | C" is volume "A" with title "B | C", and
        // a line starting with the separator has an empty volume name.
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;
        QStringList body;
        // Stops in front of the next heading, which the outer loop then reads.
        while (i < lines.size() && !lines.at(i).contains(separator))
            body.append(lines.at(i++));
        chapters.append(OvBackupSection{line.left(at), line.mid(at + separator.size()), joinText(body)});
    }
    return chapters;
}

QList<OvBackupSection> OvBackupParser::parseNotes(const QStringList &lines)
{
    QList<OvBackupSection> notes;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString &line = lines.at(i++);
        // Lines before the first heading are skipped; a separator further along a line stays body
        // text.
        if (!line.startsWith(separator))
            continue;
        QStringList body;
        while (i < lines.size() && !lines.at(i).startsWith(separator))
            body.append(lines.at(i++));
        notes.append(OvBackupSection{QString(), line.mid(separator.size()), joinText(body)});
    }
    return notes;
}

QString OvBackupParser::joinText(const QStringList &lines)
{
    // Drops only leading lines that are wholly empty: "", "x", "" becomes "x\n".
    qsizetype first = 0;
    while (first < lines.size() && lines.at(first).isEmpty())
        ++first;
    return lines.mid(first).join(QLatin1Char('\n'));
}
