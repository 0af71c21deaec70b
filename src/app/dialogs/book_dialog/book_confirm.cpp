#include "dialogs/book_dialog/book_confirm.h"

#include "dialogs/book_dialog/dialog_action.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"

namespace BookConfirm {

QCoro::Task<> show(
    QString title, QString message, QString confirmButton, bool isDanger, std::function<QCoro::Task<>()> action)
{
    DialogAction started;
    OvConfirmDialog::Options options;
    options.confirmButton = confirmButton;
    options.isDanger = isDanger;
    auto *dialog = new OvConfirmDialog(
        title, message,
        [started, action](OvConfirmDialog *d) mutable {
            // One confirmation per dialog, however often the button is pressed.
            if (started.hasStarted())
                return;
            d->close(true);
            started.start(action());
        },
        options);
    co_await DialogAction::afterClose(dialog->show(), started);
}

} // namespace BookConfirm
