#include "core/utils/string_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/utils/task_utils.h"

namespace {

constexpr bool isAsciiAlnum(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

constexpr bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isSymbolChar(char16_t c)
{
    return QStringView(u",.?!;，。？！；").contains(QChar(c));
}

template <typename Pred> bool containsAny(const QString &text, Pred pred)
{
    for (const QChar ch : text) {
        if (pred(ch.unicode()))
            return true;
    }
    return false;
}

} // namespace

QCoro::Task<WordsBean> StringUtils::countWords(QString text)
{
    return TaskUtils::onPool([text = std::move(text)] { return _countWords(text); });
}

namespace {

// The classes of one unit, each 0 or 1.
struct UnitClass
{
    uint32_t han;
    uint32_t alnum;
    uint32_t line;
    uint32_t space;
};

inline UnitClass classOf(char16_t c)
{
    return {char16_t(c - 0x4E00) <= 0x9FA5 - 0x4E00,
        uint32_t(char16_t(char16_t(c | 0x20) - u'a') < 26) | uint32_t(char16_t(c - u'0') < 10),
        uint32_t(c == u'\r') | uint32_t(c == u'\n'), uint32_t(c == 0x3000) | uint32_t(c == u' ')};
}

} // namespace

WordsBean StringUtils::_countWords(const QString &text)
{
    return countRange(text, 0, text.size());
}

WordsBean StringUtils::countRange(QStringView text, qsizetype from, qsizetype to)
{
    // Every unit is in exactly one class: a Chinese character, a letter or digit (a run of them is one word, counted
    // at its last unit), a line break, a blank, or else a symbol. Each test adds 0 or 1, with no branch, in runs of
    // 32-bit sums, so the loop goes over many units at once: a save of a long chapter counts it on every keystroke.
    WordsBean bean;
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    if (from >= to)
        return bean;
    qint64 han = 0;
    qint64 alnum = 0;
    qint64 runEnds = 0;
    qint64 lines = 0;
    qint64 spaces = 0;
    // The units that have one after them in the text; the last unit of the text ends its run.
    const qsizetype followed = std::min(to, n - 1);
    constexpr qsizetype chunk = 1 << 20;
    for (qsizetype i = from; i < followed;) {
        const qsizetype end = std::min(i + chunk, followed);
        uint32_t h = 0, a = 0, r = 0, l = 0, s = 0;
        for (qsizetype k = i; k < end; ++k) {
            const UnitClass c = classOf(units[k]);
            const UnitClass next = classOf(units[k + 1]);
            h += c.han;
            a += c.alnum;
            r += c.alnum & ~next.alnum;
            l += c.line;
            s += c.space;
        }
        han += h;
        alnum += a;
        runEnds += r;
        lines += l;
        spaces += s;
        i = end;
    }
    if (to == n) {
        const UnitClass last = classOf(units[n - 1]);
        han += last.han;
        alnum += last.alnum;
        runEnds += last.alnum;
        lines += last.line;
        spaces += last.space;
    }
    bean.textCount = han + runEnds;
    bean.lineCount = lines;
    bean.spaceCount = spaces;
    bean.symbolCount = (to - from) - han - alnum - lines - spaces;
    return bean;
}

namespace {

constexpr qsizetype compareChunk = 4096;

} // namespace

qsizetype StringUtils::commonPrefix(QStringView a, QStringView b)
{
    const qsizetype limit = qMin(a.size(), b.size());
    qsizetype i = 0;
    while (i + compareChunk <= limit && std::memcmp(a.data() + i, b.data() + i, compareChunk * sizeof(QChar)) == 0)
        i += compareChunk;
    while (i < limit && a[i] == b[i])
        ++i;
    return i;
}

qsizetype StringUtils::commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    limit = qMin(limit, qMin(a.size(), b.size()));
    qsizetype i = 0;
    while (i + compareChunk <= limit
        && std::memcmp(a.data() + a.size() - i - compareChunk, b.data() + b.size() - i - compareChunk,
               compareChunk * sizeof(QChar))
            == 0)
        i += compareChunk;
    while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

bool StringUtils::isDigit(const QString &text)
{
    return containsAny(text, isAsciiDigit);
}

bool StringUtils::isLetter(const QString &text)
{
    return containsAny(text, isAsciiLetter);
}

bool StringUtils::isSymbol(const QString &text)
{
    return containsAny(text, isSymbolChar);
}

bool StringUtils::isBetweenWord(const QString &before, const QString &after)
{
    if (before.isEmpty() || after.isEmpty())
        return false;
    const char16_t last = before.back().unicode();
    const char16_t first = after.front().unicode();
    return (isAsciiAlnum(last) || isSymbolChar(last)) && isAsciiAlnum(first);
}

QString StringUtils::leftWhole(const QString &text, qsizetype count)
{
    if (count <= 0)
        return QString();
    if (count >= text.size())
        return text;
    if (text.at(count - 1).isHighSurrogate() && text.at(count).isLowSurrogate())
        --count;
    return text.left(count);
}

bool StringUtils::isPhone(const QString &text)
{
    if (text.size() != 11 || text.front() != u'1')
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return isAsciiDigit(ch.unicode()); });
}

namespace {

// The first lone half of a surrogate pair or U+FFFE or U+FFFF in [from, to) of text, or -1. A paste or an opened
// chapter may hold millions of units, nearly never with one of those: the text is read in blocks, each first
// tested without a branch for any half or U+FFFE/U+FFFF at all, and only a block holding one is walked unit by
// unit.
qsizetype firstUnstorable(const QString &text, qsizetype from, qsizetype to)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    constexpr qsizetype block = 512;
    for (qsizetype start = from; start < to;) {
        const qsizetype end = std::min(start + block, to);
        uint32_t suspect = 0;
        for (qsizetype k = start; k < end; ++k) {
            const char16_t c = data[k];
            suspect |= uint32_t(char16_t(c - 0xD800) < 0x800) | uint32_t(c >= 0xFFFE);
        }
        if (!suspect) {
            start = end;
            continue;
        }
        qsizetype i = start;
        for (; i < end; ++i) {
            const QChar c(data[i]);
            if (c.unicode() >= 0xFFFE)
                return i;
            if (!c.isSurrogate())
                continue;
            if (c.isHighSurrogate()) {
                if (i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
                    ++i;
                    continue;
                }
                return i;
            }
            if (i == 0 || !QChar::isHighSurrogate(data[i - 1]))
                return i;
        }
        // A pair across the block's end has been stepped over whole.
        start = i;
    }
    return -1;
}

} // namespace

QString StringUtils::wellFormed(const QString &text)
{
    if (firstUnstorable(text, 0, text.size()) < 0)
        return text;
    QString out = text;
    makeWellFormed(out);
    return out;
}

bool StringUtils::makeWellFormed(QString &text, qsizetype from, qsizetype to)
{
    const qsizetype size = text.size();
    from = qBound<qsizetype>(0, from, size);
    to = to < 0 ? size : qBound(from, to, size);
    // A low half at `from` is paired when the unit before it is a high half.
    qsizetype at = firstUnstorable(text, from, to);
    if (at < 0)
        return false;
    QChar *data = text.data();
    for (; at >= 0; at = firstUnstorable(text, at + 1, to)) {
        // A replaced high half no longer pairs with what follows it, which is not a low half anyway.
        data[at] = QChar::ReplacementCharacter;
    }
    return true;
}
