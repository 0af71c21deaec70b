#pragma once

#include <functional>

#include <QVariant>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

class OvMessageDialog;

// The optional parts of an OvMessageDialog.
struct OvMessageDialogOptions
{
    QString button = QStringLiteral("确定");
    // False: neither a barrier press nor back closes it, only its button.
    bool isDismissible = true;
    // The button's action in place of closing; it gets the dialog.
    std::function<void(OvMessageDialog *dialog)> onConfirm;
};

// A message with one button, which Enter and Return press too. Without onConfirm the button closes the dialog; with
// it, the button only calls it.
class OvMessageDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvMessageDialog)

public:
    using OnConfirm = std::function<void(OvMessageDialog *dialog)>;
    using Options = OvMessageDialogOptions;

    OvMessageDialog(QString title, QString message, Options options = {}, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &message() const { return m_message; }
    const Options &options() const { return m_options; }

    // Shows this dialog; the dialog layer owns it from here on. Completes when it closes.
    QCoro::Task<QVariant> show();
    // The button's action.
    void onTap();
    void close(const QVariant &result = {});

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
    QString m_message;
    Options m_options;
};
