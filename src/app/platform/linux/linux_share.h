#pragma once

#include "platform/share_service.h"

// Linux desktops have no share sheet: the shared files are shown in the file manager, from where the writer
// sends them on. In-memory pictures are first written to the "share" folder of the temporary folder.
class LinuxShare final : public ShareService
{
public:
    QCoro::Task<> share(QList<ShareItem> items, QString text) override;
};
