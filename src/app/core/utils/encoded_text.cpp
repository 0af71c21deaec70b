#include "core/utils/encoded_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/utils/string_utils.h"

namespace {

void add(WordsBean &to, const WordsBean &counts, int sign)
{
    to.spaceCount += sign * counts.spaceCount;
    to.symbolCount += sign * counts.symbolCount;
    to.textCount += sign * counts.textCount;
    to.lineCount += sign * counts.lineCount;
}

} // namespace

EncodedText EncodedText::of(const QString &text)
{
    return EncodedText{text, text.toUtf8(), StringUtils::_countWords(text)};
}

qsizetype EncodedText::utf8Length(QStringView units)
{
    // One byte, one more from U+0080 and one more from U+0800; a half of a pair has 3 by that and takes 2 off, and
    // a high half that pairs with the next unit adds 2 back for the pair. Each test adds 0 or 1 with no branch, in
    // runs of 32-bit sums, so the loop goes over many units at once.
    const char16_t *u = units.utf16();
    const qsizetype n = units.size();
    if (n == 0)
        return 0;
    qint64 length = n;
    constexpr qsizetype chunk = 1 << 20;
    // The last unit has no unit after it to pair with.
    for (qsizetype i = 0; i < n - 1;) {
        const qsizetype end = std::min(i + chunk, n - 1);
        uint32_t wide = 0;
        uint32_t halves = 0;
        uint32_t pairs = 0;
        for (qsizetype k = i; k < end; ++k) {
            const char16_t c = u[k];
            wide += uint32_t(c >= 0x80) + uint32_t(c >= 0x800);
            halves += uint32_t((c & 0xF800) == 0xD800);
            pairs += uint32_t((c & 0xFC00) == 0xD800) & uint32_t((u[k + 1] & 0xFC00) == 0xDC00);
        }
        length += qint64(wide) - 2 * qint64(halves) + 2 * qint64(pairs);
        i = end;
    }
    const char16_t last = u[n - 1];
    length += qint64(last >= 0x80) + qint64(last >= 0x800) - 2 * qint64((last & 0xF800) == 0xD800);
    return length;
}

EncodedText EncodedText::following(const EncodedText &previous, const QString &text)
{
    const QStringView oldText(previous.text);
    const char16_t *a = oldText.utf16();
    const qsizetype na = previous.text.size();
    const qsizetype nb = text.size();
    const qsizetype shorter = std::min(na, nb);

    // The changed middle is old [prefix, na - suffix) and new [prefix, nb - suffix). Neither end splits a pair:
    // a high half closing the prefix and a low half opening the suffix go to the middle.
    qsizetype prefix = StringUtils::commonPrefix(oldText, text);
    if (prefix == na && prefix == nb)
        return EncodedText{text, previous.utf8, previous.counts};
    if (prefix > 0 && QChar::isHighSurrogate(a[prefix - 1]))
        --prefix;
    qsizetype suffix = StringUtils::commonSuffix(oldText, text, shorter - prefix);
    if (suffix > 0 && QChar::isLowSurrogate(a[na - suffix]))
        --suffix;
    const qsizetype oldEnd = na - suffix;
    const qsizetype newEnd = nb - suffix;

    // Where the middle starts and ends in the old bytes, counting the shorter of the two sides left alone.
    const qsizetype oldMiddleBytes = utf8Length(oldText.sliced(prefix, oldEnd - prefix));
    const qsizetype prefixBytes = prefix <= suffix
        ? utf8Length(oldText.first(prefix))
        : previous.utf8.size() - oldMiddleBytes - utf8Length(oldText.sliced(oldEnd));
    const qsizetype suffixBytes = previous.utf8.size() - prefixBytes - oldMiddleBytes;
    const QByteArray middle = QStringView(text).sliced(prefix, newEnd - prefix).toUtf8();

    EncodedText next{text, QByteArray(prefixBytes + middle.size() + suffixBytes, Qt::Uninitialized), previous.counts};
    char *out = next.utf8.data();
    std::memcpy(out, previous.utf8.constData(), prefixBytes);
    std::memcpy(out + prefixBytes, middle.constData(), middle.size());
    std::memcpy(
        out + prefixBytes + middle.size(), previous.utf8.constData() + prefixBytes + oldMiddleBytes, suffixBytes);

    // Counts: the unit before the middle is counted again on both sides, as whether it ends a run of letters and
    // digits depends on the middle's first unit.
    const qsizetype from = std::max<qsizetype>(prefix - 1, 0);
    add(next.counts, StringUtils::countRange(previous.text, from, oldEnd), -1);
    add(next.counts, StringUtils::countRange(text, from, newEnd), +1);
    return next;
}
