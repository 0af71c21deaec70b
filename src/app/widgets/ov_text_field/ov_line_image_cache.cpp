#include "widgets/ov_text_field/ov_line_image_cache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <QFontInfo>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QRegion>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The text layout keeps positions in 1/64 pixel and turns a position into that unit by truncation.
int toFixed(qreal value)
{
    return int(value * 64);
}

// From a line's top to its baseline, as the line draws its glyphs.
int baseOf(const QTextLine &line)
{
    return toFixed(line.ascent()) + (line.leadingIncluded() ? qMax(0, toFixed(line.leading())) : 0);
}

// The height the layout tests against the clip when it chooses the lines to draw.
int clipHeightOf(const QTextLine &line)
{
    return toFixed(line.ascent()) + toFixed(line.descent())
        + (line.leadingIncluded() ? qMax(0, toFixed(line.leading())) : 0);
}

// The character format every fragment of the block shares, or -1 when they differ.
int singleFormat(const QTextBlock &block)
{
    int format = -1;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const int index = it.fragment().charFormatIndex();
        if (format != -1 && index != format)
            return -1;
        format = index;
    }
    return format == -1 ? block.charFormatIndex() : format;
}

// Whether the paragraph holds characters that can reorder a line by what stands on other lines. Without them every
// character of a left-to-right paragraph keeps its place, so a line is drawn from its own text.
bool hasRightToLeft(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // Latin to Armenian, and the CJK, kana and Hangul blocks, hold no such characters.
        if (c < 0x0590 || (c >= 0x2E80 && c < 0xD800))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Whether the character is shaped the same whatever stands beside it: the CJK ideographs, kana, Hangul, and the
// CJK and full-width punctuation.
bool standsAlone(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u < 0x3100) || (u >= 0x3400 && u < 0x4DC0) || (u >= 0x4E00 && u < 0xA000)
        || (u >= 0xAC00 && u < 0xD7B0) || (u >= 0xFF01 && u < 0xFF61);
}

void fillBackground(QPainter &painter, const QRectF &rect, const QBrush &brush)
{
    painter.save();
    if (brush.style() < Qt::LinearGradientPattern || brush.style() > Qt::ConicalGradientPattern)
        painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(rect, brush);
    painter.restore();
}

} // namespace

OvLineImageCache::OvLineImageCache(QPlainTextEdit *view)
    : QObject(view)
    , m_view(view)
{ }

OvLineImageCache::~OvLineImageCache() = default;

void OvLineImageCache::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_entries.clear();
}

qsizetype OvLineImageCache::byteCount() const
{
    qsizetype bytes = 0;
    for (const Entry &entry : m_entries)
        bytes += entry.image.sizeInBytes() + entry.beneath.sizeInBytes();
    return bytes;
}

bool OvLineImageCache::paint(QPainter &painter, const Frame &frame)
{
    const QPlainTextEdit *view = m_view;
    // Drawn only by the base class; this view never shows them.
    if (!view->placeholderText().isEmpty() || view->backgroundVisible() || view->overwriteMode())
        return false;
    const QTextDocument *document = view->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QAbstractTextDocumentLayout::PaintContext &context = frame.context;
    const QRect viewRect = view->viewport()->rect();
    QPointF offset = frame.offset;
    QRect clip = frame.area;
    const qreal maximumWidth = layout->documentSize().width();
    // As the base class: the brush origin where a wavy underline starts, and the right margin left clean.
    painter.setBrushOrigin(offset);
    const int maxX = int(
        offset.x() + qMax(qreal(viewRect.width()), maximumWidth) - document->documentMargin() + view->cursorWidth());
    clip.setRight(qMin(clip.right(), maxX));
    painter.setClipRect(clip);
    const QColor textColor = context.palette.text().color();
    painter.setPen(textColor);

    const QTextOption option = document->defaultTextOption();
    aimAt(painter, clip);
    useStyle({document->defaultFont(), textColor.rgba(), m_target.ratio, option.alignment(), option.flags(),
        option.tabStopDistance(), option.tabs(), option.textDirection(), option.wrapMode(), option.useDesignMetrics()});
    ++m_paint;

    const bool editable = !view->isReadOnly();
    const bool showsCaret = editable || (view->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    for (QTextBlock block = frame.firstBlock; block.isValid(); block = block.next()) {
        const QRectF r = layout->blockBoundingRect(block).translated(offset);
        if (!block.isVisible()) {
            offset.ry() += r.height();
            continue;
        }
        if (r.bottom() >= clip.top() && r.top() <= clip.bottom()) {
            QTextLayout *text = block.layout();
            const QBrush background = block.blockFormat().background();
            if (background != Qt::NoBrush) {
                QRectF contents = r;
                contents.setWidth(qMax(r.width(), maximumWidth));
                fillBackground(painter, contents, background);
            }
            const int blockStart = block.position();
            const int blockLength = block.length();
            QList<QTextLayout::FormatRange> selections;
            for (const QAbstractTextDocumentLayout::Selection &range : context.selections) {
                const int start = range.cursor.selectionStart() - blockStart;
                const int end = range.cursor.selectionEnd() - blockStart;
                if (start < blockLength && end > 0 && end > start) {
                    selections.append({start, end - start, range.format});
                } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                    && block.contains(range.cursor.position())) {
                    const QTextLine line = text->lineForTextPosition(range.cursor.position() - blockStart);
                    QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
                    if (whole.start + whole.length == blockLength - 1)
                        ++whole.length;
                    selections.append(whole);
                }
            }
            drawBlock(painter, block, offset, selections, clip);
            const bool caretHere = showsCaret && context.cursorPosition >= blockStart
                && context.cursorPosition < blockStart + blockLength;
            if (caretHere || (editable && context.cursorPosition < -1 && !text->preeditAreaText().isEmpty())) {
                int position = context.cursorPosition;
                position = position < -1 ? text->preeditAreaPosition() - (position + 2) : position - blockStart;
                text->drawCursor(&painter, offset, position, view->cursorWidth());
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewRect.height())
            break;
    }
    evict(clip);
    return true;
}

void OvLineImageCache::useStyle(const Style &style)
{
    if (m_styleKnown && style == m_style)
        return;
    m_entries.clear();
    m_style = style;
    m_styleKnown = true;
    m_verdict = Verdict::Unknown;
    const int pixelSize = QFontInfo(style.font).pixelSize() * style.pixelRatio;
    // Up to 64 device pixels glyphs come from images of whole pixels set on the row of their baseline; larger
    // ones are filled as outlines wherever they stand. A line drawn along the text falls on rows of its own.
    const bool decorated = style.font.underline() || style.font.overline() || style.font.strikeOut();
    m_rowsOnly = pixelSize <= 48 && !decorated;
    m_glyphsOnly = !decorated
        && !(style.flags
            & (QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                | QTextOption::ShowDocumentTerminator));
    m_margin = 2 + (pixelSize + 7) / 8;
}

void OvLineImageCache::aimAt(QPainter &painter, const QRect &clip)
{
    m_target = Target();
    QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *image = static_cast<const QImage *>(device);
    if (image->depth() < 8 || image->depth() % 8 != 0 || image->format() == QImage::Format_Indexed8)
        return;
    const QTransform transform = painter.deviceTransform();
    const qreal ratio = transform.m11();
    if (transform.type() > QTransform::TxScale || transform.m22() != ratio || ratio < 1 || ratio != std::floor(ratio)
        || transform.dx() != std::floor(transform.dx()) || transform.dy() != std::floor(transform.dy()))
        return;
    m_target.image = image;
    m_target.ratio = int(ratio);
    m_target.origin = QPoint(int(transform.dx()), int(transform.dy()));
    m_target.clip = m_target.toDevice(clip) & image->rect();
    const QRegion system = engine->systemClip();
    m_target.paintable = (system.isEmpty() ? QRegion(image->rect()) : system) & m_target.clip;
}

void OvLineImageCache::drawBlock(QPainter &painter, const QTextBlock &block, const QPointF &offset,
    const QList<QTextLayout::FormatRange> &selections, const QRect &clip)
{
    QTextLayout *layout = block.layout();
    const bool cacheable = m_enabled && m_target.image && m_verdict != Verdict::Different && selections.isEmpty()
        && layout->preeditAreaText().isEmpty() && layout->formats().isEmpty();
    const int format = cacheable ? singleFormat(block) : -1;
    const QString text = format >= 0 ? block.text() : QString();
    if (format < 0 || hasRightToLeft(text)) {
        layout->draw(&painter, offset, selections, clip);
        return;
    }
    // The lines the layout itself draws for this clip: from the last one wholly above it to the first one wholly
    // below it, that one left out.
    const QPointF position = offset + layout->position();
    int clipTop = INT_MIN / 256;
    int clipEnd = INT_MAX / 256;
    if (QRectF(clip).isValid()) {
        clipTop = toFixed(clip.y() - position.y());
        clipEnd = clipTop + toFixed(clip.height());
    }
    int first = 0;
    int last = layout->lineCount();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int top = toFixed(line.y());
        if (top > clipEnd) {
            last = i;
            break;
        }
        if (top + clipHeightOf(line) < clipTop)
            first = i;
    }
    for (int i = first; i < last; ++i)
        drawLine(painter, layout->lineAt(i), text, format, position, clip);
}

bool OvLineImageCache::LineKey::sameText(const LineKey &other) const
{
    return hash == other.hash && format == other.format && left == other.left && width == other.width
        && xPhase == other.xPhase && text == other.text;
}

// The viewport pixel a line's box is placed from, and where the line stands inside it.
QPoint OvLineImageCache::anchorOf(bool byRow, const Placement &at)
{
    return QPoint(at.x >> 6, byRow ? floorDiv(at.deviceRow(), at.ratio) : at.y >> 6);
}

int OvLineImageCache::phaseOf(bool byRow, const Placement &at)
{
    return byRow ? at.deviceRow() - at.ratio * floorDiv(at.deviceRow(), at.ratio) : at.y & 63;
}

void OvLineImageCache::drawLine(QPainter &painter, const QTextLine &line, const QString &text, int format,
    const QPointF &position, const QRect &clip)
{
    // A line with no characters draws nothing.
    if (line.textLength() == 0)
        return;
    if (m_verdict == Verdict::Different) {
        line.draw(&painter, position);
        return;
    }
    const QRectF natural = line.naturalTextRect();
    const QRectF bounds = natural.translated(position);
    // Nothing of a line this far from the clip can reach it.
    const qreal reach = natural.height() + m_margin;
    if (!bounds.adjusted(-reach, -reach, reach, reach).intersects(clip))
        return;
    if (bounds.left() < -m_margin || bounds.right() > m_view->viewport()->width() + m_margin) {
        line.draw(&painter, position);
        return;
    }
    const Placement at{toFixed(position.x()), toFixed(position.y()) + toFixed(line.y()) + baseOf(line), m_target.ratio};
    LineKey key;
    // The characters beside the line, where the glyphs at its ends may be shaped with them.
    const int start = line.textStart();
    const int end = start + line.textLength();
    const int from = start > 0 && !(standsAlone(text[start - 1]) && standsAlone(text[start])) ? start - 1 : start;
    const int to = end < text.size() && !(standsAlone(text[end - 1]) && standsAlone(text[end])) ? end + 1 : end;
    key.text = text.mid(from, to - from);
    key.format = format;
    key.left = toFixed(natural.left());
    key.width = toFixed(line.width());
    key.xPhase = at.x & 63;
    key.hash = qHashMulti(0, key.text, key.format, key.left, key.width, key.xPhase);

    Entry *hit = nullptr;
    const Entry *sameLine = nullptr;
    for (Entry &entry : m_entries) {
        if (entry.format != m_target.image->format() || !entry.key.sameText(key))
            continue;
        sameLine = &entry;
        if (entry.key.yPhase == phaseOf(entry.key.byRow, at)
            && liesOver(entry, QRect(anchorOf(entry.key.byRow, at) + entry.offset, entry.size))) {
            hit = &entry;
            break;
        }
    }
    if (!hit) {
        Entry made = measure(line, std::move(key), position, at, sameLine);
        const QRect box(anchorOf(made.key.byRow, at) + made.offset, made.size);
        // Nothing but spaces: kept with nothing to draw, so that it is not measured again.
        if (box.isEmpty()) {
            made.paint = m_paint;
            made.place = bounds.toAlignedRect();
            m_entries.push_back(std::move(made));
            return;
        }
        // Nothing of it shows: the line above the first on screen, which the layout would draw.
        if ((m_target.toDevice(box) & m_target.clip).isEmpty())
            return;
        fill(made, line, position, box);
        if (m_verdict == Verdict::Unknown) {
            // The first lines under a style are drawn directly and compared with their images.
            m_verdict = verify(painter, line, position, made, box);
            if (m_verdict != Verdict::Alike)
                return;
            made.paint = m_paint;
            made.place = box;
            m_entries.push_back(std::move(made));
            ++m_rendered;
            return;
        }
        m_entries.push_back(std::move(made));
        hit = &m_entries.back();
        ++m_rendered;
    }
    hit->paint = m_paint;
    if (hit->size.isEmpty()) {
        hit->place = bounds.toAlignedRect();
        return;
    }
    // The image holds the final pixels of its box: it replaces them rather than being blended over them.
    const QRect box(anchorOf(hit->key.byRow, at) + hit->offset, hit->size);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(box.topLeft(), hit->image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    hit->place = box;
}

// Whether the pixels beneath the box, where this paint may show it, are those the image was drawn over. Where
// they are, the image's pixels are those the line would get drawn there, pixel for pixel.
bool OvLineImageCache::liesOver(const Entry &entry, const QRect &box) const
{
    const QImage &device = *m_target.image;
    const QRect inDevice = m_target.toDevice(box);
    const QRect compared = inDevice & m_target.clip;
    const int bytes = device.depth() / 8;
    for (int y = compared.top(); y <= compared.bottom(); ++y) {
        const uchar *shown = device.constScanLine(y) + compared.left() * bytes;
        const uchar *kept
            = entry.beneath.constScanLine(y - inDevice.top()) + (compared.left() - inDevice.left()) * bytes;
        if (std::memcmp(shown, kept, size_t(compared.width()) * bytes) != 0)
            return false;
    }
    return true;
}

// The line's box: where its pixels can fall, from its origin column and baseline row.
OvLineImageCache::Entry OvLineImageCache::measure(
    const QTextLine &line, LineKey key, const QPointF &position, const Placement &at, const Entry *sameLine) const
{
    Entry entry;
    entry.format = m_target.image->format();
    if (sameLine) {
        key.byRow = sameLine->key.byRow;
        key.yPhase = phaseOf(key.byRow, at);
        entry.offset = sameLine->offset;
        entry.size = sameLine->size;
        entry.key = std::move(key);
        return entry;
    }
    // The outlines of its glyphs, and its box where lines or marks are drawn along the text.
    QRectF ink = m_glyphsOnly ? QRectF() : line.naturalTextRect();
    const qreal baseline = line.y() + baseOf(line) / 64.0;
    bool rowsOnly = m_rowsOnly;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> points = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < points.size(); ++i) {
            ink |= font.boundingRect(glyphs[i]).translated(points[i]);
            // A glyph set above or below the baseline rounds to its row by its own fraction.
            rowsOnly = rowsOnly && points[i].y() == baseline;
        }
    }
    key.byRow = rowsOnly;
    key.yPhase = phaseOf(rowsOnly, at);
    entry.key = std::move(key);
    if (ink.isNull())
        return entry;
    // A slanted or emboldened glyph can stand out of its outline's box sideways; above and below, only a line
    // drawn over the text does, by a pixel or two. The box stays clear of the neighbouring lines' glyphs, which
    // would otherwise be part of what lies beneath it.
    const QRect box = ink.translated(position).toAlignedRect().adjusted(-m_margin, -2, m_margin, 2);
    entry.offset = box.topLeft() - anchorOf(rowsOnly, at);
    entry.size = box.size();
    return entry;
}

// Copies what lies beneath the box and draws the line over the copy.
void OvLineImageCache::fill(Entry &entry, const QTextLine &line, const QPointF &position, const QRect &box) const
{
    const QImage &device = *m_target.image;
    const QRect inDevice = m_target.toDevice(box);
    entry.beneath = QImage(inDevice.size(), device.format());
    const QRect copied = inDevice & device.rect();
    if (copied != inDevice)
        entry.beneath.fill(0);
    const int bytes = device.depth() / 8;
    for (int y = copied.top(); y <= copied.bottom(); ++y) {
        std::memcpy(entry.beneath.scanLine(y - inDevice.top()) + (copied.left() - inDevice.left()) * bytes,
            device.constScanLine(y) + copied.left() * bytes, size_t(copied.width()) * bytes);
    }
    entry.beneath.setDevicePixelRatio(m_target.ratio);
    entry.image = entry.beneath.copy();
    QPainter painter(&entry.image);
    painter.translate(-box.topLeft());
    painter.setPen(QColor::fromRgba(m_style.color));
    line.draw(&painter, position);
}

// Draws the line directly and compares the pixels it got with its image where the painter could change them.
// Alike takes glyphs that changed some pixels and an image equal to them everywhere.
OvLineImageCache::Verdict OvLineImageCache::verify(
    QPainter &painter, const QTextLine &line, const QPointF &position, const Entry &entry, const QRect &box)
{
    line.draw(&painter, position);
    const QImage &device = *m_target.image;
    const QRect inDevice = m_target.toDevice(box);
    const int bytes = device.depth() / 8;
    int inked = 0;
    const QRegion parts = m_target.paintable.intersected(inDevice);
    for (const QRect &part : parts) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uchar *shown = device.constScanLine(y) + part.left() * bytes;
            const int at = (part.left() - inDevice.left()) * bytes;
            const uchar *drawn = entry.image.constScanLine(y - inDevice.top()) + at;
            const uchar *under = entry.beneath.constScanLine(y - inDevice.top()) + at;
            for (int x = 0; x < part.width() * bytes; x += bytes) {
                if (std::memcmp(shown + x, drawn + x, size_t(bytes)) != 0)
                    return Verdict::Different;
                if (std::memcmp(shown + x, under + x, size_t(bytes)) != 0)
                    ++inked;
            }
        }
    }
    return inked >= 16 ? Verdict::Alike : Verdict::Unknown;
}

void OvLineImageCache::evict(const QRect &painted)
{
    // An image stays while it is on screen: used by this paint, or in a place this paint did not cover.
    const QRect view = m_view->viewport()->rect();
    std::erase_if(m_entries, [&](const Entry &entry) {
        return entry.paint != m_paint && (entry.place.intersects(painted) || !entry.place.intersects(view));
    });
    // Whatever else happens, no more than about four times the view's pixels, the images used longest ago going
    // first.
    const qsizetype limit
        = 4 * qsizetype(view.width() + 64) * (view.height() + 64) * 4 * m_style.pixelRatio * m_style.pixelRatio;
    qsizetype bytes = byteCount();
    if (bytes <= limit)
        return;
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) { return a.paint > b.paint; });
    while (bytes > limit && !m_entries.empty()) {
        bytes -= m_entries.back().image.sizeInBytes() + m_entries.back().beneath.sizeInBytes();
        m_entries.pop_back();
    }
}
