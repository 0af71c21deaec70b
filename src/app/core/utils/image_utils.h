#pragma once

#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

// Decoding the application's own picture assets.
class ImageUtils final
{
public:
    // The asset at its "assets/..." path, decoded on the worker pool; a null picture when there is none.
    static QCoro::Task<QImage> loadLocal(QString assetPath);

private:
    ImageUtils() = delete;
};
