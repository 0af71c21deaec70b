/*
 * Opens a confirm dialog whose button starts a given action, in two orders: show() keeps the
 * dialog up until the action succeeds, showThenStart() closes it first. Both pass the task to a
 * DialogAction shared with the button's handler and await it after the close.
 */
#include "dialogs/book_dialog/book_confirm.h"

#include <memory>

#include <QPointer>

#include "core/ui/failure_toast.h"
#include "dialogs/book_dialog/dialog_action.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"

namespace {

OvConfirmDialog::Options optionsFor(const QString &confirmButton, bool isDanger)
{
    OvConfirmDialog::Options options;
    options.confirmButton = confirmButton;
    options.isDanger = isDanger;
    return options;
}

// Clears the flag on both ways out; left set after a failure, it would make the handler ignore
// further presses.
QCoro::Task<> runThenClose(QPointer<OvConfirmDialog> dialog, std::shared_ptr<bool> running, QString failed,
    std::function<QCoro::Task<>()> action)
{
    try {
        co_await action();
    } catch (...) {
        *running = false;
        FailureToast::show(failed, std::current_exception());
        co_return;
    }
    *running = false;
    if (dialog)
        dialog->close(true);
}

} // namespace

namespace BookConfirm {

QCoro::Task<> show(QString title, QString message, QString confirmButton, bool isDanger, QString failed,
    std::function<QCoro::Task<>()> action)
{
    DialogAction started;
    // A flag of its own, because runThenClose() already begins the action while start()'s argument
    // is evaluated, before the DialogAction counts as running.
    auto running = std::make_shared<bool>(false);
    auto *dialog = new OvConfirmDialog(
        title, message,
        [started, running, failed, action](OvConfirmDialog *d) mutable {
            if (*running)
                return;
            *running = true;
            started.start(runThenClose(QPointer<OvConfirmDialog>(d), running, failed, action));
        },
        optionsFor(confirmButton, isDanger));
    co_await DialogAction::afterClose(dialog->show(), started);
}

QCoro::Task<> showThenStart(
    QString title, QString message, QString confirmButton, bool isDanger, std::function<QCoro::Task<>()> action)
{
    DialogAction started;
    auto *dialog = new OvConfirmDialog(
        title, message,
        [started, action](OvConfirmDialog *d) mutable {
            // One confirmation per dialog, however often the button is pressed.
            if (started.hasStarted())
                return;
            // Closing comes first, so whatever the action shows does not appear behind this
            // dialog.
            d->close(true);
            started.start(action());
        },
        optionsFor(confirmButton, isDanger));
    co_await DialogAction::afterClose(dialog->show(), started);
}

} // namespace BookConfirm
