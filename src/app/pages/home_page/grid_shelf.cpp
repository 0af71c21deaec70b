/*
 * Shows the shelf's rows as a grid of cells that can be dragged to reorder or group them.
 * syncCells matches the cell widgets to the list by row id, and relayout then places them; a
 * resize of the viewport needs only the second step. Cells report drag events to the grid, which
 * passes the row ids on to ShelfDrop. The id of the dragged row and the flag for dropping into a
 * group live in ShelfDragState, which all cells and the grid share. A change of that id empties or
 * restores the cell concerned, and the grid syncs again once it is cleared.
 */
#include "pages/home_page/grid_shelf.h"

#include <cmath>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "pages/home_page/cover_parts.h"
#include "pages/home_page/group_cover.h"
#include "pages/home_page/normal_book_cover.h"
#include "pages/home_page/shelf_actions.h"
#include "pages/home_page/shelf_drag_proxy.h"
#include "pages/home_page/shelf_drag_state.h"
#include "pages/home_page/shelf_drop.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr qreal maxCellWidth = 210;
constexpr qreal columnGap = 14;
constexpr qreal rowGap = 12;
constexpr int sideMargin = 30;
constexpr qreal topMargin = 30;
constexpr qreal bottomMargin = 16;

// First the font utility's scaling, then the grid's own factor. The outer margins do not go
// through here, so they stay the same at every grid scale.
qreal scaled(qreal value, qreal scale)
{
    return OvFontUtils::autoScale(value) * scale;
}

// Used for both measuring and painting, so the height a cell reserves fits what it draws. Groups
// are set in bold.
OvTextPaint::Style titleStyle(bool bold)
{
    return {OvFontUtils::scaled(14.5, bold ? 700 : 400), 0, 2, Qt::AlignHCenter | Qt::AlignTop};
}

OvTextPaint::Style lineStyle(bool bold)
{
    return {OvFontUtils::scaled(12, bold ? 700 : 400), 0, 1, Qt::AlignHCenter | Qt::AlignTop};
}

// An empty title still takes one line.
qreal titleHeight(const QString &title, int width, bool bold)
{
    return OvTextPaint::measure(title.isEmpty() ? QStringLiteral(" ") : title, width, titleStyle(bold)).height();
}

} // namespace

GridShelfCell::GridShelfCell(ShelfItem item, qreal scale, GridShelf *grid, QWidget *parent)
    : ShelfPressArea(parent)
    , m_item(std::move(item))
    , m_scale(scale)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("shelfCell"));
    setProperty("rowId", id());
    const qreal coverScale = 0.95 * scale;
    if (const Book *book = std::get_if<Book>(&m_item))
        m_cover = new NormalBookCover(*book, coverScale, {}, this);
    else
        m_cover = new GroupCover(std::get<Group>(m_item), coverScale, true, true, this);

    // The drag carries only the kind and the row id, captured by value, so nothing in it depends
    // on the cell's copy of the row.
    auto *source = new OvDragSource(this, [rowId = id()] {
        return OvDragData{QString::fromLatin1(ShelfDragState::dragKind), rowId};
    });
    source->setProxyBuilder([this](QWidget *cell) -> QWidget * {
        // The press point is turned into the cell's own coordinates, which are also those of the
        // grabbed picture.
        return new ShelfDragProxy(cell->grab(), cell->mapFromGlobal(pressGlobal()));
    });
    connect(source, &OvDragSource::dragStarted, this, [rowId = id()] {
        // The flag is cleared before the id is set, so whatever reacts to the new id does not find
        // a value left from an earlier drag.
        ShelfDragState::isDragToGroup().set(false);
        ShelfDragState::dragId().set(rowId);
    });
    connect(source, &OvDragSource::dragEnded, this, [] {
        // Clearing the id is what makes the cell visible again and lets the grid take up row
        // changes held back during the drag.
        ShelfDragState::dragId().set(QString());
        ShelfDragState::isDragToGroup().set(false);
    });

    auto *target = new OvDropTarget(
        this, [](const OvDragData &data) { return data.kind == QLatin1String(ShelfDragState::dragKind); });
    connect(target, &OvDropTarget::entered, this, [this] {
        if (m_grid)
            m_grid->dragEntered(id());
    });
    connect(target, &OvDropTarget::moved, this, [this] {
        if (m_grid)
            m_grid->dragMoved(id());
    });
    connect(target, &OvDropTarget::left, this, [this] {
        if (m_grid)
            m_grid->dragLeft();
    });
    connect(target, &OvDropTarget::dropped, this, [this] {
        if (m_grid)
            m_grid->dropped(id());
    });

    connect(&ShelfDragState::dragId(), &ObservableBase::changed, this, &GridShelfCell::followDrag);
    // The signal reports only later changes, so a cell made while its own row is being dragged has
    // to check for itself.
    followDrag();
}

void GridShelfCell::markCountsStale()
{
    if (auto *cover = qobject_cast<NormalBookCover *>(m_cover))
        cover->markCountsStale();
}

void GridShelfCell::followDrag()
{
    const bool ghost = ShelfDragState::dragId().value() == id();
    // Every cell hears each change of the id, but only those whose state flips go on to touch
    // their effect.
    if (ghost == m_ghost)
        return;
    m_ghost = ghost;
    // Hiding would take the pointer away from the press that drives the drag: draw nothing instead.
    if (ghost) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
    } else {
        // The widget owns its effect, and setting null deletes it.
        setGraphicsEffect(nullptr);
    }
}

GridShelfCell::Lines GridShelfCell::lines() const
{
    if (const Book *book = std::get_if<Book>(&m_item))
        return {book->name, book->author + QStringLiteral(" 著")};
    const Group &group = std::get<Group>(m_item);
    return {group.name, QStringLiteral("共") + QString::number(group.bookCount) + QStringLiteral("本")};
}

// The 6 below the cover and the 2 between the texts must match the offsets in paintEvent. The
// second line is measured from a single space, so its height does not depend on its text.
int GridShelfCell::heightFor(int width) const
{
    const bool isGroup = !ShelfItems::isBook(m_item);
    const Lines text = lines();
    const qreal title = titleHeight(text.first, width, isGroup);
    const qreal line = OvTextPaint::measure(QStringLiteral(" "), width, lineStyle(isGroup)).height();
    return int(std::ceil(m_cover->height() + 6 + title + 2 + line));
}

void GridShelfCell::resizeEvent(QResizeEvent *)
{
    // The cover's size does not follow the cell's; a cover wider than the cell gets a negative x
    // and overhangs equally on both sides.
    m_cover->move((width() - m_cover->width()) / 2, 0);
}

void GridShelfCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const OvBaseTheme colors = OvThemeUtils::getColors(this);
    const bool isGroup = !ShelfItems::isBook(m_item);
    const Lines text = lines();
    const qreal top = m_cover->height() + 6;
    const qreal title = titleHeight(text.first, width(), isGroup);
    painter.setPen(colors.text33);
    OvTextPaint::draw(painter, QRectF(0, top, width(), title), text.first, titleStyle(isGroup));
    painter.setPen(colors.text99);
    OvTextPaint::draw(
        painter, QRectF(0, top + title + 2, width(), height() - top - title - 2), text.second, lineStyle(isGroup));
}

void GridShelfCell::onTap(QPoint)
{
    if (const Book *book = std::get_if<Book>(&m_item))
        ShelfActions::openBook(book->id);
    else
        ShelfActions::openGroup(std::get<Group>(m_item));
}

void GridShelfCell::onRightClick(QPoint globalPosition)
{
    if (const Book *book = std::get_if<Book>(&m_item))
        ShelfActions::showBookMenu(this, globalPosition, *book);
    else
        ShelfActions::showGroupMenu(this, globalPosition, std::get<Group>(m_item));
}

GridShelf::GridShelf(ObservableList<ShelfItem> *items, qreal scale, QWidget *parent)
    : QWidget(parent)
    , m_items(items)
    , m_scale(scale)
{
    setObjectName(QStringLiteral("gridShelf"));
    m_scroll = new QScrollArea(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout sizes the canvas itself, so the scroll area must not stretch it to the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_canvas = new QWidget;
    m_scroll->setWidget(m_canvas);
    // The scroll area turns the background on for its widget; the grid lies on whatever holds it.
    m_canvas->setAutoFillBackground(false);
    // Cells are laid out to the viewport's width, which can change without the grid being resized,
    // for instance when the vertical bar appears.
    m_scroll->viewport()->installEventFilter(this);
    if (m_items)
        connect(m_items, &ObservableBase::changed, this, &GridShelf::syncCells);
    // A dragged cell keeps its widget through changes of its row; it takes the row as it now is once the drag ends.
    connect(&ShelfDragState::dragId(), &ObservableBase::changed, this, [this] {
        if (ShelfDragState::dragId().value().isEmpty())
            syncCells();
    });
    syncCells();
}

// Example with autoScale leaving values as they are: at a width of 800 and scale 1.2, the gap is
// 16.8 and the maximum 252, so (740 + 16.8) / 268.8 = 2.82 gives 3 columns. cellWidth then returns
// (740 - 33.6) / 3, about 235.5.
int GridShelf::columnCount(int width, qreal scale)
{
    const qreal available = width - 2 * sideMargin;
    const qreal gap = scaled(columnGap, scale);
    const qreal max = scaled(maxCellWidth, scale);
    if (available <= max)
        return 1;
    // The smallest n with (available - (n - 1) * gap) / n <= max.
    return std::max(1, int(std::ceil((available + gap) / (max + gap) - 1e-9)));
}

qreal GridShelf::cellWidth(int width, qreal scale)
{
    const int columns = columnCount(width, scale);
    const qreal available = std::max<qreal>(0, width - 2 * sideMargin);
    return (available - (columns - 1) * scaled(columnGap, scale)) / columns;
}

bool GridShelf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

// Reuses the cells of rows still listed. With cells A, B, C and a list of C, A, D, the cells C and
// A are kept, D is made and B is removed. This relies on each id occurring once in the list.
void GridShelf::syncCells()
{
    const QList<ShelfItem> items = m_items ? m_items->value() : QList<ShelfItem>();
    const QString dragged = ShelfDragState::dragId().value();
    QHash<QString, GridShelfCell *> kept;
    for (const ShelfItem &item : items) {
        const QString id = ShelfItems::idOf(item);
        // Taking the cell out of m_cells leaves there, after the loop, just the cells whose rows
        // are gone.
        GridShelfCell *cell = m_cells.take(id);
        // A changed row gets a fresh cell, except the one being dragged, whose widget carries the drag.
        if (cell && !(cell->item() == item) && id != dragged) {
            // Hidden at once, because deleteLater acts only when control is back in the event loop
            // and the old cell would show until then.
            cell->hide();
            cell->deleteLater();
            cell = nullptr;
        }
        if (!cell) {
            cell = new GridShelfCell(item, m_scale, this, m_canvas);
            cell->show();
        } else {
            cell->markCountsStale();
        }
        kept.insert(id, cell);
    }
    // The dragged cell has no exception here: if its row leaves the list, its widget goes too.
    for (GridShelfCell *gone : std::as_const(m_cells)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cells = kept;
    // Has to come after m_cells is replaced, as relayout expects a cell for every row in the list.
    relayout();
}

void GridShelf::relayout()
{
    const int width = m_scroll->viewport()->width();
    const int columns = columnCount(width, m_scale);
    const qreal cell = cellWidth(width, m_scale);
    const qreal gap = scaled(columnGap, m_scale);
    const QList<ShelfItem> items = m_items ? m_items->value() : QList<ShelfItem>();
    qreal y = OvFontUtils::autoScale(topMargin);
    for (qsizetype start = 0; start < items.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, items.size());
        // A row is as high as its tallest cell, since a longer title can need more height; the
        // next row starts below that.
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            GridShelfCell *c = m_cells.value(ShelfItems::idOf(items.at(i)));
            // Measured at the same truncated width the cell is given below, so the title breaks
            // the same way when painted. x is computed from the untruncated width, so the lost
            // fractions do not add up across a row.
            const int h = c->heightFor(int(cell));
            const qreal x = sideMargin + (i - start) * (cell + gap);
            c->setGeometry(int(std::round(x)), int(std::round(y)), int(cell), h);
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight;
        // The gap goes only between rows; the last row is followed by the bottom margin instead.
        if (end < items.size())
            y += scaled(rowGap, m_scale);
    }
    y += OvFontUtils::autoScale(bottomMargin);
    m_canvas->resize(width, int(std::ceil(y)));
}

void GridShelf::dragEntered(const QString &targetId)
{
    if (!m_items)
        return;
    // Passes the observable list itself, where the calls for moving and dropping pass its value.
    // If the list changes here, the changed signal leads to syncCells, which keeps the dragged
    // cell's widget as long as its row is listed.
    ShelfDrop::enter(*m_items, ShelfDragState::dragId().value(), targetId);
}

void GridShelf::dragMoved(const QString &targetId)
{
    if (!m_items)
        return;
    // Decided afresh on every move, so the flag follows the cell now under the pointer; leaving a
    // cell clears it.
    ShelfDragState::isDragToGroup().set(
        ShelfDrop::isToGroup(m_items->value(), ShelfDragState::dragId().value(), targetId));
}

void GridShelf::dragLeft()
{
    ShelfDragState::isDragToGroup().set(false);
}

void GridShelf::dropped(const QString &targetId)
{
    if (!m_items)
        return;
    // The dragged id is read now, at the drop itself, because the end of the drag empties it. The
    // drop then runs as a task that nobody here waits for.
    TaskUtils::fireAndForget(
        ShelfDrop::drop(m_items->value(), ShelfDragState::dragId().value(), targetId), QStringLiteral("shelf drop"));
}
