#pragma once

#include <functional>

#include <QVariant>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

// The optional parts of an OvConfirmDialog.
struct OvConfirmDialogOptions
{
    QString confirmButton = QStringLiteral("确定");
    bool isDanger = false;
    // The message can be selected and copied.
    bool isSelectable = false;
    // The message may be a whole chapter: it is shown in a read-only text field that scrolls through it and lays
    // out only what it shows.
    bool isLongText = false;
};

// A question with "取消" and a confirm button, which Enter and Return press too unless it is a danger. The confirm
// button does not close the dialog: the handler gets the dialog and closes it itself (callers close first, then
// act).
//
//     auto *dialog = new OvConfirmDialog(title, message, [](OvConfirmDialog *d) { d->close(true); });
//     const bool yes = (co_await dialog->show()).toBool();
class OvConfirmDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvConfirmDialog)

public:
    using OnConfirm = std::function<void(OvConfirmDialog *dialog)>;

    using Options = OvConfirmDialogOptions;

    OvConfirmDialog(
        QString title, QString message, OnConfirm onConfirm, Options options = {}, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &message() const { return m_message; }
    const Options &options() const { return m_options; }

    // Shows this dialog, dismissible; the dialog layer owns it from here on and deletes it after it closes.
    // Completes with the value it was closed with (none for "取消", a barrier press or back).
    QCoro::Task<QVariant> show();
    // Closes this dialog (and no other).
    void close(const QVariant &result = {});

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildMsg();

    QString m_title;
    QString m_message;
    OnConfirm m_onConfirm;
    Options m_options;
};
