/*
 * Exercises the editor font settings from listing fonts, through choosing and storing one, to
 * loading it again at the next start. Before every run init() sets up a TestEnv root, a HOME below
 * it and a channel handler that reports no families; a case then changes the answer or writes font
 * files before it awaits FontSettingUtils. A restart is played by restartSettings() followed by
 * initEditorFontFamily(), in that order, since the first plants a marker that the second must
 * replace. Stored entries take the form "name: path" for font files and a bare name for installed
 * families. Expected warnings have to be announced with QTest::ignoreMessage before the call that
 * logs them.
 */
#include "test_font_setting_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "core/font/font_list_order.h"
#include "core/font/font_setting_utils.h"
#include "core/font/ttf_utils.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/native_utils.h"
#include "core/utils/path_utils.h"
#include "platform/method_channel.h"
#include "ttf_builder.h"

using namespace TtfBuilder;

namespace {

// Writes bytes as the whole content of path. QVERIFY and QCOMPARE return from this helper and not
// from its caller, so after a failure the test is marked as failed while the calling case may run
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders, and the cases write into font
    // folders that may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Starts the program's settings again from what is on disk, as a restart does.
void restartSettings()
{
    SpUtils::init();
    SettingUtils::reloadAll();
    // No case stores this value, so a later check of the family passes only when
    // initEditorFontFamily() has set it. Without the marker the value from before the restart
    // would still be there and hide a load that did nothing.
    FontSettingUtils::editorFontFamily().set(QStringLiteral("stale"));
}

} // namespace

// Qt Test calls this before each test function and before each row of a data-driven one. The
// environment has to exist first because HOME is placed below its root, and the old HOME must be
// read before it is overwritten.
void TestFontSettingUtils::init()
{
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
    m_home = qgetenv("HOME");
    // fontFolder() lies below this home, so the folder scan sees the fonts a case wrote there and
    // not those of the user running the tests.
    qputenv("HOME", QDir(m_env->root()).filePath(QStringLiteral("home")).toUtf8());
    m_calls.clear();
    // The default answer is an empty list; a case that needs families or a failure installs its
    // own handler afterwards.
    answerFamilies({});
}

// Takes down what init() built. The handler goes first because it captures this object and appends
// to m_calls; the recorder is released before the environment, the reverse of their creation.
void TestFontSettingUtils::cleanup()
{
    NativeUtils::channel().clearMethodCallHandler();
    qputenv("HOME", m_home);
    m_ui.reset();
    m_env.reset();
}

// Plays the host's side of the channel. The list is captured by value, so callers may pass a
// temporary, and the handler is tied to this object as its owner.
void TestFontSettingUtils::answerFamilies(const QStringList &families)
{
    NativeUtils::channel().setMethodCallHandler(this, [this, families](const MethodCall &call) {
        // Recorded before the method is examined, so m_calls also shows calls that end up answered
        // as not implemented.
        m_calls.append(call.method);
        if (call.method == QLatin1String("getMacFontList"))
            return MethodAnswer::success(QVariant(families));
        return MethodAnswer::notImplemented();
    });
}

// Composes the path without creating anything; writeFile() makes the folder once a case puts a
// font there.
QString TestFontSettingUtils::fontFolder() const
{
    return QDir(m_env->root()).filePath(QStringLiteral("home/Library/Fonts"));
}

// Compares the two stages of the list: loadMacFontList() translates the host's names and appends
// scanned files as "name: path", then loadFontList() removes duplicates, sorts and puts the system
// font first.
void TestFontSettingUtils::pickerListIsMappedDedupedAndSorted()
{
    // The blanks around the first name check trimming, since it must still come out as 宋体-简.
    // DejaVu Sans, Zapf Dingbats and PingFang TC are there to be left out.
    answerFamilies({QStringLiteral(" Songti SC "), QStringLiteral("Kaiti SC"), QStringLiteral("Heiti SC"),
        QStringLiteral("Arial Unicode MS"), QStringLiteral("DejaVu Sans"), QStringLiteral("Zapf Dingbats"),
        QStringLiteral("Yuppy SC"), QStringLiteral("Apple LiSung"), QStringLiteral("Hiragino Sans GB"),
        QStringLiteral("AppleGothic"), QStringLiteral("PingFang SC"), QStringLiteral("PingFang TC")});
    // The folder scan passes over smaller files, so the tiny generated fonts are padded to exactly
    // the limit.
    const qint64 size = TtfUtils::minFontFileSize;
    const QString own = fontFolder() + QStringLiteral("/own.ttf");
    writeFile(own, padded(nameOnlyFont({windowsName(2052, QStringLiteral("思源宋体"))}), size));
    // A copy of an installed family under its shown name is not offered twice.
    writeFile(fontFolder() + QStringLiteral("/copy.ttf"),
        padded(nameOnlyFont({windowsName(2052, QStringLiteral("黑体-简"))}), size));
    // The desktop's own font folder is read too.
    const QString desktop = QDir(m_env->dataHome()).filePath(QStringLiteral("fonts/desk.otf"));
    writeFile(desktop, padded(nameOnlyFont({windowsName(1033, QStringLiteral("Bitter"))}), size));

    // The order is not simply the host's: PingFang SC is reported eleventh but comes first as
    // 苹方-简. 雅痞-简 appears twice at this stage, which gives the next stage a duplicate to remove,
    // while copy.ttf is already gone because 黑体-简 is present.
    const QStringList machine = await(FontSettingUtils::loadMacFontList());
    QCOMPARE(machine,
        QStringList({QStringLiteral("苹方-简"), QStringLiteral("宋体-简"), QStringLiteral("楷体-简"),
            QStringLiteral("黑体-简"), QStringLiteral("Arial Unicode MS"), QStringLiteral("雅痞-简"),
            QStringLiteral("雅痞-简"), QStringLiteral("蘋果儷細宋"), QStringLiteral("冬青黑体简体中文"),
            QStringLiteral("AppleGothic"), QStringLiteral("思源宋体: ") + own, QStringLiteral("Bitter: ") + desktop}));

    // Twelve entries become twelve again: one 雅痞-简 is dropped and the empty system font entry is
    // added. Chinese names come first by pinyin, so 思源宋体 (si) precedes 宋体-简 (song), and the Latin
    // names follow.
    const QStringList list = await(FontSettingUtils::loadFontList());
    QCOMPARE(list,
        QStringList({QString(), QStringLiteral("冬青黑体简体中文"), QStringLiteral("黑体-简"),
            QStringLiteral("楷体-简"), QStringLiteral("苹方-简"), QStringLiteral("蘋果儷細宋"),
            QStringLiteral("思源宋体: ") + own, QStringLiteral("宋体-简"), QStringLiteral("雅痞-简"),
            QStringLiteral("AppleGothic"), QStringLiteral("Arial Unicode MS"), QStringLiteral("Bitter: ") + desktop}));
    // Each load asks the host afresh, so two loads make two calls; a cached answer would leave
    // one.
    QCOMPARE(m_calls, QStringList({QStringLiteral("getMacFontList"), QStringLiteral("getMacFontList")}));
}

void TestFontSettingUtils::defaultEntryWithoutInstalledFamilies()
{
    // Nothing that is not installed: only the system font.
    QCOMPARE(await(FontSettingUtils::loadFontList()), QStringList({QString()}));
}

// Runs the real installed fonts through the list, then through storing, restarting and drawing. It
// needs two families that look different, and skips where either is absent.
void TestFontSettingUtils::installedChineseFamiliesAreListedAndDrawn()
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("WenQuanYi Zen Hei");
    if (!QFontDatabase::hasFamily(serif) || !QFontDatabase::hasFamily(sans))
        QSKIP("needs fonts-noto-cjk and fonts-wqy-zenhei (scripts/install-deps.sh installs them)");
    // What the host answers: every installed family.
    answerFamilies(QFontDatabase::families());
    const QStringList list = await(FontSettingUtils::loadFontList());
    QVERIFY2(list.contains(QStringLiteral("思源宋体")) && list.contains(QStringLiteral("文泉驿正黑")),
        qPrintable(list.join(QLatin1Char('|'))));
    // The first two are installed but must be shown under their Chinese names, DejaVu Sans must
    // not be offered at all, and 苹方-简 was not reported by the host.
    for (const QString &absent : {serif, sans, QStringLiteral("DejaVu Sans"), QStringLiteral("苹方-简")})
        QVERIFY2(!list.contains(absent), qPrintable(absent));
    // Other Chinese families under their own names, each installed.
    for (const QString &entry : list) {
        // The empty entry is the system font, and translated names are names for display that the
        // font database need not list. The lookups below therefore apply to the remaining entries.
        if (entry.isEmpty() || FontSettingUtils::chineseFamilyNames().values().contains(entry))
            continue;
        QVERIFY2(QFontDatabase::hasFamily(entry), qPrintable(entry));
        QVERIFY2(QFontDatabase::writingSystems(entry).contains(QFontDatabase::SimplifiedChinese)
                || QFontDatabase::writingSystems(entry).contains(QFontDatabase::TraditionalChinese),
            qPrintable(entry));
    }

    // Choosing an entry (stored, then applied as at the next start) draws with that family.
    const auto drawn = [](const QString &family) {
        // Size, text and colors are fixed, so a difference between two images comes from the
        // family alone.
        QImage image(160, 48, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(family);
        font.setPixelSize(32);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("永书"));
        return image;
    };
    QImage images[2];
    const QStringList chosen{QStringLiteral("思源宋体"), QStringLiteral("文泉驿正黑")};
    for (int i = 0; i < 2; ++i) {
        // Stores the name directly, without chooseEditorFont(), so the family checked below can
        // only have come from the stored setting.
        await(SettingUtils::editorFontFamily().setValue(chosen.at(i)));
        restartSettings();
        await(FontSettingUtils::initEditorFontFamily());
        const QString family = FontSettingUtils::editorFontFamily().value();
        QCOMPARE(family, chosen.at(i));
        // The installed family, under the name fontconfig gives it in this locale.
        QCOMPARE(QFontInfo(QFont(family)).family(), QFontInfo(QFont(i == 0 ? serif : sans)).family());
        images[i] = drawn(family);
    }
    images[0].save(QDir(TestEnv::outputDir(QStringLiteral("font"))).filePath(QStringLiteral("serif.png")));
    images[1].save(QDir(TestEnv::outputDir(QStringLiteral("font"))).filePath(QStringLiteral("sans.png")));
    QVERIFY(images[0] != images[1]);
    // The system font may itself be one of the two families, so it is enough that one of the
    // images differs from it.
    QVERIFY(images[0] != drawn(QString()) || images[1] != drawn(QString()));
}

// Of a family's regional, monospaced and bitmap members (JP, KR, HK, TC, SC, Mono, Sharp) the list offers the
// simplified-Chinese or plain one alone, under its Chinese name, whatever order the host reports them in and
// whichever language fontconfig names them in (this program runs again with LANG=zh_CN.UTF-8, where it reports
// 文泉驿点阵正黑 for WenQuanYi Zen Hei Sharp).
void TestFontSettingUtils::eachInstalledFamilyIsOfferedOnce()
{
    const QStringList variants{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Sans Mono CJK SC")};
    for (const QString &family : variants) {
        if (!QFontDatabase::hasFamily(family))
            QSKIP("needs fonts-noto-cjk (scripts/install-deps.sh installs it)");
    }
    QStringList installed = QFontDatabase::families();
    // The simplified-Chinese member last, after its regional ones.
    std::sort(installed.begin(), installed.end(), std::greater<>());
    answerFamilies(installed);
    const QStringList list = await(FontSettingUtils::loadFontList());
    const QString shown = list.join(QLatin1Char('|'));
    QCOMPARE(list.count(QStringLiteral("思源黑体")), 1);
    QCOMPARE(list.count(QStringLiteral("思源宋体")), 1);
    // A set drops repeated entries, so equal sizes mean that no entry occurs twice, including
    // those not named in this case.
    QCOMPARE(list.size(), QSet<QString>(list.cbegin(), list.cend()).size());
    for (const QString &entry : list) {
        // An entry with this prefix would be a family that kept its installed name instead of
        // getting its Chinese one.
        QVERIFY2(!entry.startsWith(QLatin1String("Noto ")), qPrintable(shown));
        QVERIFY2(!entry.endsWith(QLatin1String(" Mono")), qPrintable(shown));
    }
    // This check stands after the Noto ones so that they have already run on a machine without the
    // second package.
    if (!QFontDatabase::hasFamily(QStringLiteral("WenQuanYi Zen Hei Sharp")))
        QSKIP("needs fonts-wqy-zenhei (scripts/install-deps.sh installs it)");
    QCOMPARE(list.count(QStringLiteral("文泉驿正黑")), 1);
    for (const QString &member : {QStringLiteral("WenQuanYi Zen Hei Sharp"), QStringLiteral("WenQuanYi Zen Hei Mono"),
             QStringLiteral("文泉驿点阵正黑"), QStringLiteral("文泉驿等宽正黑")})
        QVERIFY2(!list.contains(member), qPrintable(shown));
}

// Errors of the host must come out of the awaited task as MethodChannelError; turned into an empty
// list, they would look like a machine without fonts.
void TestFontSettingUtils::hostFailuresReachTheCaller()
{
    // Gives the kind of error a task ends with, or -1 if it ends without one, so that a missing
    // exception fails the comparison instead of passing unnoticed.
    const auto kindOf = [](QCoro::Task<QStringList> task) {
        try {
            await(std::move(task));
        } catch (const MethodChannelError &e) {
            return int(e.kind());
        }
        return -1;
    };
    NativeUtils::channel().clearMethodCallHandler();
    QCOMPARE(kindOf(FontSettingUtils::loadFontList()), int(MethodChannelError::Kind::MissingHandler));

    // One element that is not a string spoils the whole answer. QVariant could turn the 3 into
    // "3", so this row of the contract requires checking element types and not merely converting.
    NativeUtils::channel().setMethodCallHandler(this, [](const MethodCall &) {
        return MethodAnswer::success(QVariantList{QStringLiteral("Kai"), 3});
    });
    QCOMPARE(kindOf(FontSettingUtils::loadFontList()), int(MethodChannelError::Kind::BadAnswer));

    // A lone string is no list either, although QVariant would convert it into a list of one
    // element.
    NativeUtils::channel().setMethodCallHandler(
        this, [](const MethodCall &) { return MethodAnswer::success(QStringLiteral("Kai")); });
    QCOMPARE(kindOf(FontSettingUtils::loadMacFontList()), int(MethodChannelError::Kind::BadAnswer));

    // A handler whose owner is gone no longer answers.
    {
        // The inner scope destroys the owner before the last call. hasHandler() inside it shows
        // that the handler was in place, so the MissingHandler below results from the owner's end.
        QObject owner;
        NativeUtils::channel().setMethodCallHandler(
            &owner, [](const MethodCall &) { return MethodAnswer::success(QStringList()); });
        QVERIFY(NativeUtils::channel().hasHandler());
    }
    QCOMPARE(kindOf(NativeUtils::getMacFontList()), int(MethodChannelError::Kind::MissingHandler));
}

// Each row isolates one rule of the order, with input arranged so that leaving it unsorted would
// fail.
void TestFontSettingUtils::sortOrder_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");

    // The first characters read hei, kai and song, which gives h, k, s.
    QTest::newRow("pinyin of the first character")
        << QStringList({QStringLiteral("宋体-简"), QStringLiteral("楷体-简"), QStringLiteral("黑体-简")})
        << QStringList({QStringLiteral("黑体-简"), QStringLiteral("楷体-简"), QStringLiteral("宋体-简")});
    // All three begin with ping, so the code units decide: 平 is U+5E73, 苹 is U+82F9 and 蘋 is
    // U+860B.
    QTest::newRow("same pinyin by code units")
        << QStringList({QStringLiteral("蘋果儷細宋"), QStringLiteral("苹方-简"), QStringLiteral("平")})
        << QStringList({QStringLiteral("平"), QStringLiteral("苹方-简"), QStringLiteral("蘋果儷細宋")});
    // Both start with 华, so the first character settles nothing; further on 仿 (U+4EFF) goes before
    // 黑 (U+9ED1).
    QTest::newRow("same first character by whole entry")
        << QStringList({QStringLiteral("华文黑体"), QStringLiteral("华文仿宋")})
        << QStringList({QStringLiteral("华文仿宋"), QStringLiteral("华文黑体")});
    // Latin names compare with case: A is 0x41, Z is 0x5A and a is 0x61, hence Zed before apple.
    QTest::newRow("empty first, ideographs before Latin")
        << QStringList({QStringLiteral("Zed"), QStringLiteral("apple"), QString(), QStringLiteral("Apple"),
               QStringLiteral("圆体-简")})
        << QStringList({QString(), QStringLiteral("圆体-简"), QStringLiteral("Apple"), QStringLiteral("Zed"),
               QStringLiteral("apple")});
    // 丶 (U+4E36) is inside the range, 〇 (U+3007) and 龦 (U+9FA6) are not.
    QTest::newRow("ideograph range") << QStringList({QStringLiteral("〇体"), QStringLiteral("龦"),
        QStringLiteral("丶")}) << QStringList({QStringLiteral("丶"), QStringLiteral("〇体"), QStringLiteral("龦")});
}

void TestFontSettingUtils::sortOrder()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    // Sorts in place; QFETCH made a local copy, so the row itself is not changed.
    FontListOrder::sort(input);
    QCOMPARE(input, expected);
}

// Follows one font file from the picker through the copy in the program's own folder and the
// stored entry to registration after a restart.
void TestFontSettingUtils::chosenFontFileIsUsedAfterRestart()
{
    const QString source = QDir(m_env->root()).filePath(QStringLiteral("downloads/SiYuan.ttf"));
    // The Chinese name is only the full name: the text engine files the font under its English family.
    writeFile(source,
        loadableFont({windowsName(1033, QStringLiteral("Plumeo Probe Serif")),
            windowsName(2052, QStringLiteral("思源宋体"), 4)}));
    // The recorder hands this path to pickFontFile() in place of a file dialog, so it must be set
    // before the pick.
    m_ui->bridge().pickedFile = source;

    await(FontSettingUtils::pickFontFile());
    const QString copy = QDir(PathUtils::appDir()).filePath(QStringLiteral("font/SiYuan.ttf"));
    QVERIFY(QFile::exists(copy));
    // The setting keeps name and path because the next start must find the file again; the live
    // family is the name alone. The path is that of the copy, so the download may disappear later.
    QCOMPARE(SettingUtils::editorFontFamily().getValue(), QStringLiteral("思源宋体: ") + copy);
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("思源宋体"));

    // Only the stored entry survives this step; the live family holds the marker until
    // initEditorFontFamily() has split the entry and loaded the file.
    restartSettings();
    QCOMPARE(SettingUtils::editorFontFamily().getValue(), QStringLiteral("思源宋体: ") + copy);
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("思源宋体"));
    QVERIFY(FontSettingUtils::editorFontFamilyFallback().isEmpty());
    // The shown name finds the registered file.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("思源宋体"))).family(), QStringLiteral("Plumeo Probe Serif"));
}

void TestFontSettingUtils::resetGoesBackToTheSystemFont()
{
    // An entry without a path is taken as it stands, even though the host reports no families
    // here.
    await(SettingUtils::editorFontFamily().setValue(QStringLiteral("楷体-简")));
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("楷体-简"));

    await(FontSettingUtils::resetDefaultFontFamily());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QString());
    // Shows that the reset reached the store as well as the live value; otherwise 楷体-简 would
    // return after the restart.
    restartSettings();
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QString());
    QCOMPARE(SettingUtils::editorFontFamily().getValue(), QString());
}

// Loading a bad file reports failure through an empty string and does not throw. At startup the
// stored name still becomes the family, unlike a fresh choice, which is turned down altogether.
void TestFontSettingUtils::brokenFontFileLeavesTheNameWithoutRegistering()
{
    // The folder name holds the separator ": ", so the stored entry further down also tests that
    // the split happens before the path and not inside it.
    const QString path = QDir(m_env->root()).filePath(QStringLiteral("a: b/broken.ttf"));
    writeFile(path, QByteArray("not a font"));
    // A refused file reaches the diagnostic log, which keeps warnings and not debug lines.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("text engine refused font file.*broken")));
    QCOMPARE(await(FontSettingUtils::loadFontFromFile(path, QStringLiteral("坏字体"))), QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read font file.*missing")));
    QCOMPARE(await(FontSettingUtils::loadFontFromFile(path + QStringLiteral("-missing"), QStringLiteral("坏字体"))),
        QString());
    QCOMPARE(await(FontSettingUtils::loadFontFromFile(QString(), QStringLiteral("坏字体"))), QString());

    await(SettingUtils::editorFontFamily().setValue(QStringLiteral("坏字体: ") + path));
    // Each ignoreMessage covers one message, so the second attempt to load the file needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("text engine refused font file")));
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("坏字体"));
}

// The rows fix the split at the ": " that stands directly before an absolute path. In "Probe:
// Serif: /f/a: b.ttf" the first separator is followed by S, the second by a slash and the third by
// b, so the second one divides name from path. An entry without such a place is all name, with an
// empty path.
void TestFontSettingUtils::entrySplitsBeforeThePath_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "思源宋体: /f/a.ttf"
                           << "思源宋体"
                           << "/f/a.ttf";
    QTest::newRow("path holds separator") << "思源宋体: /f/a: b/a.ttf"
                                          << "思源宋体"
                                          << "/f/a: b/a.ttf";
    QTest::newRow("name holds separator") << "Probe: Serif: /f/a.ttf"
                                          << "Probe: Serif"
                                          << "/f/a.ttf";
    QTest::newRow("both hold separator") << "Probe: Serif: /f/a: b.ttf"
                                         << "Probe: Serif"
                                         << "/f/a: b.ttf";
    QTest::newRow("installed family") << "楷体-简"
                                      << "楷体-简"
                                      << "";
    QTest::newRow("system font") << ""
                                 << ""
                                 << "";
}

void TestFontSettingUtils::entrySplitsBeforeThePath()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, path);
    const auto [gotName, gotPath] = FontSettingUtils::splitEntry(entry);
    QCOMPARE(gotName, name);
    QCOMPARE(gotPath, path);
}

// The same rule through the whole cycle: the stored entry begins "Plumeo Probe: Colon: /", and a
// split at its first separator would restore the family as "Plumeo Probe".
void TestFontSettingUtils::fontFileWhoseNameHoldsTheSeparatorSurvivesRestart()
{
    const QString source = QDir(m_env->root()).filePath(QStringLiteral("downloads/Colon.ttf"));
    writeFile(source, loadableFont({windowsName(1033, QStringLiteral("Plumeo Probe: Colon"))}));
    m_ui->bridge().pickedFile = source;
    await(FontSettingUtils::pickFontFile());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("Plumeo Probe: Colon"));

    restartSettings();
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("Plumeo Probe: Colon"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Plumeo Probe: Colon"))).family(), QStringLiteral("Plumeo Probe: Colon"));
}

void TestFontSettingUtils::choosingTheSameFileAgainRegistersItOnce()
{
    const QString source = QDir(m_env->root()).filePath(QStringLiteral("downloads/Again.ttf"));
    writeFile(source, loadableFont({windowsName(1033, QStringLiteral("Plumeo Probe Again"))}));
    m_ui->bridge().pickedFile = source;
    await(FontSettingUtils::pickFontFile());
    // Taken as a baseline instead of expecting 1, because registrations made by earlier cases in
    // this process may be counted too.
    const int registered = FontSettingUtils::registeredFontCount();
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("Plumeo Probe Again"));
    // The second pick copies the file anew (a new time stamp) but the font is the same.
    await(FontSettingUtils::pickFontFile());
    // Loads the stored entry a further time, so both the pick and the startup path are held to the
    // unchanged count.
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::registeredFontCount(), registered);
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("Plumeo Probe Again"));
}

// Each row is something that can be named as a path but must not be read as a font. The devices
// never reach an end, so reading them to the end would not finish.
void TestFontSettingUtils::onlyRegularFilesOfAFontsSizeAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("random device") << QStringLiteral("/dev/urandom");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("one byte above the limit") << QStringLiteral("huge");
}

void TestFontSettingUtils::onlyRegularFilesOfAFontsSizeAreRead()
{
    QFETCH(QString, kind);
    QString path = kind;
    if (kind == QStringLiteral("fifo")) {
        // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
        // hang the run rather than fail it.
        path = QDir(m_env->root()).filePath(QStringLiteral("font.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QStringLiteral("folder")) {
        path = QDir(m_env->root()).filePath(QStringLiteral("folder.ttf"));
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QStringLiteral("huge")) {
        // A real font at the front and nothing but a hole behind it: costs no disk.
        path = QDir(m_env->root()).filePath(QStringLiteral("huge.ttf"));
        writeFile(path, loadableFont({windowsName(1033, QStringLiteral("Plumeo Probe Huge"))}));
        // The front remains a loadable font and the length is one byte over the limit, so size is
        // the only ground for refusal.
        QVERIFY(QFile::resize(path, FontSettingUtils::maxFontFileBytes + 1));
    }
    // Refused before anything is read, and logged; nothing reaches the text engine.
    const int registered = FontSettingUtils::registeredFontCount();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read font file")));
    QCOMPARE(await(FontSettingUtils::loadFontFromFile(path, QStringLiteral("零"))), QString());
    // The second way in: the same path as a stored entry, met at startup. It has to be refused
    // there too, with the registration count unchanged.
    await(SettingUtils::editorFontFamily().setValue(QStringLiteral("零: ") + path));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read font file")));
    await(FontSettingUtils::initEditorFontFamily());
    QCOMPARE(FontSettingUtils::registeredFontCount(), registered);
}

// A choice takes effect only if the text engine accepts the font. Otherwise both the stored and
// the live family stay as they were, the user gets a toast, and no copy remains in the program's
// folder.
void TestFontSettingUtils::refusedFontKeepsThePreviousChoice()
{
    QVERIFY(await(FontSettingUtils::chooseEditorFont(QStringLiteral("楷体-简"))));
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("楷体-简"));
    // A file with a readable name that the text engine will not take.
    const QString source = QDir(m_env->root()).filePath(QStringLiteral("downloads/Refused.ttf"));
    // The name table is valid, so the entry can be built, but the tables needed for drawing are
    // absent. At 3 MiB it is above the 2 MiB minimum of the folder scan.
    writeFile(source, padded(nameOnlyFont({windowsName(1033, QStringLiteral("Plumeo Refused"))}), 3 * 1024 * 1024));
    m_ui->bridge().pickedFile = source;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("text engine refused font file")));
    await(FontSettingUtils::pickFontFile());
    QCOMPARE(m_ui->log().last(), QStringLiteral("toast:该字体无法使用，请换一个字体"));
    QCOMPARE(SettingUtils::editorFontFamily().getValue(), QStringLiteral("楷体-简"));
    QCOMPARE(FontSettingUtils::editorFontFamily().value(), QStringLiteral("楷体-简"));
    // The pick copies the file under this name when it succeeds, so a refused font must not leave
    // one behind.
    QVERIFY(!QFile::exists(QDir(PathUtils::appDir()).filePath(QStringLiteral("font/Refused.ttf"))));
    // The same through the list.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("text engine refused font file")));
    // Choosing from the list reports the refusal as false, in addition to the toast counted below.
    QVERIFY(!await(FontSettingUtils::chooseEditorFont(QStringLiteral("Plumeo Refused: ") + source)));
    QCOMPARE(SettingUtils::editorFontFamily().getValue(), QStringLiteral("楷体-简"));
    QCOMPARE(m_ui->log().count(QStringLiteral("toast:该字体无法使用，请换一个字体")), 2);
}
