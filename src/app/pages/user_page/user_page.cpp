/*
 * Shows the signed-in account as a column of cards, or a single centred line when nobody is signed
 * in. The body watches the current user and is built anew from it, so the actions do not have to
 * update a row themselves. They hand over to UserUtils, or to DeleteAccountPage for the deletion,
 * and the tasks among them are started without waiting. The page object keeps no copy of the user.
 */
#include "pages/user_page/user_page.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/delete_account_page/delete_account_page.h"
#include "pages/theme_page/setting_page_frame.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_image/ov_avatar.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// A row with the value in bold at the right, an optional pill and no arrow.
QWidget *valueRow(const QString &title, const QString &value, const QString &button, std::function<void()> onTap)
{
    OvItemArrowOptions arrow;
    arrow.text = value;
    arrow.isBold = true;
    arrow.showArrow = false;
    arrow.btnText = button;
    // The action belongs to the pill, not to the row: no onTap is set on the item's own options,
    // unlike the account deletion row further down.
    arrow.onTapBtn = std::move(onTap);
    OvItemOptions options;
    options.child = new OvItemArrow(arrow);
    options.isLarge = true;
    auto *row = new OvItem(title, options);
    // The row is named after its visible title, so changing a title changes the object name too.
    row->setObjectName(QStringLiteral("userPageRow_") + title);
    return row;
}

} // namespace

UserPage::UserPage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("userPage"));
}

OvRoute *UserPage::start()
{
    return SettingPageFrame::start(new UserPage);
}

QWidget *UserPage::onBuild()
{
    colors();
    // The builder captures nothing: buildCards is static and the user comes from UserUtils, so it
    // does not depend on the page object being alive.
    auto *body = new OvObx([](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const std::optional<User> &user = obx.watch(UserUtils::user());
        // A stored user alone is not enough, the login must hold as well. The empty case is tested
        // first, and past this branch user has a value, which the dereference below relies on.
        if (!user || !UserUtils::hasLogin()) {
            OvTextOptions options;
            options.fontSize = 15;
            options.color = c.text99;
            auto *text = new OvText(QStringLiteral("未登录"), options);
            text->setObjectName(QStringLiteral("userPageSignedOut"));
            OvContainerOptions box;
            box.child = text;
            box.alignment = Qt::AlignCenter;
            return new OvContainer(box);
        }
        return buildCards(*user, c);
    });
    return SettingPageFrame::page(QStringLiteral("用户信息"), body);
}

// Builds all the cards from the values passed in. The handlers capture neither reference, so both
// may end once this returns.
QWidget *UserPage::buildCards(const User &user, const OvBaseTheme &c)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 10, 0, 30);
    layout->setSpacing(10);

    // 1. The avatar; a tap on it or on its line changes it.
    auto *avatarColumn = new QWidget;
    auto *avatarLayout = new QVBoxLayout(avatarColumn);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    avatarLayout->setSpacing(10);
    auto *avatar = new OvAvatar(user.avatar, avatarSize);
    avatar->setObjectName(QStringLiteral("userPageAvatar"));
    // The picture and the hint let mouse events through to the container around them, so one
    // handler serves both.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarLayout->addWidget(avatar, 0, Qt::AlignHCenter);
    OvTextOptions hint;
    hint.fontSize = 14;
    hint.color = c.text99;
    auto *hintText = new OvText(QStringLiteral("点击修改头像"), hint);
    hintText->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarLayout->addWidget(hintText, 0, Qt::AlignHCenter);
    OvContainerOptions tap;
    // Two containers are nested on purpose: the inner one wraps the avatar and its hint and takes
    // the tap, while the outer one only gives the 140 px height and centres it. The empty space
    // beside the avatar therefore does not react.
    tap.child = avatarColumn;
    tap.onTap = [] { TaskUtils::fireAndForget(UserUtils::modifyAvatar(), QStringLiteral("change avatar")); };
    auto *avatarTap = new OvContainer(tap);
    avatarTap->setObjectName(QStringLiteral("userPageAvatarButton"));
    OvContainerOptions avatarBox;
    avatarBox.child = avatarTap;
    avatarBox.height = avatarBoxHeight;
    avatarBox.alignment = Qt::AlignCenter;
    layout->addWidget(new OvCard(QString(), false, {new OvContainer(avatarBox)}));

    // 2. Nick name and sign-in method.
    layout->addWidget(new OvCard(QString(), false,
        {valueRow(QStringLiteral("昵称"), user.nickName, QStringLiteral("修改"),
             [] { TaskUtils::fireAndForget(UserUtils::modifyNickName(), QStringLiteral("change nick name")); }),
            valueRow(QStringLiteral("登录方式"), UserUtils::getLoginType(), QStringLiteral("变更"), [] {
                TaskUtils::fireAndForget(UserUtils::changeLoginType(), QStringLiteral("sign-in method note"));
            })}));

    // 3. Id, registration date, account deletion.
    OvItemArrowOptions deletion;
    // The arrow options keep their defaults apart from the text, and the tap is set on the row
    // itself.
    deletion.text = QStringLiteral("注销后无法恢复，请谨慎操作");
    OvItemOptions deletionRow;
    deletionRow.child = new OvItemArrow(deletion);
    deletionRow.isLarge = true;
    deletionRow.onTap = [] { DeleteAccountPage::start(); };
    auto *deleteRow = new OvItem(QStringLiteral("注销账号"), deletionRow);
    deleteRow->setObjectName(QStringLiteral("userPageRow_注销账号"));
    // The registration date has nothing to do on a tap, so it passes an empty button text and an
    // empty handler. The id is shown as a number and copied by UserUtils, which needs no argument
    // from here.
    layout->addWidget(new OvCard(QString(), false,
        {valueRow(QStringLiteral("用户ID"), QString::number(user.id), QStringLiteral("复制"),
             [] { UserUtils::copyUserId(); }),
            valueRow(QStringLiteral("注册日期"), TimeUtils::msToStr(user.createTime, u"yyyy-MM-dd"), QString(), {}),
            deleteRow}));

    // 4. Sign-out.
    OvTextOptions signOut;
    signOut.fontSize = 15;
    signOut.fontWeight = 700;
    signOut.color = c.danger;
    // A plain text serves as the button: it gets a fixed height of 50 px, centred text and a
    // ground colour of its own while pressed.
    signOut.boxHeight = signOutHeight;
    signOut.alignment = Qt::AlignCenter;
    signOut.textAlign = Qt::AlignHCenter;
    signOut.pressBackgroundColor = c.hoverF4;
    // Sign-out goes through the call that checks the sync as well; it runs on after the tap
    // returns.
    signOut.onTap = [] { TaskUtils::fireAndForget(UserUtils::checkSyncAndExitLogin(), QStringLiteral("sign out")); };
    auto *signOutRow = new OvText(QStringLiteral("退出登录"), signOut);
    signOutRow->setObjectName(QStringLiteral("userPageSignOut"));
    layout->addWidget(new OvCard(QString(), false, {signOutRow}));
    // Takes the spare height under the last card, so the cards stay together at the top.
    layout->addStretch(1);
    return column;
}
