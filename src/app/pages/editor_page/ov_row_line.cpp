/*
 * Draws the rules of lined paper behind a text widget by way of an event filter. When the target
 * gets a paint event and the setting is on, the filter asks for the box once, builds a fresh
 * OvRowLinePainter from the settings and the box's line measurements, and lets it draw the rules
 * near the repainted area. No painter is cached, so a changed setting needs no more than the
 * repaint that the constructor's connections request. Heights are worked out from pitch() through
 * firstRule() to rulesWithin(), with the box's top left as origin.
 */
#include "pages/editor_page/ov_row_line.h"

#include <cmath>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr double dashLength = 5;
constexpr double dashStep = 8;

} // namespace

OvRowLinePainter OvRowLinePainter::fromSettings()
{
    OvRowLinePainter p;
    p.strokeWidth = SettingUtils::editorRowLineWidth().getValue() / 4.0;
    p.color = EditorThemeUtils::editorFontColor();
    p.dashed = SettingUtils::editorRowLineDash().getValue();
    p.opacity = SettingUtils::editorRowLineOpacity().getValue();
    p.centred = SettingUtils::editorRowLineCenter().getValue();
    p.fontSize = SettingUtils::editorFontSize().getValue();
    p.rowSpacing = SettingUtils::editorLayoutRowSpacing().getValue();
    return p;
}

// A pitch given by the box wins; otherwise a scaled font size of 15 with row spacing 10 gives 15 x
// 1.4 = 21. A result that is not finite becomes 0, which drawsNothing() rejects before
// rulesWithin() divides by it.
double OvRowLinePainter::pitch() const
{
    const double p = linePitch > 0 ? linePitch : OvFontUtils::autoScale(fontSize) * (1 + rowSpacing / 25.0);
    return std::isfinite(p) ? p : 0;
}

// With pitch 30 and ink from 6 to 26 the blank is 30 + 6 - 26 = 10, so the first rule lies at 31
// when centred and at 28.5 otherwise. With unknown ink and a scaled font size of 20, the ink is
// taken as 10 to 30 and the centred rule falls at 35.
double OvRowLinePainter::firstRule() const
{
    const double p = pitch();
    const bool known = inkBottom > inkTop;
    const double top = known ? inkTop : p - OvFontUtils::autoScale(fontSize);
    const double bottom = known ? inkBottom : p;
    // The blank runs from this line's lowest ink to the next line's highest.
    const double blank = p + top - bottom;
    return bottom + blank * (centred ? 0.5 : 0.25);
}

QList<double> OvRowLinePainter::rulesWithin(double boxHeight, double top, double bottom) const
{
    QList<double> rules;
    if (drawsNothing())
        return rules;
    const double p = pitch();
    const double first = firstRule();
    const double last = std::min(boxHeight, bottom);
    // An infinite last would leave the loop below without an end.
    if (!std::isfinite(first) || !std::isfinite(last) || last < first)
        return rules;
    // With the first rule at 31, pitch 30 and a range of 100 to 160, k runs from ceil(2.3) = 3 to
    // floor(4.3) = 4, giving 121 and 151. The lower bound of 0 keeps rules from appearing above
    // the first one.
    const double from = std::max(0.0, std::ceil((top - first) / p));
    const double to = std::floor((last - first) / p);
    // The same sum as stepping y += p from the first rule, so heights match to the last bit.
    for (double k = from; k <= to; ++k)
        rules.append(first + k * p);
    return rules;
}

void OvRowLinePainter::paint(QPainter &painter, QSizeF boxSize, const QRectF &clip) const
{
    if (drawsNothing())
        return;
    const double w = strokeWidth;
    // Widened by the stroke, so a rule centred just outside the clip still paints the part that
    // reaches into it.
    const QList<double> rules = rulesWithin(boxSize.height(), clip.top() - w, clip.bottom() + w);
    if (rules.isEmpty())
        return;
    QColor c = color;
    c.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    QPen pen(c, w);
    // Qt's default square cap would lengthen each dash by half the stroke at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    const double left = inset;
    const double right = boxSize.width() - inset;
    for (const double y : rules) {
        if (!dashed) {
            if (right > left)
                painter.drawLine(QPointF(left, y), QPointF(right, y));
            continue;
        }
        // Only the dashes that reach into the clip.
        const double firstDash = std::max(0.0, std::ceil((clip.left() - dashLength - left) / dashStep));
        for (double x = left + firstDash * dashStep; x < right && x <= clip.right(); x += dashStep)
            painter.drawLine(QPointF(x, y), QPointF(x + dashLength, y));
    }
    painter.restore();
}

OvRowLine::OvRowLine(QWidget *target, BoxProvider box)
    : QObject(target)
    , m_target(target)
    , m_box(std::move(box))
{
    target->installEventFilter(this);
    const auto repaint = [this] { m_target->update(); };
    for (const ObservableBase *o : std::initializer_list<const ObservableBase *>{
             &SettingUtils::editorRowLineShow().observable(),
             &SettingUtils::editorRowLineCenter().observable(),
             &SettingUtils::editorRowLineDash().observable(),
             &SettingUtils::editorRowLineWidth().observable(),
             &SettingUtils::editorRowLineOpacity().observable(),
             &SettingUtils::editorFontSize().observable(),
             &SettingUtils::editorLayoutRowSpacing().observable(),
             &SettingUtils::editorFontColor().observable(),
             &SettingUtils::editorFontColorDark().observable(),
             &OvThemeUtils::appTheme(),
         })
        connect(o, &ObservableBase::changed, this, repaint);
}

bool OvRowLine::isShown() const
{
    return SettingUtils::editorRowLineShow().getValue();
}

OvRowLineBox OvRowLine::box() const
{
    return m_box ? m_box() : OvRowLineBox{QRectF(m_target->rect())};
}

OvRowLinePainter OvRowLine::currentPainter() const
{
    return painterFor(box());
}

OvRowLinePainter OvRowLine::painterFor(const OvRowLineBox &b)
{
    OvRowLinePainter painter = OvRowLinePainter::fromSettings();
    painter.linePitch = b.linePitch;
    painter.inkTop = b.inkTop;
    painter.inkBottom = b.inkBottom;
    painter.inset = b.inset;
    return painter;
}

bool OvRowLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target && event->type() == QEvent::Paint && isShown()) {
        const OvRowLineBox lines = box();
        const QRectF b = lines.rect;
        // Destroyed at the end of this block, before the widget opens its own painter, since a
        // widget takes one active painter at a time.
        QPainter painter(m_target);
        painter.translate(b.topLeft());
        const QRectF clip = QRectF(static_cast<QPaintEvent *>(event)->rect()).translated(-b.topLeft());
        painterFor(lines).paint(painter, b.size(), clip);
    }
    return QObject::eventFilter(watched, event);
}
