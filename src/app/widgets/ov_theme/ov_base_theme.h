#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// One complete colour set of the application. Every view takes its colours from these roles.
class OvBaseTheme
{
public:
    // The name and every role are set by OvLightTheme or OvDarkTheme.
    QString name;
    bool isDark = false;

    QColor theme;
    QColor titleBarBg;
    QColor titleBarText;
    QColor text00;
    QColor text33;
    QColor text66;
    QColor grey80;
    QColor text99;
    QColor textAA;
    QColor iconC7;
    QColor danger;
    QColor textFF;
    QColor hintC8;
    QColor link;
    QColor itemBgF4;
    QColor buttonEE;
    QColor pageF7;
    QColor cardFF;
    QColor barTranslucent;
    QColor toolText;
    QColor overlay22;
    QColor borderF4;
    QColor checkBorder;
    QColor dividerE8;
    QColor borderCC;
    QColor hoverF4;
    QColor fillEE;

    double imageOpacity = 1.0;
    QColor selectedBg;

    bool operator==(const OvBaseTheme &) const = default;

    // The blend used while moving from this set to another: a fresh set of this set's own kind in which only the main
    // colour, the title-bar background, text00, text33, pageF7, cardFF and hoverF4 move towards the other's values.
    OvBaseTheme lerp(const OvBaseTheme &other, double t) const;

    // The palette that stock widgets (fields, scroll bars, menus of the standard controls) draw with.
    QPalette palette() const;
};

// A light preset: the light roles with the preset's main colour.
class OvLightTheme final : public OvBaseTheme
{
public:
    OvLightTheme(const QString &presetName, QColor mainColor);
};

// The one dark set, "深色模式".
class OvDarkTheme final : public OvBaseTheme
{
public:
    OvDarkTheme();
};

// A colour from a 32-bit ARGB value.
inline QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}
