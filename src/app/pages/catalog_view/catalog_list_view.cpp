/*
 * Paints the displayed rows of one catalogue and turns mouse events into taps, menus and drags.
 * reloadRows copies the nodes from the list's logic into m_rows, and painting, hit testing and
 * dragging work on that snapshot by index. The observed values lead to reloadRows where the rows
 * or their order may change, and to a plain repaint where just their look does. A left press is
 * remembered until movement makes it a drag or the release makes it a tap; the drag's source and
 * target live in CatalogDrag, shared with the other lists.
 */
#include "pages/catalog_view/catalog_list_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "core/helper/article_save_status.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/catalog_view/catalog_drag.h"
#include "pages/catalog_view/catalog_drag_feedback.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/catalog_view/catalog_row_painter.h"
#include "pages/catalog_view/group_list_logic.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

CatalogListView::CatalogListView(GroupListLogic *logic, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("catalogList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Hovering depends on this: without tracking, move events arrive only while a button is held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Keeps right clicks arriving as plain mouse events instead of passing a context menu request
    // to the parent; mouseReleaseEvent opens the menus.
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);

    auto repaint = [this] { viewport()->update(); };
    connect(&m_logic->nodes(), &ObservableBase::changed, this, &CatalogListView::reloadRows);
    connect(
        &SettingUtils::isCatalogReverse().observable(), &ObservableBase::changed, this, &CatalogListView::reloadRows);
    connect(&SettingUtils::isOnlyTextMode().observable(), &ObservableBase::changed, this, repaint);
    connect(&ArticleSaveStatus::instance(), &ArticleSaveStatus::changed, this, repaint);
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, repaint);
    connect(&CatalogDrag::dragNode(), &ObservableBase::changed, this, repaint);
    connect(&CatalogDrag::targetNode(), &ObservableBase::changed, this, repaint);
    BookLogic *book = m_logic->bookLogic();
    if (m_logic->scene() == CatalogScene::readerPage)
        connect(&book->readerCatalogLogic()->readerArticleId(), &ObservableBase::changed, this, repaint);
    else
        connect(&book->curTagLogic(), &ObservableBase::changed, this, repaint);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) { m_logic->scrollController().saveOffset(value); });
    // The rows must be loaded before the offset is restored, because setValue clamps to the range
    // that reloadRows derives from their number.
    reloadRows();
    verticalScrollBar()->setValue(int(m_logic->scrollController().savedOffset()));
}

CatalogListView::~CatalogListView()
{
    // The flag avoids a second detach when hideEvent has already done it.
    if (m_attached)
        m_logic->scrollController().detach(this);
    // The feedback is parented to the navigator or the window, not to this list, so it would stay
    // on screen if the list went away during a drag.
    if (m_feedback)
        m_feedback->deleteLater();
    // The drag state is shared, so leaving it set would keep rows in other lists dimmed or marked.
    if (m_dragging)
        CatalogDrag::end();
}

void CatalogListView::reloadRows()
{
    // A row's data object can survive a reload and be connected again below; without this step
    // each reload would add one more repaint per change.
    for (const QMetaObject::Connection &c : std::as_const(m_rowConnections))
        disconnect(c);
    m_rowConnections.clear();
    m_rows = m_logic->getNodes();
    for (const OvNode &row : std::as_const(m_rows)) {
        if (row.data) {
            m_rowConnections << connect(
                row.data.get(), &ObservableBase::changed, viewport(), [this] { viewport()->update(); });
        }
    }
    if (m_hovered >= m_rows.size())
        m_hovered = -1;
    // After a reload the index may mean another row, so a press begun before it no longer counts
    // as a tap or starts a drag.
    m_pressed = -1;
    updateScrollRange();
    viewport()->update();
}

void CatalogListView::updateScrollRange()
{
    // Twenty rows need 20 * 32 + 30 = 670 px; in a viewport of 400 px the range is 0 to 270.
    // Content that fits gives 0 to 0.
    const int content = int(m_rows.size()) * rowHeight + bottomSpace;
    const int visible = viewport()->height();
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(rowHeight);
    verticalScrollBar()->setRange(0, std::max(0, content - visible));
}

int CatalogListView::rowAt(QPoint viewportPos) const
{
    // Positions outside the viewport do arrive during a drag. Negative heights need their own test
    // because integer division rounds towards zero: -5 / 32 would be row 0.
    if (viewportPos.y() < 0 || viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return -1;
    // With the list scrolled by 60, a point at y = 10 gives 70 / 32, row 2.
    const int row = (viewportPos.y() + verticalScrollBar()->value()) / rowHeight;
    return row < m_rows.size() ? row : -1;
}

QRect CatalogListView::rowRect(int row) const
{
    return QRect(0, row * rowHeight - verticalScrollBar()->value(), viewport()->width(), rowHeight);
}

double CatalogListView::pixels() const
{
    return verticalScrollBar()->value();
}

double CatalogListView::viewportDimension() const
{
    return viewport()->height();
}

void CatalogListView::animateTo(double offset, int)
{
    // Ten milliseconds is below one frame: the move is made at once.
    verticalScrollBar()->setValue(qRound(offset));
}

void CatalogListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void CatalogListView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Attached only between show and hide, so the scroll controller deals with a list that is on
    // screen; the flag keeps attach and detach in pairs.
    if (!m_attached) {
        m_logic->scrollController().attach(this);
        m_attached = true;
    }
}

void CatalogListView::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    if (m_attached) {
        m_logic->scrollController().detach(this);
        m_attached = false;
    }
}

void CatalogListView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const OvBaseTheme colors = OvThemeUtils::getColors(this);
    if (m_rows.isEmpty()) {
        // Centred, raised by 40 px of space below it.
        painter.setFont(OvFontUtils::px(12));
        painter.setPen(colors.text99);
        QRect area = viewport()->rect().adjusted(0, 0, 0, -40);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("暂无内容，右键新建"));
        return;
    }

    // Stays empty in a scene that is neither the editor nor the reader, so no row is marked there.
    std::optional<QString> markedId;
    CatalogRowPainter::Mark mark = CatalogRowPainter::Mark::None;
    if (m_logic->scene() == CatalogScene::editorPage) {
        markedId = m_logic->getCurOpenArticleId();
        mark = CatalogRowPainter::Mark::SelectedTab;
    } else if (m_logic->scene() == CatalogScene::readerPage) {
        markedId = m_logic->bookLogic()->readerCatalogLogic()->readerArticleId().value();
        mark = CatalogRowPainter::Mark::ReadingPage;
    }

    CatalogRowPainter::State state;
    state.onlyText = SettingUtils::isOnlyTextMode().getValue();
    const int offset = verticalScrollBar()->value();
    // Only rows that can touch the viewport are painted: offset 60 and height 110 give rows 1 to
    // 5, both partly cut off. The bound on last covers the free space after the final row.
    const int first = offset / rowHeight;
    const int last = std::min<int>(int(m_rows.size()) - 1, (offset + viewport()->height()) / rowHeight);
    for (int i = first; i <= last; ++i) {
        const OvNode &node = m_rows.at(i);
        // One state object serves all rows, so every field that depends on the row must be set
        // anew in each pass. Hover is off during a drag, leaving the look from CatalogDrag to mark
        // the rows.
        state.hovered = !m_dragging && (i == m_hovered || i == m_pressed);
        // Volumes are never marked or shown as unsaved; both apply to articles.
        state.mark = !node.hasChild && markedId && *markedId == node.id ? mark : CatalogRowPainter::Mark::None;
        state.unsaved = !node.hasChild && ArticleSaveStatus::instance().isUnsaved(node.id);
        state.look = CatalogDrag::lookOf(node, m_rows);
        CatalogRowPainter::paint(painter, colors, node, rowRect(i), state);
    }
}

void CatalogListView::setHovered(int row)
{
    if (row == m_hovered)
        return;
    m_hovered = row;
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void CatalogListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Nothing is opened yet: the same press may still turn into a drag.
        m_pressed = rowAt(event->position().toPoint());
        m_pressPos = event->position().toPoint();
        viewport()->update();
    }
    event->accept();
}

void CatalogListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // While dragging, moves go to the drag alone and the hovered row stays as it was.
    if (m_dragging) {
        moveDrag(pos);
        return;
    }
    setHovered(rowAt(pos));
    // Shorter movements are taken as an unsteady click and remain a tap; a press that hit no row
    // cannot start a drag.
    if ((event->buttons() & Qt::LeftButton) && m_pressed >= 0
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        startDrag(pos);
}

void CatalogListView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    // A drag is finished first; otherwise the release must hit the pressed row. Pressing row 2 and
    // letting go over row 3 does nothing.
    if (event->button() == Qt::LeftButton) {
        if (m_dragging) {
            finishDrag(pos);
        } else if (row >= 0 && row == m_pressed) {
            TaskUtils::fireAndForget(m_logic->onTapNode(m_rows.at(row)), QStringLiteral("tap on a catalogue row"));
        }
        m_pressed = -1;
        viewport()->update();
    } else if (event->button() == Qt::RightButton) {
        const QPoint global = event->globalPosition().toPoint();
        if (row >= 0) {
            // The menu coroutine may outlast this list, hence a QPointer rather than a plain
            // pointer.
            TaskUtils::fireAndForget(m_logic->onContextMenuNode(QPointer<QWidget>(this), global, m_rows.at(row)),
                QStringLiteral("menu of a catalogue row"));
        } else {
            Q_EMIT freeAreaContextMenu(global);
        }
    }
    event->accept();
}

void CatalogListView::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    setHovered(-1);
}

void CatalogListView::startDrag(QPoint viewportPos)
{
    // A copy, taken before CatalogDrag::start: collapsing volumes can rebuild m_rows through
    // reloadRows, which would leave a reference dangling and the index pointing elsewhere.
    const OvNode node = m_rows.at(m_pressed);
    m_dragging = true;
    m_pressed = -1;
    CatalogDrag::start(node, m_logic);
    m_feedback = CatalogDragFeedback::create(this, node, int(SettingEditorBar::getLeftAreaWidth()));
    moveDrag(viewportPos);
}

void CatalogListView::moveDrag(QPoint viewportPos)
{
    if (m_feedback)
        m_feedback->followPointer(viewport()->mapToGlobal(viewportPos));
    const int row = rowAt(viewportPos);
    const std::optional<OvNode> &target = CatalogDrag::targetNode().value();
    // Acts only when the row under the pointer changes, so moving within one row does not set the
    // target again and repaint the lists.
    if (row >= 0 && (!target || target->id != m_rows.at(row).id)) {
        if (target)
            CatalogDrag::leave(*target);
        CatalogDrag::enter(m_rows.at(row));
    } else if (row < 0 && target) {
        CatalogDrag::leave(*target);
    }
}

void CatalogListView::finishDrag(QPoint viewportPos)
{
    // Brings the target up to date with the release point, which may lie on another row than the
    // last move or on none.
    moveDrag(viewportPos);
    // Both are copied because CatalogDrag::end clears the shared values below while the drop may
    // still be storing.
    const std::optional<OvNode> dragged = CatalogDrag::dragNode().value();
    const std::optional<OvNode> target = CatalogDrag::targetNode().value();
    if (dragged && target)
        TaskUtils::fireAndForget(CatalogDrag::onDrop(*dragged, *target), QStringLiteral("drop in the catalogue"));
    CatalogDrag::end();
    m_dragging = false;
    if (m_feedback)
        m_feedback->deleteLater();
}
