#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

// The title bar of desktop dialogs: 44 high on cardFF with a rule in dividerE8 under it, the title centred in
// bold, and a close icon at the right that closes the dialog it is in.
class OvDialogTitleBarDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogTitleBarDesktop)

public:
    static constexpr int barHeight = 44;

    explicit OvDialogTitleBarDesktop(QString title, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }

protected:
    QWidget *onBuild() override;

private:
    QString m_title;
};
