/*
 * Builds a page that shows the program's version and leads to its policies and contact channels.
 * Each row is made by buildItem and carries its own tap action: most open an address in the
 * browser, while the account and the e-mail address are copied and confirmed by a message. The
 * rows are grouped in cards in one scrolling column under a title bar. The page keeps no state, so
 * building it again only repeats the layout.
 */
#include "pages/about_page/about_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/config/app_utils.h"
#include "core/http/urls.h"
#include "core/user/user_utils.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_image/ov_rounded_asset.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_title_bar/ov_title_bar.h"

namespace {

// Opaque mid grey in the order alpha, red, green, blue: FF is full alpha and each 80 is 128. It is
// read with QColor::fromRgba, which keeps the alpha byte.
constexpr QRgb greyText = 0xFF808080;

// The path is appended directly to the site's address, so it has to start with a slash, as
// "/page/infoList.html" does. It is read as Latin-1, so it must stay plain ASCII or already
// encoded.
void sitePage(const char *path)
{
    OpenUtils::openBrowser(Urls::website().toString() + QLatin1String(path));
}

// The text is on the clipboard before the message appears, so the message is true as soon as it is
// read. The call does not wait for the dialog to be closed; name becomes the dialog's object name
// and tells the two notices apart.
void copiedNotice(const QString &copied, const QString &title, const QString &message, const char *name)
{
    ClipboardUtils::copy(copied);
    auto *dialog = new OvMessageDialog(title, message, {QStringLiteral("我知道了")});
    dialog->setObjectName(QString::fromLatin1(name));
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("about page notice"));
}

// Equal stretches on both sides keep the widget in the middle at its own width; added to the
// column directly it would be laid out over the full width.
QWidget *centred(QWidget *widget)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

} // namespace

AboutPage::AboutPage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("aboutPage"));
}

OvRoute *AboutPage::start()
{
    OvNavigator *navigator = DialogUtils::navigator();
    // The page is created only when there is a navigator to take it, so nothing is left without an
    // owner.
    return navigator ? navigator->pushPage(new AboutPage) : nullptr;
}

QWidget *AboutPage::buildItem(const QString &title, const QString &text, bool isLink, std::function<void()> onTap)
{
    OvItemOptions options;
    options.isLarge = true;
    options.child = new OvItemArrow({.text = text, .isLink = isLink});
    options.onTap = std::move(onTap);
    auto *item = new OvItem(title, options);
    // All rows share this object name, so a lookup by name has to tell them apart by their title.
    item->setObjectName(QStringLiteral("aboutItem"));
    return item;
}

QWidget *AboutPage::onBuild()
{
    const OvBaseTheme c = colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(15, 30, 15, 30);
    // The layout adds no space of its own; the gaps are the addSpacing calls, which lets each one
    // differ.
    layout->setSpacing(0);
    layout->addWidget(centred(new OvRoundedAsset(QStringLiteral("assets/logos/logo.png"), QSize(70, 70), 10)));
    layout->addSpacing(10);
    layout->addWidget(centred(new OvText(
        QStringLiteral("墨舟 v") + AppUtils::appVersion(), {.fontSize = 15, .color = c.text33, .maxLines = 1})));
    layout->addSpacing(16);
    // The slogan is a UTF-8 literal, hence fromUtf8 here and for the other Chinese constants; the
    // web addresses are ASCII and are read with fromLatin1.
    layout->addWidget(centred(
        new OvText(QString::fromUtf8(slogan), {.fontSize = 13, .color = QColor::fromRgba(greyText), .maxLines = 1})));
    layout->addSpacing(20);

    layout->addWidget(new OvCard(QString(), false,
        {buildItem(QStringLiteral("检查更新"), QString(), false, [] { OpenUtils::openStorePlumeo(); }),
            buildItem(QStringLiteral("版本说明"), QString(), false,
                [] { OpenUtils::openBrowser(Urls::versionInfo().toString()); })}));
    layout->addSpacing(12);
    layout->addWidget(new OvCard(QStringLiteral("政策与协议"), false,
        {buildItem(QStringLiteral("隐私政策"), QString(), false, [] { sitePage("/page/agreement.html"); }),
            buildItem(QStringLiteral("个人信息收集清单"), QString(), false, [] { sitePage("/page/infoList.html"); }),
            buildItem(QStringLiteral("第三方信息共享清单"), QString(), false, [] { sitePage("/page/sdkList.html"); }),
            buildItem(QStringLiteral("用户协议"), QString(), false, [] { sitePage("/page/agreementUser.html"); })}));
    layout->addSpacing(12);
    // Captured by value in the row's action below, because a tap comes after onBuild has returned.
    const QString email = QString::fromLatin1(UserUtils::supportEmail);
    layout->addWidget(new OvCard(QStringLiteral("联系我们"), false,
        {buildItem(QStringLiteral("微信公众号"), QStringLiteral("支持反馈与咨询"), false,
             [] {
                 copiedNotice(QString::fromUtf8(officialAccount), QStringLiteral("公众号已复制"),
                     QStringLiteral("打开微信搜索关注后，可以给客服留言反馈与咨询。"), "aboutAccountCopied");
             }),
            buildItem(QStringLiteral("新浪微博"), QString::fromUtf8(weiboName), false,
                [] { OpenUtils::openBrowser(QString::fromLatin1(weiboProfile)); }),
            buildItem(QStringLiteral("墨舟官网"), Urls::website().host(), true,
                [] { OpenUtils::openBrowser(Urls::website().toString() + QLatin1Char('/')); }),
            buildItem(QStringLiteral("电子邮箱"), email, true, [email] {
                copiedNotice(email, QStringLiteral("邮箱地址已复制"),
                    QStringLiteral("请使用您自己的邮箱发送邮件联系我们。"), "aboutEmailCopied");
            })}));
    layout->addSpacing(30);
    auto *filing = new OvText(QStringLiteral("APP备案号：") + QString::fromUtf8(filingNumber) + QStringLiteral("  >"),
        {.fontSize = 12, .color = QColor::fromRgba(greyText), .maxLines = 1, .onTap = [] {
             OpenUtils::openBrowser(QString::fromLatin1(filingRegistry));
         }});
    filing->setObjectName(QStringLiteral("aboutFiling"));
    layout->addWidget(centred(filing));
    // Takes the height left over in a tall window, so the content stays at the top instead of
    // spreading out.
    layout->addStretch(1);
    QScrollArea *scroll = OvScrollColumn::wrap(column);
    OvPageOptions options;
    options.header = new OvTitleBar(QStringLiteral("关于我们"));
    return new OvPage(scroll, options);
}
