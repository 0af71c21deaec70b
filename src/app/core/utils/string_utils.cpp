#include "core/utils/string_utils.h"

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

WordsBean StringUtils::_countWords(const QString &text)
{
    WordsBean bean;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c >= 0x4E00 && c <= 0x9FA5) {
            ++bean.textCount;
        } else if (isAsciiAlnum(c)) {
            // A run of letters and digits counts once, at its last unit.
            if (i + 1 == n || !isAsciiAlnum(units[i + 1]))
                ++bean.textCount;
        } else if (c == u'\r' || c == u'\n') {
            ++bean.lineCount;
        } else if (c == 0x3000 || c == u' ') {
            ++bean.spaceCount;
        } else {
            ++bean.symbolCount;
        }
    }
    return bean;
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

// The first lone half of a surrogate pair or U+FFFE or U+FFFF in [from, to) of text, or -1.
qsizetype firstUnstorable(const QString &text, qsizetype from, qsizetype to)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = data[i];
        if (c.unicode() >= 0xFFFE)
            return i;
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < size && data[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            return i;
        }
        if (i == 0 || !data[i - 1].isHighSurrogate())
            return i;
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
