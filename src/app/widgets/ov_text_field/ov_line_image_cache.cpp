#include "widgets/ov_text_field/ov_line_image_cache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <QElapsedTimer>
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
#include <QTimer>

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

// Room above what an image needs, so that the memory of one line's image serves the next line too, whose box may
// be a few pixels taller or wider.
qsizetype roomFor(qsizetype bytes)
{
    constexpr qsizetype page = 4096;
    return (bytes + bytes / 8 + page - 1) / page * page;
}

} // namespace

// Pixel memory for line images. An image made by take() hands its memory back when its last copy goes; the pool
// keeps it for the next image up to its limit. Memory handed back after the pool is gone is freed.
class OvLineImageCache::Buffers final
{
    Q_DISABLE_COPY_MOVE(Buffers)

public:
    Buffers() = default;
    ~Buffers() { clear(); }

    void setLimit(qsizetype bytes) { m_limit = bytes; }
    qsizetype spareBytes() const { return m_spareBytes; }

    // An image of the size and format whose pixels are left as they were.
    static QImage take(const std::shared_ptr<Buffers> &pool, const QSize &size, QImage::Format format)
    {
        const qsizetype bytesPerLine
            = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
        const qsizetype bytes = bytesPerLine * size.height();
        Block *block = pool->takeSpare(bytes);
        if (!block)
            block = newBlock(pool, roomFor(bytes));
        if (!block)
            return QImage(size, format);
        QImage image(block->data, size.width(), size.height(), bytesPerLine, format, &Buffers::handBack, block);
        if (image.isNull())
            handBack(block);
        return image;
    }

    // Makes memory of the given sizes ready, each written once, as far as the limit allows.
    static void prepare(const std::shared_ptr<Buffers> &pool, const std::vector<qsizetype> &sizes)
    {
        for (const qsizetype bytes : sizes) {
            const qsizetype capacity = roomFor(bytes);
            if (pool->m_spareBytes + capacity > pool->m_limit)
                return;
            Block *block = newBlock(pool, capacity);
            if (!block)
                return;
            std::memset(block->data, 0, size_t(capacity));
            pool->keep(block);
        }
    }

    void clear()
    {
        for (Block *block : m_spares)
            release(block);
        m_spares.clear();
        m_spareBytes = 0;
    }

private:
    struct Block
    {
        std::weak_ptr<Buffers> pool;
        uchar *data = nullptr;
        qsizetype capacity = 0;
    };

    static Block *newBlock(const std::shared_ptr<Buffers> &pool, qsizetype capacity)
    {
        auto *data = static_cast<uchar *>(std::malloc(size_t(capacity)));
        return data ? new Block{pool, data, capacity} : nullptr;
    }

    static void release(Block *block)
    {
        std::free(block->data);
        delete block;
    }

    static void handBack(void *info)
    {
        auto *block = static_cast<Block *>(info);
        if (const std::shared_ptr<Buffers> pool = block->pool.lock())
            pool->keep(block);
        else
            release(block);
    }

    // The smallest spare that holds the bytes without wasting more than as much again.
    Block *takeSpare(qsizetype bytes)
    {
        auto best = m_spares.end();
        for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
            const qsizetype capacity = (*it)->capacity;
            if (capacity >= bytes && capacity <= 2 * bytes && (best == m_spares.end() || capacity < (*best)->capacity))
                best = it;
        }
        if (best == m_spares.end())
            return nullptr;
        Block *block = *best;
        *best = m_spares.back();
        m_spares.pop_back();
        m_spareBytes -= block->capacity;
        return block;
    }

    void keep(Block *block)
    {
        if (m_spareBytes + block->capacity > m_limit) {
            release(block);
            return;
        }
        m_spares.push_back(block);
        m_spareBytes += block->capacity;
    }

    std::vector<Block *> m_spares;
    qsizetype m_spareBytes = 0;
    qsizetype m_limit = 0;
};

OvLineImageCache::OvLineImageCache(QPlainTextEdit *view)
    : QObject(view)
    , m_view(view)
    , m_buffers(std::make_shared<Buffers>())
{ }

OvLineImageCache::~OvLineImageCache() = default;

void OvLineImageCache::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_entries.clear();
        m_buffers->clear();
    }
}

qsizetype OvLineImageCache::byteCount() const
{
    qsizetype bytes = 0;
    for (const Entry &entry : m_entries)
        bytes += entry.image.sizeInBytes() + entry.beneath.sizeInBytes();
    return bytes;
}

qsizetype OvLineImageCache::spareByteCount() const
{
    return m_buffers->spareBytes();
}

void OvLineImageCache::releaseSpares()
{
    m_buffers->clear();
    m_sparesPrepared = false;
    m_stamps.setGround({});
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
    if (m_target.image)
        m_paintedFormat = m_target.image->format();
    useStyle({document->defaultFont(), textColor.rgba(), m_target.ratio, option.alignment(), option.flags(),
        option.tabStopDistance(), option.tabs(), option.textDirection(), option.wrapMode(), option.useDesignMetrics(),
        m_look});
    m_buffers->setLimit(memoryLimit());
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
    // The image painted into is the paint's alone.
    m_target = Target();
    if (!m_sparesPrepared && !m_entries.empty()) {
        m_sparesPrepared = true;
        QTimer::singleShot(0, this, &OvLineImageCache::prepareSpares);
    }
    return true;
}

// Twice the memory the lines on screen hold, so that the first keystrokes that redraw them take no fresh memory: a
// paint draws its new lines before the images they replace are let go.
void OvLineImageCache::prepareSpares()
{
    std::vector<qsizetype> sizes;
    for (int round = 0; round < 2; ++round) {
        for (const Entry &entry : m_entries) {
            for (const QImage *image : {&entry.image, &entry.beneath}) {
                if (!image->isNull())
                    sizes.push_back(image->sizeInBytes());
            }
        }
    }
    Buffers::prepare(m_buffers, sizes);
}

OvLineImageCache::FontGlyphs &OvLineImageCache::fontGlyphs(const QRawFont &font)
{
    auto it
        = std::find_if(m_glyphs.begin(), m_glyphs.end(), [&](const FontGlyphs &known) { return known.font == font; });
    if (it == m_glyphs.end())
        it = m_glyphs.insert(m_glyphs.end(), FontGlyphs{font, {}, {}});
    return *it;
}

void OvLineImageCache::noteGlyphs(const QRawFont &font, const QList<quint32> &glyphs)
{
    FontGlyphs &known = fontGlyphs(font);
    bool added = false;
    for (const quint32 glyph : glyphs) {
        if (!known.known.contains(glyph)) {
            known.known.insert(glyph);
            known.pending.insert(glyph);
            added = true;
        }
    }
    if (added)
        queueGlyphs();
}

void OvLineImageCache::queueGlyphs()
{
    if (m_glyphsQueued)
        return;
    m_glyphsQueued = true;
    QTimer::singleShot(0, this, &OvLineImageCache::renderGlyphs);
}

// Renders the pending glyphs at each quarter pixel while the view is idle, a couple of milliseconds at a time, so
// that typing meanwhile waits no longer than that: as stamps where lines are put together from them, else drawn on
// a small canvas of the format and pixel ratio lines are drawn in, which renders them into the glyph store lines
// draw from.
void OvLineImageCache::renderGlyphs()
{
    m_glyphsQueued = false;
    const QImage::Format format = m_paintedFormat;
    const int ratio = m_style.pixelRatio;
    constexpr int places = 4;
    constexpr qsizetype glyphsAtOnce = 32;
    QElapsedTimer clock;
    clock.start();
    std::optional<QPainter> painter;
    for (FontGlyphs &font : m_glyphs) {
        while (!font.pending.isEmpty()) {
            if (m_stamps.hasGround()) {
                const auto next = font.pending.begin();
                m_stamps.prepare(font.font, *next);
                font.pending.erase(next);
            } else {
                if (!painter) {
                    if (m_glyphCanvas.format() != format || m_glyphCanvas.devicePixelRatio() != ratio) {
                        m_glyphCanvas = QImage(QSize(64, 64) * ratio, format);
                        m_glyphCanvas.setDevicePixelRatio(ratio);
                        m_glyphCanvas.fill(Qt::transparent);
                    }
                    painter.emplace(&m_glyphCanvas);
                    painter->setPen(QColor::fromRgba(m_style.color));
                }
                QList<quint32> glyphs;
                QList<QPointF> positions;
                for (auto next = font.pending.begin();
                     next != font.pending.end() && glyphs.size() < glyphsAtOnce * places;
                     next = font.pending.erase(next)) {
                    for (int place = 0; place < places; ++place) {
                        glyphs.append(*next);
                        positions.append(QPointF(8 + qreal(place) / places, 40));
                    }
                }
                QGlyphRun run;
                run.setRawFont(font.font);
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                painter->drawGlyphRun(QPointF(), run);
            }
            if (clock.elapsed() >= 2) {
                queueGlyphs();
                return;
            }
        }
    }
}

// Every glyph seen so far is rendered again: the stamps were made for another ground.
void OvLineImageCache::renderKnownGlyphs()
{
    for (FontGlyphs &font : m_glyphs)
        font.pending = font.known;
    queueGlyphs();
}

void OvLineImageCache::useStyle(const Style &style)
{
    if (m_styleKnown && style == m_style)
        return;
    m_entries.clear();
    m_style = style;
    m_styleKnown = true;
    m_glyphs.clear();
    m_stamps.setGround({});
    m_stampChecks.clear();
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
    m_margin = 2 + (pixelSize + 7) / 8 + int(std::ceil(style.look.reach() * style.pixelRatio));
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
        m_style.look.draw(painter, *layout, offset, selections, clip);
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
        m_style.look.draw(painter, line, position);
        return;
    }
    const QRectF natural = line.naturalTextRect();
    const QRectF bounds = natural.translated(position);
    // Nothing of a line this far from the clip can reach it.
    const qreal reach = natural.height() + m_margin;
    if (!bounds.adjusted(-reach, -reach, reach, reach).intersects(clip))
        return;
    if (bounds.left() < -m_margin || bounds.right() > m_view->viewport()->width() + m_margin) {
        m_style.look.draw(painter, line, position);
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
        // The line's glyphs, when measuring it read them.
        QList<QGlyphRun> runs;
        Entry made = measure(line, std::move(key), position, at, sameLine, runs);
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
        fill(made, line, position, box, at, runs);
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
OvLineImageCache::Entry OvLineImageCache::measure(const QTextLine &line, LineKey key, const QPointF &position,
    const Placement &at, const Entry *sameLine, QList<QGlyphRun> &runs)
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
    runs = line.glyphRuns();
    for (const QGlyphRun &run : std::as_const(runs)) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> points = run.positions();
        noteGlyphs(font, glyphs);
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
void OvLineImageCache::fill(Entry &entry, const QTextLine &line, const QPointF &position, const QRect &box,
    const Placement &at, const QList<QGlyphRun> &runs)
{
    const QImage &device = *m_target.image;
    const QRect inDevice = m_target.toDevice(box);
    entry.beneath = Buffers::take(m_buffers, inDevice.size(), device.format());
    const QRect copied = inDevice & device.rect();
    if (copied != inDevice)
        entry.beneath.fill(0);
    const int bytes = device.depth() / 8;
    for (int y = copied.top(); y <= copied.bottom(); ++y) {
        std::memcpy(entry.beneath.scanLine(y - inDevice.top()) + (copied.left() - inDevice.left()) * bytes,
            device.constScanLine(y) + copied.left() * bytes, size_t(copied.width()) * bytes);
    }
    entry.beneath.setDevicePixelRatio(m_target.ratio);
    entry.image = Buffers::take(m_buffers, inDevice.size(), device.format());
    restore(entry);
    if (stamp(entry, line, position, box, at, runs)) {
        ++m_stamped;
        return;
    }
    draw(entry.image, line, position, box);
}

void OvLineImageCache::restore(Entry &entry)
{
    std::memcpy(entry.image.bits(), entry.beneath.constBits(), size_t(entry.beneath.sizeInBytes()));
    entry.image.setDevicePixelRatio(m_target.ratio);
}

void OvLineImageCache::draw(QImage &image, const QTextLine &line, const QPointF &position, const QRect &box) const
{
    QPainter painter(&image);
    painter.translate(-box.topLeft());
    painter.setPen(QColor::fromRgba(m_style.color));
    m_style.look.draw(painter, line, position);
}

// Puts the line together from its glyphs' stamps where it stands over one plain colour with all its glyphs on the
// baseline's row. The first lines of each character format, and one in every so many after them, are drawn as well
// and compared; a format whose line does not come out the same is drawn from then on.
bool OvLineImageCache::stamp(Entry &entry, const QTextLine &line, const QPointF &position, const QRect &box,
    const Placement &at, const QList<QGlyphRun> &runs)
{
    constexpr int comparedFirst = 16;
    constexpr int comparedEvery = 64;
    int compared = m_stampChecks.value(entry.key.format, 0);
    if (compared < 0 || !entry.key.byRow || !m_glyphsOnly || !m_style.look.isPlain() || entry.beneath.depth() != 32)
        return false;
    const QImage &beneath = entry.beneath;
    const quint32 colour = *reinterpret_cast<const quint32 *>(beneath.constBits());
    for (int y = 0; y < beneath.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(beneath.constScanLine(y));
        if (std::any_of(row, row + beneath.width(), [&](quint32 pixel) { return pixel != colour; }))
            return false;
    }
    const OvGlyphStamps::Ground ground{beneath.format(), m_target.ratio, colour, m_style.color};
    if (!(m_stamps.ground() == ground)) {
        m_stamps.setGround(ground);
        m_stampChecks.clear();
        compared = 0;
        renderKnownGlyphs();
    }
    const QPoint corner = box.topLeft() * m_target.ratio;
    QList<std::pair<QRawFont, quint32>> missing;
    const int baseline = at.deviceRow() - corner.y();
    if (!m_stamps.compose(entry.image, runs.isEmpty() ? line.glyphRuns() : runs, at.x, corner, baseline, missing)) {
        // Drawn this time; missing stamps are made while the view is idle.
        for (const auto &[font, glyph] : missing)
            fontGlyphs(font).pending.insert(glyph);
        if (!missing.isEmpty())
            queueGlyphs();
        return false;
    }
    if (compared < comparedFirst || m_stamped % comparedEvery == 0) {
        QImage drawn = beneath.copy();
        draw(drawn, line, position, box);
        if (drawn != entry.image) {
            m_stampChecks.insert(entry.key.format, -1);
            restore(entry);
            return false;
        }
        m_stampChecks.insert(entry.key.format, compared + 1);
    }
    return true;
}

// Draws the line directly and compares the pixels it got with its image where the painter could change them.
// Alike takes glyphs that changed some pixels and an image equal to them everywhere.
OvLineImageCache::Verdict OvLineImageCache::verify(
    QPainter &painter, const QTextLine &line, const QPointF &position, const Entry &entry, const QRect &box)
{
    m_style.look.draw(painter, line, position);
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

// About four times the view's pixels: for the images kept, and again for the memory kept for the next ones.
qsizetype OvLineImageCache::memoryLimit() const
{
    const QRect view = m_view->viewport()->rect();
    return 4 * qsizetype(view.width() + 64) * (view.height() + 64) * 4 * m_style.pixelRatio * m_style.pixelRatio;
}

void OvLineImageCache::evict(const QRect &painted)
{
    // An image stays while it is on screen: used by this paint, or in a place this paint did not cover.
    const QRect view = m_view->viewport()->rect();
    std::erase_if(m_entries, [&](const Entry &entry) {
        return entry.paint != m_paint && (entry.place.intersects(painted) || !entry.place.intersects(view));
    });
    // Whatever else happens, no more than the limit, the images used longest ago going first.
    const qsizetype limit = memoryLimit();
    qsizetype bytes = byteCount();
    if (bytes <= limit)
        return;
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) { return a.paint > b.paint; });
    while (bytes > limit && !m_entries.empty()) {
        bytes -= m_entries.back().image.sizeInBytes() + m_entries.back().beneath.sizeInBytes();
        m_entries.pop_back();
    }
}
