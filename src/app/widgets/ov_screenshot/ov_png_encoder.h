#pragma once

#include <QByteArray>
#include <QImage>

// PNG encoding with the settings the chapter picture is written with: every row with the Sub filter and zlib at
// a chosen level (2 keeps a tall picture quick to write). Pure; runs on any thread.
class OvPngEncoder final
{
public:
    // An 8-bit RGB PNG of the image (converted to RGB888 first when needed, alpha dropped unblended).
    // Empty for a null image.
    static QByteArray encodeRgb(const QImage &image, int compressionLevel = 2);

private:
    OvPngEncoder() = delete;
};
