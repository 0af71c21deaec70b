/*
 * Flows items into rows with a single pass, arrange(), which can measure or place them.
 * heightForWidth() and setGeometry() share it, so the height promised for a width is the height
 * the rows then take.
 */
#include "widgets/ov_flex/ov_wrap_layout.h"

#include <QWidget>

OvWrapLayout::OvWrapLayout(int spacing, int runSpacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_runSpacing(runSpacing)
{ }

OvWrapLayout::~OvWrapLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void OvWrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int OvWrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *OvWrapLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *OvWrapLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int OvWrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize OvWrapLayout::minimumSize() const
{
    QSize size;
    // As wide as the widest item and no more, since rows can break down to one item each.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize OvWrapLayout::sizeHint() const
{
    return minimumSize();
}

void OvWrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int OvWrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The first test keeps an item wider than the area from leaving an empty row above it.
        // right() is the last pixel inside, hence the 1: in 100 px with spacing 10, two items of
        // 45 end at 45 and 100, so the second still fits.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_runSpacing;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_spacing;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // y already holds the top margin, so only the bottom one is added.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}
