/*
 * Keeps the bar and border colours, each as a pair of integer settings for light and dark mode.
 * Reads turn the stored number into a QColor and writes turn the colour back into a number. The
 * settings are made on first use and registered so that SettingUtils::reloadAll() rereads them.
 */
#include "core/setting/setting_editor_colors.h"

#include <cmath>

#include "core/setting/setting_utils.h"
#include "core/utils/color_utils.h"

namespace {

// The setting is never deleted, so the returned reference and the pointer held by the reload
// callback stay valid.
IntSetting &made(const char *key, quint32 def)
{
    auto *setting = new IntSetting(QString::fromLatin1(key), def);
    SettingUtils::addReload([setting] { setting->reload(); });
    return *setting;
}

QColor colorOf(const IntSetting &setting)
{
    return ColorUtils::fromArgb(static_cast<quint32>(setting.getValue()));
}

} // namespace

IntSetting &SettingEditorBarColor::setting(bool isDark)
{
    // The first call makes the settings of both modes, whichever mode is asked for.
    static IntSetting &s_light = made("SettingEditorBarColor", defLight);
    static IntSetting &s_dark = made("SettingEditorBarColorDark", defDark);
    return isDark ? s_dark : s_light;
}

QColor SettingEditorBarColor::getValue(bool isDark)
{
    return colorOf(setting(isDark));
}

QCoro::Task<> SettingEditorBarColor::setValue(QColor color, bool isDark)
{
    return setting(isDark).setValue(IntColorComponents::getValue(color));
}

double SettingEditorBarColor::getAlpha(bool isDark)
{
    // An alpha byte of 127 is 0.498 and gives 0.49, where rounding would give 0.5.
    const double alpha = IntColorComponents::intAlpha(getValue(isDark)) / 255.0;
    // The small lift keeps values such as 153 / 255 = 0.6 from falling to 0.59 through rounding error.
    return std::floor(alpha * 100 + 1e-9) / 100;
}

QCoro::Task<> SettingEditorBarColor::setAlpha(double alpha, bool isDark)
{
    QColor color = getValue(isDark);
    // Clamped because QColor takes only 0 to 1; 1.5 is stored as fully opaque. Red, green and blue
    // stay as read.
    color.setAlphaF(static_cast<float>(qBound(0.0, alpha, 1.0)));
    return setValue(color, isDark);
}

IntSetting &SettingEditorBorderColor::setting(bool isDark)
{
    static IntSetting &s_light = made("SettingEditorBorderColor", defLight);
    static IntSetting &s_dark = made("SettingEditorBorderColorDark", defDark);
    return isDark ? s_dark : s_light;
}

QColor SettingEditorBorderColor::getValue(bool isDark)
{
    return colorOf(setting(isDark));
}

QCoro::Task<> SettingEditorBorderColor::setValue(QColor color, bool isDark)
{
    return setting(isDark).setValue(IntColorComponents::getValue(color));
}
