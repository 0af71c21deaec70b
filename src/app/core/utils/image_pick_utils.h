#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

// Choosing a picture and cropping it to a fixed aspect ratio (book covers, the avatar, editor backgrounds).
class ImagePickUtils final
{
public:
    // Shows the crop screen for a picture file at the aspect ratio width:height and completes with the path of
    // the cropped picture, or none when the writer cancels. The widget layer installs it at start-up.
    using Cropper = std::function<QCoro::Task<std::optional<QString>>(int width, int height, QString file)>;

    // The image-open dialog, then the crop screen. None when either is cancelled.
    static QCoro::Task<std::optional<QString>> pickImage(int width, int height);
    static void setCropper(Cropper cropper);

    // The largest frame of the aspect ratio width:height centred in a picture of the given size.
    static QRect initialFrame(const QSize &picture, int width, int height);
    // Crops the encoded picture to the frame (clipped to the picture) on the worker pool and writes it to a new
    // file "image/<id>.jpg" in the temporary folder, encoded as JPEG, BMP or ICO when the source was, else PNG.
    // None when the bytes do not decode, the frame is empty or the file cannot be written.
    static QCoro::Task<std::optional<QString>> cropToFile(QByteArray picture, QRect frame);

private:
    ImagePickUtils() = delete;
};
