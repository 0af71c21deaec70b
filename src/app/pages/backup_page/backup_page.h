#pragma once

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// "同步备份": a synchronisation at once, the editing screen's sync button on or off, and the import of a book
// from a backup file. A full page.
class BackupPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackupPage)

public:
    explicit BackupPage(QWidget *parent = nullptr);

    // Pushes the page; null without a window.
    static OvRoute *start();

    // "立即同步": one full synchronisation behind a loading dialog, with the synchronisation's own messages.
    static QCoro::Task<> syncNow();

protected:
    QWidget *onBuild() override;
};
