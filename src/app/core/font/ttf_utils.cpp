/*
 * Turns a folder of font files into a list of names and paths, reading each name out of the file's
 * binary name table. A listing keeps the files that are large enough and have a font extension,
 * then names them one after another, asking the preference cache before any file is opened. On a
 * miss the read and parse run on the worker pool, and the result returns to the awaiting
 * coroutine, which stores it. All table reads go through one bounds-checked reader, so damaged
 * offsets end in an exception, and the listing answers that by skipping the file.
 */
#include "core/font/ttf_utils.h"

#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcFont, "plumeo.font")

constexpr quint16 familyNameId = 1;
constexpr quint16 fullNameId = 4;
constexpr quint16 languageChinaPrc = 2052;
constexpr quint16 languageChinaTaiwan = 1028;
constexpr quint16 languageEnglishUs = 1033;

// Big-endian reads that refuse to step outside the data.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    { }

    void require(qint64 offset, qint64 length) const
    {
        // The last test subtracts instead of adding offset and length, so it cannot overflow. With
        // 100 bytes of data, offset 98 and length 2 pass, while offset 99 and length 2 throw.
        if (offset < 0 || length < 0 || offset > m_data.size() || length > m_data.size() - offset)
            throw FontFileError(
                QStringLiteral("font data too short: %1 bytes at %2 of %3").arg(length).arg(offset).arg(m_data.size()));
    }

    quint16 u16(qint64 offset) const
    {
        require(offset, 2);
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + offset);
        // The high byte comes first whatever the host's byte order: bytes 0x08 0x04 give 0x0804,
        // which is 2052, the value of languageChinaPrc.
        return quint16((p[0] << 8) | p[1]);
    }

    quint32 u32(qint64 offset) const
    {
        require(offset, 4);
        const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + offset);
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    }

    QByteArray bytes(qint64 offset, qint64 length) const
    {
        require(offset, length);
        return m_data.mid(offset, length);
    }

private:
    // A reference, not a copy: the byte array must outlive the reader.
    const QByteArray &m_data;
};

struct NameRecord
{
    quint16 nameId = 0;
    quint16 platform = 0;
    quint16 language = 0;
    QString text;
};

// The family and full names of the name table that starts at base.
QList<NameRecord> readNameRecords(const Reader &in, qint64 base)
{
    const quint16 count = in.u16(base + 2);
    // String offsets in the records count from this point, not from the start of the table or the
    // file.
    const qint64 strings = base + in.u16(base + 4);
    QList<NameRecord> kept;
    for (qint64 i = 0; i < count; ++i) {
        // Six header bytes, then twelve per record: with base 0, record 1 starts at 18, its
        // language is at 22 and its name id at 24.
        const qint64 record = base + 6 + 12 * i;
        const quint16 platform = in.u16(record);
        const quint16 language = in.u16(record + 4);
        const quint16 nameId = in.u16(record + 6);
        if (nameId != familyNameId && nameId != fullNameId)
            continue;
        // Reached only for the two wanted name ids, so a bad string range in any other record does
        // not fail the font.
        const QByteArray raw = in.bytes(strings + in.u16(record + 10), in.u16(record + 8));
        std::optional<QString> text;
        if (platform == 0 || platform == 3)
            text = TtfUtils::utf16beToString(raw);
        else
            text = QString::fromLatin1(raw);
        // A UTF-16 string with an odd number of bytes drops just this record; the others still
        // count.
        if (text)
            kept.append(NameRecord{nameId, platform, language, *text});
    }
    return kept;
}

bool isFontFileName(const QString &path)
{
    const QString lower = path.toLower();
    return lower.endsWith(QLatin1String(".ttf")) || lower.endsWith(QLatin1String(".otf"))
        || lower.endsWith(QLatin1String(".ttc"));
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FontFileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray data = file.readAll();
    // readAll returns what it got so far when a read fails, so the error state has to be checked
    // before the data is used.
    if (file.error() != QFileDevice::NoError)
        throw FontFileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return data;
}

// What the worker pool hands back: exceptions do not cross QtConcurrent with their type intact.
struct ParseOutcome
{
    std::optional<QString> name;
    // Empty means the parse finished; name may still be unset then, for a font without a usable
    // name.
    QString error;
};

ParseOutcome parseFile(const QString &path)
{
    try {
        return ParseOutcome{TtfUtils::readFontName(readWholeFile(path)), QString()};
    } catch (const std::exception &e) {
        return ParseOutcome{std::nullopt, QString::fromUtf8(e.what())};
    }
}

} // namespace

std::optional<QString> TtfUtils::utf16beToString(const QByteArray &bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text;
    text.resize(bytes.size() / 2);
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t((p[2 * i] << 8) | p[2 * i + 1]));
    return text;
}

std::optional<QString> TtfUtils::readFontName(const QByteArray &data)
{
    const Reader in(data);
    const quint16 tableCount = in.u16(4);
    std::optional<qint64> nameTable;
    for (qint64 i = 0; i < tableCount; ++i) {
        // Twelve header bytes, then sixteen per table record: record 2 starts at 44, and the
        // table's offset in the file is read from 52.
        const qint64 record = 12 + 16 * i;
        if (in.bytes(record, 4) == "name") {
            nameTable = in.u32(record + 8);
            break;
        }
    }
    if (!nameTable)
        return std::nullopt;

    const QList<NameRecord> kept = readNameRecords(in, *nameTable);
    if (kept.isEmpty())
        return std::nullopt;

    // Stands when no record has one of the languages below. Family and full names compete equally:
    // within a language the earlier record in the table wins.
    const NameRecord *chosen = &kept.first();
    for (const quint16 language : {languageChinaPrc, languageChinaTaiwan, languageEnglishUs}) {
        const auto it = std::find_if(
            kept.cbegin(), kept.cend(), [language](const NameRecord &r) { return r.language == language; });
        if (it != kept.cend()) {
            chosen = &*it;
            break;
        }
    }
    const QString name = chosen->text.trimmed();
    // An empty name would make an entry that reads as the system font.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> TtfUtils::readEnglishFamilyName(const QByteArray &nameTable)
{
    const Reader in(nameTable);
    const QList<NameRecord> records = readNameRecords(in, 0);
    // Windows' US English first, then the Macintosh record in English (language 0).
    for (const auto &[platform, language] : {std::pair<quint16, quint16>{3, languageEnglishUs}, {1, 0}}) {
        // The whole list is searched for one platform and language before the next pair is tried,
        // so a Windows record wins even when a Macintosh one precedes it. A blank name is passed
        // over and the search goes on.
        for (const NameRecord &record : records) {
            if (record.nameId == familyNameId && record.platform == platform && record.language == language
                && !record.text.trimmed().isEmpty())
                return record.text.trimmed();
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> TtfUtils::parseFontName(QString path)
{
    const ParseOutcome outcome = co_await TaskUtils::onPool([path]() { return parseFile(path); });
    // The failure is thrown again here, on the awaiting side, as the type callers expect.
    if (!outcome.error.isEmpty())
        throw FontFileError(outcome.error);
    co_return outcome.name;
}

QString TtfUtils::cacheKey(const QFileInfo &file)
{
    return QStringLiteral("font:%1-%2-%3")
        .arg(file.filePath())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(file.size());
}

QCoro::Task<QString> TtfUtils::nameFontFile(QString path)
{
    const QFileInfo info(path);
    // Built before the parse, from the file's state at that moment. A file replaced later with
    // another time or size gets a new key and is parsed again.
    const QString key = cacheKey(info);
    const QString cached = SpUtils::getString(key, QString());
    // An empty string is also the default for a missing key, so it counts as a miss.
    if (!cached.isEmpty())
        co_return cached;
    const std::optional<QString> parsed = co_await parseFontName(path);
    // Only a font without a usable name falls back to its file name; a damaged file throws out of
    // parseFontName, and nothing is cached for it.
    const QString name = parsed ? *parsed : info.completeBaseName().trimmed();
    try {
        co_await SpUtils::putString(key, name);
    } catch (const std::exception &e) {
        // The cache only saves time; the name is still good.
        qCWarning(lcFont) << "cannot cache the name of" << path << e.what();
    }
    co_return name;
}

QCoro::Task<QList<OvFont>> TtfUtils::loadFontList(QString folder)
{
    QList<OvFont> fonts;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        co_return fonts;
    QList<QFileInfo> files;
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && entry.size() >= minFontFileSize && isFontFileName(entry.filePath()))
            files.append(entry);
    }
    qCDebug(lcFont).noquote() << QStringLiteral("字体文件数量：%1").arg(files.size());
    for (const QFileInfo &file : files) {
        try {
            // Awaited one at a time, so the result keeps the directory's name order. The try sits
            // inside the loop so that one bad file costs only its own entry.
            const QString name = co_await nameFontFile(file.filePath());
            fonts.append(OvFont{name, file.filePath()});
        } catch (const std::exception &e) {
            qCDebug(lcFont) << "skipped font file" << file.filePath() << e.what();
        }
    }
    co_return fonts;
}
