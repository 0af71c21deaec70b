/*
 * Leaves the picture unused and answers with a refusal that carries the header's message.
 */
#include "platform/linux/linux_photo_library.h"

QCoro::Task<PhotoLibraryService::Answer> LinuxPhotoLibrary::saveImage(QByteArray bytes, int quality, QString name)
{
    Q_UNUSED(bytes)
    Q_UNUSED(quality)
    Q_UNUSED(name)
    co_return Answer{false, QString::fromUtf8(notAvailable)};
}
