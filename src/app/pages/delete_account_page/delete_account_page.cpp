/*
 * Lays out the explanation of what closing an account means, with a button at its end that opens
 * the confirmation dialog. Nothing is deleted here: the button only shows the dialog, which does
 * the checking and the request. The whole column is rebuilt from the current colours and wrapped
 * in a scroll area, so it stays reachable in a low window.
 */
#include "pages/delete_account_page/delete_account_page.h"

#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include "pages/delete_account_page/delete_account_dialog.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_title_bar/ov_title_bar.h"

namespace {

constexpr int buttonHeight = 40;

} // namespace

DeleteAccountPage::DeleteAccountPage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("deleteAccountPage"));
}

OvRoute *DeleteAccountPage::start()
{
    // The page is created only when there is a navigator to take it, so no ownerless widget is
    // left behind.
    OvNavigator *navigator = DialogUtils::navigator();
    return navigator ? navigator->pushPage(new DeleteAccountPage) : nullptr;
}

QWidget *DeleteAccountPage::onBuild()
{
    const OvBaseTheme c = colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 30);
    layout->setSpacing(0);

    OvTextOptions heading;
    heading.fontSize = 20;
    heading.fontWeight = 700;
    heading.color = c.text33;
    layout->addWidget(new OvText(QStringLiteral("账号注销说明"), heading));
    layout->addSpacing(20);

    OvTextOptions notice;
    notice.fontSize = 17;
    notice.color = c.text66;
    notice.height = 1.5;
    // Three points, an empty line between each two.
    const QStringList points{QStringLiteral("1.账号注销后，您的所有数据和信息都将被立即删除，并且无法恢复；"),
        QStringLiteral("2.被删除的数据包括：作品数据、字数统计、用户信息、登录信息等等；"),
        QStringLiteral("3.为避免误删数据，建议您确认无误后，手动清空书架，再进行账号注销。")};
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The gap is one line of the notice text: 17 x 1.5 = 25.5, cut to 25 pixels. Skipping the
        // first point gives two gaps for three points.
        if (i > 0)
            layout->addSpacing(int(17 * 1.5));
        auto *text = new OvText(points.at(i), notice);
        // The names count from 1, like the numbers in the texts: deleteAccountPoint1 to
        // deleteAccountPoint3.
        text->setObjectName(QStringLiteral("deleteAccountPoint%1").arg(i + 1));
        layout->addWidget(text);
    }
    layout->addSpacing(40);

    OvTextOptions button;
    button.fontSize = 16;
    button.fontWeight = 700;
    button.color = QColor(Qt::white);
    button.backgroundColor = c.danger;
    // A factor of 115 divides the colour's brightness by 1.15, so a brightness of 230 becomes 200.
    QColor pressed = c.danger.darker(115);
    button.pressBackgroundColor = pressed;
    button.boxHeight = buttonHeight;
    // Half the height, 20 pixels, rounds the ends into half circles; it follows if the height is
    // changed.
    button.borderRadius = buttonHeight / 2.0;
    button.textAlign = Qt::AlignHCenter;
    button.alignment = Qt::AlignCenter;
    button.onTap = [] { DeleteAccountDialog::show(); };
    auto *confirm = new OvText(QStringLiteral("我已知晓风险，确定注销"), button);
    confirm->setObjectName(QStringLiteral("deleteAccountButton"));
    layout->addWidget(confirm);
    // Takes up the spare height of a tall window, so the content stays at the top instead of
    // spreading out.
    layout->addStretch(1);

    QScrollArea *scroll = OvScrollColumn::wrap(column);

    OvPageOptions options;
    options.header = new OvTitleBar(QStringLiteral("账号注销"));
    options.backgroundColor = c.cardFF;
    return new OvPage(scroll, options);
}
