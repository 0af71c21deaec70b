/*
 * Replaces the geometry, hit testing and painting of scroll bars and passes other complex controls
 * to the base style. The three steps compute the handle afresh from the same slider option, so the
 * part that reacts to the pointer lies where the handle is drawn. Nothing is stored between calls.
 * Hover and drag arrive as state flags in the option, and the ink comes from the theme's colours
 * at the time of painting.
 */
#include "widgets/ov_theme/ov_style.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include "widgets/ov_theme/ov_scroll_bar_style.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The track the handle moves in: the bar less its room at the ends and the sides.
QRect trackOf(const QStyleOptionSlider &bar)
{
    const bool vertical = bar.orientation == Qt::Vertical;
    const int ends = OvScrollBarStyle::endRoom;
    const int sides = OvScrollBarStyle::sideRoom;
    return bar.rect.adjusted(
        vertical ? sides : ends, vertical ? ends : sides, vertical ? -sides : -ends, vertical ? -ends : -sides);
}

// The handle's share of the track is the page's share of the whole content. In a bar 200 px high
// the track is 196; with a range of 0 to 300 and a page of 100 the handle is 196 * 100 / 400 = 49
// px, and at position 300 it starts 147 px into the track.
QRect handleOf(const QStyleOptionSlider &bar)
{
    const QRect track = trackOf(bar);
    const bool vertical = bar.orientation == Qt::Vertical;
    const int length = vertical ? track.height() : track.width();
    // Widened before subtracting, as the difference of two ints may not fit an int.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // With nothing to scroll the handle fills the track.
    int handle = length;
    if (range > 0) {
        const qint64 whole = range + bar.pageStep;
        handle = int(qint64(length) * bar.pageStep / qMax<qint64>(1, whole));
        // A very long document would give a handle of a pixel or so, so it is raised to the
        // minimum length. The inner qMin keeps the lower bound from exceeding the upper one in a
        // track shorter than that minimum.
        handle = qBound(qMin(OvScrollBarStyle::minHandleLength, length), handle, length);
    }
    // The handle travels only over the track's length less its own, so its far edge meets the
    // track's end at the maximum.
    const int offset = QStyle::sliderPositionFromValue(
        bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    return vertical ? QRect(track.left(), track.top() + offset, track.width(), handle)
                    : QRect(track.left() + offset, track.top(), handle, track.height());
}

} // namespace

// QProxyStyle takes ownership of the base style.
OvStyle::OvStyle(QStyle *base)
    : QProxyStyle(base)
{ }

int OvStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return OvScrollBarStyle::defaultWidth;
    case PM_ScrollBarSliderMin:
        return OvScrollBarStyle::minHandleLength;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int OvStyle::styleHint(
    StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    // The base style's bar offers a menu of its own (scroll here, top, bottom, ...), not in the program's language.
    if (hint == SH_ScrollBar_ContextMenu)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect OvStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex *option, SubControl subControl, const QWidget *widget) const
{
    // The cast gives null for an option of another type, which then goes to the base style.
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect track = trackOf(*bar);
    const QRect handle = handleOf(*bar);
    const bool vertical = bar->orientation == Qt::Vertical;
    switch (subControl) {
    case SC_ScrollBarGroove:
        return track;
    case SC_ScrollBarSlider:
        return handle;
    case SC_ScrollBarSubPage:
        // From the track's start up to the handle; empty when the handle stands at the start.
        return vertical ? QRect(track.left(), track.top(), track.width(), handle.top() - track.top())
                        : QRect(track.left(), track.top(), handle.left() - track.left(), track.height());
    case SC_ScrollBarAddPage:
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 for the start and
        // none in the height.
        return vertical ? QRect(track.left(), handle.bottom() + 1, track.width(), track.bottom() - handle.bottom())
                        : QRect(handle.right() + 1, track.top(), track.right() - handle.right(), track.height());
    default:
        // No arrows, and the first and last positions are reached by dragging or paging.
        return QRect();
    }
}

QStyle::SubControl OvStyle::hitTestComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, const QPoint &point, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    // Tested against the whole bar, not the track, so a press in the narrow room at either end
    // still pages.
    if (!bar->rect.contains(point))
        return SC_None;
    const QRect handle = handleOf(*bar);
    const bool vertical = bar->orientation == Qt::Vertical;
    // The whole thickness of the bar counts, not only the handle's.
    if (vertical ? (point.y() >= handle.top() && point.y() <= handle.bottom())
                 : (point.x() >= handle.left() && point.x() <= handle.right()))
        return SC_ScrollBarSlider;
    if (vertical ? point.y() < handle.top() : point.x() < handle.left())
        return SC_ScrollBarSubPage;
    return SC_ScrollBarAddPage;
}

void OvStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // No handle is painted when there is nothing to scroll, although handleOf() would return the
    // full track.
    if (bar->maximum <= bar->minimum)
        return;
    const QRect handle = handleOf(*bar);
    // The active sub-control says which part is meant and the state what happens to it; both are
    // needed, or hovering over the empty track would darken the handle.
    const bool overHandle = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const QColor ink = OvThemeUtils::getColors(widget).text33;
    // Half the handle's thickness, which makes its ends semicircles.
    const qreal radius = (bar->orientation == Qt::Vertical ? handle.width() : handle.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(OvScrollBarStyle::handleColor(ink, overHandle || dragged));
    painter->drawRoundedRect(QRectF(handle), radius, radius);
    painter->restore();
}
