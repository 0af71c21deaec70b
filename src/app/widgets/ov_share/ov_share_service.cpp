#include "widgets/ov_share/ov_share_service.h"

#include "platform/linux/linux_share.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_share/ov_share_dialog.h"

QCoro::Task<> OvShareService::share(QList<ShareItem> items, QString text)
{
    // Without a window there is nowhere to show the dialog: the file manager takes over.
    if (!DialogUtils::navigator()) {
        co_await LinuxShare().share(std::move(items), std::move(text));
        co_return;
    }
    const QStringList paths = LinuxShare::filesOf(items);
    co_await OvShareDialog::show(paths, text);
}
