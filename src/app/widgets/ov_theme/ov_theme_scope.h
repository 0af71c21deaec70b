#pragma once

#include <QWidget>

#include "widgets/ov_theme/ov_base_theme.h"

// Forces one colour set on everything inside it (a sheet shown dark whatever the window shows, a gallery scene).
// Its palette follows the set so stock widgets inside match.
class OvThemeScope final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvThemeScope)

public:
    explicit OvThemeScope(const OvBaseTheme &theme, QWidget *parent = nullptr);

    const OvBaseTheme &theme() const { return m_theme; }
    // Everything inside paints with the new colours from its next repaint on.
    void setTheme(const OvBaseTheme &theme);
    // The nearest scope at or above the widget, or null.
    static const OvThemeScope *of(const QWidget *widget);

private:
    OvBaseTheme m_theme;
};
