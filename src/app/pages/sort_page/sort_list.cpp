/*
 * Keeps a column of row widgets in step with an observable list and turns handle drags into
 * reorder requests. Rows are cached by id, so a change to the list moves the existing widgets and
 * builds only the new ones. During a drag, each pointer move picks a gap, places the line there
 * and decides whether the edge timer runs; the timer scrolls and then repeats the last move. A
 * drop passes the row's index and the gap to the callback, and the new order becomes visible only
 * when the list reports a change and the rows are synced.
 */
#include "pages/sort_page/sort_list.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/services/bar_utils.h"
#include "pages/sort_page/sort_row.h"
#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_drag/sort_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

const QString dragKind = QStringLiteral("sortRow");
constexpr int edgeScrollMs = 16;

// The line that shows where the dragged row would land.
class DropIndicator final : public QWidget
{
public:
    explicit DropIndicator(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("sortDropIndicator"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), OvThemeUtils::getColors(this).theme);
    }
};

} // namespace

SortList::SortList(const ObservableList<SortItem> &items, OnReorder onReorder, QWidget *parent)
    : QScrollArea(parent)
    , m_items(items)
    , m_onReorder(std::move(onReorder))
{
    setObjectName(QStringLiteral("sortList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, bottomSpace + qRound(BarUtils::getNavBarHeight()));
    m_layout->setSpacing(0);
    // Stays behind the rows, which are inserted from index 0, and takes the spare height so that a
    // short list keeps to the top.
    m_layout->addStretch(1);
    setWidget(m_content);
    // A child of the content but not in its layout, so it can be placed freely and scrolls along
    // with the rows.
    m_indicator = new DropIndicator(m_content);

    auto *target = new OvDropTarget(this, [this](const OvDragData &data) { return accepts(data); });
    connect(target, &OvDropTarget::moved, this, [this](const OvDragData &, QPoint at) { dragMovedTo(at); });
    connect(target, &OvDropTarget::left, this, [this] {
        m_gap.reset();
        m_indicator->hide();
        m_edgeScroll.stop();
    });
    connect(target, &OvDropTarget::dropped, this, &SortList::dropAt);

    m_edgeScroll.setInterval(edgeScrollMs);
    connect(&m_edgeScroll, &QTimer::timeout, this, &SortList::scrollTick);

    connect(&m_items, &ObservableBase::changed, this, &SortList::syncRows);
    syncRows();
}

SortList::~SortList() = default;

QList<SortRow *> SortList::rows() const
{
    QList<SortRow *> rows;
    for (const QPointer<SortRow> &row : m_order) {
        if (row)
            rows << row;
    }
    return rows;
}

SortRow *SortList::rowOf(const QString &id) const
{
    return m_rows.value(id);
}

SortRow *SortList::makeRow(const SortItem &item)
{
    const QString id = SortItems::idOf(item);
    auto *row = new SortRow(id, SortItems::titleOf(item), m_content);
    auto *source = new OvDragSource(
        row,
        [id] {
            return OvDragData{dragKind, id};
        },
        row->handle());
    source->setProxyBuilder(&SortUtils::defaultProxyDecorator);
    // The row can be deleted while its drag is running, if the items lose it, so both handlers
    // check it first.
    QPointer<SortRow> guard(row);
    connect(source, &OvDragSource::dragStarted, this, [guard] {
        if (guard)
            guard->setLifted(true);
    });
    connect(source, &OvDragSource::dragEnded, this, [this, guard] {
        if (guard)
            guard->setLifted(false);
        endDrag();
    });
    return row;
}

void SortList::syncRows()
{
    QHash<QString, QPointer<SortRow>> kept;
    QList<QPointer<SortRow>> order;
    for (const SortItem &item : m_items.value()) {
        const QString id = SortItems::idOf(item);
        // With a repeated id the first item wins: A, B, A gives the rows A, B.
        if (kept.contains(id))
            continue;
        SortRow *row = m_rows.value(id);
        if (!row)
            row = makeRow(item);
        kept.insert(id, row);
        order << row;
    }
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        // A row may be the one whose handle is delivering the current event: never deleted on the spot.
        if (it.value() && !kept.contains(it.key()))
            it.value()->deleteLater();
    }
    // Taking the rows out first makes the insert indexes below exact. Rows waiting for deletion
    // may still be in the layout and end up behind the inserted ones.
    for (const QPointer<SortRow> &row : std::as_const(order))
        m_layout->removeWidget(row);
    for (qsizetype i = 0; i < order.size(); ++i)
        m_layout->insertWidget(int(i), order.at(i));
    m_rows = kept;
    m_order = order;
}

bool SortList::accepts(const OvDragData &data) const
{
    return data.kind == dragKind && m_rows.contains(data.value.toString());
}

// Counts the rows whose centre is at or above the point, in content coordinates, so the scroll
// offset is included. With rows 50 high at 0, 50 and 100 the centres are 24, 74 and 124; a point
// at 80 gives gap 2.
qsizetype SortList::gapAt(QPoint position) const
{
    const QPoint at = m_content->mapFrom(this, position);
    qsizetype gap = 0;
    for (const QPointer<SortRow> &row : m_order) {
        if (row && at.y() >= row->geometry().center().y())
            ++gap;
    }
    return gap;
}

int SortList::gapY(qsizetype gap) const
{
    if (m_order.isEmpty())
        return 0;
    // QRect's bottom() is the last pixel inside the row, so the edge below it is one further.
    if (gap >= m_order.size())
        return m_order.last()->geometry().bottom() + 1;
    return m_order.at(gap)->geometry().top();
}

void SortList::dragMovedTo(QPoint position)
{
    m_lastPosition = position;
    m_gap = gapAt(position);
    const int y = gapY(*m_gap);
    // Centres the line on the gap: for y = 100 it covers 99 and 100. At the first gap it is held
    // at 0 to stay inside the content.
    m_indicator->setGeometry(0, std::max(0, y - indicatorHeight / 2), m_content->width(), indicatorHeight);
    m_indicator->show();
    m_indicator->raise();
    const int height = viewport()->height();
    const bool nearEdge = position.y() < edgeZone || position.y() > height - edgeZone;
    // A running timer is not started again, as that would restart its interval and quick pointer
    // moves could keep putting off the tick.
    if (nearEdge && !m_edgeScroll.isActive())
        m_edgeScroll.start();
    else if (!nearEdge)
        m_edgeScroll.stop();
}

void SortList::scrollTick()
{
    QScrollBar *bar = verticalScrollBar();
    const int step = m_lastPosition.y() < edgeZone ? -edgeStep : edgeStep;
    const int before = bar->value();
    bar->setValue(before + step);
    // The bar clamps its value, so no change means the end of the range is reached.
    if (bar->value() == before) {
        m_edgeScroll.stop();
        return;
    }
    // The content has moved under a pointer that may be still, so the gap and the line are worked
    // out again.
    dragMovedTo(m_lastPosition);
}

void SortList::dropAt(const OvDragData &data, QPoint position)
{
    const QString id = data.value.toString();
    const qsizetype gap = gapAt(position);
    // Cleared before the callback, which may change the items and so rearrange the rows.
    endDrag();
    qsizetype oldIndex = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (SortItems::idOf(m_items.at(i)) == id) {
            oldIndex = i;
            break;
        }
    }
    // The index stays -1 if the item left the list during the drag; then nothing is reported. The
    // gap is passed as counted with the dragged row still in place.
    if (oldIndex >= 0 && m_onReorder)
        m_onReorder(oldIndex, gap);
}

void SortList::endDrag()
{
    m_gap.reset();
    m_indicator->hide();
    m_edgeScroll.stop();
}
