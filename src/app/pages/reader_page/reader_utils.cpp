/*
 * Cuts an article into pages by searching, page after page, for the longest beginning of the
 * remaining text whose height fits the box. The character estimate bounds the window that is laid
 * out, and one Prefixes object per page serves all the measurements of its binary search. The page
 * objects are made in a second pass, because each carries the total count.
 */
#include "pages/reader_page/reader_utils.h"

#include <algorithm>
#include <cmath>

#include "pages/reader_page/reader_text_layout.h"

namespace {

// Moves a page end that falls between the halves of a surrogate pair: back before the pair, or past it when the
// pair is the page's first character.
qsizetype wholeCharacterEnd(const QString &text, qsizetype start, qsizetype end)
{
    if (end <= start || end >= text.size())
        return end;
    if (!text.at(end - 1).isHighSurrogate() || !text.at(end).isLowSurrogate())
        return end;
    // With a pair at 5 and 6, an end of 6 becomes 5 when the page starts at 0, but 7 when it
    // starts at 5.
    return end - 1 > start ? end - 1 : end + 1;
}

// Whether exactly one character (one unit, or one surrogate pair) is left from pos on.
bool isOneCharacterLeft(const QString &text, qsizetype pos)
{
    const qsizetype rest = text.size() - pos;
    return rest == 1 || (rest == 2 && text.at(pos).isHighSurrogate() && text.at(pos + 1).isLowSurrogate());
}

} // namespace

int ReaderUtils::estimateCharsPerPage(QSizeF size, const ReaderTextMeasurer &measurer)
{
    const QSizeF line = measurer.singleLine(QStringView(sample, sampleLength));
    const qreal average = line.width() / sampleLength;
    // Written as negations so that NaN also gives 0.
    if (!(average > 0) || !(line.height() > 0))
        return 0;
    const qreal estimate = std::floor(size.width() / average * (size.height() / line.height()));
    if (!(estimate > 0))
        return 0;
    // The cap keeps the conversion to int in range.
    return int(std::min<qreal>(estimate, 1 << 24));
}

int ReaderUtils::estimateCharsPerPage(QSizeF size, const OvTextStyle &style)
{
    return estimateCharsPerPage(size, ReaderTextLayout(style));
}

QList<ReaderPageRef> ReaderUtils::splitReaderPageBeans(
    const Book &book, const Article &article, const ReaderTextMeasurer &measurer, QSizeF size, qreal titleReserve)
{
    const QString &text = article.text;
    const qsizetype length = text.size();
    const qsizetype estimate = estimateCharsPerPage(size, measurer);
    QStringList pieces;
    qsizetype start = 0;
    while (start < length) {
        // The extra unit keeps the window from being empty when the estimate is 0.
        const qsizetype searchEnd = std::min(start + estimate + 1, length);
        const QStringView window = QStringView(text).mid(start, searchEnd - start);
        const std::unique_ptr<ReaderTextMeasurer::Prefixes> heights = measurer.prefixes(window, size.width());
        const qreal limit = pieces.isEmpty() ? size.height() - titleReserve : size.height();
        qsizetype lo = start;
        qsizetype hi = searchEnd;
        qsizetype best = start;
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            qsizetype measured = mid - start;
            // A candidate ending in a newline is measured without it: the newline does not open a line here.
            if (measured > 0 && text.at(mid - 1) == u'\n')
                --measured;
            const qreal height = heights->height(measured);
            if (height <= limit) { // false for NaN too
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        // Nothing fitted: one unit is taken anyway, or the loop would never advance.
        if (best == start)
            best = start + 1;
        // Must follow the forced step above, which can itself split a pair.
        best = wholeCharacterEnd(text, start, best);
        // The search tries only ends below searchEnd, so in a text of 5 that fits whole it stops
        // at 4; the last character is added here.
        const qsizetype end = isOneCharacterLeft(text, best) ? length : best;
        pieces.append(text.mid(start, end - start));
        start = end;
    }
    if (pieces.isEmpty())
        pieces.append(QString());

    QList<ReaderPageRef> pages;
    pages.reserve(pieces.size());
    const int count = int(pieces.size());
    for (int i = 0; i < count; ++i)
        pages.append(
            std::make_shared<const ReaderPageBean>(ReaderPageBean{i, count, book.name, pieces.at(i), article}));
    return pages;
}

QList<ReaderPageRef> ReaderUtils::splitReaderPageBeans(
    const Book &book, const Article &article, const OvTextStyle &style, QSizeF size, qreal titleReserve)
{
    return splitReaderPageBeans(book, article, ReaderTextLayout(style), size, titleReserve);
}
