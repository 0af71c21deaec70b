#pragma once

#include <functional>

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

class OvTextEditingController;
class OvTextField;

// The optional parts of an OvInputDialog.
struct OvInputDialogOptions
{
    // The field's first text; it may be longer than the limit, which applies to typing only.
    QString text;
    QString confirmButton = QStringLiteral("确定");
};

// One line of input with "取消" and a confirm button. Shown with DialogUtils::showCenterDialog. The confirm
// button hands the field's text to onConfirm unchanged (not trimmed, possibly empty) and neither checks it nor
// closes the dialog: the caller validates, reports a problem by toast and keeps the dialog open, or applies the
// text and closes it.
class OvInputDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvInputDialog)

public:
    using OnConfirm = std::function<void(OvInputDialog *dialog, const QString &text)>;
    // Checks or stores the text without blocking; answers whether the dialog may close, and reports its own
    // refusals.
    using AsyncConfirm = std::function<QCoro::Task<bool>(QString text)>;
    using Options = OvInputDialogOptions;

    static constexpr int maxLength = 50;

    OvInputDialog(QString hint, OnConfirm onConfirm, QString title, Options options = {}, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &hint() const { return m_hint; }
    // The field's text; made on first use with the first text, it lives as long as the dialog.
    OvTextEditingController *inputCtrl();
    QString text();
    // The field, made with its first build and kept through rebuilds.
    OvTextField *field() const { return m_field; }

    // An action for the confirm button that runs the handler for one press at a time (a press while one runs is
    // ignored, so a double click acts once) and closes the dialog when the handler says so and the dialog is still
    // there; a dialog closed meanwhile is left alone.
    static OnConfirm oneAtATime(AsyncConfirm handler);

    // Runs the confirm button's action.
    void confirm();
    // Closes this dialog (and no other).
    void close(const QVariant &result = {});

protected:
    QWidget *onBuild() override;

private:
    QString m_hint;
    OnConfirm m_onConfirm;
    QString m_title;
    Options m_options;
    OvTextEditingController *m_inputCtrl = nullptr;
    // Lives inside the current build's body; moved into each new one.
    OvTextField *m_field = nullptr;
};
