/*
 * Builds the editor's command bar and paints its buttons. onBuild() describes the commands as
 * groups of entries and gives each one to the overflow row as a button and as a list entry with
 * the same action. The actions look up the book's logic and current tab when they run, not when
 * the bar is built. Both kinds of button share the press and release handling and the frame of
 * EditorTitleBarButton and add their own icon and tap. The style setting decides heights, widths
 * and what is drawn, so changing it rebuilds the bar.
 */
#include "desktop/editor_title_bar_desktop.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/sync/sync_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "desktop/editor_page_desktop.h"
#include "desktop/editor_title_bar_overflow.h"
#include "desktop/name_page_desktop.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/search_page/search_page.h"
#include "pages/stat_page/stat_page.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

// Free space above and below the buttons. The row receives it and the button height subtracts it
// twice, so both must use the same value.
constexpr int padY = 2;
constexpr int separatorWidth = 7;
constexpr int separatorHeight = 16;
constexpr int iconLabelGap = 4;
constexpr int hoverAlpha = 10; // black at 4 %
constexpr qreal hoverRadius = 5;
constexpr qreal spinnerStroke = 1.5;
constexpr qreal spinnerInset = 1.4;

qreal iconSide(EditorTitleBarType type)
{
    return type == EditorTitleBarType::OnlyIcon ? 16 : 15;
}

QFont labelFont(EditorTitleBarType type)
{
    return OvFontUtils::px(type == EditorTitleBarType::LabelAndIcon ? 11.6 : 12.5);
}

// The column of icon, gap and label centred in the box: the icon's rect and the label's rect (either may be empty
// when the style leaves it out).
QPair<QRectF, QRectF> contentRects(EditorTitleBarType type, QSizeF box)
{
    // An icon-only button of 52 by 36 gets a 16-pixel icon at x = (52 - 16) / 2 = 18 and y = (36 -
    // 16) / 2 = 10. With both parts, the gap counts towards the column's height, so icon and label
    // are centred as one block.
    const bool icon = type != EditorTitleBarType::OnlyLabel;
    const bool label = type != EditorTitleBarType::OnlyIcon;
    const qreal side = icon ? iconSide(type) : 0;
    const qreal labelHeight = label ? QFontMetricsF(labelFont(type)).height() : 0;
    const qreal gap = icon && label ? iconLabelGap : 0;
    const qreal top = (box.height() - side - gap - labelHeight) / 2;
    const QRectF iconRect = icon ? QRectF((box.width() - side) / 2, top, side, side) : QRectF();
    const QRectF labelRect = label ? QRectF(0, top + side + gap, box.width(), labelHeight) : QRectF();
    return {iconRect, labelRect};
}

} // namespace

EditorTitleBarDesktop::EditorTitleBarDesktop(BookLogic *bookLogic, std::function<void()> onLeave, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
    , m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("editorTitleBar"));
    // Clicking the bar must not take the keyboard focus from the text being edited; the buttons
    // set the same policy.
    setFocusPolicy(Qt::NoFocus);
    new OvDragToMove(this);
}

// The bar and its buttons both take their height from here, so they change together when the style
// does.
int EditorTitleBarDesktop::heightFor(EditorTitleBarType type)
{
    return type == EditorTitleBarType::LabelAndIcon ? EditorPageDesktop::titleBarHeight
                                                    : EditorPageDesktop::titleBarHeightCompact;
}

int EditorTitleBarDesktop::itemWidth(EditorTitleBarType type, const QString &label)
{
    // Counts the characters of the label: with icon and label, 智能排版 has four and gets 58 pixels,
    // while 撤销 has two and gets 50.
    const bool long4 = label.size() >= 4;
    switch (type) {
    case EditorTitleBarType::LabelAndIcon:
        return long4 ? 58 : 50;
    case EditorTitleBarType::OnlyIcon:
        return 52;
    case EditorTitleBarType::OnlyLabel:
        return long4 ? 66 : 52;
    }
    // Reached only for a value outside the enumerators; it gives the same width as an icon-only
    // button.
    return 52;
}

// Reads the style without watching it. That is enough because onBuild() watches the setting and
// makes new buttons when it changes.
QWidget *EditorTitleBarDesktop::buildTitleBarItem(
    const QString &iconPath, const QString &label, std::function<void()> onTap)
{
    return new EditorTitleBarItem(SettingEditorTitleBarType::getValue(), iconPath, label, std::move(onTap));
}

QWidget *EditorTitleBarDesktop::buildTitleBarSyncItem()
{
    return new EditorTitleBarSyncItem(SettingEditorTitleBarType::getValue());
}

// Offers one entry per style. Choosing one only stores the setting; the bar follows through its
// watch in onBuild(). The position is handed to the popup as it is, and the caller converts it to
// navigator coordinates.
OvPopupView *EditorTitleBarDesktop::showStyleMenu(const QWidget *context, QPoint position)
{
    QList<OvPopupItem> items;
    for (const EditorTitleBarType type : EnumUtils::members<EditorTitleBarType>()) {
        items.append({EnumUtils::label(type), [type] {
                          TaskUtils::fireAndForget(
                              SettingEditorTitleBarType::setValue(type), QStringLiteral("title bar style"));
                      }});
    }
    return PopupUtils::showList(context, items, position);
}

// Wraps an action that needs an open chapter. The current tab is looked up at each tap, so the
// same button keeps working when the user changes tabs without the bar being rebuilt. With no tab,
// or once the logic is gone, a toast appears and the action does not run.
std::function<void()> EditorTitleBarDesktop::withTab(std::function<void(TagLogic *)> action) const
{
    const QPointer<BookLogic> logic = m_bookLogic;
    return [logic, action = std::move(action)] {
        TagLogic *tab = logic ? logic->curTagLogic().value() : nullptr;
        if (!tab) {
            UiBridge::toast(QStringLiteral("未打开文章"));
            return;
        }
        action(tab);
    };
}

QWidget *EditorTitleBarDesktop::separator()
{
    auto *line = new QWidget;
    line->setFixedSize(separatorWidth, separatorHeight);
    const QColor colour = colors().dividerE8;
    line->setAutoFillBackground(false);
    // A 1-pixel line with 3 pixels free on each side.
    auto *inner = new QWidget(line);
    // The line sits at x = 3 in a holder 7 wide: 3 free, 1 drawn, 3 free.
    inner->setGeometry(3, 0, 1, separatorHeight);
    inner->setAutoFillBackground(true);
    QPalette palette = inner->palette();
    palette.setColor(QPalette::Window, colour);
    inner->setPalette(palette);
    line->setObjectName(QStringLiteral("editorTitleSeparator"));
    return line;
}

QWidget *EditorTitleBarDesktop::onBuild()
{
    const EditorTitleBarType type = watch(SettingEditorTitleBarType::setting().observable());
    // Watches the bar colours of both the light and the dark theme, so the bar follows whichever
    // is in use.
    watch(SettingEditorBarColor::setting(false).observable());
    watch(SettingEditorBarColor::setting(true).observable());
    watch(OvThemeUtils::appTheme());
    setFixedHeight(heightFor(type));

    // The callbacks capture this guarded pointer and a copy of the leave function instead of the
    // bar itself, so they do not depend on the bar still existing.
    const QPointer<BookLogic> logic = m_bookLogic;
    const auto leave = m_onLeave;
    // Returns a callback rather than acting at once, so that an entry can be written as
    // toggle(area). The panel is opened by a coroutine, which is started without waiting for it.
    const auto toggle = [](EditorRightAreaType area) {
        return [area] {
            TaskUtils::fireAndForget(EditorPageDesktop::toggleRightArea(area), QStringLiteral("right area panel"));
        };
    };
    // The name only serves to form the button's object name, such as editorTitleUndo; the label is
    // what the user sees.
    struct Entry
    {
        QString name;
        QString icon;
        QString label;
        std::function<void()> onTap;
    };
    const QString icons = QStringLiteral("assets/icons/");
    const QList<Entry> first{
        {QStringLiteral("Shelf"), icons + QStringLiteral("ic_editor_back.svg"), QStringLiteral("书架"),
            [leave] {
                if (leave)
                    leave();
            }},
        {QStringLiteral("Catalog"), icons + QStringLiteral("ic_editor_catalog_desktop.svg"), QStringLiteral("目录"),
            [logic] {
                // Flips the stored flag and nothing else; showing or hiding the catalogue is left
                // to whoever observes it.
                if (logic)
                    logic->isShowLeftArea().set(!logic->isShowLeftArea().value());
            }},
    };
    const QList<Entry> editing{
        {QStringLiteral("Undo"), icons + QStringLiteral("ic_editor_undo.svg"), QStringLiteral("撤销"),
            withTab([](TagLogic *tab) { tab->undo(); })},
        {QStringLiteral("Redo"), icons + QStringLiteral("ic_editor_redo.svg"), QStringLiteral("重做"),
            withTab([](TagLogic *tab) { tab->redo(); })},
        {QStringLiteral("Compose"), icons + QStringLiteral("ic_editor_auto_compose.svg"), QStringLiteral("智能排版"),
            withTab([](TagLogic *tab) { tab->smartCompose(); })},
        {QStringLiteral("Find"), icons + QStringLiteral("ic_editor_find.svg"), QStringLiteral("查找替换"),
            [logic, showWithTab = withTab([logic](TagLogic *) {
                if (logic)
                    logic->findBarLogic()->show();
            })] {
                // Hiding is decided before the tab check on purpose: through withTab() alone, a
                // bar left open after the last tab closed would answer with a toast instead of
                // closing.
                if (!logic)
                    return;
                // A visible bar closes even with no chapter open.
                if (logic->findBarLogic()->isVisible().value())
                    logic->findBarLogic()->hide();
                else
                    showWithTab();
            }},
        {QStringLiteral("Search"), icons + QStringLiteral("ic_common_search.png"), QStringLiteral("搜索"),
            [logic] {
                if (logic)
                    SearchPage::startWithBook(logic->book().value());
            }},
    };
    const QList<Entry> look{
        {QStringLiteral("Theme"), icons + QStringLiteral("ic_editor_theme.svg"), QStringLiteral("主题"),
            toggle(EditorRightAreaType::Theme)},
        {QStringLiteral("Font"), icons + QStringLiteral("ic_editor_font.svg"), QStringLiteral("字体"),
            toggle(EditorRightAreaType::Font)},
        {QStringLiteral("Layout"), icons + QStringLiteral("ic_editor_layout.svg"), QStringLiteral("布局"),
            toggle(EditorRightAreaType::Layout)},
        {QStringLiteral("Line"), icons + QStringLiteral("ic_editor_line.svg"), QStringLiteral("行间线"),
            toggle(EditorRightAreaType::Line)},
    };
    const QList<Entry> tools{
        {QStringLiteral("History"), icons + QStringLiteral("ic_editor_history.svg"), QStringLiteral("历史版本"),
            toggle(EditorRightAreaType::History)},
        {QStringLiteral("Stat"), icons + QStringLiteral("ic_editor_stat.svg"), QStringLiteral("字数统计"),
            [] { StatPage::start(); }},
        {QStringLiteral("Name"), icons + QStringLiteral("ic_editor_name.svg"), QStringLiteral("起名助手"),
            [] { TaskUtils::fireAndForget(NamePage::start(), QStringLiteral("name generator")); }},
    };
    const QList<Entry> more{
        {QStringLiteral("More"), icons + QStringLiteral("ic_editor_setting.svg"), QStringLiteral("更多设置"),
            toggle(EditorRightAreaType::More)},
    };

    // The commands sit in a row at the left; those a narrow window has no room for go into the list at its end.
    auto *row = new EditorTitleBarOverflow(gap, padY);
    // The same function goes to the button and to its list entry, so a command does the same thing
    // wherever the width of the window puts it.
    const auto add = [row](const QList<Entry> &entries) {
        for (const Entry &entry : entries) {
            QWidget *item = buildTitleBarItem(entry.icon, entry.label, entry.onTap);
            item->setObjectName(QStringLiteral("editorTitle") + entry.name);
            row->addButton(item, entry.label, entry.onTap);
        }
    };
    add(first);
    row->addSeparator(separator());
    QWidget *sync = buildTitleBarSyncItem();
    sync->setObjectName(QStringLiteral("editorTitleSync"));
    // The sync button is added by hand because it paints its own state. Its list entry calls
    // startSync() directly, which a click on the button also ends in.
    row->addButton(sync, QStringLiteral("同步"), &EditorTitleBarSyncItem::startSync);
    add(editing);
    row->addSeparator(separator());
    add(look);
    row->addSeparator(separator());
    add(tools);
    row->addSeparator(separator());
    add(more);
    // The list button is created before it is handed to the row, and its callback refers back to
    // that row, so it holds a guarded pointer.
    const QPointer<EditorTitleBarOverflow> rowRef = row;
    QWidget *list
        = buildTitleBarItem(icons + QStringLiteral("ic_common_more_horizontal.svg"), QStringLiteral("更多"), [rowRef] {
              if (rowRef)
                  rowRef->showList();
          });
    list->setObjectName(QStringLiteral("editorTitleOverflow"));
    row->setListButton(list);
    return row;
}

// Opens the style menu on a right click. This also works over the buttons: they ignore presses
// other than the left one, and Qt then offers the event to the parent widgets.
void EditorTitleBarDesktop::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        OvStatelessView::mousePressEvent(event);
        return;
    }
    event->accept();
    const OvNavigator *navigator = OvNavigator::of(this);
    const QPoint at = event->globalPosition().toPoint();
    // The menu wants navigator coordinates; without a navigator the point is given relative to the
    // bar.
    showStyleMenu(this, navigator ? navigator->mapFromGlobal(at) : mapFromGlobal(at));
}

EditorTitleBarButton::EditorTitleBarButton(EditorTitleBarType type, int width, QWidget *parent)
    : OvStatelessView(parent)
    , m_type(type)
{
    // With padding of 2 on both sides a button is 52 - 4 = 48 high in the icon and label style and
    // 40 - 4 = 36 in the other two.
    setFixedSize(width, EditorTitleBarDesktop::heightFor(type) - 2 * padY);
    // Makes Qt repaint the button when the pointer enters or leaves, which keeps the hover
    // background in paintFrame() up to date without enter and leave handlers.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QRectF EditorTitleBarButton::iconRect() const
{
    return contentRects(m_type, size()).first;
}

QRectF EditorTitleBarButton::labelRect() const
{
    return contentRects(m_type, size()).second;
}

// Draws the parts both kinds of button share and is called first in their paint events, so the
// icon lands on top of the hover background. It leaves the painter's pen, brush and font changed,
// and callers set what they need afterwards.
void EditorTitleBarButton::paintFrame(QPainter &p, const QString &label) const
{
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, hoverAlpha));
        p.drawRoundedRect(QRectF(rect()), hoverRadius, hoverRadius);
    }
    const QRectF where = labelRect();
    // The icon-only style has an empty label rect, so nothing more is drawn.
    if (where.isEmpty())
        return;
    p.setFont(labelFont(m_type));
    p.setPen(OvThemeUtils::getColors(this).text33);
    p.drawText(where, Qt::AlignCenter | Qt::TextSingleLine, label);
}

void EditorTitleBarButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignoring the event, rather than just returning, lets a right click travel up to the
        // bar's style menu.
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
}

void EditorTitleBarButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A tap needs both a press that began on this button and a release inside it, so dragging off
    // the button cancels.
    const bool inside = m_pressed && rect().contains(event->position().toPoint());
    // Reset before the tap, and no member is touched after tapped(), because the action may change
    // the screen the button belongs to.
    m_pressed = false;
    if (inside)
        tapped();
}

EditorTitleBarItem::EditorTitleBarItem(EditorTitleBarType type, const QString &iconPath, const QString &label,
    std::function<void()> onTap, QWidget *parent)
    : EditorTitleBarButton(type, EditorTitleBarDesktop::itemWidth(type, label), parent)
    , m_iconPath(iconPath)
    , m_label(label)
    , m_onTap(std::move(onTap))
{
    setAccessibleName(label);
    // The other styles already show the label, so only the icon-only style needs it as a tooltip.
    // The accessible name is set in every style.
    if (type == EditorTitleBarType::OnlyIcon) {
        m_tooltip = new OvTooltip(this, label);
        m_tooltip->setWaitMs(EditorTitleBarDesktop::tooltipDelayMs);
    }
}

void EditorTitleBarItem::tapped()
{
    if (m_onTap)
        m_onTap();
}

void EditorTitleBarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFrame(p, m_label);
    const QRectF icon = iconRect();
    // The icon is painted in the theme's text colour, read at each paint, so it matches the label.
    // The rect is empty in the label-only style.
    if (!icon.isEmpty())
        OvAssets::paint(p, icon, m_iconPath, OvThemeUtils::getColors(this).text33);
}

EditorTitleBarSyncItem::EditorTitleBarSyncItem(EditorTitleBarType type, QWidget *parent)
    : EditorTitleBarButton(type, EditorTitleBarDesktop::syncItemWidth, parent)
    , m_spin(new QTimer(this))
{
    // Steps of 6 degrees every 16 ms make a full turn in 60 ticks, a little under one second. The
    // timer is not started here; onBuild() runs it only while the spinner is shown.
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

// The text grows from two characters to three during a sync, but the button's width is a constant,
// so its neighbours do not move.
QString EditorTitleBarSyncItem::label() const
{
    return m_syncing ? QStringLiteral("同步中") : QStringLiteral("同步");
}

// Centred horizontally, with its lower edge 2 pixels above the button's bottom. In the icon-only
// style, 36 high, the 3-pixel mark starts at y = 36 - 2 - 3 = 31; in the icon and label style, 48
// high, the flat mark starts at 48 - 2 - 2 = 44.
QRectF EditorTitleBarSyncItem::pendingMarkRect() const
{
    const QSizeF mark = type() == EditorTitleBarType::OnlyIcon ? QSizeF(3, 3) : QSizeF(10, 2);
    return QRectF((width() - mark.width()) / 2, height() - 2 - mark.height(), mark.width(), mark.height());
}

QWidget *EditorTitleBarSyncItem::onBuild()
{
    // Paints itself; the build reads the two flags so that a change of either rebuilds and repaints it.
    m_syncing = watch(SyncUtils::isSyncing());
    m_needSync = watch(SyncUtils::isNeedSync());
    setAccessibleName(label());
    // Both flags have to be read before this point, since showsSpinner() is asked about the state
    // just stored. Stopping the timer otherwise avoids repainting an idle button 60 times a
    // second.
    if (showsSpinner())
        m_spin->start();
    else
        m_spin->stop();
    // The label and the pending mark can change without the spinner running, so the repaint cannot
    // be left to the timer.
    update();
    return nullptr;
}

void EditorTitleBarSyncItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFrame(p, label());
    const QColor ink = OvThemeUtils::getColors(this).text33;
    const QRectF icon = iconRect();
    if (!icon.isEmpty()) {
        if (m_syncing) {
            QPen pen(ink, spinnerStroke);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // Half the stroke is added because a pen draws to both sides of its path: 1.4 + 0.75 =
            // 2.15 puts the outer edge of the stroke 1.4 pixels inside the icon's rect.
            const qreal inset = spinnerInset + spinnerStroke / 2;
            // Qt measures arc angles in sixteenths of a degree, counter-clockwise. The negated
            // start therefore turns the arc clockwise as m_angle grows, and the span of 270
            // degrees leaves a quarter open so that the turning can be seen.
            p.drawArc(icon.adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
        } else {
            OvAssets::paint(p, icon, QStringLiteral("assets/icons/ic_editor_sync.svg"), ink);
        }
    }
    if (showsPendingMark()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(pendingColor));
        const QRectF mark = pendingMarkRect();
        // Half the shorter side rounds the ends fully: 1 for the 10 by 2 bar, and 1.5 for the 3 by
        // 3 mark, which becomes a circle.
        const qreal radius = qMin(10.0, qMin(mark.width(), mark.height()) / 2);
        p.drawRoundedRect(mark, radius, radius);
    }
}

// Needs no instance, so the overflow list can call it as a plain function while the button itself
// is hidden. It returns at once and leaves the sync running as a task.
void EditorTitleBarSyncItem::startSync()
{
    TaskUtils::fireAndForget(SyncUtils::syncAll(true), QStringLiteral("sync from the editor's title bar"));
}

void EditorTitleBarSyncItem::tapped()
{
    // The icon and the label are painted, not separate targets: one click, one sync.
    startSync();
}
