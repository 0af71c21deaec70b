/*
 * Draws the main window's header as a status strip over one row of logo, title, page pill and
 * action buttons. onBuild makes the frame and puts the row in an OvObx, so a new page index or a
 * change of the update flag rebuilds the row through buildRow and leaves the strip alone. The taps
 * start dialogs, pages or tasks without waiting for them. The shared state is the page index in
 * MainPageLogic and the update flag in AppUpdateUtils.
 */
#include "desktop/main_page_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/config/app_update_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/theme_page_desktop.h"
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"
#include "pages/main_page/main_page_logic.h"
#include "pages/recycle_page/recycle_page_logic.h"
#include "pages/search_page/search_page.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_title_bar/ov_status_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_title_bar/ov_title_bar_sync_menu.h"
#include "widgets/ov_title_bar/ov_windows_control_bar.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// Lets presses through to the header's drag area.
template <typename W> W *passThrough(W *widget)
{
    // Qt applies this attribute to the children of the widget as well. Returning the pointer in
    // its own type lets the call sit inside addWidget while the caller can still use W's methods.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget *pill(const QString &label, const OvBaseTheme &c, std::function<void()> onTap)
{
    OvTextOptions options;
    options.fontSize = 13;
    options.color = c.theme;
    options.backgroundColor = c.pageF7;
    options.padding = QMargins(15, 4, 15, 4);
    options.borderRadius = 100;
    options.onTap = std::move(onTap);
    auto *text = new OvText(label, options);
    text->setObjectName(QStringLiteral("mainPill_") + label);
    return text;
}

QWidget *iconMenu(const QString &tooltip, const QString &icon, std::function<void()> onTap)
{
    // The menu hands its callback a point; none of the actions here needs it, so it is dropped.
    auto *menu = new OvTitleBarIconMenu(
        tooltip, icon, [onTap = std::move(onTap)](QPoint) { onTap(); }, false);
    menu->setObjectName(QStringLiteral("mainAction_") + tooltip);
    menu->setFixedSize(OvTitleBarIconMenu::iconSize, OvTitleBarIconMenu::iconSize);
    return menu;
}

// The "升级" action over its second, untinted layer.
QWidget *updateAction()
{
    // Both layers are placed by hand, without a layout, because they overlap. The 18 px layer at
    // 7,7 is centred in the 32 px box: 7 + 18 + 7 = 32. It gets its parent after the menu and so
    // lies on top, which is why it must let presses through to the menu below.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("mainUpdateBox"));
    box->setFixedSize(32, 32);
    auto *menu = iconMenu(QStringLiteral("升级"), QStringLiteral("assets/icons/ic_update_1.svg"),
        [] { TaskUtils::fireAndForget(AppUpdateUtils::check(true), QStringLiteral("update check")); });
    menu->setParent(box);
    menu->move(0, 0);
    auto *inner = passThrough(new OvSvg(QStringLiteral("assets/icons/ic_update_2.svg"), std::nullopt, 18, 18));
    inner->setParent(box);
    inner->move(7, 7);
    return box;
}

} // namespace

MainPageHeader::MainPageHeader(MainPageLogic *logic, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("mainPageHeader"));
    // Vertically fixed, so a layout gives the header its hinted height and leaves spare height to
    // the page body.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new OvDragToMove(this);
}

QWidget *MainPageHeader::onBuild()
{
    // Called for its effect, not its result: reading the colours during a build ties this view to
    // them, and paintEvent needs the current titleBarBg.
    colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OvStatusBar);
    QPointer<MainPageHeader> self(this);
    auto *row = new OvObx([self](OvObx &obx) -> QWidget * {
        // The builder can run again later, so both the header and its logic are checked before
        // use.
        if (!self || !self->m_logic)
            return nullptr;
        // buildRow reads these two values with a plain value(), so they have to be watched here.
        // Without the watch the title, the pill or the update button would keep its old state.
        obx.watch(self->m_logic->pageIndex());
        obx.watch(AppUpdateUtils::needUpdateApp());
        return self->buildRow();
    });
    row->setObjectName(QStringLiteral("mainHeaderRow"));
    // The extra 5 is the bottom margin set in buildRow: 41 px in all, with 36 left for the
    // content.
    row->setFixedHeight(rowHeight + 5);
    layout->addWidget(row);
    return column;
}

QWidget *MainPageHeader::buildRow()
{
    const OvBaseTheme c = colors();
    const int page = m_logic->pageIndex().value();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 0, 12, 5);
    layout->setSpacing(0);

    auto *logo = passThrough(new OvImage(QStringLiteral("assets/logos/logo_round.png")));
    logo->setFixedSize(32, 32);
    layout->addWidget(logo);
    layout->addSpacing(8);
    layout->addWidget(passThrough(new OvSvg(QStringLiteral("assets/logos/logo_text.svg"), c.titleBarText, 82, 26)));
    layout->addSpacing(64);
    OvTextOptions titleOptions;
    titleOptions.fontSize = 14.5;
    titleOptions.color = c.titleBarText;
    auto *title = passThrough(new OvText(m_logic->currentTitle(), titleOptions));
    title->setObjectName(QStringLiteral("mainHeaderTitle"));
    layout->addWidget(title, 0, Qt::AlignVCenter);
    // Pages other than these two get no pill, and their title is followed directly by the stretch.
    if (page == MainPageLogic::HomePage) {
        layout->addSpacing(20);
        layout->addWidget(
            pill(QStringLiteral("新建作品"), c,
                [] { TaskUtils::fireAndForget(AddOrEditBookDialog::show(), QStringLiteral("new book dialog")); }),
            0, Qt::AlignVCenter);
    } else if (page == MainPageLogic::RecyclePage) {
        layout->addSpacing(20);
        layout->addWidget(
            pill(QStringLiteral("清空回收站"), c, [] { RecyclePageLogic::showClearDialog(); }), 0, Qt::AlignVCenter);
    }
    // Takes the free width, which keeps the buttons at the right edge whatever the length of the
    // title.
    layout->addStretch(1);
    auto *sync = new OvTitleBarSyncMenu(c.titleBarText);
    sync->setObjectName(QStringLiteral("mainSync"));
    sync->setFixedSize(32, 32);
    layout->addWidget(sync);
    layout->addSpacing(12);
    layout->addWidget(
        iconMenu(QStringLiteral("搜索"), QStringLiteral("assets/svgs/common_search.svg"), [] { SearchPage::start(); }));
    layout->addSpacing(12);
    layout->addWidget(iconMenu(QStringLiteral("外观"), QStringLiteral("assets/svgs/common_skin.svg"),
        [] { TaskUtils::fireAndForget(ThemePageDesktop::show(), QStringLiteral("appearance dialog")); }));
    layout->addSpacing(12);
    // The tap comes long after the build, so the handler holds a guarded pointer and does nothing
    // once the logic is gone.
    const QPointer<MainPageLogic> logic(m_logic);
    layout->addWidget(iconMenu(QStringLiteral("设置"), QStringLiteral("assets/svgs/common_setting.svg"), [logic] {
        if (logic)
            TaskUtils::fireAndForget(logic->jumpToPage(MainPageLogic::SettingPage), QStringLiteral("settings page"));
    }));
    if (AppUpdateUtils::needUpdateApp().value()) {
        layout->addSpacing(12);
        layout->addWidget(updateAction());
    }
    // A frameless window on this desktop has no buttons of its own.
    layout->addSpacing(12);
    layout->addWidget(new OvWindowsControlBar(false));
    return row;
}

void MainPageHeader::paintEvent(QPaintEvent *)
{
    // Qt paints a parent before its children, so this fill lies beneath the strip and the row.
    QPainter(this).fillRect(rect(), colors().titleBarBg);
}
