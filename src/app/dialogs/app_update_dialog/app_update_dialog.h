#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

#include "core/beans/app_update_bean.h"
#include "widgets/ov_view/ov_stateless_view.h"

// The dialog that offers a newer version: its notes, the download's progress and the buttons that download,
// install or put it off. Only its buttons close it.
class AppUpdateDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppUpdateDialog)

public:
    static constexpr qreal width = 640;

    explicit AppUpdateDialog(AppUpdateBean bean, QWidget *parent = nullptr);

    // Opens the dialog centred over the window; completes when it closes.
    static QCoro::Task<QVariant> show(AppUpdateBean bean);
    // Makes the update check open this dialog.
    static void install();

    // "0.00%" to "100.00%".
    static QString percentText(double progress);

protected:
    QWidget *onBuild() override;

private:
    AppUpdateBean m_bean;
};
