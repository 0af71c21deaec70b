#pragma once

#include <functional>

#include <QString>

#include "core/user/user.h"
#include "widgets/ov_view/ov_stateless_view.h"

// Page 3 of the main window, "用户信息": the signed-in account with its avatar, nick name, sign-in method, id and
// registration date, and the account actions (change avatar or nick name, the note on sign-in methods, copy the
// id, account deletion, sign-out). Rebuilt whenever the current user changes; "未登录" while nobody is signed in.
class UserPageDesktop final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserPageDesktop)

public:
    static constexpr int rowHeight = 54;
    static constexpr int labelWidth = 110;
    static constexpr int avatarSize = 40;
    static constexpr quint32 warningColor = 0xFF808080;

    explicit UserPageDesktop(QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildPage(const User &user);
    // One row: the label, the value in bold, then the trailing part right after the value (both optional).
    QWidget *buildItem(const QString &value, const QString &label, QWidget *trailing = nullptr);
    // The small outlined pill after a value.
    QWidget *buildButton(const QString &text, std::function<void()> onTap);
};
