/*
 * Paints a catalogue row in layers: the highlight first, then the icons and text of a volume or an
 * article, and last the 1 px drop line. The node picks the content branch, while the state
 * supplies hover, mark, drag look and save status. Both branches work inwards from two ends: x
 * moves right past the icons, the count is pinned to the right margin, and the name gets what is
 * left between them. Measuring and drawing share lineStyle(), so the widths used for the layout
 * fit the text that is drawn.
 */
#include "pages/catalog_view/catalog_row_painter.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "core/helper/article_save_status.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"

namespace {

const QColor iconGrey = argb(0xFF98A1B5);
const QColor readingRed = argb(0xFFCC4141);

OvTextPaint::Style lineStyle(const QFont &font)
{
    OvTextPaint::Style style;
    style.font = font;
    style.maxLines = 1;
    style.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return style;
}

// One line from x, vertically centred in the row, cut with an ellipsis at the width.
void drawText(QPainter &painter, const QFont &font, const QColor &color, const QString &text, qreal x, qreal width,
    const QRect &row)
{
    // In a row too narrow for its icons and count the room left for the name is zero or negative,
    // and the name is dropped.
    if (width <= 0)
        return;
    painter.setPen(color);
    OvTextPaint::draw(painter, QRectF(x, row.top(), width, row.height()), text, lineStyle(font));
}

qreal textWidth(const QFont &font, const QString &text)
{
    // The width of 1e6 keeps the limit out of the measurement, and rounding up keeps a fraction of
    // a pixel from cutting the text.
    return std::ceil(OvTextPaint::measure(text, 1e6, lineStyle(font)).width());
}

// The toolkit's drop-down and right-pointing arrows: a small filled triangle in an 18 px box.
void drawArrow(QPainter &painter, const QRectF &box, bool down, const QColor &color)
{
    const QPointF c = box.center();
    QPainterPath path;
    if (down) {
        // This triangle is 9 wide and 4.5 high around the centre; the other branch turns the same
        // shape to the right.
        path.moveTo(c.x() - 4.5, c.y() - 2.25);
        path.lineTo(c.x() + 4.5, c.y() - 2.25);
        path.lineTo(c.x(), c.y() + 2.25);
    } else {
        path.moveTo(c.x() - 2.25, c.y() - 4.5);
        path.lineTo(c.x() + 2.25, c.y());
        path.lineTo(c.x() - 2.25, c.y() + 4.5);
    }
    path.closeSubpath();
    painter.fillPath(path, color);
}

} // namespace

void CatalogRowPainter::paint(
    QPainter &painter, const OvBaseTheme &colors, const OvNode &node, const QRect &rect, const State &state)
{
    using Kind = DropLook::Kind;
    // The opacity set here covers everything drawn below, so the restore at the end is needed to
    // keep it, and the pen, from leaking into the next row.
    painter.save();
    if (state.look.kind == Kind::Dragged)
        painter.setOpacity(0.3);
    else if (state.look.kind == Kind::Dimmed)
        painter.setOpacity(0.6);

    // The later test wins: hovering the selected tab's row replaces the tint, and a drop hover
    // replaces both.
    QColor background = Qt::transparent;
    if (state.mark == Mark::SelectedTab) {
        background = colors.theme;
        background.setAlphaF(markTint);
    }
    if (state.hovered)
        background = colors.selectedBg;
    if (state.look.kind == Kind::Hover)
        background = colors.hoverF4;
    if (background.alpha() > 0)
        painter.fillRect(rect, background);

    // QRect::right() is left + width - 1, so the 1 restores the true edge and the 10 is the
    // margin. A row at 0 with a width of 200 ends its content at 190.
    const qreal right = rect.right() + 1 - 10;
    if (const Volume *volume = node.volume()) {
        qreal x = rect.left();
        drawArrow(painter, QRectF(x, rect.top() + (rect.height() - 18) / 2.0, 18, 18), node.isExpand, colors.textAA);
        x += 18;
        OvAssets::paint(painter, QRectF(x, rect.top() + (rect.height() - 13) / 2.0, 13, 13),
            QStringLiteral("assets/icons/ic_common_folder.svg"), iconGrey);
        x += 13 + 2;
        const QFont countFont = OvFontUtils::px(10);
        const QString count = QString::number(node.children.size()) + QStringLiteral("章");
        const qreal countWidth = textWidth(countFont, count);
        // In that 200 px row x is now 33, so a count 30 wide leaves the name 190 - 30 - 6 - 33 =
        // 121.
        const qreal nameWidth = right - countWidth - 6 - x;
        drawText(painter, OvFontUtils::scaled(13), colors.text66, volume->name, x, nameWidth, rect);
        drawText(painter, countFont, colors.grey80, count, right - countWidth, countWidth + 1, rect);
    } else if (const SimpleArticle *article = node.article()) {
        qreal x = rect.left() + (article->isNoVolume() ? 16 : 30);
        QColor nameColor = colors.text66;
        QColor iconColor = iconGrey;
        int weight = 400;
        if (state.mark == Mark::SelectedTab) {
            nameColor = colors.theme;
            iconColor = colors.theme;
            weight = 700;
        } else if (state.mark == Mark::ReadingPage) {
            nameColor = readingRed;
        }
        OvAssets::paint(painter, QRectF(x, rect.top() + (rect.height() - 14) / 2.0, 14, 14),
            QStringLiteral("assets/icons/ic_common_file.svg"), iconColor);
        x += 14 + 2;
        const QFont countFont = OvFontUtils::px(10.5);
        const QString count = QString::number(article->getWordsNumBySetting(state.onlyText)) + QStringLiteral("字");
        const qreal countWidth = textWidth(countFont, count);
        const QFont nameFont = OvFontUtils::scaled(13, weight);
        const qreal room = right - countWidth - 6 - x;
        if (state.unsaved) {
            // The mark stays in sight: the name is cut before it.
            const qreal markWidth = std::min(room, textWidth(nameFont, ArticleSaveStatus::unsavedMark));
            const qreal nameWidth = std::min(room - markWidth, textWidth(nameFont, article->name));
            drawText(painter, nameFont, nameColor, article->name, x, nameWidth, rect);
            drawText(painter, nameFont, colors.danger, ArticleSaveStatus::unsavedMark, x + nameWidth, markWidth, rect);
        } else {
            drawText(painter, nameFont, nameColor, article->name, x, room, rect);
        }
        drawText(painter, countFont, colors.grey80, count, right - countWidth, countWidth + 1, rect);
    }

    if (state.look.kind == Kind::LineTop || state.look.kind == Kind::LineBottom) {
        // QRect::bottom() is the last pixel line inside the row, so the line stays within this row
        // at either edge.
        const int y = state.look.kind == Kind::LineTop ? rect.top() : rect.bottom();
        painter.fillRect(QRect(rect.left() + state.look.indent, y, rect.width() - state.look.indent, 1), colors.theme);
    }
    painter.restore();
}
