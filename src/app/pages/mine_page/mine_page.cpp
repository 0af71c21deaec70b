/*
 * Builds the personal page as one scrolling column: a head with the account row and the writing
 * counters, then two cards of rows that open other pages. The page holds no data of its own. The
 * counts come from a logic object that sits in the registry and outlives the page, the account
 * from UserUtils and the lock state from LockUtils. Parts that depend on changing values are built
 * inside OvObx builders, which watch those values, while the rest is laid out once per build.
 * Children lying over a tappable container let the mouse through, so that the container gets the
 * tap.
 */
#include "pages/mine_page/mine_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/open_utils.h"
#include "pages/about_page/about_page.h"
#include "pages/backup_page/backup_page.h"
#include "pages/dark_mode_page/dark_mode_page.h"
#include "pages/lock_page/lock_code_dialogs.h"
#include "pages/lock_page/lock_utils.h"
#include "pages/login_page/login_page.h"
#include "pages/mine_page/mine_page_logic.h"
#include "pages/screen_orientation_page/screen_orientation_page.h"
#include "pages/stat_page/stat_page.h"
#include "pages/theme_page/theme_page.h"
#include "pages/user_page/user_page.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_image/ov_avatar.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_title_bar/ov_status_bar.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

constexpr int statusHeight = 24;
constexpr int cardRadius = 8;

// The two pictures behind the head, stretched across the full width: the lower one tinted with the title-bar
// colour, the upper one as drawn.
class HeadBackground final : public QWidget
{
public:
    // The tint is fixed at construction and there is no setter, so another title-bar colour takes
    // a new head. Only the height is fixed here; the width comes from the layout.
    explicit HeadBackground(const QColor &tint)
        : m_tint(tint)
    {
        setFixedHeight(MinePage::headHeight);
    }

protected:
    // Both layers are rendered again on each paint and start at the top edge, the second over the
    // first. The invalid QColor passed for the second one means no tint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        stretched(painter, QStringLiteral("assets/images/img_mine_top_bg_1.png"), 240, m_tint);
        stretched(painter, QStringLiteral("assets/images/img_mine_top_bg_2.png"), 220, QColor());
    }

private:
    // Draws into an image of its own instead of straight onto the widget, because the tinting step
    // replaces the colour of everything already on its target and would otherwise recolour the
    // layer below as well.
    void stretched(QPainter &painter, const QString &asset, int height, const QColor &tint)
    {
        // An asset that does not resolve skips only its own layer. The resolved resource is read
        // as SVG, whatever extension the asset name carries.
        const QString resource = OvAssets::resolve(asset);
        if (resource.isEmpty())
            return;
        const qreal ratio = devicePixelRatioF();
        // The image is sized in device pixels to stay sharp on scaled screens: a width of 400 and
        // a height of 240 at a ratio of 1.5 give 600 by 360.
        QImage image((QSizeF(width(), height) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and leftover alpha would show up as tinted noise.
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is given its ratio and drawn.
            QPainter p(&image);
            QSvgRenderer renderer(resource);
            // The picture must fill the whole width, so its proportions give way when the window
            // is wider or narrower.
            renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
            if (tint.isValid()) {
                // SourceIn keeps the alpha already in the image and takes the colour from the
                // fill, so the tint appears only where the picture has drawn something.
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(image.rect(), tint);
            }
        }
        // Set only after rendering, which worked in raw pixels. From here on, 600 by 360 pixels at
        // 1.5 cover 400 by 240 logical units again.
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), image);
    }

    QColor m_tint;
};

// A vertical line between two counters.
QWidget *counterRule(const QColor &color)
{
    auto *rule = new QWidget;
    rule->setFixedSize(1, 20);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // line would be invisible.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, color);
    rule->setPalette(palette);
    rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    return rule;
}

} // namespace

MinePage::MinePage(QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(ensureLogic())
{
    setObjectName(QStringLiteral("minePage"));
}

// The first caller creates the logic and later callers get the same object. MainPageLogic calls
// this too, so the logic may exist long before a page does, and the page must not delete it.
MinePageLogic *MinePage::ensureLogic()
{
    LogicRegistry &registry = LogicRegistry::instance();
    if (registry.isRegistered<MinePageLogic>())
        return registry.find<MinePageLogic>();
    return LogicUtils::putPermanent(new MinePageLogic);
}

// Paired with onDispose: the logic stays registered after the page is gone, so what is set up here
// has to be cancelled there explicitly.
void MinePage::onInit()
{
    if (m_logic)
        m_logic->setEventBus();
}

void MinePage::onDispose()
{
    if (m_logic)
        m_logic->cancelEventBus();
}

QWidget *MinePage::onBuild()
{
    colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    // The bottom margin keeps the last card clear of the edge when scrolled to the end.
    layout->setContentsMargins(0, 0, 0, 40);
    layout->setSpacing(0);
    layout->addWidget(buildHead());
    layout->addSpacing(15);
    layout->addWidget(buildCard({
        buildItemWithEnter(QStringLiteral("主题色"), QStringLiteral("assets/icons/ic_mine_item_theme_1.svg"),
            QStringLiteral("assets/icons/ic_mine_item_theme_2.svg"), [] { ThemePage::start(); }),
        buildItemWithEnter(QStringLiteral("深色模式"), QStringLiteral("assets/icons/ic_mine_item_night_1.svg"),
            QStringLiteral("assets/icons/ic_mine_item_night_2.svg"), [] { DarkModePage::start(); }),
        buildItemWithEnter(QStringLiteral("屏幕方向"), QStringLiteral("assets/icons/ic_mine_item_landscape_1.svg"),
            QStringLiteral("assets/icons/ic_mine_item_landscape_2.svg"), [] { ScreenOrientationPage::start(); }),
        buildItemWithSwitch(),
    }));
    layout->addSpacing(15);
    layout->addWidget(buildCard({
        buildItemWithEnter(QStringLiteral("同步备份"), QStringLiteral("assets/icons/ic_mine_item_sync_1.svg"),
            QStringLiteral("assets/icons/ic_mine_item_sync_2.svg"), [] { BackupPage::start(); }),
        buildItemWithEnter(QStringLiteral("好评鼓励"), QStringLiteral("assets/icons/ic_mine_item_praise_1.svg"),
            QStringLiteral("assets/icons/ic_mine_item_praise_2.svg"), [] { OpenUtils::openStorePlumeo(); }),
        buildItemWithEnter(QStringLiteral("关于我们"), QStringLiteral("assets/icons/ic_mine_item_about_1.svg"),
            QStringLiteral("assets/icons/ic_mine_item_about_2.svg"), [] { AboutPage::start(); }),
    }));
    // Spare height in a tall window collects below the cards instead of spreading them apart.
    layout->addStretch(1);

    QScrollArea *scroll = OvScrollColumn::wrap(column);
    // On the page colour, whatever lies below.
    OvContainerOptions page;
    page.child = scroll;
    page.color = colors().pageF7;
    return new OvContainer(page);
}

QWidget *MinePage::buildHead()
{
    const OvBaseTheme c = colors();
    auto *head = new HeadBackground(c.titleBarBg);
    auto *layout = new QVBoxLayout(head);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *status = new OvStatusBar;
    status->setFixedHeight(statusHeight);
    layout->addWidget(status);
    layout->addSpacing(36);

    // The account row: the user page when signed in, else the sign-in.
    auto *account = new OvObx([](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const std::optional<User> &user = obx.watch(UserUtils::user());
        // The user is tested first, and the name and avatar below are read only when this is true,
        // so an empty optional is never dereferenced.
        const bool signedIn = user && UserUtils::hasLogin();
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(30, 0, 10, 0);
        rowLayout->setSpacing(0);
        auto *avatar = new OvAvatar(signedIn ? user->avatar : QString(), avatarSize);
        avatar->setObjectName(QStringLiteral("mineAvatar"));
        avatar->setOpacity(c.imageOpacity);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(avatar);
        rowLayout->addSpacing(18);
        OvTextOptions name;
        name.fontSize = 18;
        name.fontWeight = 700;
        name.color = c.titleBarText;
        name.maxLines = 1;
        auto *nameText = new OvText(signedIn ? user->nickName : QStringLiteral("点击此处登录"), name);
        nameText->setObjectName(QStringLiteral("mineName"));
        nameText->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The stretch gives the name all the spare width, which pushes the arrow to the right
        // edge.
        rowLayout->addWidget(nameText, 1, Qt::AlignVCenter);
        auto *arrow = new OvSvg(QStringLiteral("assets/icons/ic_common_arrow_right.svg"), c.titleBarText, 28, 28);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(arrow, 0, Qt::AlignVCenter);
        OvContainerOptions box;
        box.child = row;
        // The login state is asked again at the moment of the tap rather than taken from the
        // build.
        box.onTap = [] {
            if (UserUtils::hasLogin())
                UserPage::start();
            else
                LoginPage::start();
        };
        return new OvContainer(box);
    });
    account->setObjectName(QStringLiteral("mineAccountRow"));
    layout->addWidget(account);
    layout->addSpacing(20);

    // The counters card: the statistics on a tap.
    QPointer<MinePageLogic> logic = m_logic;
    // The logic is captured as a QPointer: if it is gone when the builder runs, the three counters
    // show 0 and nothing is watched.
    auto *counters = new OvObx([this, logic](OvObx &obx) -> QWidget * {
        auto *row = new QWidget;
        row->setFixedHeight(80);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        const OvBaseTheme c = obx.colors();
        const qint64 books = logic ? obx.watch(logic->bookCount()) : 0;
        const qint64 chapters = logic ? obx.watch(logic->chapterCount()) : 0;
        const qint64 words = logic ? obx.watch(logic->wordCount()) : 0;
        // The three cells share the same stretch factor, so they split what the two one-pixel
        // rules leave: an inner width of 392 gives 130 each.
        rowLayout->addWidget(buildItemCardStat(QStringLiteral("作品数"), books, QStringLiteral("mineBooks")), 1);
        rowLayout->addWidget(counterRule(c.checkBorder), 0, Qt::AlignVCenter);
        rowLayout->addWidget(buildItemCardStat(QStringLiteral("章节数"), chapters, QStringLiteral("mineChapters")), 1);
        rowLayout->addWidget(counterRule(c.checkBorder), 0, Qt::AlignVCenter);
        rowLayout->addWidget(buildItemCardStat(QStringLiteral("总字数"), words, QStringLiteral("mineWords")), 1);
        OvContainerOptions card;
        card.child = row;
        card.color = c.cardFF;
        card.borderRadius = cardRadius;
        card.margin = QMargins(15, 0, 15, 0);
        card.onTap = [] { StatPage::start(); };
        return new OvContainer(card);
    });
    counters->setObjectName(QStringLiteral("mineCounters"));
    layout->addWidget(counters);
    layout->addStretch(1);
    return head;
}

// The object name goes to the number, not to the cell, so a lookup by name finds the text with the
// value. Equal stretches above and below centre the pair in the row's height.
QWidget *MinePage::buildItemCardStat(const QString &caption, qint64 value, const QString &name)
{
    const OvBaseTheme c = colors();
    auto *cell = new QWidget;
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch(1);
    OvTextOptions number;
    number.fontSize = 22;
    number.fontWeight = 700;
    number.color = c.text33;
    number.fontFamily = QStringLiteral("font_din_alternate_bold");
    number.textAlign = Qt::AlignHCenter;
    // Plain digits without grouping or shortening: 1234567 is shown as "1234567".
    auto *valueText = new OvText(QString::number(value), number);
    valueText->setObjectName(name);
    layout->addWidget(valueText);
    OvTextOptions label;
    label.fontSize = 12.5;
    label.color = c.textAA;
    label.textAlign = Qt::AlignHCenter;
    layout->addWidget(new OvText(caption, label));
    layout->addStretch(1);
    return cell;
}

// An empty onTap gives a row without the arrow, whose right end is left free; buildItemWithSwitch
// relies on this. It also relies on the result being an OvContainer whose child carries the row's
// layout.
QWidget *MinePage::buildItemWithEnter(
    const QString &title, const QString &icon1, const QString &icon2, std::function<void()> onTap)
{
    const OvBaseTheme c = colors();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 10, 0);
    layout->setSpacing(0);
    // The two layers of the icon, one over the other.
    auto *icon = new QWidget;
    icon->setFixedSize(24, 24);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon widget has no layout, so both layers are placed by hand; the one created later lies
    // on top.
    auto *lower = new OvSvg(icon1, c.text33, 24, 24, icon);
    auto *upper = new OvSvg(icon2, c.theme, 24, 24, icon);
    lower->move(0, 0);
    upper->move(0, 0);
    layout->addWidget(icon);
    layout->addSpacing(14);
    OvTextOptions text;
    text.fontSize = 17;
    text.color = c.text00;
    auto *titleText = new OvText(title, text);
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(titleText, 1, Qt::AlignVCenter);
    if (onTap) {
        auto *arrow = new OvSvg(QStringLiteral("assets/icons/ic_common_arrow_right.svg"), c.text99, 26, 26);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    OvContainerOptions box;
    box.child = row;
    box.height = rowHeight;
    // The callback is moved away here, so the test that decides on the arrow has to come before.
    box.onTap = std::move(onTap);
    box.pressColor = c.hoverF4;
    auto *item = new OvContainer(box);
    // The name contains the visible title, so rewording a title also changes the name the row is
    // found by.
    item->setObjectName(QStringLiteral("mineItem_") + title);
    return item;
}

QWidget *MinePage::buildItemWithSwitch()
{
    auto *item = new OvObx([this](OvObx &obx) -> QWidget * {
        // The watched value itself is not used; it ties the builder to the stored password, while
        // the switch position comes from LockUtils::isOpenLock().
        obx.watch(SettingUtils::lockPassword().observable());
        QWidget *row
            = buildItemWithEnter(QStringLiteral("应用锁"), QStringLiteral("assets/icons/ic_mine_item_lock_1.svg"),
                QStringLiteral("assets/icons/ic_mine_item_lock_2.svg"), {});
        // The switch shows the stored lock; the code dialogs change it.
        auto *toggle = new OvSwitch(LockUtils::isOpenLock(), [](bool) {
            if (LockUtils::isOpenLock())
                LockClosePage::start();
            else
                LockOpenPage::start();
        });
        toggle->setObjectName(QStringLiteral("mineLockSwitch"));
        // The cast is unchecked and holds only as long as buildItemWithEnter returns an
        // OvContainer.
        auto *container = static_cast<OvContainer *>(row);
        // Appended after the stretched title, the switch lands at the right end, where other rows
        // have their arrow.
        container->child()->layout()->addWidget(toggle);
        return row;
    });
    return item;
}

// The rows appear in list order without gaps and become children of the card's column, which then
// owns them.
QWidget *MinePage::buildCard(const QList<QWidget *> &rows)
{
    const OvBaseTheme c = colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *row : rows)
        layout->addWidget(row);
    OvContainerOptions card;
    card.child = column;
    card.color = c.cardFF;
    card.borderRadius = cardRadius;
    card.margin = QMargins(15, 0, 15, 0);
    return new OvContainer(card);
}
