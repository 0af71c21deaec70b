/*
 * Draws the pieces that covers have in common and handles the press on their more button. The two
 * paint functions work on a caller's painter and restore its state before returning. The two
 * widgets are laid over a cover and work through functions handed to them: one is called with a
 * painter on each paint, the other with a global point on a completed click.
 */
#include "pages/home_page/cover_parts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_dialog/ov_dialog_paint.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"

namespace CoverParts {

void paintShadowStrip(QPainter &painter, const QRectF &cover)
{
    const QRectF strip(cover.left(), cover.top(), 5, cover.height());
    painter.save();
    // Only the two left corners are rounded, as the strip's right edge lies within the cover.
    painter.setClipPath(OvDialogPaint::rounded(strip, {4, 0, 0, 4}));
    // Multiplied rather than set, so a painter that is already faded stays faded in proportion.
    painter.setOpacity(painter.opacity() * 0.5);
    // Stretched over the strip whatever the picture's own proportions.
    const QPixmap picture = OvAssets::pixmap(QString::fromLatin1(shadowStrip), QSize(10, 128), 2.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(strip, picture, QRectF(picture.rect()));
    painter.restore();
}

void paintCounts(QPainter &painter, const QRectF &box, qreal radius, const QList<CountLine> &lines)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 153));
    painter.drawRoundedRect(box, radius, radius);

    const QFont label = OvFontUtils::scaled(12);
    const QFont number = OvFontUtils::scaled(12, 700);
    const qreal pitch = OvFontUtils::autoScale(12) * 1.6;
    // Centres the block of lines in the box: three lines start one and a half pitches above the
    // middle.
    qreal y = box.center().y() - pitch * lines.size() / 2;
    const OvTextPaint::Style one{label, 1.6, 1, Qt::AlignLeft | Qt::AlignVCenter};
    for (const CountLine &line : lines) {
        qreal x = box.left() + 8;
        // Draws one piece of text at x and moves x past it, so the order of the calls below is the
        // order on the line.
        const auto run = [&](const QString &text, const QFont &font, QColor colour) {
            OvTextPaint::Style style = one;
            style.font = font;
            // Measured against a width of 1000, far more than a count needs, so the text keeps its
            // natural width. Drawing gets 1 extra against rounding, while x advances by the
            // measured width alone and no gap opens.
            const qreal width = OvTextPaint::measure(text, 1000, style).width();
            painter.setPen(colour);
            OvTextPaint::draw(painter, QRectF(x, y, width + 1, pitch), text, style);
            x += width;
        };
        run(line.label, label, Qt::white);
        run(line.number, number, QColor::fromRgba(0xFFFFEA00));
        run(line.unit, label, Qt::white);
        y += pitch;
    }
    painter.restore();
}

} // namespace CoverParts

CoverOverlay::CoverOverlay(std::function<void(QPainter &)> paint, QWidget *parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CoverOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_paint)
        m_paint(painter);
}

CoverMoreButton::CoverMoreButton(qreal iconSize, QColor tint, std::function<void(QPoint)> onRelease, QWidget *parent)
    : QWidget(parent)
    , m_iconSize(iconSize)
    , m_tint(tint)
    , m_onRelease(std::move(onRelease))
{
    setObjectName(QStringLiteral("coverMore"));
    setCursor(Qt::PointingHandCursor);
    // 4 on either side, 6 above the icon.
    setFixedSize(qRound(iconSize + 8), qRound(iconSize + 6));
}

void CoverMoreButton::paintEvent(QPaintEvent *)
{
    if (m_tint.alpha() == 0)
        return;
    QPainter painter(this);
    OvAssets::paint(painter, QRectF(4, 6, m_iconSize, m_iconSize), QString::fromLatin1(CoverParts::moreIcon), m_tint);
}

void CoverMoreButton::mousePressEvent(QMouseEvent *event)
{
    // Ignored presses go on to the parent, so a right click on the button still reaches the
    // cover's side.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void CoverMoreButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The inside test uses the button's own coordinates, but the callback gets the global point.
    // Releasing outside cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && inside && m_onRelease)
        m_onRelease(event->globalPosition().toPoint());
    m_pressed = false;
}
