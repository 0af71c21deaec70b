/*
 * Lays out, paints and hit-tests a strip of equal tabs. The selection lives in the TabController:
 * a left release asks it to move, and its indexChanged signal brings the repaint, so no index is
 * kept here. tabRect() is the base of the geometry, used both to centre the labels and to find the
 * tab under the pointer.
 */
#include "pages/catalog_view/catalog_tab_bar.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "pages/book_page/tab_controller.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

OvTextPaint::Style labelStyle(bool selected)
{
    OvTextPaint::Style style;
    style.font = OvFontUtils::scaled(13.5, selected ? 700 : 400);
    style.maxLines = 1;
    style.alignment = Qt::AlignCenter;
    return style;
}

} // namespace

CatalogTabBar::CatalogTabBar(TabController *controller, const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_labels(labels)
{
    setObjectName(QStringLiteral("catalogTabBar"));
    setFixedHeight(barHeight);
    setCursor(Qt::PointingHandCursor);
    connect(m_controller, &TabController::indexChanged, this, qOverload<>(&QWidget::update));
}

QRect CatalogTabBar::tabRect(int index) const
{
    // At least 1, so that an empty label list does not divide by zero below.
    const int count = std::max<int>(1, int(m_labels.size()));
    // A narrow bar gives up its free ends before its tabs become too narrow to keep their labels apart.
    const int side = std::clamp((this->width() - count * minTabWidth) / 2, 0, inset);
    // For two tabs, a bar of 300 has its ends capped at 60 and shares out 180; a bar of 150 gets
    // ends of 29 and tabs of 46; below 92 the ends are 0 and the tabs shrink.
    const int width = std::max(0, this->width() - 2 * side);
    // Each edge is computed from the whole width, so a tab ends where the next begins: 181 splits
    // into 90 and 91 with no gap.
    const int left = side + width * index / count;
    const int right = side + width * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

QRect CatalogTabBar::labelRect(int index) const
{
    const bool selected = index == m_controller->index();
    // Measured in the weight it is painted in, so the mark fits the bold label.
    const QSizeF size = OvTextPaint::measure(m_labels.value(index), 1e6, labelStyle(selected));
    const QRect tab = tabRect(index);
    const int w = qCeil(size.width());
    const int h = qCeil(size.height());
    return QRect(tab.center().x() - w / 2, 8, w, h);
}

int CatalogTabBar::tabAt(QPoint pos) const
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void CatalogTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const OvBaseTheme colors = OvThemeUtils::getColors(this);
    for (int i = 0; i < m_labels.size(); ++i) {
        const bool selected = i == m_controller->index();
        painter.setPen(selected ? colors.theme : colors.textAA);
        OvTextPaint::draw(painter, labelRect(i), m_labels.at(i), labelStyle(selected));
        if (selected) {
            const QRect label = labelRect(i);
            painter.fillRect(QRect(label.left() + 3, height() - 5 - 2, label.width() - 6, 2), colors.theme);
        }
    }
}

void CatalogTabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && tabAt(event->position().toPoint()) >= 0)
        event->accept();
    else
        event->ignore();
}

void CatalogTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    // The tab under the release counts, not the one pressed.
    const int tab = tabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && tab >= 0) {
        m_controller->animateTo(tab);
        event->accept();
        return;
    }
    event->ignore();
}
