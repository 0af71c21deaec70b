#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

struct OvTextShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;

    bool operator==(const OvTextShadow &) const = default;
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

    bool operator==(const OvTextStyle &) const = default;

    // A font of the style at the given size in logical pixels (fractions kept).
    QFont toFont(qreal pixelSize) const;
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

private:
    FontWeightUtils() = delete;
};
