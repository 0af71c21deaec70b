#pragma once

#include "core/user/user.h"
#include "widgets/ov_theme/ov_base_theme.h"
#include "widgets/ov_view/ov_stateless_view.h"

class OvRoute;

// The phone-form "用户信息": the signed-in account in four cards (avatar; nick name and sign-in method; id,
// registration date and account deletion; sign-out), with the same actions as the desktop user page. The cards
// follow the current user; "未登录" while nobody is signed in.
class UserPage final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserPage)

public:
    static constexpr int avatarSize = 66;
    static constexpr int avatarBoxHeight = 140;
    static constexpr int signOutHeight = 50;

    explicit UserPage(QWidget *parent = nullptr);

    static OvRoute *start();

protected:
    QWidget *onBuild() override;

private:
    static QWidget *buildCards(const User &user, const OvBaseTheme &c);
};
