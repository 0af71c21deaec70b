/*
 * Measures and paints one plain text in an optional box and turns left clicks into callbacks. What
 * is drawn is worked out on demand from the options, the pressed state and the palette:
 * effectiveStyle builds the style, which textSize measures with and paintEvent draws with, so size
 * and picture match only while both use it. From outside in come margin, background and border,
 * padding, text. New text or options lay out again; a press or a theme change only repaints.
 */
#include "widgets/ov_text/ov_text.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr qreal defaultSize = OvFontUtils::autoScale(15.5);

// One filter shared by all texts, created at first use.
OvText::StyleFilter &fontWeightFilter()
{
    static OvText::StyleFilter filter
        = [](OvTextStyle style) { return FontWeightUtils::applyOvFontWeight(std::move(style)); };
    return filter;
}

} // namespace

OvText::OvText(const QString &text, OvTextOptions options, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setOptions(std::move(options));
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

void OvText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void OvText::setOptions(OvTextOptions options)
{
    m_options = std::move(options);
    // The cursor is also taken back, since new options may replace tappable ones.
    if (isTappable())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // The given width includes the padding but not the margin: width 100 with margins of 10 and
    // paddings of 5 makes a widget of 120 and leaves 90 for the text.
    if (m_options.width)
        setFixedWidth(*m_options.width + m_options.margin.left() + m_options.margin.right());
    if (m_options.boxHeight)
        setFixedHeight(*m_options.boxHeight + m_options.margin.top() + m_options.margin.bottom());
    updateGeometry();
    update();
}

// An empty filter switches the step off. Nothing is repainted here: texts on screen take the new
// filter when they next paint.
void OvText::setFontWeightFilter(StyleFilter filter)
{
    fontWeightFilter() = std::move(filter);
}

bool OvText::isTappable() const
{
    // A press look alone is enough: such a text takes left clicks from its parent even without a
    // callback.
    return m_options.pressColor || m_options.pressBackgroundColor || m_options.onTap || m_options.onTapUp;
}

QColor OvText::currentTextColor() const
{
    const QColor surrounding = palette().color(QPalette::WindowText);
    if (m_pressed)
        return m_options.pressColor.value_or(surrounding);
    return m_options.color.value_or(surrounding);
}

std::optional<QColor> OvText::currentBackground() const
{
    return m_pressed ? m_options.pressBackgroundColor : m_options.backgroundColor;
}

OvTextStyle OvText::effectiveStyle() const
{
    OvTextStyle style;
    style.fontSize = m_options.fontSize.value_or(defaultSize);
    style.color = currentTextColor();
    style.fontWeight = m_options.fontWeight;
    style.height = m_options.height;
    style.fontFamily = m_options.fontFamily;
    style.italic = m_options.italic;
    style.underline = m_options.underline;
    style.lineThrough = m_options.lineThrough;
    style.letterSpacing = m_options.letterSpacing;
    style.shadows = m_options.shadows;
    if (m_options.applyFontWeight && fontWeightFilter())
        style = fontWeightFilter()(style);
    // Comes after the filter and works on its result; texts without applyFontWeight pass through
    // it too.
    return FontWeightUtils::applySytOptimization(style);
}

QFont OvText::effectiveFont() const
{
    // fontSize is read without a check here, in textSize and in paintEvent, so a filter must leave
    // it set.
    const OvTextStyle style = effectiveStyle();
    return style.toFont(*style.fontSize);
}

QMargins OvText::outer() const
{
    return m_options.margin + m_options.padding;
}

QSizeF OvText::textSize(qreal width) const
{
    const OvTextStyle style = effectiveStyle();
    OvTextPaint::Style paint{
        style.toFont(*style.fontSize), style.height.value_or(0), m_options.maxLines, m_options.textAlign};
    return OvTextPaint::measure(m_text, width, paint);
}

QSize OvText::sizeHint() const
{
    const QMargins m = outer();
    // Without a given width the text is measured with practically no limit, so only its own line
    // breaks count.
    const qreal available
        = m_options.width ? *m_options.width - m_options.padding.left() - m_options.padding.right() : QWIDGETSIZE_MAX;
    const QSizeF text = textSize(available);
    // One pixel of slack: laid out again at exactly its measured width, a line could wrap on rounding.
    const int w = m_options.width ? width() : int(std::ceil(text.width())) + 1 + m.left() + m.right();
    // With a given height the widget already has its fixed height, margins included, so nothing is
    // added.
    const int h = m_options.boxHeight ? height() : int(std::ceil(text.height())) + m.top() + m.bottom();
    return QSize(w, h);
}

QSize OvText::minimumSizeHint() const
{
    // A single line may be squeezed to any width by its layout and then ends in an ellipsis; its
    // height is kept.
    if (m_options.maxLines == 1 && !m_options.width)
        return QSize(0, sizeHint().height());
    return QWidget::minimumSizeHint();
}

bool OvText::hasHeightForWidth() const
{
    return !m_options.boxHeight;
}

int OvText::heightForWidth(int width) const
{
    const QMargins m = outer();
    // The width is the whole widget's: at 200, with margins of 10 and paddings of 5, the text is
    // measured at 170.
    return int(std::ceil(textSize(width - m.left() - m.right()).height())) + m.top() + m.bottom();
}

void OvText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(m_options.margin.toMarginsF());
    const qreal radius = m_options.borderRadius;
    if (const std::optional<QColor> background = currentBackground()) {
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, *background);
    }
    if (m_options.borderColor) {
        const qreal w = m_options.borderWidth;
        painter.setPen(QPen(*m_options.borderColor, w));
        // A pen draws half its width on either side of the line; moved in by that half, the border
        // stays inside the box.
        painter.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
    }
    const OvTextStyle style = effectiveStyle();
    Qt::Alignment alignment = m_options.textAlign & Qt::AlignHorizontal_Mask;
    if (m_options.alignment) {
        // A horizontal part in alignment wins over textAlign; AlignVCenter alone has none, so
        // textAlign stays and only the vertical place is added.
        alignment = *m_options.alignment & Qt::AlignHorizontal_Mask ? *m_options.alignment & Qt::AlignHorizontal_Mask
                                                                    : alignment;
        alignment |= *m_options.alignment & Qt::AlignVertical_Mask;
    }
    const OvTextPaint::Style paint{
        style.toFont(*style.fontSize), style.height.value_or(0), m_options.maxLines, alignment};
    const QRectF area = box.marginsRemoved(m_options.padding.toMarginsF());
    // Shadows go first so that the text itself lies on top of them.
    for (const OvTextShadow &shadow : style.shadows) {
        painter.setPen(shadow.color);
        OvTextPaint::draw(painter, area.translated(shadow.offset), m_text, paint);
    }
    // paintColor rather than color: a filter may have moved the colour into the foreground and
    // left color empty.
    painter.setPen(style.paintColor());
    OvTextPaint::draw(painter, area, m_text, paint);
}

void OvText::mousePressEvent(QMouseEvent *event)
{
    if (!isTappable() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Set only when there is a press look to show, so the release must not depend on m_pressed to
    // call back.
    if (m_options.pressColor || m_options.pressBackgroundColor) {
        m_pressed = true;
        update();
    }
}

void OvText::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isTappable() || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // onTapUp may delete this text; the pointer is checked before m_options is read again for
    // onTap.
    const QPointer<OvText> self(this);
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed) {
        m_pressed = false;
        update();
    }
    if (inside && m_options.onTapUp)
        m_options.onTapUp(event->position());
    if (self && inside && m_options.onTap)
        m_options.onTap();
}
