/*
 * Draws the strip of open chapters as hand-painted pills in a scrolling row, followed by the arrow
 * that lists the tabs. A build watches the tab list, the selection and the look, and makes the
 * pills anew; between builds a pill only repaints itself, reading its name, mark and selected
 * state afresh. Taps change nothing in the strip directly: they go to the book's logic or its tab
 * controller, and the watched values bring the result back.
 */
#include "pages/editor_page/editor_tab_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include "core/helper/article_save_status.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/editor_page_look.h"
#include "pages/editor_page/editor_tab_scroll.h"
#include "pages/editor_page/editor_tag_arrow_button.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr int closeSize = int(15 * 0.95);
constexpr int pillPadding = 10;

// One tab: the chapter's name in a pill with semicircular ends and, while current or hovered, the close icon (its
// room kept while hidden). Follows its chapter's row and its hover in place; a tap selects the tab, a tap on the
// icon closes it.
class TabPill final : public QWidget
{
public:
    TabPill(BookLogic *logic, TagLogic *tag, int windowWidth)
        : m_logic(logic)
        , m_tag(tag)
    {
        setObjectName(QStringLiteral("editorTab_") + tag->articleId());
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        const QFont font = OvFontUtils::scaled(12.5);
        // The name box is measured once, with 2 pixels to spare, and held within the bounds for
        // the window. In a window 400 wide, a name of 40 pixels gets 80 and one of 200 gets 130. A
        // later rename repaints in the same box and is cut to fit it.
        const int nameWidth = qBound(EditorTabBar::nameMinWidth(windowWidth),
            QFontMetrics(font).horizontalAdvance(tag->articleRow().name) + 2, EditorTabBar::nameMaxWidth(windowWidth));
        m_nameRect = QRect(pillPadding, 0, nameWidth, EditorTabBar::pillHeight);
        // QRect::right() is the last pixel inside, so adding 5 leaves a gap of 4. With a name box
        // of 80, that box ends at 89, the 14-pixel icon covers 94 to 107 and the pill is 117 wide.
        m_closeRect = QRect(m_nameRect.right() + 5, (EditorTabBar::pillHeight - closeSize) / 2, closeSize, closeSize);
        setFixedSize(m_closeRect.right() + pillPadding, EditorTabBar::pillHeight);
        connect(&tag->article(), &ObservableBase::changed, this, qOverload<>(&QWidget::update));
        connect(tag, &TagLogic::unsavedChanged, this, qOverload<>(&QWidget::update));
    }

    bool isSelected() const { return m_logic && m_tag && m_logic->curTagLogic().value() == m_tag; }
    bool isHovered() const { return m_hovered; }
    QRect closeRect() const { return m_closeRect; }

protected:
    bool event(QEvent *event) override
    {
        // WA_Hover makes Qt send these events. The state is kept because both the painting and the
        // hit test of the close icon depend on it.
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            m_hovered = event->type() == QEvent::HoverEnter;
            update();
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        // The pointer turns null when the tab's logic is destroyed, which can happen before the
        // strip is rebuilt without this pill.
        if (!m_tag)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor font = EditorThemeUtils::editorFontColor();
        const bool selected = isSelected();
        if (selected) {
            QColor fill = font;
            fill.setAlphaF(0.05);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
            p.fillPath(path, fill);
        }
        QColor text = font;
        text.setAlphaF(selected || m_hovered ? 1.0 : 0.7);
        p.setFont(OvFontUtils::scaled(12.5));
        p.setPen(text);
        // A chapter not saved keeps its mark in sight: the name is cut before it.
        const QString mark = m_tag->isUnsaved() ? ArticleSaveStatus::unsavedMark : QString();
        // The mark's width is taken off before the name is cut: in a box of 80 with a mark of 10,
        // the name gets 70. A mark wider than the box leaves the name a width of 0, not a negative
        // one.
        const int markWidth = mark.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(mark);
        const QString name = p.fontMetrics().elidedText(
                                 m_tag->articleRow().name, Qt::ElideRight, qMax(0, m_nameRect.width() - markWidth))
            + mark;
        p.drawText(m_nameRect, Qt::AlignCenter, name);
        if (selected || m_hovered)
            OvAssets::paint(p, QRectF(m_closeRect), QStringLiteral("assets/icons/ic_common_close.png"), font);
    }

    // Accepting the press makes the pill receive the matching release and keeps the press from the
    // scroll area behind it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const QPoint at = event->position().toPoint();
        if (event->button() != Qt::LeftButton || !rect().contains(at) || !m_logic || !m_tag)
            return;
        // The icon answers 4 pixels beyond each edge, 22 by 22 in all, but only while it is drawn;
        // otherwise a tap on its empty room selects the tab.
        const bool onClose = (isSelected() || m_hovered) && m_closeRect.adjusted(-4, -4, 4, 4).contains(at);
        if (onClose) {
            m_logic->closeTabAsked(m_tag->articleRow());
            return;
        }
        // The position is looked up at the tap, because tabs can be reordered or closed after the
        // pill was made. A tab no longer in the list gives -1 and the tap is ignored.
        const int index = int(m_logic->tagLogics().value().indexOf(m_tag.data()));
        if (index >= 0)
            m_logic->tagPageTabController()->animateTo(index);
    }

private:
    QPointer<BookLogic> m_logic;
    QPointer<TagLogic> m_tag;
    QRect m_nameRect;
    QRect m_closeRect;
    bool m_hovered = false;
};

} // namespace

EditorTabBar::EditorTabBar(BookLogic *bookLogic, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("editorPhoneTabBar"));
    setFixedHeight(barHeight);
}

void EditorTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), EditorThemeUtils::getBarColor());
}

QWidget *EditorTabBar::buildTabItem(TagLogic *tagLogic)
{
    return new TabPill(m_bookLogic, tagLogic, window() ? window()->width() : width());
}

QWidget *EditorTabBar::onBuild()
{
    if (!m_bookLogic)
        return nullptr;
    const QList<TagLogic *> &tabs = watch(m_bookLogic->tagLogics());
    TagLogic *current = watch(m_bookLogic->curTagLogic());
    EditorPageLook::watch(*this);

    QList<QWidget *> pills;
    // Stays null when the current tab is not in the list, and the row is then not scrolled.
    QWidget *currentPill = nullptr;
    for (TagLogic *tab : tabs) {
        QWidget *pill = buildTabItem(tab);
        if (tab == current)
            currentPill = pill;
        pills.append(pill);
    }
    QScrollArea *scroll
        = EditorTabScroll::make(pills, currentPill, pillHeight, pillGap, QMargins(pillGap, 0, pillGap, 0));
    scroll->setObjectName(QStringLiteral("editorPhoneTabScroll"));

    auto *arrow = new EditorTagArrowButton(
        {.size = 30, .arrow = 20 * 0.5, .color = [] { return EditorThemeUtils::editorFontColor(); }});
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1, Qt::AlignVCenter);
    layout->addWidget(arrow, 0, Qt::AlignVCenter);
    return content;
}
