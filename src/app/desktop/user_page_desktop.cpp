/*
 * Shows the account as a scrolling list of labelled rows, or one centred line when nobody is
 * signed in. onBuild() watches the current user and picks between the two, and buildPage() fills
 * the rows through buildItem(), which sets label, value and trailing control side by side. Taps
 * start UserUtils tasks or the deletion page and change nothing here directly: new data arrives
 * through the watched user, and the page holds no state of its own.
 */
#include "desktop/user_page_desktop.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/delete_account_page/delete_account_page.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_image/ov_avatar.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"

namespace {

// A text of one line that lets the mouse through. In the deletion row this is what takes a press
// on the warning to the container around it.
OvText *plain(const QString &value, qreal size, const QColor &color, int weight = 400)
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    options.maxLines = 1;
    auto *text = new OvText(value, options);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    return text;
}

} // namespace

UserPageDesktop::UserPageDesktop(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("userPageDesktop"));
}

QWidget *UserPageDesktop::onBuild()
{
    const OvBaseTheme c = colors();
    const std::optional<User> &user = watch(UserUtils::user());
    OvContainerOptions page;
    page.color = c.cardFF;
    // The optional must hold a user before buildPage() may dereference it, and a user that is
    // present without a login still gets the signed-out line.
    if (!user || !UserUtils::hasLogin()) {
        OvTextOptions options;
        options.fontSize = 15;
        options.color = c.text99;
        auto *text = new OvText(QStringLiteral("未登录"), options);
        text->setObjectName(QStringLiteral("userPageSignedOut"));
        page.child = text;
        page.alignment = Qt::AlignCenter;
    } else {
        page.child = buildPage(*user);
    }
    return new OvContainer(page);
}

// The tap handlers capture nothing from user. They act on the account UserUtils holds at the
// moment of the tap and do not depend on this reference, which is used only during the build.
QWidget *UserPageDesktop::buildPage(const User &user)
{
    const OvBaseTheme c = colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(0);

    auto *avatar = new OvAvatar(user.avatar, avatarSize);
    avatar->setObjectName(QStringLiteral("userAvatar"));
    avatar->setOutline(c.borderCC, 0.5);
    OvContainerOptions avatarBox;
    avatarBox.child = avatar;
    avatarBox.width = avatarSize;
    avatarBox.height = avatarSize;
    avatarBox.onTap = [] { TaskUtils::fireAndForget(UserUtils::modifyAvatar(), QStringLiteral("change avatar")); };
    // The avatar gives up the mouse so that the container made next receives the tap.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *avatarTap = new OvContainer(avatarBox);
    avatarTap->setObjectName(QStringLiteral("userAvatarButton"));
    // The empty value makes buildItem() leave out the value text, so the avatar follows the label
    // directly. The deletion and sign-out rows use the same form.
    layout->addWidget(buildItem(QString(), QStringLiteral("头像"), avatarTap));

    layout->addWidget(buildItem(user.nickName, QStringLiteral("昵称"), buildButton(QStringLiteral("修改"), [] {
        TaskUtils::fireAndForget(UserUtils::modifyNickName(), QStringLiteral("change nick name"));
    })));
    layout->addWidget(
        buildItem(UserUtils::getLoginType(), QStringLiteral("登录方式"), buildButton(QStringLiteral("变更"), [] {
            TaskUtils::fireAndForget(UserUtils::changeLoginType(), QStringLiteral("sign-in method note"));
        })));
    layout->addWidget(buildItem(QString::number(user.id), QStringLiteral("用户ID"),
        buildButton(QStringLiteral("复制"), [] { UserUtils::copyUserId(); })));
    // The date is only for reading, so the row has no trailing control. The pattern gives a
    // four-digit year first, as in 2024-03-05.
    layout->addWidget(buildItem(TimeUtils::msToStr(user.createTime, u"yyyy-MM-dd"), QStringLiteral("注册日期")));

    // Text and arrow share one widget so that a single container can make the whole strip react.
    // Both let the mouse through to it.
    auto *warning = new QWidget;
    auto *warningLayout = new QHBoxLayout(warning);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    warningLayout->setSpacing(0);
    warningLayout->addWidget(
        plain(QStringLiteral("注销后无法恢复，请谨慎操作"), 13, QColor::fromRgba(warningColor)), 0, Qt::AlignVCenter);
    auto *arrow = new OvSvg(QStringLiteral("assets/icons/ic_common_arrow_right.svg"), c.text99);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    warningLayout->addWidget(arrow, 0, Qt::AlignVCenter);
    OvContainerOptions warningBox;
    warningBox.child = warning;
    warningBox.onTap = [] { DeleteAccountPage::start(); };
    auto *deletion = new OvContainer(warningBox);
    deletion->setObjectName(QStringLiteral("userDeleteAccount"));
    layout->addWidget(buildItem(QString(), QStringLiteral("注销账号"), deletion));

    OvTextOptions signOut;
    signOut.fontSize = 14;
    signOut.fontWeight = 700;
    signOut.color = QColor(Qt::white);
    signOut.backgroundColor = c.danger;
    // darker(115) divides the brightness by 1.15: a colour value of 230 becomes 200 while the
    // button is pressed.
    signOut.pressBackgroundColor = c.danger.darker(115);
    signOut.boxHeight = 32;
    signOut.padding = QMargins(20, 0, 20, 0);
    signOut.alignment = Qt::AlignCenter;
    signOut.borderRadius = 4;
    signOut.onTap = [] { TaskUtils::fireAndForget(UserUtils::checkSyncAndExitLogin(), QStringLiteral("sign out")); };
    auto *signOutButton = new OvText(QStringLiteral("退出登录"), signOut);
    signOutButton->setObjectName(QStringLiteral("userSignOut"));
    layout->addWidget(buildItem(QString(), QStringLiteral("操作"), signOutButton));
    // Seven rows of 54 px and the two margins of 20 px need 7 * 54 + 40 = 418 px. The stretch
    // takes the height left over in a taller window, and a lower one scrolls.
    layout->addStretch(1);

    QScrollArea *scroll = OvScrollColumn::wrap(column);
    return scroll;
}

// The fixed label width lines the rows up: after a margin of 30 px and a label of 110 px, whatever
// follows starts at 140 px. The label is also part of the object names, so two rows with the same
// label could not be told apart by name.
QWidget *UserPageDesktop::buildItem(const QString &value, const QString &label, QWidget *trailing)
{
    const OvBaseTheme c = colors();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("userRow_") + label);
    row->setFixedHeight(rowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(30, 0, 10, 0);
    layout->setSpacing(0);
    OvText *labelText = plain(label, 14, c.text66);
    labelText->setFixedWidth(labelWidth);
    layout->addWidget(labelText, 0, Qt::AlignVCenter);
    // No widget is made for an empty value, so with an empty nick name the button moves up to the
    // label and no userValue_ object exists for that row.
    if (!value.isEmpty()) {
        OvText *valueText = plain(value, 14, c.text33, 700);
        valueText->setObjectName(QStringLiteral("userValue_") + label);
        layout->addWidget(valueText, 0, Qt::AlignVCenter);
    }
    // The trailing part is null by default, and a layout must not be given a null widget.
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    // Takes the spare width, so value and control stay together at the left instead of spreading
    // over the row.
    layout->addStretch(1);
    return row;
}

// The gap of 16 px before the pill is part of its own margin, because the row that buildItem()
// makes has no spacing.
QWidget *UserPageDesktop::buildButton(const QString &text, std::function<void()> onTap)
{
    const OvBaseTheme c = colors();
    OvTextOptions options;
    options.fontSize = 11;
    options.color = c.text66;
    options.padding = QMargins(10, 2, 10, 2);
    options.margin = QMargins(16, 0, 0, 0);
    options.borderColor = c.borderCC;
    options.borderWidth = 0.5;
    options.borderRadius = 9;
    options.pressBackgroundColor = c.hoverF4;
    options.onTap = std::move(onTap);
    auto *button = new OvText(text, options);
    button->setObjectName(QStringLiteral("userButton_") + text);
    return button;
}
