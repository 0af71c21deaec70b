/*
 * Draws the column that switches the main window between its pages. Each row is an OvObx of its
 * own that watches the page index, and the user row also watches the current user, so a change
 * rebuilds the rows and not the column. A tap only asks MainPageLogic to jump; the highlight comes
 * back through pageIndex, so it also follows page changes started elsewhere, such as the settings
 * button in the header.
 */
#include "desktop/main_page_navigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "pages/login_page/login_page.h"
#include "pages/main_page/main_page_logic.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_image/ov_avatar.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// Two icon layers of 18 by 18 drawn one over the other, each in its own tint.
class LayeredIcon final : public QWidget
{
public:
    LayeredIcon(QString first, QColor firstTint, QString second, QColor secondTint)
        : m_first(std::move(first))
        , m_firstTint(firstTint)
        , m_second(std::move(second))
        , m_secondTint(secondTint)
    {
        setFixedSize(18, 18);
        // Presses fall through to the row's container, which holds the tap handler.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The order matters: the second layer covers the first wherever they overlap, as both fill
        // the same rectangle.
        OvAssets::paint(painter, QRectF(rect()), m_first, m_firstTint);
        OvAssets::paint(painter, QRectF(rect()), m_second, m_secondTint);
    }

private:
    QString m_first;
    QColor m_firstTint;
    QString m_second;
    QColor m_secondTint;
};

// A round frame around a picture that fills it, with 1 px of space around the picture.
class RoundClip final : public QWidget
{
public:
    // Takes over the picture as its child. The picture is expected to be 32 by 32: placed at 1,1
    // in a 34 px square it leaves 1 px on every side. The widget paints nothing itself, so the
    // round shape has to come from the picture.
    explicit RoundClip(QWidget *picture)
    {
        setFixedSize(34, 34);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setParent(this);
        picture->move(1, 1);
    }
};

QColor highlight(const OvBaseTheme &c)
{
    QColor color = c.theme;
    // Scales the alpha instead of replacing it, so a translucent main colour stays in proportion:
    // 1.0 becomes 0.16, and 0.5 becomes 0.08.
    color.setAlphaF(color.alphaF() * MainPageNavigation::highlightOpacity);
    return color;
}

} // namespace

MainPageNavigation::MainPageNavigation(MainPageLogic *logic, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("mainNavigation"));
    setFixedWidth(columnWidth);
}

QWidget *MainPageNavigation::onBuild()
{
    // No colour is used in this method, but the read ties the column to the theme, so that the
    // colours in paintEvent stay current.
    colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    // The right margin of 1 keeps the rows off the divider that paintEvent draws in the last pixel
    // column; without it a highlighted row would cover the line.
    layout->setContentsMargins(0, 20, 1, 10);
    layout->setSpacing(0);
    layout->addWidget(buildItem(MainPageLogic::HomePage, QStringLiteral("首页"),
        QStringLiteral("assets/svgs/main_home_1.svg"), QStringLiteral("assets/svgs/main_home_2.svg")));
    layout->addWidget(buildItem(MainPageLogic::FindPage, QStringLiteral("发现"),
        QStringLiteral("assets/svgs/main_find_1.svg"), QStringLiteral("assets/svgs/main_find_2.svg")));
    layout->addWidget(buildItem(MainPageLogic::RecyclePage, QStringLiteral("回收站"),
        QStringLiteral("assets/svgs/main_recycle_1.svg"), QStringLiteral("assets/svgs/main_recycle_2.svg")));
    // Pushes the user row to the bottom of the column.
    layout->addStretch(1);
    layout->addWidget(buildUserItem());
    return column;
}

// The index is a page number of MainPageLogic. It serves twice, to compare with pageIndex for the
// highlight and as the target of the jump, so one wrong value would break both.
QWidget *MainPageNavigation::buildItem(int index, const QString &title, const QString &icon1, const QString &icon2)
{
    QPointer<MainPageLogic> logic(m_logic);
    auto *item = new OvObx([logic, index, title, icon1, icon2](OvObx &obx) -> QWidget * {
        if (!logic)
            return nullptr;
        const OvBaseTheme c = obx.colors();
        // Going from "首页" to "发现" gives false in the first row and true in the second, so the
        // highlight moves without the rows knowing of each other.
        const bool current = obx.watch(logic->pageIndex()) == index;
        auto *content = new QWidget;
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(26, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(new LayeredIcon(icon1, current ? c.text00 : c.text99, icon2, current ? c.theme : c.iconC7));
        OvTextOptions options;
        options.fontSize = 13.5;
        options.color = current ? c.theme : c.textAA;
        options.fontWeight = current ? 700 : 400;
        auto *text = new OvText(title, options);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(text, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        OvContainerOptions box;
        box.child = content;
        box.height = rowHeight;
        // The transparent colour lets the column's cardFF show through.
        box.color = current ? highlight(c) : QColor(Qt::transparent);
        // Captures the logic and the index but nothing of the row, since the jump can lead to a
        // rebuild that replaces the row.
        box.onTap = [logic, index] {
            if (logic)
                TaskUtils::fireAndForget(logic->jumpToPage(index), QStringLiteral("navigation"));
        };
        auto *row = new OvContainer(box);
        row->setProperty("current", current);
        return row;
    });
    item->setObjectName(QStringLiteral("mainNav_") + title);
    // The height is fixed on the outer widget too, so the column keeps its layout while the
    // content is replaced.
    item->setFixedHeight(rowHeight);
    return item;
}

QWidget *MainPageNavigation::buildUserItem()
{
    QPointer<MainPageLogic> logic(m_logic);
    auto *item = new OvObx([logic](OvObx &obx) -> QWidget * {
        if (!logic)
            return nullptr;
        const OvBaseTheme c = obx.colors();
        // Empty while nobody is signed in; the row then shows an avatar with an empty path and the
        // text "未登录".
        const std::optional<User> &user = obx.watch(UserUtils::user());
        const bool current = obx.watch(logic->pageIndex()) == MainPageLogic::UserPage;
        auto *picture = new OvAvatar(user ? user->avatar : QString(), 32);
        auto *content = new QWidget;
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(24, 0, 4, 0);
        layout->setSpacing(0);
        layout->addWidget(new RoundClip(picture));
        layout->addSpacing(10);
        OvTextOptions options;
        options.fontSize = 13.5;
        options.color = current ? c.theme : c.text66;
        // A long nickname is held to two lines of this width, which leaves room for the arrow.
        options.maxLines = 2;
        options.width = 80;
        auto *name = new OvText(user ? user->nickName : QStringLiteral("未登录"), options);
        name->setObjectName(QStringLiteral("mainUserName"));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(name, 0, Qt::AlignVCenter);
        layout->addSpacing(6);
        auto *arrow = new OvSvg(QStringLiteral("assets/icons/ic_common_arrow_right.svg"), current ? c.theme : c.text99);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(arrow);
        layout->addStretch(1);
        OvContainerOptions box;
        box.child = content;
        box.height = userRowHeight;
        box.color = current ? highlight(c) : QColor(Qt::transparent);
        box.onTap = [logic] {
            // Started on every tap, signed in or not, and not awaited: the choice below goes by
            // the login state at that moment, not by the outcome of the refresh.
            TaskUtils::fireAndForget(UserUtils::refreshUser(), QStringLiteral("refresh user"));
            if (!logic)
                return;
            if (UserUtils::hasLogin())
                TaskUtils::fireAndForget(logic->jumpToPage(MainPageLogic::UserPage), QStringLiteral("user page"));
            else
                LoginPage::start();
        };
        auto *row = new OvContainer(box);
        row->setProperty("current", current);
        return row;
    });
    item->setObjectName(QStringLiteral("mainUserRow"));
    item->setFixedHeight(userRowHeight);
    return item;
}

void MainPageNavigation::paintEvent(QPaintEvent *)
{
    const OvBaseTheme c = colors();
    QPainter painter(this);
    painter.fillRect(rect(), c.cardFF);
    // The divider: in a column 180 px wide it is the pixel column at x = 179.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), c.pageF7);
}
