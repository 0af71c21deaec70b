/*
 * Checks how font names are read, using small fonts built in memory by TtfBuilder. The data-driven
 * cases cover which name record wins and how damaged tables are refused; the later ones write
 * padded fonts below the TestEnv root and scan that folder. Results of the worker-pool calls are
 * obtained through await(), which also passes on their exceptions. The scan and the cache share
 * the size limit minFontFileSize, so generated files are padded to reach it.
 */
#include "test_ttf_utils.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "core/font/ttf_utils.h"
#include "core/setting/sp_utils.h"
#include "ttf_builder.h"

using namespace TtfBuilder;

// Test columns carry their values as meta types, and this makes the record list one.
Q_DECLARE_METATYPE(QList<TtfBuilder::NameRecord>)

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Overwrites two big-endian bytes.
QByteArray withU16(QByteArray data, qsizetype at, quint16 value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value & 0xFF);
    return data;
}

} // namespace

void TestTtfUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestTtfUtils::cleanup()
{
    m_env.reset();
}

// The rows set the precedence: PRC Chinese, then Taiwan, then English, then the first usable
// record. Orders are varied so that position in the table cannot decide while a preferred language
// is present.
void TestTtfUtils::readFontNamePicksByLanguage_data()
{
    QTest::addColumn<QList<NameRecord>>("records");
    QTest::addColumn<QString>("expected"); // "" for none

    const NameRecord zh = windowsName(2052, QStringLiteral("思源宋体"));
    const NameRecord tw = windowsName(1028, QStringLiteral("思源宋體"));
    const NameRecord en = windowsName(1033, QStringLiteral("Source Han Serif"));
    const NameRecord ja = windowsName(1041, QStringLiteral("源ノ明朝"));

    QTest::newRow("Chinese before English") << QList<NameRecord>{zh, en} << QStringLiteral("思源宋体");
    QTest::newRow("English before Chinese") << QList<NameRecord>{en, zh} << QStringLiteral("思源宋体");
    QTest::newRow("Taiwan over English") << QList<NameRecord>{en, tw} << QStringLiteral("思源宋體");
    QTest::newRow("PRC over Taiwan") << QList<NameRecord>{tw, en, zh} << QStringLiteral("思源宋体");
    QTest::newRow("English over other languages") << QList<NameRecord>{ja, en} << QStringLiteral("Source Han Serif");
    QTest::newRow("first kept record otherwise")
        << QList<NameRecord>{ja, windowsName(1042, QStringLiteral("본명조"))} << QStringLiteral("源ノ明朝");
    QTest::newRow("Macintosh English as Latin-1")
        << QList<NameRecord>{macName(QStringLiteral("Café Serif"))} << QStringLiteral("Café Serif");
    QTest::newRow("full name counts too")
        << QList<NameRecord>{windowsName(1033, QStringLiteral("Foo Bold"), 4)} << QStringLiteral("Foo Bold");
    // The PRC record would win by language, but its name id is neither family (1) nor full name
    // (4), so the English one is used.
    QTest::newRow("other name ids are ignored")
        << QList<NameRecord>{windowsName(2052, QStringLiteral("常规"), 2), en} << QStringLiteral("Source Han Serif");
    QTest::newRow("no family or full name")
        << QList<NameRecord>{windowsName(2052, QStringLiteral("常规"), 2)} << QString();
    NameRecord odd = zh;
    // Four characters are eight bytes in UTF-16; seven are left, which is no whole number of code
    // units. The record is passed over and reading goes on.
    odd.bytes.chop(1);
    QTest::newRow("odd UTF-16 length skipped") << QList<NameRecord>{odd, en} << QStringLiteral("Source Han Serif");
    QTest::newRow("trimmed") << QList<NameRecord>{windowsName(1033, QStringLiteral("  Foo Serif \t"))}
                             << QStringLiteral("Foo Serif");
    QTest::newRow("blank name is none") << QList<NameRecord>{windowsName(1033, QStringLiteral("   "))} << QString();
    QTest::newRow("no records") << QList<NameRecord>{} << QString();
}

void TestTtfUtils::readFontNamePicksByLanguage()
{
    QFETCH(QList<NameRecord>, records);
    QFETCH(QString, expected);
    const std::optional<QString> name = TtfUtils::readFontName(nameOnlyFont(records));
    QCOMPARE(name.value_or(QString()), expected);
    // value_or() above makes a missing name and an empty one look alike; this line insists that no
    // name is reported as no value.
    QCOMPARE(name.has_value(), !expected.isEmpty());
}

// A font engine hands out a face's name table alone; the family is grouped by its English name in it.
void TestTtfUtils::englishFamilyNameOfANameTable_data()
{
    QTest::addColumn<QList<NameRecord>>("records");
    QTest::addColumn<QString>("expected"); // "" for none

    const NameRecord zh = windowsName(2052, QStringLiteral("文泉驿点阵正黑"));
    const NameRecord en = windowsName(1033, QStringLiteral("WenQuanYi Zen Hei Sharp"));
    QTest::newRow("English after Chinese") << QList<NameRecord>{zh, en} << QStringLiteral("WenQuanYi Zen Hei Sharp");
    // The Macintosh record comes first in the table, so picking by position would give Old Name.
    QTest::newRow("Windows English over Macintosh")
        << QList<NameRecord>{macName(QStringLiteral("Old Name")), en} << QStringLiteral("WenQuanYi Zen Hei Sharp");
    QTest::newRow("Macintosh English") << QList<NameRecord>{zh, macName(QStringLiteral("Foo Hei"))}
                                       << QStringLiteral("Foo Hei");
    // The English record here is a full name (id 4), which does not count as a family, so there is
    // no result.
    QTest::newRow("no English family") << QList<NameRecord>{zh, windowsName(1033, QStringLiteral("Foo Hei Regular"), 4)}
                                       << QString();
}

void TestTtfUtils::englishFamilyNameOfANameTable()
{
    QFETCH(QList<NameRecord>, records);
    QFETCH(QString, expected);
    const QByteArray table = nameTable(records);
    QCOMPARE(TtfUtils::readEnglishFamilyName(table).value_or(QString()), expected);
    // Three bytes less leave a record pointing past the end. That must throw in each row, even in
    // the one without an English family.
    const QByteArray cut(table.constData(), table.size() - 3);
    QVERIFY_THROWS_EXCEPTION(FontFileError, TtfUtils::readEnglishFamilyName(cut));
}

void TestTtfUtils::damagedFontThrowsInsteadOfReadingPastTheEnd_data()
{
    QTest::addColumn<QByteArray>("data");

    const QByteArray good = nameOnlyFont({windowsName(2052, QStringLiteral("思源宋体"))});
    // Layout: 12-byte header, two 16-byte records (head, name), head table (56 bytes padded), name table.
    const qsizetype nameRecord = 12 + 16;
    // The offsets work out as 28 for the directory record of the name table and 100 for the table
    // itself; the damage below is placed relative to them.
    const qsizetype nameTable = 12 + 32 + 56;
    // The intact font must be readable, or the rows would throw for some reason other than their
    // damage.
    QVERIFY(TtfUtils::readFontName(good).has_value());

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("shorter than the header") << good.left(5);
    QTest::newRow("directory cut short") << good.left(nameRecord + 10);
    // Only 28 bytes remain, while 40 tables would need 12 + 40 * 16 = 652.
    QTest::newRow("more tables claimed than present") << withU16(good.left(nameRecord), 4, 40);
    QByteArray farOffset = good;
    // Byte 8 of a directory record starts the table's offset, so this puts the table beyond
    // 0x7F000000.
    farOffset[nameRecord + 8] = char(0x7F);
    QTest::newRow("name table beyond the end") << farOffset;
    // Ten bytes hold the 6-byte table header and 4 bytes of the first 12-byte record.
    QTest::newRow("name table cut in its records") << good.left(nameTable + 10);
    QTest::newRow("name strings cut short") << good.left(good.size() - 6);
    // The length is even on purpose: an odd one would be skipped as broken UTF-16 instead of
    // meeting the bounds check.
    QTest::newRow("record longer than the data") << withU16(good, nameTable + 6 + 8, 0xFFFE);
    QTest::newRow("string offset beyond the end") << withU16(good, nameTable + 4, 0xFFF0);
    // 4095 records of 12 bytes would take 49140 bytes.
    QTest::newRow("record count beyond the end") << withU16(good, nameTable + 2, 0x0FFF);
}

void TestTtfUtils::damagedFontThrowsInsteadOfReadingPastTheEnd()
{
    QFETCH(QByteArray, data);
    // A copy with no spare capacity, so that a read past the end is a read past the allocation.
    const QByteArray exact(data.constData(), data.size());
    QVERIFY_THROWS_EXCEPTION(FontFileError, TtfUtils::readFontName(exact));

    // The same through the file reader on the worker pool.
    const QString path = QDir(m_env->root()).filePath(QStringLiteral("damaged.ttf"));
    writeFile(path, data);
    QVERIFY_THROWS_EXCEPTION(FontFileError, await(TtfUtils::parseFontName(path)));
}

// The emoji is a surrogate pair and thus two code units. Three bytes give no value, while empty
// input gives an empty string; the fallback "x" tells these two apart.
void TestTtfUtils::utf16beNeedsWholeCodeUnits()
{
    QCOMPARE(TtfUtils::utf16beToString(utf16be(QStringLiteral("宋A😀"))).value_or(QString()), QStringLiteral("宋A😀"));
    QCOMPARE(TtfUtils::utf16beToString(QByteArray("\x5B\x8B", 2)).value_or(QString()), QStringLiteral("宋"));
    QVERIFY(!TtfUtils::utf16beToString(QByteArray("\x5B\x8B\x00", 3)).has_value());
    QCOMPARE(TtfUtils::utf16beToString(QByteArray()).value_or(QStringLiteral("x")), QString());
}

// Eight files go in and four come out. One byte under the limit, a foreign suffix, a subfolder and
// a damaged table each exclude a file, and the damaged one does not stop the scan.
void TestTtfUtils::folderScanKeepsBigFontFilesOnly()
{
    const QString folder = QDir(m_env->root()).filePath(QStringLiteral("fonts"));
    const qint64 min = TtfUtils::minFontFileSize;
    QCOMPARE(min, qint64(2097152));
    const auto font
        = [](const QString &name, qint64 size) { return padded(nameOnlyFont({windowsName(2052, name)}), size); };
    writeFile(folder + QStringLiteral("/exact.ttf"), font(QStringLiteral("刚好"), min));
    writeFile(folder + QStringLiteral("/short.ttf"), font(QStringLiteral("差一"), min - 1));
    writeFile(folder + QStringLiteral("/upper.OTF"), font(QStringLiteral("大写"), min + 10));
    writeFile(folder + QStringLiteral("/collection.ttc"), font(QStringLiteral("集合"), min));
    writeFile(folder + QStringLiteral("/notes.txt"), font(QStringLiteral("文本"), min));
    writeFile(folder + QStringLiteral("/sub/deep.ttf"), font(QStringLiteral("子目录"), min));
    QByteArray damaged = nameOnlyFont({windowsName(2052, QStringLiteral("坏的"))});
    damaged[12 + 16 + 8] = char(0x7F); // the name table's offset now points far past the end
    writeFile(folder + QStringLiteral("/damaged.ttf"), padded(damaged, min));
    // Without a name table the font takes its file name, minus suffix and outer blanks, which
    // gives 无名字体.
    writeFile(folder + QStringLiteral("/ 无名字体 .ttf"), padded(sfnt({{"head", QByteArray(54, '\0')}}), min));

    const QList<OvFont> fonts = await(TtfUtils::loadFontList(folder));
    // The order is that of the file names: the leading blank comes first, then c, e and u.
    QList<OvFont> expected{
        {QStringLiteral("无名字体"), folder + QStringLiteral("/ 无名字体 .ttf")},
        {QStringLiteral("集合"), folder + QStringLiteral("/collection.ttc")},
        {QStringLiteral("刚好"), folder + QStringLiteral("/exact.ttf")},
        {QStringLiteral("大写"), folder + QStringLiteral("/upper.OTF")},
    };
    QCOMPARE(fonts, expected);

    // A missing folder counts as an empty one and raises no error.
    QVERIFY(await(TtfUtils::loadFontList(QDir(m_env->root()).filePath(QStringLiteral("missing")))).isEmpty());
}

void TestTtfUtils::cachedNameIsUsedUntilTheFileChanges()
{
    const QString folder = QDir(m_env->root()).filePath(QStringLiteral("fonts"));
    const QString path = folder + QStringLiteral("/a.ttf");
    const QByteArray bytes
        = padded(nameOnlyFont({windowsName(2052, QStringLiteral("原名"))}), TtfUtils::minFontFileSize);
    writeFile(path, bytes);

    QCOMPARE(await(TtfUtils::loadFontList(folder)).value(0).name, QStringLiteral("原名"));
    const QString key = TtfUtils::cacheKey(QFileInfo(path));
    QVERIFY(key.startsWith(QStringLiteral("font:") + path + QLatin1Char('-')));
    // The size closes the key, so a file of another length gets another key.
    QVERIFY(key.endsWith(QStringLiteral("-2097152")));
    QCOMPARE(SpUtils::getString(key, QString()), QStringLiteral("原名"));

    // The name comes from the store, not from the file, while time and size stay.
    await(SpUtils::putString(key, QStringLiteral("缓存名")));
    QCOMPARE(await(TtfUtils::loadFontList(folder)).value(0).name, QStringLiteral("缓存名"));

    // A replaced file of another size is read again; the old key stays.
    writeFile(path, padded(nameOnlyFont({windowsName(2052, QStringLiteral("新名"))}), TtfUtils::minFontFileSize + 4));
    QCOMPARE(await(TtfUtils::loadFontList(folder)).value(0).name, QStringLiteral("新名"));
    QCOMPARE(SpUtils::getString(key, QString()), QStringLiteral("缓存名"));
}
