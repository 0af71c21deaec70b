/*
 * Works out which colour set the root of the window shows and pushes it into the application. The
 * stored preset name becomes the current light set; effectiveTheme weighs that against the theme
 * mode and the system's darkness, and appTheme holds the outcome, worked out again when the light
 * set or the mode signals a change. Widgets ask getColors, which prefers an enclosing scope to the
 * root set. The shared observables are made on first use and stay alive, while install hooks the
 * palette and font to them.
 */
#include "widgets/ov_theme/ov_theme_utils.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_style.h"
#include "widgets/ov_theme/ov_theme_scope.h"

namespace {

const QString appThemeKey = QStringLiteral("appTheme");

// The platform's palette as it was before the theme replaced it.
bool &systemPaletteIsDark()
{
    // Evaluated on the first call and then kept. A window colour darker than its text colour
    // counts as dark.
    static bool dark = [] {
        const QPalette p = QGuiApplication::palette();
        return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
    }();
    return dark;
}

// The interface font family and its fallbacks; an empty family gives the one Chinese face of
// OvFontUtils::interfaceFamily (the system's font only when none is installed).
void applyInterfaceFont()
{
    // Captured on the first call, before setFont below replaces it. Each later run starts from
    // this copy, so a family chosen earlier does not linger when the setting changes.
    static const QFont systemFont = QApplication::font();
    QFont font = systemFont;
    const QString chosen = FontSettingUtils::defaultFontFamily().value();
    const QString family = chosen.isEmpty() ? OvFontUtils::interfaceFamily() : chosen;
    if (!family.isEmpty())
        font.setFamilies(QStringList{family} + FontSettingUtils::defaultFontFamilyFallback().value());
    QApplication::setFont(font);
}

OvBaseTheme effectiveTheme()
{
    const ThemeMode mode = SettingUtils::themeMode().getValue();
    // Dark mode wins outright, and System mode defers to isSystemDark; otherwise the current light
    // preset is used. This must not read appTheme, whose initialiser calls it.
    const bool dark = mode == ThemeMode::Dark || (mode == ThemeMode::System && OvThemeUtils::isSystemDark());
    if (dark)
        return OvDarkTheme();
    return OvThemeUtils::currentLightTheme().value();
}

} // namespace

const QList<OvLightTheme> &OvThemeUtils::themes()
{
    static const QList<OvLightTheme> presets = [] {
        const std::pair<const char *, quint32> table[] = {
            {"默认", 0xFF1BB28B},
            {"太空灰", 0xFF6A7798},
            {"蔷薇粉", 0xFFFD7A99},
            {"浪漫紫", 0xFF937CCC},
            {"格调红", 0xFFE55051},
            {"薄荷青", 0xFF3DB3BC},
            {"宝石蓝", 0xFF3073C0},
            {"活力橙", 0xFFFB9B3D},
            {"炫酷黑", 0xFF393A3F},
            {"琉璃紫", 0xFF7189C5},
            {"咖啡褐", 0xFFA68483},
            {"抹茶绿", 0xFF8CBB65},
            {"洋葱粉", 0xFFC77EB5},
            {"翡翠绿", 0xFF61935F},
            {"珊瑚红", 0xFFF07358},
            {"尼罗蓝", 0xFF235787},
            {"海鸥灰", 0xFF7E8A97},
            {"豆瓣绿", 0xFF8AA07B},
            {"豆沙粉", 0xFFEF9B9B},
            {"田园绿", 0xFF71B8B2},
            {"羊驼棕", 0xFFCBAF87},
            {"香叶红", 0xFFF37C74},
            {"香芋紫", 0xFF9281B6},
            {"冰川蓝", 0xFF5689D7},
            {"火岩棕", 0xFF847A8A},
            {"古铜黑", 0xFF222831},
            {"橄榄绿", 0xFF457E77},
            {"胭脂红", 0xFFE84A5F},
            {"云杉绿", 0xFF0A4958},
            {"釉底红", 0xFFCF3B4A},
            {"孔雀蓝", 0xFF374174},
            {"鸦青灰", 0xFF383E56},
        };
        QList<OvLightTheme> list;
        for (const auto &[name, color] : table)
            list.append(OvLightTheme(QString::fromUtf8(name), argb(color)));
        return list;
    }();
    return presets;
}

OvLightTheme OvThemeUtils::getTheme()
{
    const QString name = SpUtils::getString(appThemeKey, QString());
    for (const OvLightTheme &preset : themes()) {
        if (preset.name == name)
            return preset;
    }
    return themes().first();
}

Observable<OvBaseTheme> &OvThemeUtils::currentLightTheme()
{
    // Kept for the program's lifetime, like the settings, so no view outlives it.
    static Observable<OvBaseTheme> *current = [] {
        auto *theme = new Observable<OvBaseTheme>(getTheme());
        // When the settings reload, the preset is looked up again from the stored name, and
        // observers of the light set follow.
        SettingUtils::addReload([theme] { theme->set(getTheme()); });
        return theme;
    }();
    return *current;
}

QCoro::Task<> OvThemeUtils::setLightTheme(QString name)
{
    // The name is stored first because getTheme reads it back; setting the observable earlier
    // would show the old preset again. The mode changes last, so leaving the dark set leads
    // straight to the new preset and not by way of the old one. The test looks at the set being
    // shown, so a dark set that came from System mode also ends in Light mode.
    co_await SpUtils::putString(appThemeKey, std::move(name));
    currentLightTheme().set(getTheme());
    if (isDarkMode())
        co_await SettingUtils::themeMode().setValue(ThemeMode::Light);
}

bool OvThemeUtils::isSystemDark()
{
    const QByteArray forced = qgetenv("PLUMEO_SYSTEM_DARK");
    if (forced == "1")
        return true;
    if (forced == "0")
        return false;
    return systemPaletteIsDark();
}

void OvThemeUtils::systemAppearanceChanged()
{
    appTheme().set(effectiveTheme());
}

bool OvThemeUtils::isDarkMode()
{
    return appTheme().value().isDark;
}

Observable<OvBaseTheme> &OvThemeUtils::appTheme()
{
    // Both sources trigger the same full recomputation. Picking another preset while dark mode is
    // on therefore leaves the dark set in place, and the new preset appears once the mode allows
    // it.
    static Observable<OvBaseTheme> *theme = [] {
        auto *t = new Observable<OvBaseTheme>(effectiveTheme());
        const auto refresh = [t] { t->set(effectiveTheme()); };
        QObject::connect(&currentLightTheme(), &ObservableBase::changed, t, refresh);
        QObject::connect(&SettingUtils::themeMode().observable(), &ObservableBase::changed, t, refresh);
        return t;
    }();
    return *theme;
}

OvBaseTheme OvThemeUtils::getColors(const QWidget *context)
{
    if (const OvThemeScope *scope = OvThemeScope::of(context))
        return scope->theme();
    return appTheme().value();
}

void OvThemeUtils::install()
{
    systemPaletteIsDark(); // read the platform's palette before ours replaces it
    QApplication::setStyle(new OvStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(appTheme().value().palette());
    applyInterfaceFont();
    EditorThemeUtils::setDarkModeQuery(&OvThemeUtils::isDarkMode);
    // The observables outlive an application object, while connections with qApp as context end
    // with it. Remembering the connected application prevents double connections when install runs
    // again on the same one, yet lets a new one be connected.
    static QPointer<QCoreApplication> connectedTo;
    if (connectedTo != qApp) {
        connectedTo = qApp;
        QObject::connect(&appTheme(), &ObservableBase::changed, qApp,
            [] { QApplication::setPalette(appTheme().value().palette()); });
        QObject::connect(&FontSettingUtils::defaultFontFamily(), &ObservableBase::changed, qApp, &applyInterfaceFont);
        QObject::connect(
            &FontSettingUtils::defaultFontFamilyFallback(), &ObservableBase::changed, qApp, &applyInterfaceFont);
    }
}
