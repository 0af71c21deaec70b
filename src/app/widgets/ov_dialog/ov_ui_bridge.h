#pragma once

#include "core/ui/ui_bridge.h"

// The bridge the widget layer installs at start-up: toasts through ToastUtils, messages, confirmations and
// loading dialogs as the stock dialogs on the root navigator, and the file-open dialog.
class OvUiBridge final : public UiBridge
{
public:
    void showToast(const QString &text, ToastLength length) override;
    QCoro::Task<> showMessage(QString title, QString message, QString button, bool isDismissible) override;
    QCoro::Task<bool> confirm(QString title, QString message, QString confirmButton, bool isDanger) override;
    std::unique_ptr<UiLoading> showLoading(const QString &message, bool isDismissible) override;
    // An OvInputDialog. While the handler of one press runs, further presses are ignored; the dialog may be
    // closed meanwhile (a press beside it), and the handler's answer then closes nothing.
    QCoro::Task<> input(
        QString title, QString hint, QString text, QString confirmButton, InputHandler onConfirm) override;
    QCoro::Task<QString> pickFile(QString title, QStringList nameFilters) override;
    // Through ToastUtils.
    void showNotice(const QString &key, const QString &text) override;
    void hideNotice(const QString &key) override;
    // An OvChoiceDialog, its last answer in the danger colour; withdrawn, it closes with no answer.
    QCoro::Task<int> choose(QString title, QString message, QStringList answers, UiWithdrawal withdrawal) override;
};
