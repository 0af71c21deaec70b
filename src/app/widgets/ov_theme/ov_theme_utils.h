#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"
#include "widgets/ov_theme/ov_base_theme.h"

class QWidget;

// The application theme: the 32 light presets, the dark set, and which of them the window shows.
class OvThemeUtils final
{
public:
    // The presets in their fixed order, made once.
    static const QList<OvLightTheme> &themes();

    // The light set in use; filled from the preference "appTheme" on first read.
    static Observable<OvBaseTheme> &currentLightTheme();
    // The preset named by "appTheme", or the first preset ("默认") when none has that exact name.
    static OvLightTheme getTheme();
    // Stores the name, shows its preset, and leaves the dark set for the light one if that is what shows now.
    static QCoro::Task<> setLightTheme(QString name);

    // Whether the dark set is what the user sees, whatever the mode setting says.
    static bool isDarkMode();
    // Whether the system asks for dark colours. PLUMEO_SYSTEM_DARK=1 or 0 overrides the platform's palette.
    static bool isSystemDark();
    // Shows the set the system now asks for, when the mode follows the system.
    static void systemAppearanceChanged();

    // The set shown at the root of the window; changes with the preset and the theme mode.
    static Observable<OvBaseTheme> &appTheme();
    // The set in force at the widget: the nearest OvThemeScope above it, else the root set.
    static OvBaseTheme getColors(const QWidget *context);

    // Fusion with a palette from the root set, kept in step with it. Call once after the QApplication exists.
    static void install();

private:
    OvThemeUtils() = delete;
};
