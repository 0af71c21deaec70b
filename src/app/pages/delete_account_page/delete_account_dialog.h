#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

class OvTextEditingController;
class OvTextField;

// "注销账号": the account is closed only when the writer types the phrase exactly and the server agrees. The
// request runs behind a loading dialog; a failure is told and the dialog stays; on success the dialog closes and
// the program signs out as for a closed account (local data emptied, screens rebuilt, "此账号已注销！").
class DeleteAccountDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteAccountDialog)

public:
    static constexpr const char *phrase = "立即注销";
    static constexpr int maxLength = 50;

    explicit DeleteAccountDialog(QWidget *parent = nullptr);

    // Shows a new dialog, centred; a press beside it closes it. Returns at once.
    static void show();

    OvTextEditingController *input() const { return m_input; }
    bool isBusy() const { return m_busy; }
    // The action of "确定". Safe when the dialog goes away while the request runs.
    static QCoro::Task<> confirm(QPointer<DeleteAccountDialog> dialog);

protected:
    QWidget *onBuild() override;

private:
    OvTextEditingController *m_input;
    // Kept through rebuilds, so the typed text and the focus survive a change of colours.
    QPointer<OvTextField> m_field;
    bool m_busy = false;
};
