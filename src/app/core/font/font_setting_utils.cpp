#include "core/font/font_setting_utils.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QRawFont>
#include <QStandardPaths>

#include "core/font/font_list_order.h"
#include "core/font/ttf_utils.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/file_utils.h"
#include "core/utils/native_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcFontSetting, "plumeo.font")

const QLatin1String entrySeparator(": ");

// Registered files by path, time and size, so choosing the same file again does not register it twice.
QHash<QString, QStringList> &registeredFiles()
{
    static QHash<QString, QStringList> s_registered;
    return s_registered;
}

// Registered fonts by the SHA-256 of their bytes: a file chosen again is copied anew (a new time), and a copy of an
// already registered file must not add the same font to the font database once more.
QHash<QByteArray, QStringList> &registeredContents()
{
    static QHash<QByteArray, QStringList> s_registered;
    return s_registered;
}

struct ReadOutcome
{
    QByteArray bytes;
    QString error;
    QByteArray digest;
};

ReadOutcome readFontBytes(const QString &path)
{
    FileBytes read = FileUtils::readRegularFile(path, FontSettingUtils::maxFontFileBytes);
    if (!read.isOk())
        return ReadOutcome{QByteArray(), read.error};
    QByteArray digest = QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256);
    return ReadOutcome{std::move(read.bytes), QString(), std::move(digest)};
}

// A Chinese name of the list, chosen now or stored from an earlier run, is made to find its installed family.
void findUnderShownName(const QString &shown)
{
    const QHash<QString, QString> &names = FontSettingUtils::chineseFamilyNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        if (it.value() == shown && QFontDatabase::hasFamily(it.key())) {
            QFont::removeSubstitutions(shown);
            QFont::insertSubstitution(shown, it.key());
            return;
        }
    }
}

// How well a member stands for its family in a list for writers of simplified Chinese: the simplified-Chinese
// member first, then one without a region, then the others; the plain one before those drawn for a use of their
// own (monospaced, bitmaps). Lower is better. Takes the member's memberName.
int memberRank(const QString &member)
{
    const QStringList words = member.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool simplified = words.contains(QLatin1String("SC")) || words.contains(QLatin1String("CN"));
    bool regional = false;
    bool special = false;
    for (const QString &word : words) {
        regional = regional || FontSettingUtils::regionWords().contains(word);
        special = special || FontSettingUtils::useWords().contains(word);
    }
    const int region = simplified ? 0 : (regional ? 2 : 1);
    return region * 2 + (special ? 1 : 0);
}

// The name a reported family is grouped and ranked by: fontconfig reports a family under its name in the
// locale's language where the font has one ("文泉驿点阵正黑" in zh_CN), so a name in another script is replaced
// by the English family name in the font's own name table, which keeps the words that tell its members apart.
QString memberName(const QString &family)
{
    const bool latin = std::all_of(family.cbegin(), family.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (latin)
        return family;
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid() || raw.familyName() != family)
        return family;
    try {
        return TtfUtils::readEnglishFamilyName(raw.fontTable("name")).value_or(family);
    } catch (const FontFileError &e) {
        qCDebug(lcFontSetting) << "cannot read the names of" << family << e.what();
        return family;
    }
}

} // namespace

Observable<QString> &FontSettingUtils::defaultFontFamily()
{
    static Observable<QString> s_value;
    return s_value;
}

ObservableList<QString> &FontSettingUtils::defaultFontFamilyFallback()
{
    static ObservableList<QString> s_value;
    return s_value;
}

Observable<QString> &FontSettingUtils::editorFontFamily()
{
    static Observable<QString> s_value;
    return s_value;
}

ObservableList<QString> &FontSettingUtils::editorFontFamilyFallback()
{
    static ObservableList<QString> s_value;
    return s_value;
}

const QHash<QString, QString> &FontSettingUtils::macFontMap()
{
    static const QHash<QString, QString> s_map = [] {
        QHash<QString, QString> map;
        for (const char16_t *same :
            {u"Arial Unicode MS", u"BiauKaiHK", u"BIZ UDGothic", u"BIZ UDMincho", u"GB18030 Bitmap", u"GungSeo", u"Hei",
                u"Hiragino Maru Gothic ProN", u"Hiragino Mincho ProN", u"Hiragino Sans", u"Kai", u"Klee", u"Osaka",
                u"PCMyungjo", u"Toppan Bunkyu Gothic", u"Toppan Bunkyu Midashi Gothic", u"Toppan Bunkyu Midashi Mincho",
                u"Toppan Bunkyu Mincho", u"Tsukushi A Round Gothic", u"Tsukushi B Round Gothic", u"YuGothic",
                u"YuKyokasho", u"YuKyokasho Yoko", u"Apple SD Gothic Neo", u"AppleGothic", u"AppleMyungjo"}) {
            const QString name = QString::fromUtf16(same);
            map.insert(name, name);
        }
        const std::pair<const char16_t *, const char16_t *> renamed[] = {
            {u"Baoli SC", u"报隶-简"},
            {u"Hannotate SC", u"手札体-简"},
            {u"HanziPen SC", u"翩翩体-简"},
            {u"Heiti SC", u"黑体-简"},
            {u"Hiragino Sans GB", u"冬青黑体简体中文"},
            {u"Kaiti SC", u"楷体-简"},
            {u"Lantinghei SC", u"兰亭黑-简"},
            {u"Libian SC", u"隶变-简"},
            {u"LiHei Pro", u"儷黑 Pro"},
            {u"LingWai SC", u"凌慧体-简"},
            {u"LiSong Pro", u"儷宋 Pro"},
            {u"SimSong", u"简宋"},
            {u"Songti SC", u"宋体-简"},
            {u"STFangsong", u"华文仿宋"},
            {u"STHeiti", u"华文黑体"},
            {u"STKaiti", u"华文楷体"},
            {u"STSong", u"华文宋体"},
            {u"Wawati SC", u"娃娃体-简"},
            {u"Weibei SC", u"魏碑-简"},
            {u"Xingkai SC", u"行楷-简"},
            {u"Yuanti SC", u"圆体-简"},
            {u"YuMincho", u"YuMincho +36p Kana"},
            {u"Yuppy SC", u"雅痞-简"},
            {u"Zapf Dingbats", u"雅痞-简"},
            {u"Apple LiGothic", u"蘋果儷中黑"},
            {u"Apple LiSung", u"蘋果儷細宋"},
        };
        for (const auto &[installed, shown] : renamed)
            map.insert(QString::fromUtf16(installed), QString::fromUtf16(shown));
        return map;
    }();
    return s_map;
}

const QHash<QString, QString> &FontSettingUtils::chineseFamilyNames()
{
    static const QHash<QString, QString> s_names{
        {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("思源黑体")},
        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("思源宋体")},
        {QStringLiteral("Source Han Sans SC"), QStringLiteral("思源黑体")},
        {QStringLiteral("Source Han Serif SC"), QStringLiteral("思源宋体")},
        {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("文泉驿正黑")},
        {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("文泉驿微米黑")},
        {QStringLiteral("AR PL UKai CN"), QStringLiteral("文鼎楷体")},
        {QStringLiteral("AR PL UMing CN"), QStringLiteral("文鼎明体")},
    };
    return s_names;
}

QString FontSettingUtils::shownName(const QString &family)
{
    const QString name = family.trimmed();
    if (const auto it = macFontMap().constFind(name); it != macFontMap().constEnd())
        return *it;
    // Installed and able to draw Chinese: what the font database knows of the family, not the host's word alone.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(name);
    if (!systems.contains(QFontDatabase::SimplifiedChinese) && !systems.contains(QFontDatabase::TraditionalChinese))
        return QString();
    const QString chinese = chineseFamilyNames().value(name);
    if (chinese.isEmpty())
        return name;
    // The text engine does not know the family by the shown name. A font file chosen under that name keeps it.
    if (QFont::substitutes(chinese).isEmpty())
        QFont::insertSubstitution(chinese, name);
    return chinese;
}

const QStringList &FontSettingUtils::regionWords()
{
    static const QStringList s_words{QStringLiteral("SC"), QStringLiteral("TC"), QStringLiteral("HK"),
        QStringLiteral("JP"), QStringLiteral("KR"), QStringLiteral("CN"), QStringLiteral("TW")};
    return s_words;
}

const QStringList &FontSettingUtils::useWords()
{
    static const QStringList s_words{QStringLiteral("Mono"), QStringLiteral("Sharp")};
    return s_words;
}

QString FontSettingUtils::familyGroup(const QString &family)
{
    QStringList words = family.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeIf([](const QString &word) { return useWords().contains(word) || regionWords().contains(word); });
    return words.isEmpty() ? family.simplified() : words.join(QLatin1Char(' '));
}

QStringList FontSettingUtils::personalFontFolders()
{
    QStringList folders;
    folders.append(qEnvironmentVariable("HOME") + QStringLiteral("/Library/Fonts/"));
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty())
        folders.append(QDir(dataHome).filePath(QStringLiteral("fonts")));
    return folders;
}

QCoro::Task<QStringList> FontSettingUtils::loadMacFontList()
{
    QStringList entries;
    const QStringList families = co_await NativeUtils::getMacFontList();
    // Each family once, by the member that stands for it best; the first of equals wins.
    QHash<QString, QString> members;
    QHash<QString, QString> standing;
    for (const QString &family : families) {
        const QString name = family.trimmed();
        if (!name.startsWith(QLatin1String("PingFang")) && shownName(name).isEmpty())
            continue;
        const QString member = memberName(name);
        members.insert(name, member);
        const QString group = familyGroup(member);
        const auto it = standing.constFind(group);
        if (it == standing.constEnd() || memberRank(member) < memberRank(members.value(*it)))
            standing.insert(group, name);
    }
    for (const QString &family : families) {
        const QString name = family.trimmed();
        if (!members.contains(name) || standing.value(familyGroup(members.value(name))) != name)
            continue;
        // Every PingFang family is offered as the one first entry.
        if (family.trimmed().startsWith(QLatin1String("PingFang"))) {
            if (!entries.contains(QString::fromUtf16(defaultMacFont)))
                entries.prepend(QString::fromUtf16(defaultMacFont));
            continue;
        }
        const QString shown = shownName(family);
        if (!shown.isEmpty())
            entries.append(shown);
    }
    try {
        const QStringList folders = personalFontFolders();
        for (const QString &folder : folders) {
            const QList<OvFont> fonts = co_await TtfUtils::loadFontList(folder);
            for (const OvFont &font : fonts) {
                if (!entries.contains(font.name))
                    entries.append(font.name + entrySeparator + font.path);
            }
        }
    } catch (const std::exception &e) {
        qCDebug(lcFontSetting) << "reading personal fonts failed:" << e.what();
    }
    co_return entries;
}

QCoro::Task<QStringList> FontSettingUtils::loadFontList()
{
    QStringList entries{QString()};
    entries.append(co_await loadMacFontList());
    entries.removeDuplicates();
    FontListOrder::sort(entries);
    co_return entries;
}

QCoro::Task<> FontSettingUtils::initDefaultFontFamily()
{
    co_return;
}

QPair<QString, QString> FontSettingUtils::splitEntry(const QString &entry)
{
    const qsizetype first = entry.indexOf(entrySeparator);
    if (first < 0)
        return {entry, QString()};
    for (qsizetype at = first; at >= 0; at = entry.indexOf(entrySeparator, at + 1)) {
        const QString path = entry.mid(at + entrySeparator.size());
        if (QDir::isAbsolutePath(path))
            return {entry.left(at), path};
    }
    return {entry.left(first), entry.mid(first + entrySeparator.size())};
}

QCoro::Task<bool> FontSettingUtils::chooseEditorFont(QString entry)
{
    const auto [family, path] = splitEntry(entry);
    if (!path.isEmpty() && (co_await loadFontFromFile(path, family)).isEmpty()) {
        UiBridge::toast(QStringLiteral("该字体无法使用，请换一个字体"));
        co_return false;
    }
    co_await SettingUtils::editorFontFamily().setValue(entry);
    co_await initEditorFontFamily();
    co_return true;
}

QCoro::Task<> FontSettingUtils::initEditorFontFamily()
{
    const auto [family, path] = splitEntry(SettingUtils::editorFontFamily().getValue());
    if (!path.isEmpty())
        co_await loadFontFromFile(path, family);
    else
        findUnderShownName(family);
    editorFontFamily().set(family);
    editorFontFamilyFallback().assign({});
}

int FontSettingUtils::registeredFontCount()
{
    return int(registeredContents().size());
}

QCoro::Task<QString> FontSettingUtils::loadFontFromFile(QString path, QString family)
{
    if (path.isEmpty())
        co_return QString();
    const QFileInfo info(path);
    const QString key = TtfUtils::cacheKey(info);
    QStringList registered = registeredFiles().value(key);
    if (registered.isEmpty()) {
        const ReadOutcome read = co_await TaskUtils::onPool([path]() { return readFontBytes(path); });
        if (!read.error.isEmpty()) {
            qCWarning(lcFontSetting) << "cannot read font file" << path << read.error;
            co_return QString();
        }
        registered = registeredContents().value(read.digest);
        if (registered.isEmpty()) {
            const int id = QFontDatabase::addApplicationFontFromData(read.bytes);
            if (id < 0) {
                qCWarning(lcFontSetting) << "the text engine refused font file" << path;
                co_return QString();
            }
            registered = QFontDatabase::applicationFontFamilies(id);
            registeredContents().insert(read.digest, registered);
        }
    }
    registeredFiles().insert(key, registered);
    // The engine knows the file under the family names inside it; the entry asks for the name shown in the
    // list, so that name is made to find the registered family.
    QStringList substitutes;
    for (const QString &name : registered) {
        if (name != family)
            substitutes.append(name);
    }
    // The file chosen now wins over an installed family offered under the same name.
    if (!substitutes.isEmpty() && !QFontDatabase::families().contains(family)) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes);
    }
    co_return family;
}

QCoro::Task<> FontSettingUtils::pickFontFile()
{
    const QString chosen = co_await UiBridge::instance().pickFile(
        QStringLiteral("选择字体文件"), {QStringLiteral("字体文件 (*.ttf *.TTF)")});
    if (chosen.isEmpty() || QFileInfo(chosen).fileName().isEmpty())
        co_return;
    const QString target = QDir(PathUtils::appDir()).filePath(QStringLiteral("font/") + QFileInfo(chosen).fileName());
    const QString copy = FileUtils::copy(chosen, target);
    if (copy.isEmpty())
        co_return;
    QString name;
    try {
        name = co_await TtfUtils::nameFontFile(copy);
    } catch (const std::exception &e) {
        qCDebug(lcFontSetting) << "cannot name font file" << copy << e.what();
        co_return;
    }
    if (co_await chooseEditorFont(name + entrySeparator + copy))
        co_return;
    // Refused: the copy goes again, unless the font chosen before is that very file.
    if (splitEntry(SettingUtils::editorFontFamily().getValue()).second != copy)
        QFile::remove(copy);
}

QCoro::Task<> FontSettingUtils::resetDefaultFontFamily()
{
    co_await SettingUtils::editorFontFamily().setValue(QString());
    editorFontFamily().set(QString());
}
