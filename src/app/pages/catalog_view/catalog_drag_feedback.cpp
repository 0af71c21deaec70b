/*
 * Paints a floating copy of the dragged row, with a margin for its shadow, and keeps it beside the
 * pointer. It stores its own node, so the list may rebuild its rows during the drag. After create
 * has sized it, each followPointer call moves it and shows it if needed.
 */
#include "pages/catalog_view/catalog_drag_feedback.h"

#include <QPainter>
#include <QPainterPath>

#include "core/setting/setting_utils.h"
#include "pages/catalog_view/catalog_row_painter.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Room around the row for its shadow.
constexpr int shadow = 4;

} // namespace

CatalogDragFeedback *CatalogDragFeedback::create(const QWidget *context, const OvNode &node, int width)
{
    OvNavigator *navigator = OvNavigator::of(context);
    QWidget *host = navigator ? static_cast<QWidget *>(navigator) : context->window();
    auto *feedback = new CatalogDragFeedback(node, host);
    if (navigator)
        navigator->addOverlay(feedback, OvOverlayLayer::Drag);
    // The margin is added on both sides: a 32 px row with a shadow of 4 makes a widget 40 px high.
    feedback->resize(width + 2 * shadow, 32 + 2 * shadow);
    feedback->raise();
    return feedback;
}

CatalogDragFeedback::CatalogDragFeedback(const OvNode &node, QWidget *parent)
    : QWidget(parent)
    , m_node(node)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CatalogDragFeedback::followPointer(QPoint globalPos)
{
    // The margin is taken off again so that the row, not the widget, is placed: a pointer at (100,
    // 50) puts the widget at (116, 46) and the row at (120, 50).
    const QPoint at = parentWidget()->mapFromGlobal(globalPos) + QPoint(20 - shadow, -shadow);
    move(at);
    if (!isVisible())
        show();
}

void CatalogDragFeedback::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OvBaseTheme colors = OvThemeUtils::getColors(this);
    const QRect row = rect().adjusted(shadow, shadow, -shadow, -shadow);
    // Elevation 2: a soft shadow under a card of the page colour.
    for (int i = shadow; i > 0; --i) {
        // The faint layers overlap, so the shadow is darkest near the row. The outermost, i = 4,
        // reaches 3 px sideways, 2 px up and 4 px down, which just fits the margin.
        QColor c(0, 0, 0, 10);
        QPainterPath path;
        path.addRoundedRect(QRectF(row).adjusted(-i + 1, -i + 2, i - 1, i), 3 + i, 3 + i);
        painter.fillPath(path, c);
    }
    QPainterPath card;
    card.addRoundedRect(QRectF(row), 3, 3);
    painter.fillPath(card, colors.cardFF);
    CatalogRowPainter::State state;
    state.onlyText = SettingUtils::isOnlyTextMode().getValue();
    CatalogRowPainter::paint(painter, colors, m_node, row, state);
}
