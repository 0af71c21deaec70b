#pragma once

#include "platform/share_service.h"

// The share layer of the application: the files are named in the share dialog, which offers to open their folder
// or copy their paths. Installed at start in place of the host's; tests put in their own ShareService.
class OvShareService final : public ShareService
{
public:
    // Completes when the dialog closed. Throws (as the interface says) when an item cannot be made a file.
    QCoro::Task<> share(QList<ShareItem> items, QString text) override;
};
