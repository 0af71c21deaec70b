/*
 * Defines the accessors of the program-wide settings through one macro and keeps the list of
 * callbacks that reread them. The first call of an accessor constructs its setting and adds a
 * reload callback; later calls return the same object. reloadAll() thus reaches only settings
 * already in use, and a Setting made afterwards reads the store in its own constructor. Other
 * setting classes join the same list through addReload().
 */
#include "core/setting/setting_utils.h"

#include <QList>

namespace {

// A function-local static, so the list exists as soon as the first setting registers, whatever the
// order in which static objects are initialised.
QList<std::function<void()>> &reloads()
{
    static QList<std::function<void()>> s_reloads;
    return s_reloads;
}

// Settings live until the program ends and are never destroyed, so no view outlives the observable it watches.
template <typename S, typename... Args> S &made(Args &&...args)
{
    auto *setting = new S(std::forward<Args>(args)...);
    // The callback holds a bare pointer, which relies on the setting never being deleted. made()
    // runs only as the initialiser of a static, so each setting is registered once.
    SettingUtils::addReload([setting] { setting->reload(); });
    return *setting;
}

QString colorText(quint32 argb)
{
    // Backgrounds are text settings because they can also name a picture, so a default colour has
    // to be given as decimal text: 0xFFFFFFFF becomes "4294967295".
    return QString::number(argb);
}

} // namespace

// Expands to one accessor, whose name and type must match a declaration in the class. Everything
// after the name goes unchanged to the setting's constructor, so the order follows the type: the
// plain settings take the key first, then the default and, for some numbers, the lowest and
// highest value, while Setting<T> takes the default before the key. The arguments are evaluated on
// the first call only. A type with a comma in its template arguments would be split by the
// preprocessor.
#define PLUMEO_SETTING(Type, name, ...)                                                                                \
    Type &SettingUtils::name()                                                                                         \
    {                                                                                                                  \
        static Type &s = made<Type>(__VA_ARGS__);                                                                      \
        return s;                                                                                                      \
    }

// The key is what ties a setting to its saved value: with a changed key the old value is no longer
// found and the default shows instead. Accessor names can change freely, as the key is written out
// separately. Colour defaults such as 0xFF1A1A1C are unsigned literals, so they reach the 64-bit
// setting as positive numbers, here 4279900700.
PLUMEO_SETTING(DoubleSetting, editorFontSize, QStringLiteral("editorFontSize"), defEditorFontSize, 4.0, 36.0)
PLUMEO_SETTING(StringSetting, editorFontFamily, QStringLiteral("editorFontFamily"), QString())
PLUMEO_SETTING(BoolSetting, editorFontItalic, QStringLiteral("editorFontItalic"), false)
PLUMEO_SETTING(BoolSetting, editorFontUnderline, QStringLiteral("editorFontUnderline"), false)
PLUMEO_SETTING(Setting<OvFontWeight>, ovFontWeight, OvFontWeight::Normal, QStringLiteral("ovFontWeight"))
PLUMEO_SETTING(IntSetting, editorFontColor, QStringLiteral("editorFontColor"), 0xFF1A1A1C)
PLUMEO_SETTING(IntSetting, editorFontColorDark, QStringLiteral("editorFontColorDark"), 0xFFBBBBBB)

// The key differs from the member's name; existing stores use this key.
PLUMEO_SETTING(IntSetting, editorLayoutRowSpacing, QStringLiteral("editorLayoutLineSpacing"), 18, 0, 50)
PLUMEO_SETTING(
    IntSetting, editorLayoutFontSpacing, QStringLiteral("editorLayoutFontSpacing"), defEditorLayoutFontSpacing, 0, 50)
PLUMEO_SETTING(Setting<LayoutTitleAlign>, editorLayoutTitleAlign, LayoutTitleAlign::Center,
    QStringLiteral("editorLayoutTitleAlign"))
PLUMEO_SETTING(BoolSetting, editorLayoutTransparentTitleBar, QStringLiteral("editorLayoutTransparentTitleBar"), true)
PLUMEO_SETTING(BoolSetting, editorLayoutBottomInfoBar, QStringLiteral("editorLayoutBottomInfoBar"), true)

PLUMEO_SETTING(BoolSetting, editorRowLineShow, QStringLiteral("editorRowLineShow"), false)
PLUMEO_SETTING(BoolSetting, editorRowLineCenter, QStringLiteral("editorRowLineCenter"), true)
PLUMEO_SETTING(BoolSetting, editorRowLineDash, QStringLiteral("editorRowLineDash"), false)
PLUMEO_SETTING(IntSetting, editorRowLineWidth, QStringLiteral("editorRowLineWidth"), 2, 1, 10)
PLUMEO_SETTING(DoubleSetting, editorRowLineOpacity, QStringLiteral("editorRowLineOpacity"), 0.3, 0.1, 1.0)

PLUMEO_SETTING(StringSetting, editorPortraitBg, QStringLiteral("editorPortraitBg"), colorText(0xFFFFFFFF))
PLUMEO_SETTING(StringSetting, editorLandscapeBg, QStringLiteral("editorLandscapeBg"), colorText(0xFFF5F6F9))
PLUMEO_SETTING(StringSetting, editorPortraitBgDark, QStringLiteral("editorPortraitBgDark"), colorText(0xFF1A1A1C))
PLUMEO_SETTING(StringSetting, editorLandscapeBgDark, QStringLiteral("editorLandscapeBgDark"), colorText(0xFF1A1A1C))
PLUMEO_SETTING(StringSetting, editorBgEffects, QStringLiteral("editorBgEffects"), QStringLiteral("原图"))

PLUMEO_SETTING(
    Setting<EditorRightAreaType>, editorRightAreaType, EditorRightAreaType::Hide, QStringLiteral("editorRightAreaType"))
PLUMEO_SETTING(BoolSetting, isShowQuickInputBar, QStringLiteral("isShowQuickInputBar"), true)
PLUMEO_SETTING(BoolSetting, isTwinSymbol, QStringLiteral("isTwinSymbol"), false)
PLUMEO_SETTING(BoolSetting, isForceFullSpace, QStringLiteral("isForceFullSpace"), true)
PLUMEO_SETTING(BoolSetting, isClearExtraSpace, QStringLiteral("isClearExtraSpace"), true)
PLUMEO_SETTING(StringSetting, paragraphIndent, QStringLiteral("paragraphIndent"), QStringLiteral("two"))
PLUMEO_SETTING(StringSetting, paragraphLine, QStringLiteral("paragraphLine"), QStringLiteral("one"))
PLUMEO_SETTING(BoolSetting, openMoveToBottom, QStringLiteral("openMoveToBottom"), false)
PLUMEO_SETTING(BoolSetting, showEditorSyncButton, QStringLiteral("showEditorSyncButton"), false)
PLUMEO_SETTING(BoolSetting, isOnlyTextMode, QStringLiteral("isOnlyTextMode"), false)

PLUMEO_SETTING(BoolSetting, isCatalogReverse, QStringLiteral("isCatalogReverse"), false)
PLUMEO_SETTING(StringSetting, shelfMode, QStringLiteral("shelfMode"), QStringLiteral("grid"))
PLUMEO_SETTING(BoolSetting, isShowFlag, QStringLiteral("isShowFlag"), true)
PLUMEO_SETTING(BoolSetting, isFlagFollowTheme, QStringLiteral("isFlagFollowTheme"), true)
PLUMEO_SETTING(BoolSetting, isShowShadow, QStringLiteral("isShowShadow"), true)

PLUMEO_SETTING(Setting<ReaderStyle>, readerStyle, ReaderStyle::Parchment, QStringLiteral("readerStyle"))
PLUMEO_SETTING(DoubleSetting, readerFontSize, QStringLiteral("readerFontSize"), 17.0, 10.0, 30.0)
PLUMEO_SETTING(IntSetting, readerRowSpacing, QStringLiteral("readerRowSpacing"), 18, 5, 30)
PLUMEO_SETTING(BoolSetting, isReaderDarkMode, QStringLiteral("isReaderDarkMode"), false)

PLUMEO_SETTING(StringSetting, lockPassword, QStringLiteral("lockPassword"), QString())
PLUMEO_SETTING(IntSetting, lockApplyCloseTime, QStringLiteral("lockApplyCloseTime"), -1)
PLUMEO_SETTING(ThemeModeSetting, themeMode)
PLUMEO_SETTING(BoolSetting, isAgreeAgreement, QStringLiteral("isAgreeAgreement"), false)
PLUMEO_SETTING(StringSetting, orientationMode, QStringLiteral("orientationMode"), QStringLiteral("portrait"))
PLUMEO_SETTING(IntSetting, loginTipCloseTime, QStringLiteral("loginTipCloseTime"), 0)

#undef PLUMEO_SETTING

void SettingUtils::reloadAll()
{
    // Callbacks run in the order in which the settings were first used, which can differ from run
    // to run, so a reload must not count on another having run before it.
    for (const auto &reload : reloads())
        reload();
}

void SettingUtils::addReload(std::function<void()> reload)
{
    // Entries are never taken out, so whatever a callback captures has to live until the program
    // ends. Adding the same setting twice would make reloadAll() read it twice.
    reloads().append(std::move(reload));
}
