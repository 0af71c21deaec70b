#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "core/enums/ov_font_weight.h"

struct OvTextShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;

    bool operator==(const OvTextShadow &) const = default;
};

// A colour that carries its own mask: the glyphs are drawn in the colour with a blur that acts only inside their
// outlines (sigma in logical pixels), which thins them a little. How closely a renderer follows the blur is its own
// business; the colour is always used.
struct OvTextForeground
{
    QColor color;
    qreal innerBlurSigma = 0;

    bool operator==(const OvTextForeground &) const = default;
};

// The usual text-style values; what is absent falls back to the surrounding default.
struct OvTextStyle
{
    std::optional<qreal> fontSize;
    std::optional<QColor> color;
    // 100 to 900, as QFont::Weight counts.
    std::optional<int> fontWeight;
    // Line height as a factor of the font size.
    std::optional<qreal> height;
    QString fontFamily;
    QStringList fontFamilyFallback;
    // Logical pixels added after each character.
    std::optional<qreal> letterSpacing;
    bool italic = false;
    bool underline = false;
    bool lineThrough = false;
    QList<OvTextShadow> shadows;
    // Set in place of color by the thin weight look.
    std::optional<OvTextForeground> foreground;

    bool operator==(const OvTextStyle &) const = default;

    // A font of the style at the given size in logical pixels (fractions kept).
    QFont toFont(qreal pixelSize) const;
    // The colour the glyphs are drawn in: the foreground's, else the colour, else black.
    QColor paintColor() const;
    // Line pitch in pixels for the given size: the size times the height factor, 0 without one.
    qreal linePitch(qreal pixelSize) const { return height ? pixelSize * *height : 0; }
};

class FontWeightUtils final
{
public:
    // Tunes the weight of the default font family and adds the fallback families every text carries: for an
    // empty family or one of the default face, a regular (or absent) weight becomes 300 and bold becomes 400,
    // each with a faint shadow in the text colour (1 % and 1.5 % of the size) that makes up for the lighter face.
    static OvTextStyle applySytOptimization(OvTextStyle style);

    // Renders the editor's four-step weight (the setting ovFontWeight) into a copy of the style:
    // - slightlyThin: no weight change; the colour moves into a foreground with an inner blur of 1 % of the size
    //   (of 14 when the style has none);
    // - normal: applySytOptimization;
    // - slightlyBold: the shadows become one hairline shadow in the colour, offset (0.4, 0.1);
    // - bold: weight 700, then applySytOptimization.
    // A style without a colour is taken as black.
    static OvTextStyle applyOvFontWeight(OvTextStyle style);
    static OvTextStyle applyOvFontWeight(OvTextStyle style, OvFontWeight weight);

    // applyOvFontWeight as the installed faces can show it. The lightened weights of the default face (300 for the
    // regular step, 400 for bold) and their shadows assume a face with a light weight. A face without one shows
    // weight 300 in its regular face, and the bold step would come out as that face with a faint shadow, no heavier
    // than the slightly bold one. On such a face the regular and bold steps keep their own weight (the regular and
    // the bold face) without that shadow. The slightly bold step's hairline shadow can make a regular face look as
    // heavy as its bold face; the bold step in a bold face carries that shadow too, so it stays the heaviest.
    static OvTextStyle applyOvFontWeightToFace(OvTextStyle style, OvFontWeight weight);
    // Whether the family (the interface family when empty) has a face lighter than its regular one.
    static bool hasLightFace(const QString &family);

private:
    FontWeightUtils() = delete;
};
