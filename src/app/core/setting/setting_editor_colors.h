#pragma once

#include <QColor>

#include <qcoro/qcorotask.h>

#include "core/setting/value_setting.h"

// The bar and border colours of the desktop editing screen, one setting for light and one for dark mode, kept as
// 32-bit ARGB. Callers pass whether the dark theme is shown now (the theme layer knows).
class SettingEditorBarColor final
{
public:
    static constexpr quint32 defLight = 0xFFFFFFFF;
    static constexpr quint32 defDark = 0x99333333; // 0xFF333333 at alpha 0.6

    static IntSetting &setting(bool isDark);
    static QColor getValue(bool isDark);
    static QCoro::Task<> setValue(QColor color, bool isDark);
    // Alpha from 0 to 1, cut (not rounded) to two decimals.
    static double getAlpha(bool isDark);
    // Stores the current colour of that mode with the new alpha.
    static QCoro::Task<> setAlpha(double alpha, bool isDark);

private:
    SettingEditorBarColor() = delete;
};

class SettingEditorBorderColor final
{
public:
    static constexpr quint32 defLight = 0x05000000;
    static constexpr quint32 defDark = 0x05000000;

    static IntSetting &setting(bool isDark);
    static QColor getValue(bool isDark);
    static QCoro::Task<> setValue(QColor color, bool isDark);

private:
    SettingEditorBorderColor() = delete;
};
