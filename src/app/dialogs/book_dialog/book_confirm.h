#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

// The confirm dialogs of the shelf: "取消" and the confirm button, which closes the dialog and then runs the
// action. Completes when the dialog closed and the action finished.
namespace BookConfirm {

QCoro::Task<> show(
    QString title, QString message, QString confirmButton, bool isDanger, std::function<QCoro::Task<>()> action);

} // namespace BookConfirm
