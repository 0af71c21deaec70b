/*
 * Defines the built-in editor themes and reads and writes the editor's background and colours in
 * the settings. isDarkShown() chooses the mode and bgSetting() the slot, since backgrounds are
 * stored per mode and per orientation. Stored background text passes through EditorBgValue::parse,
 * which sorts it into colour, built-in picture, file or unusable. setTheme fills the slots of the
 * theme's own mode before it switches the application's mode. A picked picture is cropped, copied,
 * and only then stored through setEditorBg.
 */
#include "core/utils/editor_theme_utils.h"

#include <QDir>
#include <QLoggingCategory>

#include "core/services/orientation_utils.h"
#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/color_utils.h"
#include "core/utils/file_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/image_pick_utils.h"
#include "core/utils/path_utils.h"

Q_LOGGING_CATEGORY(lcEditorTheme, "plumeo.editor.theme")

namespace {

// A colour of the given RGB at an opacity; the alpha byte is the opacity times 255, rounded.
constexpr quint32 at(quint32 rgb, double opacity)
{
    // The mask drops the alpha that rgb brings along, so a constant such as white can be passed:
    // at(white, 0.2) has alpha 51 and gives 0x33FFFFFF.
    return (quint32(opacity * 255 + 0.5) << 24) | (rgb & 0xFFFFFF);
}

constexpr quint32 white = 0xFFFFFFFF;
constexpr quint32 black = 0xFF000000;
constexpr quint32 faint = 0x05000000;
constexpr quint32 transparent = 0x00000000;
constexpr quint32 text22 = 0xFF222222;
constexpr quint32 textBB = 0xFFBBBBBB;

// Holds the one query shared by setDarkModeQuery and isDarkShown; it is empty until one is
// installed.
std::function<bool()> &darkQuery()
{
    static std::function<bool()> query;
    return query;
}

// Decimal without a prefix, the form that EditorBgValue::colorOf reads back: 0xFFF5F6F9 becomes
// "4294309625".
QString colorText(quint32 argb)
{
    return QString::number(argb);
}

// The "assets/" prefix is what EditorBgValue::parse recognises as a built-in picture, so the two
// must stay in step.
QString paper(const char *name)
{
    return QStringLiteral("assets/papers/") + QString::fromUtf8(name) + QStringLiteral(".png");
}

// Both variant flags are false, so getThumb and getBackgroundLandscape return the colour text
// unchanged.
EditorTheme colorTheme(const char *name, bool isDark, quint32 background, quint32 bar, quint32 border, quint32 font)
{
    return EditorTheme{QString::fromUtf8(name), isDark, false, false, colorText(background), bar, border, font};
}

EditorTheme pictureTheme(const char *name, bool isDark, const char *file, bool landscape, bool thumb, quint32 bar,
    quint32 border, quint32 font)
{
    // The values are matched to the fields of EditorTheme by position. The two flags are both
    // bool, so swapping them would still compile.
    return EditorTheme{QString::fromUtf8(name), isDark, landscape, thumb, paper(file), bar, border, font};
}

// Returns the setting itself, not its value, so callers can read it, write it or ask for its
// default.
StringSetting &bgSetting(bool isDark, bool landscape)
{
    if (isDark)
        return landscape ? SettingUtils::editorLandscapeBgDark() : SettingUtils::editorPortraitBgDark();
    return landscape ? SettingUtils::editorLandscapeBg() : SettingUtils::editorPortraitBg();
}

} // namespace

QString EditorTheme::getThumb() const
{
    // The variant's name comes from the suffix alone: "assets/papers/条纹.png" becomes
    // "assets/papers/条纹_thumb.png". hasThumb therefore has to match the pictures that exist.
    return hasThumb ? QString(background).replace(QStringLiteral(".png"), QStringLiteral("_thumb.png")) : background;
}

QString EditorTheme::getBackgroundLandscape() const
{
    // A theme without the variant, such as 渐变1, uses the same picture in both orientations.
    return hasLandscape ? QString(background).replace(QStringLiteral(".png"), QStringLiteral("_landscape.png"))
                        : background;
}

QColor EditorBgValue::color() const
{
    // Pictures and unusable values give an invalid QColor, which callers can tell from a real
    // colour with isValid().
    return isColor() ? ColorUtils::fromArgb(argb) : QColor();
}

std::optional<quint32> EditorBgValue::colorOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only plain digits: toULongLong would also take a sign or a "0x" prefix with base 0.
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // Read as 64 bits so that a value just past the limit, 4294967296, is seen and refused instead
    // of wrapping to 0. Longer digit strings that overflow even this type clear ok.
    const qulonglong value = trimmed.toULongLong(&ok, 10);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

// Only a colour tolerates surrounding spaces; a path is compared and kept exactly as stored.
// Whether the picture exists is not checked here.
EditorBgValue EditorBgValue::parse(const QString &text)
{
    if (const auto argb = colorOf(text))
        return EditorBgValue{Kind::Color, *argb, QString()};
    if (text.startsWith(QLatin1String("assets/")))
        return EditorBgValue{Kind::Asset, 0, text};
    // Qt counts paths starting with ":" as absolute because they name compiled-in resources. They
    // are excluded so that a File value always means a path on disk.
    if (QDir::isAbsolutePath(text) && !text.startsWith(QLatin1String(":")))
        return EditorBgValue{Kind::File, 0, text};
    return EditorBgValue{};
}

// The fallback goes through the same parsing, so the result is still Invalid when neither text is
// usable.
EditorBgValue EditorBgValue::parseOr(const QString &text, const QString &fallback)
{
    const EditorBgValue value = parse(text);
    return value.kind == Kind::Invalid ? parse(fallback) : value;
}

const EditorTheme &EditorThemeUtils::defTheme()
{
    static const EditorTheme theme = colorTheme("默认", false, 0xFFF5F6F9, white, faint, text22);
    return theme;
}

const EditorTheme &EditorThemeUtils::defDarkTheme()
{
    static const EditorTheme theme = colorTheme("酷黑", true, 0xFF1A1A1C, at(0x333333, 0.6), faint, textBB);
    return theme;
}

const QList<EditorTheme> &EditorThemeUtils::editorThemes()
{
    // Built on the first call. The two default themes are copied in from their own functions, so
    // each compares equal to its entry here.
    static const QList<EditorTheme> themes{
        defTheme(),
        colorTheme("护眼", false, 0xFFD1E8CF, at(white, 0.3), faint, text22),
        colorTheme("浅紫", false, 0xFFC5D0F4, at(white, 0.2), faint, text22),
        colorTheme("樱粉", false, 0xFFEAC9D0, at(white, 0.2), faint, text22),
        colorTheme("浅蓝", false, 0xFFC6E9EB, at(white, 0.3), faint, 0xFF151A20),
        colorTheme("淡黄", false, 0xFFFBF5EA, at(white, 0.5), faint, text22),
        colorTheme("古黄", false, 0xFFE8D8C3, at(white, 0.2), faint, text22),
        pictureTheme("黄石纹", false, "黄石纹", true, true, at(white, 0.3), faint, text22),
        // The first parchment's picture has no number in its name.
        pictureTheme("羊皮纸1", false, "羊皮纸", true, true, at(white, 0.3), faint, text22),
        pictureTheme("羊皮纸2", false, "羊皮纸2", true, true, at(white, 0.3), faint, text22),
        pictureTheme("条纹", false, "条纹", true, true, at(white, 0.5), faint, text22),
        pictureTheme("星空蓝", true, "星空蓝", true, true, at(0x0F1941, 0.1), faint, textBB),
        colorTheme("蓝黑", true, 0xFF222D37, at(0x2E3A49, 0.8), faint, textBB),
        defDarkTheme(),
        pictureTheme("磨砂黑", true, "磨砂黑", true, false, at(0x333333, 0.0), transparent, textBB),
        pictureTheme("磨砂白", false, "磨砂白", true, false, at(white, 0.0), transparent, text22),
        pictureTheme("孤舟", false, "孤舟", true, true, at(white, 0.0), transparent, text22),
        pictureTheme("忆江南", false, "忆江南", true, true, at(white, 0.15), transparent, 0xFF313125),
        pictureTheme("侠客", false, "侠客", true, true, at(white, 0.15), transparent, text22),
        pictureTheme("油纸伞", false, "油纸伞", true, true, at(white, 0.2), transparent, text22),
        pictureTheme("渐变1", false, "渐变1", false, true, at(white, 0.3), transparent, black),
        pictureTheme("渐变2", false, "渐变2", false, true, at(white, 0.2), transparent, black),
        pictureTheme("薄雾", false, "薄雾", true, true, at(white, 0.4), transparent, black),
        pictureTheme("落花", false, "落花", true, true, at(white, 0.2), transparent, black),
        pictureTheme("落雪", false, "落雪", true, true, at(white, 0.4), transparent, black),
        pictureTheme("晴空", false, "晴空", true, true, at(white, 0.15), transparent, text22),
        pictureTheme("丛林", false, "丛林", true, true, at(white, 0.3), transparent, text22),
        pictureTheme("植物", false, "植物", true, true, at(white, 0.2), transparent, text22),
        pictureTheme("猫咪", false, "猫咪", true, true, at(white, 0.25), transparent, text22),
        pictureTheme("怪兽", false, "怪兽", true, true, at(white, 0.25), transparent, text22),
        pictureTheme("远山", false, "远山", true, true, at(white, 0.3), transparent, text22),
        pictureTheme("沙滩", false, "沙滩", true, true, at(white, 0.2), transparent, 0xFF473E0F),
        pictureTheme("云朵", false, "云朵", true, true, at(white, 0.15), transparent, black),
        pictureTheme("竹叶", false, "竹叶", true, true, at(white, 0.0), transparent, black),
        pictureTheme("地图", false, "地图", true, true, at(white, 0.25), transparent, black),
    };
    return themes;
}

// Replaces an earlier query. An empty function brings back the fallback to the theme mode setting.
void EditorThemeUtils::setDarkModeQuery(std::function<bool()> query)
{
    darkQuery() = std::move(query);
}

bool EditorThemeUtils::isDarkShown()
{
    if (darkQuery())
        return darkQuery()();
    return SettingUtils::themeMode().getValue() == ThemeMode::Dark;
}

bool EditorThemeUtils::isLandscape()
{
    return OrientationUtils::orientation().value() == Orientation::landscape;
}

QString EditorThemeUtils::getEditorBg()
{
    return bgSetting(isDarkShown(), isLandscape()).getValue();
}

EditorBgValue EditorThemeUtils::getEditorBgValue()
{
    const StringSetting &setting = bgSetting(isDarkShown(), isLandscape());
    // The default comes from the same slot as the text, so an unusable dark landscape value falls
    // back to the dark landscape default.
    return EditorBgValue::parseOr(setting.getValue(), setting.defValue());
}

// The value is taken by copy because the coroutine may suspend between the two writes, and a
// reference could outlive the caller's string.
QCoro::Task<> EditorThemeUtils::setEditorBg(QString value)
{
    // Read once, before the first suspension: if the shown mode changed between the writes, asking
    // again would put the two orientations into different modes.
    const bool dark = isDarkShown();
    co_await bgSetting(dark, false).setValue(value);
    co_await bgSetting(dark, true).setValue(value);
}

quint32 EditorThemeUtils::getEditorFontColor()
{
    const IntSetting &s = isDarkShown() ? SettingUtils::editorFontColorDark() : SettingUtils::editorFontColor();
    return quint32(s.getValue());
}

QColor EditorThemeUtils::editorFontColor()
{
    return ColorUtils::fromArgb(getEditorFontColor());
}

QCoro::Task<> EditorThemeUtils::setEditorFontColor(quint32 argb)
{
    IntSetting &s = isDarkShown() ? SettingUtils::editorFontColorDark() : SettingUtils::editorFontColor();
    // Widened to 64 bits because an opaque colour exceeds a signed 32-bit integer: 0xFF222222 is
    // stored as 4280427042. getEditorFontColor narrows it back.
    co_await s.setValue(qint64(argb));
}

QColor EditorThemeUtils::getBarColor()
{
    return SettingEditorBarColor::getValue(isDarkShown());
}

QColor EditorThemeUtils::getBorderColor()
{
    return SettingEditorBorderColor::getValue(isDarkShown());
}

// The writes go by the theme's own mode, not the shown one. Choosing the dark 星空蓝 while light mode
// is shown fills the dark slots, leaves the light ones as they were, and then switches to dark.
QCoro::Task<> EditorThemeUtils::setTheme(EditorTheme theme)
{
    const bool dark = theme.isDark;
    co_await bgSetting(dark, false).setValue(theme.background);
    co_await bgSetting(dark, true).setValue(theme.getBackgroundLandscape());
    IntSetting &font = dark ? SettingUtils::editorFontColorDark() : SettingUtils::editorFontColor();
    co_await font.setValue(qint64(theme.fontColor));
    co_await SettingEditorBarColor::setValue(ColorUtils::fromArgb(theme.barColor), dark);
    co_await SettingEditorBorderColor::setValue(ColorUtils::fromArgb(theme.borderColor), dark);
    // Asked after the writes, so a mode change during them is taken into account.
    if (dark == isDarkShown())
        co_return;
    // Has to be checked before the write below, which replaces System and so ends following the
    // system.
    if (SettingUtils::themeMode().getValue() == ThemeMode::System)
        UiBridge::toastLong(QString::fromUtf8(modeToast));
    // Comes last, so that the settings of the new mode already hold the theme when the mode
    // changes.
    co_await SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light);
}

QString EditorThemeUtils::storePickedPicture(const QString &croppedFile)
{
    // A new UUID for each pick keeps an earlier background file from being overwritten and makes
    // the stored path differ from the previous one.
    const QString target = QDir(PathUtils::appDir())
                               .filePath(QString::fromLatin1(pictureFolder) + QLatin1Char('/') + IdUtils::createUUID()
                                   + QStringLiteral(".jpg"));
    const QString copied = FileUtils::copy(croppedFile, target);
    if (copied.isEmpty())
        qCWarning(lcEditorTheme) << "the picked background could not be copied from" << croppedFile;
    return copied;
}

QCoro::Task<> EditorThemeUtils::pickEditorImageBg(QSize windowSize)
{
    const std::optional<QString> cropped = co_await ImagePickUtils::pickImage(windowSize.width(), windowSize.height());
    // A pick can end without a result in two ways, no value or an empty path, and both leave the
    // background as it is.
    if (!cropped || cropped->isEmpty())
        co_return;
    const QString path = storePickedPicture(*cropped);
    if (path.isEmpty())
        co_return;
    // The mode is read inside setEditorBg, after the pick and the copy, so the picture goes to the
    // mode shown when the pick ends, not when it began.
    co_await setEditorBg(path);
}
