#pragma once

#include "platform/share_service.h"

// There is no photo library on a Linux desktop: every save answers that nothing was stored, and why.
class LinuxPhotoLibrary final : public PhotoLibraryService
{
public:
    static constexpr const char *notAvailable = "本机没有图库，请用“分享”取得图片文件";

    QCoro::Task<Answer> saveImage(QByteArray bytes, int quality, QString name) override;
};
