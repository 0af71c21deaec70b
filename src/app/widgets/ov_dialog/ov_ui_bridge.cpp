/*
 * Turns UI requests into toasts, dialogs and a file picker. The requests that wait for the user
 * are coroutines: each creates its dialog, suspends until it closes and converts the outcome to
 * the caller's type. Loading does not wait; it returns an object whose lifetime bounds the dialog.
 */
#include "widgets/ov_dialog/ov_ui_bridge.h"

#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include "platform/file_dialog_folders.h"
#include "platform/linux/linux_file_dialog_look.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_choice_dialog.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_loading_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

class DialogLoading final : public UiLoading
{
public:
    DialogLoading(const QString &message, bool isDismissible)
        : m_dialog(OvLoadingDialog::Options{message, isDismissible})
    {
        m_dialog.show();
    }

    // The dialog's view watches this observable, so setting it is enough to change the label on
    // screen.
    void setMessage(const QString &message) override { m_dialog.message().set(message); }
    void dismiss() override { m_dialog.dismiss(); }

private:
    // Dismisses its dialog when it goes.
    OvLoadingDialog m_dialog;
};

} // namespace

void OvUiBridge::showToast(const QString &text, ToastLength length)
{
    if (length == ToastLength::Long)
        ToastUtils::showLong(text);
    else
        ToastUtils::show(text);
}

QCoro::Task<> OvUiBridge::showMessage(QString title, QString message, QString button, bool isDismissible)
{
    OvMessageDialog::Options options;
    options.button = std::move(button);
    options.isDismissible = isDismissible;
    // The dialog layer owns the dialog, so no pointer is kept or deleted here.
    co_await (new OvMessageDialog(std::move(title), std::move(message), std::move(options)))->show();
}

QCoro::Task<bool> OvUiBridge::confirm(QString title, QString message, QString confirmButton, bool isDanger)
{
    OvConfirmDialog::Options options;
    options.confirmButton = std::move(confirmButton);
    options.isDanger = isDanger;
    auto *dialog = new OvConfirmDialog(
        std::move(title), std::move(message), [](OvConfirmDialog *d) { d->close(true); }, std::move(options));
    // The confirm handler closes with true; an empty QVariant reads as false.
    const QVariant result = co_await dialog->show();
    co_return result.toBool();
}

std::unique_ptr<UiLoading> OvUiBridge::showLoading(const QString &message, bool isDismissible)
{
    return std::make_unique<DialogLoading>(message, isDismissible);
}

QCoro::Task<> OvUiBridge::input(
    QString title, QString hint, QString text, QString confirmButton, InputHandler onConfirm)
{
    OvInputDialog::Options options;
    options.text = std::move(text);
    options.confirmButton = std::move(confirmButton);
    // A handler that answers false leaves the dialog up, so this wait can span several presses:
    // two refusals and then a true complete it once, after the third.
    auto *dialog = new OvInputDialog(
        std::move(hint), OvInputDialog::oneAtATime(std::move(onConfirm)), std::move(title), std::move(options));
    co_await DialogUtils::showCenterDialog(dialog);
}

void OvUiBridge::showNotice(const QString &key, const QString &text)
{
    ToastUtils::showNotice(key, text);
}

void OvUiBridge::hideNotice(const QString &key)
{
    ToastUtils::hideNotice(key);
}

QCoro::Task<int> OvUiBridge::choose(QString title, QString message, QStringList answers, UiWithdrawal withdrawal)
{
    if (withdrawal.isWithdrawn())
        co_return withdrawn;
    auto *dialog = new OvChoiceDialog(std::move(title), std::move(message), std::move(answers), true);
    // QCoro tasks start at once, so the dialog is already being shown when the withdrawal hook is
    // set. Awaiting here instead would set the hook only after the answer.
    QCoro::Task<int> answered = dialog->show();
    withdrawal.onWithdraw([shown = QPointer<OvChoiceDialog>(dialog)] {
        if (shown)
            DialogUtils::close(shown, withdrawn);
    });
    co_return co_await std::move(answered);
}

QCoro::Task<QString> OvUiBridge::pickFile(QString title, QStringList nameFilters)
{
    OvNavigator *nav = DialogUtils::navigator();
    // A window-modal dialog opened with open(): the answer arrives as a signal, no nested event loop.
    const QString kind = QStringLiteral("pick:") + nameFilters.join(QLatin1Char(';'));
    // The filters form the key under which the folder is looked up and later remembered: "*.png"
    // and "*.jpg" give "pick:*.png;*.jpg".
    QPointer<QFileDialog> dialog
        = new QFileDialog(nav ? nav->window() : nullptr, title, FileDialogFolders::startFolder(kind));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    LinuxFileDialogLook::prepare(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    // The dialog is a child of the navigator's window, when there is one, and can be deleted with
    // it during the wait.
    if (!dialog)
        co_return QString();
    QString picked;
    // After a cancel the path stays empty, and both remember() and the caller get it that way.
    if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        picked = dialog->selectedFiles().constFirst();
    FileDialogFolders::remember(kind, picked);
    // The coroutine can resume inside the dialog's own finished signal, where deleting the sender
    // directly would pull it from under the emitting code.
    dialog->deleteLater();
    co_return picked;
}
