#pragma once

#include "platform/share_service.h"

// Linux desktops have no share sheet. Without a window (the host before the application starts, tools) the shared
// files are shown in the file manager, from where the writer sends them on; the application replaces this by its
// share dialog at start. In-memory pictures are first written to the "share" folder of the temporary folder.
class LinuxShare final : public ShareService
{
public:
    // The items as files on disk: in-memory pictures are written to the "share" folder first. Throws a
    // std::exception with a description when one cannot be written or a file does not exist.
    static QStringList filesOf(const QList<ShareItem> &items);
    // The distinct folders of the files, in order.
    static QStringList foldersOf(const QStringList &paths);

    QCoro::Task<> share(QList<ShareItem> items, QString text) override;
};
