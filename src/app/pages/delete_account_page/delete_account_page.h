#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// "账号注销": what closing the account means, and the button that leads to the confirmation dialog. A full
// page over the window; its back button leaves it.
class DeleteAccountPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteAccountPage)

public:
    explicit DeleteAccountPage(QWidget *parent = nullptr);

    // Pushes a new page over the window; its route, or null without a window.
    static OvRoute *start();

protected:
    QWidget *onBuild() override;
};
