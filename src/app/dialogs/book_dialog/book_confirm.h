#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

// The confirm dialogs of the shelf: "取消" and the confirm button. Completes when the dialog closed and the action
// finished.
namespace BookConfirm {

// The confirm button runs the action with the dialog still up and closes it once the action is done. An action
// that fails says so in a toast ("<failed>：<reason>") and leaves the dialog open, so confirming again tries
// again; a press while the action runs is ignored.
QCoro::Task<> show(QString title, QString message, QString confirmButton, bool isDanger, QString failed,
    std::function<QCoro::Task<>()> action);

// The confirm button closes the dialog and then starts the action, which reports its own outcome.
QCoro::Task<> showThenStart(
    QString title, QString message, QString confirmButton, bool isDanger, std::function<QCoro::Task<>()> action);

} // namespace BookConfirm
