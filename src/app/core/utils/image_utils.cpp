/*
 * Loads pictures from the Qt resources on the worker pool and logs a warning when nothing could be
 * decoded.
 */
#include "core/utils/image_utils.h"

#include <QImageReader>
#include <QLoggingCategory>

#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcImageUtils, "plumeo.image")

} // namespace

QCoro::Task<QImage> ImageUtils::loadLocal(QString assetPath)
{
    // "assets/a.png" becomes ":/assets/a.png"; a path that already has the resource prefix is used
    // unchanged.
    const QString resource = assetPath.startsWith(QLatin1String(":/")) ? assetPath : QStringLiteral(":/") + assetPath;
    const QImage image = co_await TaskUtils::onPool([resource]() {
        QImageReader reader(resource);
        return reader.read();
    });
    if (image.isNull())
        qCWarning(lcImageUtils).noquote() << "no picture at" << assetPath;
    co_return image;
}
