#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include "core/utils/editor_theme_utils.h"
#include "core/utils/file_utils.h"

// One background effect: its name (the stored value of editorBgEffects), its preview icon and the text colour
// that choosing it writes.
struct EffectsBean
{
    QString name;
    QString icon;
    quint32 fontColor = 0;

    bool operator==(const EffectsBean &) const = default;
};

// What is drawn for one background: the picture, the effect over it, the orientation and the size in device
// pixels. Two requests with the same key draw the same frame.
struct EditorBgRequest
{
    EditorBgValue value;
    QString effect;
    bool landscape = false;
    QSize pixelSize;
    // Logical to device pixels; blur radii are given in logical pixels.
    qreal devicePixelRatio = 1;
    // The placeholder box of a picture that cannot be read follows the theme.
    bool dark = false;

    bool operator==(const EditorBgRequest &) const = default;
    QString key() const;
};

// The seven effects and how a background frame is drawn with them. Pure functions of values, safe on the worker
// pool.
class EditorBgEffects final
{
public:
    static constexpr const char *original = "原图";
    static constexpr const char *darken = "暗色";
    static constexpr const char *lighten = "浅色";
    static constexpr const char *glassDark = "毛玻璃·暗";
    static constexpr const char *glassLight = "毛玻璃·浅";
    static constexpr const char *paperTexture = "纸张纹理";
    static constexpr const char *waterDrops = "水珠效果";

    // The seven effects in the order the effects sheet lists them; the first ("原图") writes the given colour,
    // the text colour of the shown mode when the list is made.
    static QList<EffectsBean> effects(quint32 originalFontColor);
    // The known effect of the name, "原图" for any other text.
    static QString normalized(const QString &effect);
    // The picture laid over the blurred background ("" for the effects without one).
    static QString overlayPicture(const QString &effect, bool landscape);

    // The whole frame. A picture that cannot be read gives the placeholder box, except with the paper texture,
    // which then draws nothing (a transparent frame). A colour value fills the frame and ignores the effect.
    static QImage compose(const EditorBgRequest &request);
    // A picture value decoded once, straight at the given device size (stretched, ignoring its aspect ratio, but
    // see keepsAspect):
    // "assets/..." paths only from the compiled-in resources, other paths from their file. Files above
    // maxPictureBytes are refused. Null when there is no such picture or it does not decode.
    static QImage decodeStretched(const EditorBgValue &value, QSize pixelSize);
    // The built-in pictures that belong to no theme ("内置图片") are drawn for windows of any shape: they keep
    // their aspect, cropped about their centre to the window's, where a theme's picture is stretched.
    static bool keepsAspect(const EditorBgValue &value);
    // Where those pictures are: the auspicious clouds and a folder of numbered ones.
    static constexpr const char *cloudsPicture = "assets/papers/祥云_landscape.png";
    static constexpr const char *innerPictureFolder = "assets/papers/inner/";
    static constexpr qint64 maxPictureBytes = FileUtils::maxPictureBytes;
    // A Gaussian blur of the given sigma (device pixels) approximated by three box blurs, edges clamped.
    static void gaussianBlur(QImage &image, qreal sigma);
    static QColor placeholderColor(bool dark);

private:
    EditorBgEffects() = delete;
};
