#pragma once

#include "platform/share_service.h"

// There is no photo library on a Linux desktop: every save answers that nothing was stored.
class LinuxPhotoLibrary final : public PhotoLibraryService
{
public:
    QCoro::Task<Answer> saveImage(QByteArray bytes, int quality, QString name) override;
};
