#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// A loading dialog a core operation keeps up while its work runs. Dropping the object closes that dialog and no
// other, so a loading dialog held across a co_await also goes away when the awaited work throws.
class UiLoading
{
public:
    virtual ~UiLoading() = default;

    virtual void setMessage(const QString &message) = 0;
    // Closes the dialog when it is still up. Safe to call any number of times.
    virtual void dismiss() = 0;
};

// Lets the one who asks a question take it back unanswered, once what it asks about has settled by itself. Copies
// share one state. GUI thread.
class UiWithdrawal
{
public:
    // Closes the question while it is up; a question asked with it later completes at once.
    void withdraw() const;
    bool isWithdrawn() const { return m_state->withdrawn; }
    // For the bridge: closes the question it shows now (replacing any earlier one). Runs at most once, at once when
    // withdrawn already.
    void onWithdraw(std::function<void()> close) const;

private:
    struct State
    {
        bool withdrawn = false;
        std::function<void()> close;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// What core operations (sync, sign-out, backup import) show to the user: toasts, messages, confirmations,
// loading dialogs and the file picker. Core has no widgets, so the widget layer installs the real bridge at
// start-up and tests install a recording one. Until one is installed, toasts and messages are only logged,
// confirmations answer no and the picker picks nothing.
//
// GUI thread only. Texts from the user or the server are shown as plain text.
class UiBridge
{
public:
    enum class ToastLength
    {
        Short, // 2 s
        Long,  // 4 s
    };

    virtual ~UiBridge() = default;

    // The bridge in force.
    static UiBridge &instance();
    // Puts a bridge in force and hands back the one it replaces; null puts the logging fallback back.
    static std::unique_ptr<UiBridge> install(std::unique_ptr<UiBridge> bridge);

    static void toast(const QString &text) { instance().showToast(text, ToastLength::Short); }
    static void toastLong(const QString &text) { instance().showToast(text, ToastLength::Long); }

    virtual void showToast(const QString &text, ToastLength length) = 0;
    // A message with one button; completes when the message is closed by any means.
    virtual QCoro::Task<> showMessage(QString title, QString message, QString button, bool isDismissible) = 0;
    // A question with "取消" and a confirm button; true only when the confirm button was pressed.
    virtual QCoro::Task<bool> confirm(QString title, QString message, QString confirmButton, bool isDanger) = 0;
    // Shows a loading dialog at once and returns without waiting. The dialog lives until dismiss() or until the
    // returned object is dropped (or, when dismissible, until the user closes it).
    virtual std::unique_ptr<UiLoading> showLoading(const QString &message, bool isDismissible) = 0;
    // One line of input with "取消" and a confirm button, prefilled with text. Each press of the confirm button
    // hands the text as typed to onConfirm, whose answer says whether the dialog closes; a handler that rejects
    // the text reports why itself and the dialog stays open. Completes when the dialog is closed. Until a bridge
    // that can show it is installed, nothing is confirmed.
    using InputHandler = std::function<QCoro::Task<bool>(QString text)>;
    virtual QCoro::Task<> input(
        QString title, QString hint, QString text, QString confirmButton, InputHandler onConfirm);
    // A notice that stays on screen until hideNotice with its key (a chapter that cannot be saved); showing a key
    // again replaces its text. Until a bridge that can show it is installed, notices are only logged.
    virtual void showNotice(const QString &key, const QString &text);
    virtual void hideNotice(const QString &key);
    // A question with one button per answer, in order; the index of the button pressed, -1 when the writer closed
    // the question otherwise (Escape, a press beside it), withdrawn when the asker took it back. Until a bridge that
    // can show it is installed: -1.
    static constexpr int withdrawn = -2;
    virtual QCoro::Task<int> choose(QString title, QString message, QStringList answers, UiWithdrawal withdrawal);
    // A file-open picker; the chosen file's path, or the empty text when nothing was chosen.
    // nameFilters as for QFileDialog ("备份文件 (*.ov)").
    virtual QCoro::Task<QString> pickFile(QString title, QStringList nameFilters) = 0;
};
