/*
 * Builds the tab strip from the book's tab list and turns clicks on it into requests to the book's
 * logic. onBuild() watches the list and the selection, so either change produces a fresh row of
 * tab widgets, while a change in one chapter only refreshes the label and tooltip of its tab.
 * Selecting goes through the tab controller by index; closing, from the cross or the context menu,
 * goes through the logic by article row. The tabs hold guarded pointers, since the logic and its
 * tags are owned elsewhere.
 */
#include "desktop/editor_tab_bar_desktop.h"

#include <cmath>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "core/helper/article_save_status.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_editor_colors.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/editor_tab_scroll.h"
#include "pages/editor_page/editor_tag_arrow_button.h"
#include "pages/editor_page/editor_tag_arrow_popup.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_title_bar/ov_windows_control_bar.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

constexpr int tabHeight = EditorTabBarDesktop::barHeight - 10;
constexpr int crossSize = 20;

// Converts a point in the widget to the coordinates of the navigator around it, going through
// global coordinates. Without a navigator the local point is returned unchanged.
QPoint inNavigator(const QWidget *widget, QPoint local)
{
    const OvNavigator *navigator = OvNavigator::of(widget);
    return navigator ? navigator->mapFromGlobal(widget->mapToGlobal(local)) : local;
}

// A tab: its label centred in the room left of the close cross, on the selected colour while current or hovered.
// Follows its chapter's row and the selection in place, so a save of the chapter repaints one tab and rebuilds
// nothing. The cross acts on a release that follows a press on it, so the second half of a double click, which
// lands on whatever tab moved under the pointer, closes nothing more.
class TabItem final : public QWidget
{
public:
    // A null tag makes the placeholder tab, which has no cross and ignores clicks. The index must
    // be the tag's position in the logic's tab list, because a click hands it to the tab
    // controller.
    TabItem(BookLogic *logic, TagLogic *tag, int index, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_logic(logic)
        , m_tag(tag)
        , m_index(index)
        , m_tooltipAnchor(new QWidget(this))
        , m_wait(new QTimer(this))
    {
        // The size is fixed before the anchor takes rect() below, so the tooltip anchor covers the
        // whole tab.
        setFixedSize(EditorTabBarDesktop::tabWidth, tabHeight);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        // The kit's bubble waits its own time after an Enter; the anchor never gets one (it lets the pointer
        // through), so the tab's own 800 ms wait decides.
        m_tooltipAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tooltipAnchor->setGeometry(rect());
        m_tooltip = new OvTooltip(m_tooltipAnchor, QString());
        m_wait->setSingleShot(true);
        m_wait->setInterval(EditorTabBarDesktop::tooltipDelayMs);
        connect(m_wait, &QTimer::timeout, m_tooltip, &OvTooltip::showNow);
        if (tag) {
            setObjectName(QStringLiteral("editorTab_") + tag->articleId());
            connect(&tag->article(), &ObservableBase::changed, this, &TabItem::refresh);
            connect(tag, &TagLogic::unsavedChanged, this, &TabItem::refresh);
        } else {
            setObjectName(QStringLiteral("editorTabEmpty"));
        }
        if (logic) {
            connect(&logic->curTagLogic(), &ObservableBase::changed, this, &TabItem::refresh);
            // The tooltip contains the volume's name, which comes from the catalogue, so a change
            // there must refresh it too.
            connect(&logic->catalogNodes(), &ObservableBase::changed, this, &TabItem::refresh);
        }
        refresh();
    }

    QString label() const { return m_label; }
    OvTooltip *tooltip() const { return m_tooltip; }
    // In a tab of 182 by 30 this is a 20-pixel square at x = 182 - 6 - 20 = 156 and y = (30 - 20)
    // / 2 = 5. Painting, hovering and clicking all use this one rect, so they cannot drift apart.
    QRect crossRect() const { return QRect(width() - 6 - crossSize, (height() - crossSize) / 2, crossSize, crossSize); }
    // The placeholder counts as current, so it is drawn on the selected colour.
    bool isCurrent() const { return !m_tag || (m_logic && m_logic->curTagLogic().value() == m_tag); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const OvBaseTheme theme = OvThemeUtils::getColors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isCurrent() || underMouse()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 6, 6);
            p.fillPath(path, theme.selectedBg);
        }
        // Leaves 10 pixels at the left and ends at the cross: in a tab 182 wide the text gets 156
        // - 10 = 146 pixels.
        const QRect text(10, 0, crossRect().left() - 10, height());
        p.setFont(OvFontUtils::scaled(12.5));
        p.setPen(theme.text33);
        // A chapter not saved keeps its mark in sight: the name is cut before it.
        const QString mark = m_tag && m_tag->isUnsaved() ? ArticleSaveStatus::unsavedMark : QString();
        // Measured with the font set above, so the font must be set on the painter before this
        // line.
        const int markWidth = mark.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(mark);
        p.drawText(text, Qt::AlignCenter,
            p.fontMetrics().elidedText(m_label, Qt::ElideRight, qMax(0, text.width() - markWidth)) + mark);
        if (!m_tag)
            return; // the placeholder keeps the cross's room but shows none
        const QRectF cross = crossRect();
        if (m_crossHover) {
            QColor hover = theme.text33;
            hover.setAlphaF(0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(hover);
            p.drawEllipse(cross);
        }
        // Half the extent of the cross's strokes; if the scaled size is 15, each arm reaches 15 /
        // 2 * 0.55 = 4.125 pixels from the centre both ways.
        const qreal arm = OvFontUtils::autoScale(15) / 2 * 0.55;
        const QPointF c = cross.center();
        p.setPen(QPen(theme.text33, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        p.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
    }

    void enterEvent(QEnterEvent *) override
    {
        m_wait->start();
        update();
    }

    void leaveEvent(QEvent *) override
    {
        // Both are needed: stopping the timer prevents a bubble that is still waiting, and hiding
        // removes one that is already up.
        m_wait->stop();
        m_tooltip->hide();
        m_crossHover = false;
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const bool over = m_tag && crossRect().contains(event->position().toPoint());
        // Mouse moves arrive without a button held, so the tab repaints only when the pointer
        // crosses the edge of the cross.
        if (over != m_crossHover) {
            m_crossHover = over;
            update();
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A press with any button ends the tooltip's wait, so no bubble appears over the menu or
        // after a tab has been chosen.
        m_wait->stop();
        m_tooltip->hide();
        event->accept();
        const QPoint at = event->position().toPoint();
        if (event->button() == Qt::RightButton) {
            if (m_tag)
                EditorTabBarContextMenu::show(this, inNavigator(this, at), m_tag->articleRow());
            return;
        }
        if (event->button() != Qt::LeftButton || !m_tag || !m_logic)
            return;
        if (crossRect().contains(at)) {
            // Only remembers the press; mouseReleaseEvent() decides about closing. Returning here
            // also keeps a press on the cross from selecting the tab.
            m_crossPressed = true;
            return;
        }
        m_logic->tagPageTabController()->animateTo(m_index);
    }

    // QWidget's own handler would pass a double click on to mousePressEvent(), so this override
    // has to stay although it does nothing but accept.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The second press of a double click: the cross waits for a press of its own.
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Moving off the cross before letting go cancels the close.
        const bool close
            = m_crossPressed && event->button() == Qt::LeftButton && crossRect().contains(event->position().toPoint());
        // Cleared on every release, whatever the button, so an abandoned press cannot combine with
        // a later release.
        m_crossPressed = false;
        if (close && m_logic && m_tag)
            m_logic->closeTabAsked(m_tag->articleRow());
    }

private:
    // Reads the article row again on each call instead of keeping a copy, so a renamed chapter
    // shows its new name. The unsaved mark is not part of the label; paintEvent() asks the tag for
    // it, which is why the repaint is requested even when the label stays the same.
    void refresh()
    {
        if (m_tag) {
            m_label = m_tag->articleRow().name;
            m_tooltip->setText(EditorTabBarDesktop::tooltipOf(m_logic, m_tag->articleRow()));
        } else {
            m_label = QStringLiteral("  空标签页");
            m_tooltip->setText(m_label);
        }
        update();
    }

    QPointer<BookLogic> m_logic;
    QPointer<TagLogic> m_tag;
    int m_index;
    QWidget *m_tooltipAnchor;
    OvTooltip *m_tooltip = nullptr;
    QTimer *m_wait;
    QString m_label;
    bool m_crossHover = false;
    bool m_crossPressed = false;
};

} // namespace

EditorTabBarDesktop::EditorTabBarDesktop(BookLogic *bookLogic, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("editorTabBar"));
    setFixedHeight(barHeight);
    // Makes the strip itself a handle for moving the window; the tabs accept their mouse presses,
    // so those do not reach it.
    new OvDragToMove(this);
}

QString EditorTabBarDesktop::tooltipOf(BookLogic *bookLogic, const Article &article)
{
    if (bookLogic && !article.volumeId.isEmpty()) {
        // Looks for the node that is a volume and has the article's volume id. An unknown id or an
        // unnamed volume ends in the plain chapter name below.
        for (const OvNode &node : bookLogic->catalogNodes().value()) {
            const Volume *volume = node.isVolume() ? node.volume() : nullptr;
            if (volume && node.id == article.volumeId && !volume->name.isEmpty())
                return volume->name + QStringLiteral(" / ") + article.name;
        }
    }
    return article.name;
}

QWidget *EditorTabBarDesktop::onBuild()
{
    // The returned value is not used: the watch is there so that a change of the bar colour
    // rebuilds the strip.
    watch(SettingEditorBarColor::setting(OvThemeUtils::isDarkMode()).observable());
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 10, 4, 0);
    row->setSpacing(0);
    row->addSpacing(windowButtonsGap);
    // Watching the list makes opening, closing or reordering tabs rebuild the strip, which renews
    // the indexes held by the tabs.
    const bool hasTabs = m_bookLogic && !watch(m_bookLogic->tagLogics()).isEmpty();
    if (m_bookLogic)
        watch(m_bookLogic->curTagLogic());
    row->addWidget(hasTabs ? buildTabBar() : buildEmptyTab(), 1);
    if (hasTabs)
        row->addWidget(buildDownArrow(), 0, Qt::AlignTop);
    auto *buttons = new OvWindowsControlBar(!colors().isDark);
    row->addWidget(buttons, 0, Qt::AlignTop);
    return content;
}

// Requires a book logic with at least one tab; onBuild() checks both and calls buildEmptyTab()
// otherwise.
QWidget *EditorTabBarDesktop::buildTabBar()
{
    const QList<TagLogic *> &tabs = m_bookLogic->tagLogics().value();
    QList<QWidget *> items;
    QWidget *current = nullptr;
    for (int i = 0; i < tabs.size(); ++i) {
        auto *item = new TabItem(m_bookLogic, tabs.at(i), i);
        // The current tab's widget is handed to the scroll area separately from the list; it stays
        // null if the selection is not among the tabs.
        if (tabs.at(i) == m_bookLogic->curTagLogic().value())
            current = item;
        items.append(item);
    }
    m_scroll = EditorTabScroll::make(items, current, tabHeight, tabSpacing, QMargins(0, 0, 10, 0));
    m_scroll->setObjectName(QStringLiteral("editorTabScroll"));
    return m_scroll;
}

QWidget *EditorTabBarDesktop::buildEmptyTab()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The index of -1 is not used, since a tab without a tag returns from a press before it
    // reaches the controller.
    row->addWidget(new TabItem(m_bookLogic, nullptr, -1), 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
    return holder;
}

QWidget *EditorTabBarDesktop::buildDownArrow()
{
    const QPointer<EditorTabBarDesktop> self(this);
    // The button asks for its colours through callbacks, possibly after the strip is gone, so they
    // hold a guarded pointer and fall back to the application's theme.
    auto colour = [self](bool hover) {
        const OvBaseTheme theme = self ? OvThemeUtils::getColors(self) : OvThemeUtils::appTheme().value();
        return hover ? theme.selectedBg : theme.text33;
    };
    return new EditorTagArrowButton({.size = arrowSize,
        .arrow = 20 * 0.5,
        .color = [colour] { return colour(false); },
        .hoverColor = [colour] { return colour(true); }});
}

// The position is passed straight to the popup; the tabs give it in navigator coordinates. Returns
// null, with no menu shown, when no book logic is found.
OvPopupView *EditorTabBarContextMenu::show(const QWidget *context, QPoint position, const Article &article)
{
    const QPointer<BookLogic> logic = LogicUtils::find<BookLogic>();
    if (!logic)
        return nullptr;
    // The menu's callbacks run after this function has returned, so they need their own copy of
    // the row rather than the caller's reference.
    const Article row = article;
    return PopupUtils::showList(context,
        {
            OvPopupItem{QStringLiteral("关闭"),
                [logic, row] {
                    if (logic)
                        logic->closeTabAsked(row);
                }},
            OvPopupItem{QStringLiteral("全部关闭"),
                [logic] {
                    if (logic)
                        logic->closeAllTabsAsked();
                }},
        },
        position);
}
