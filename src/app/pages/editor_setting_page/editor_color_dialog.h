#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QPoint>

#include "widgets/ov_view/ov_stateless_view.h"

class OvColorPicker;

// The colour popup shared by the theme panel, the font panel and the background sheet: the kit's colour picker in
// a 300 by 280 box near the window's right edge. Every colour the picker hands out (a swatch, each move in the
// field or on the hue slider, "应用") goes to the callback at once, so the editor follows a drag. Nothing inside
// closes it; a press outside does.
class EditorColorDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorColorDialog)

public:
    static constexpr quint32 fallbackColor = 0xFF999999;
    static constexpr int boxWidth = 300;
    static constexpr int boxHeight = 280;

    EditorColorDialog(std::optional<QColor> defaultColor, std::function<void(QColor)> onPicked,
        std::optional<QList<QColor>> presetColors = std::nullopt, QWidget *parent = nullptr);

    QColor defaultColor() const { return m_defaultColor; }
    OvColorPicker *picker() const { return m_picker; }

    // Opens the popup at x = the window's width - 340 and y = the position's y + 16 (16 without one); the
    // position is in the window's coordinates. Takes the dialog; returns false when another popup is open.
    bool show(const QWidget *context, std::optional<QPoint> position);
    // Where show() puts the popup for a window of the given width.
    static QPoint placement(int windowWidth, std::optional<QPoint> position);

protected:
    QWidget *onBuild() override;

private:
    QColor m_defaultColor;
    std::function<void(QColor)> m_onPicked;
    std::optional<QList<QColor>> m_presetColors;
    OvColorPicker *m_picker = nullptr;
};
