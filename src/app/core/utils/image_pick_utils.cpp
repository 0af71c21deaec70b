/*
 * Lets the writer choose a picture and crops it to a frame. Picking runs the open dialog and
 * passes the file to a crop function that must have been installed beforehand, held in a
 * function-local static. The frame calculation and the cropping to a new temporary file keep no
 * state and can be called separately.
 */
#include "core/utils/image_pick_utils.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include "core/utils/file_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/platform_services.h"

namespace {

Q_LOGGING_CATEGORY(lcImage, "plumeo.image")

ImagePickUtils::Cropper &cropper()
{
    static ImagePickUtils::Cropper s_cropper;
    return s_cropper;
}

// The cropped bytes, or empty when the picture cannot be decoded or encoded.
QByteArray cropBytes(const QByteArray &picture, const QRect &frame)
{
    QBuffer input;
    input.setData(picture);
    QImageReader reader(&input);
    // The format is asked for before read(), as the reader may no longer know it afterwards. It
    // comes from the bytes, since a buffer has no file name to go by.
    const QByteArray sourceFormat = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray();
    // A frame reaching past the picture would make QImage::copy fill the outside part with blank
    // pixels, so only the overlap is copied, and no overlap gives the empty result.
    const QRect clipped = frame.intersected(image.rect());
    if (clipped.isEmpty())
        return QByteArray();
    const QImage cropped = image.copy(clipped);
    const bool keep = sourceFormat == "jpeg" || sourceFormat == "jpg" || sourceFormat == "bmp" || sourceFormat == "ico";
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(
        &output, keep ? (sourceFormat == "jpg" ? QByteArray("jpeg") : sourceFormat) : QByteArray("png"));
    if (!writer.write(cropped))
        return QByteArray();
    return bytes;
}

} // namespace

void ImagePickUtils::setCropper(Cropper c)
{
    cropper() = std::move(c);
}

QCoro::Task<std::optional<QString>> ImagePickUtils::pickImage(int width, int height)
{
    const std::shared_ptr<FileDialogService> dialogs = PlatformServices::get<FileDialogService>();
    if (!dialogs) {
        qCWarning(lcImage) << "no file dialog service";
        co_return std::nullopt;
    }
    const std::optional<QString> file = co_await dialogs->openImage(QStringLiteral("选择图片"));
    if (!file || file->isEmpty())
        co_return std::nullopt;
    // The local copy keeps the function and what it captured alive until the crop screen
    // completes, even if setCropper replaces the shared one meanwhile.
    const Cropper crop = cropper();
    if (!crop) {
        qCWarning(lcImage) << "no crop screen installed";
        co_return std::nullopt;
    }
    co_return co_await crop(width, height, *file);
}

QRect ImagePickUtils::initialFrame(const QSize &picture, int width, int height)
{
    if (picture.isEmpty() || width <= 0 || height <= 0)
        return QRect();
    // Compare picture.w / picture.h with width / height without rounding.
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    int frameWidth = 0;
    int frameHeight = 0;
    // A picture wider than the ratio keeps its full height, otherwise its full width. For 1000x800
    // and 3:4, 4000 >= 2400 holds, so the frame is 600x800 and starts at x = 200, y = 0.
    if (pw * height >= ph * width) {
        frameHeight = int(ph);
        frameWidth = int(qRound64(double(ph) * width / height));
    } else {
        frameWidth = int(pw);
        frameHeight = int(qRound64(double(pw) * height / width));
    }
    // Rounding can give 0 for a very thin picture: 1000x1 at 1:3 has a computed width of 0.33,
    // which is raised to 1.
    frameWidth = qBound(1, frameWidth, int(pw));
    frameHeight = qBound(1, frameHeight, int(ph));
    return QRect(int((pw - frameWidth) / 2), int((ph - frameHeight) / 2), frameWidth, frameHeight);
}

QCoro::Task<std::optional<QString>> ImagePickUtils::cropToFile(QByteArray picture, QRect frame)
{
    const QByteArray bytes = co_await TaskUtils::onPool([picture, frame]() { return cropBytes(picture, frame); });
    if (bytes.isEmpty()) {
        qCWarning(lcImage) << "cropping failed";
        co_return std::nullopt;
    }
    // A fresh id for each crop keeps earlier results from being overwritten; writeFile creates the
    // "image" folder when needed.
    const QString path = QDir(PathUtils::tempDir())
                             .filePath(QStringLiteral("image/") + IdUtils::createUUID() + QStringLiteral(".jpg"));
    if (const FileResult written = FileUtils::writeFile(path, bytes); !written.isOk()) {
        qCWarning(lcImage).noquote() << written.error;
        co_return std::nullopt;
    }
    co_return path;
}
