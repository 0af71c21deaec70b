/*
 * Orders font entries by handing lessThan to a stable sort. The comparison goes from the kind of
 * first character to its pinyin and then to the whole text. Readings come from one shared ICU
 * transliterator and stay in a cache that has no lock.
 */
#include "core/font/font_list_order.h"

#include <algorithm>
#include <memory>

#include <QHash>
#include <QLoggingCategory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

Q_LOGGING_CATEGORY(lcFontOrder, "plumeo.font")

// Han to Latin gives the most common reading with tone marks; Latin to ASCII drops the marks.
icu::Transliterator *transliterator()
{
    // Built on the first call; a failure leaves null for the rest of the run, so it is logged here
    // once and not retried.
    static std::unique_ptr<icu::Transliterator> s_transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII; Lower"), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            qCWarning(lcFontOrder) << "no pinyin converter:" << u_errorName(status);
            t.reset();
        }
        return t;
    }();
    return s_transliterator.get();
}

} // namespace

bool FontListOrder::beginsWithIdeograph(const QString &text)
{
    if (text.isEmpty())
        return false;
    const char16_t c = text.at(0).unicode();
    return c >= 0x4E00 && c <= 0x9FA5;
}

QString FontListOrder::pinyinOf(QChar ideograph)
{
    static QHash<char16_t, QString> s_cache;
    const auto it = s_cache.constFind(ideograph.unicode());
    if (it != s_cache.constEnd())
        return *it;
    QString pinyin;
    if (icu::Transliterator *t = transliterator()) {
        icu::UnicodeString text(static_cast<UChar>(ideograph.unicode()));
        t->transliterate(text);
        pinyin = QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length()).trimmed();
        // The converter leaves a character it cannot read as it was.
        if (pinyin == QString(ideograph))
            pinyin.clear();
    }
    // A missing reading is cached too, so the converter runs at most once per character.
    s_cache.insert(ideograph.unicode(), pinyin);
    return pinyin;
}

bool FontListOrder::lessThan(const QString &a, const QString &b)
{
    // Two empty entries give false both ways, as the sort needs for equals, and at(0) below relies
    // on non-empty texts.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && !b.isEmpty();
    const bool ideographA = beginsWithIdeograph(a);
    const bool ideographB = beginsWithIdeograph(b);
    if (ideographA != ideographB)
        return ideographA;
    if (ideographA) {
        const QString pinyinA = pinyinOf(a.at(0));
        const QString pinyinB = pinyinOf(b.at(0));
        // Equal readings, or two missing ones, fall through to code units; a missing reading is
        // empty and sorts before the others.
        if (pinyinA != pinyinB)
            return pinyinA < pinyinB;
    }
    return a < b;
}

void FontListOrder::sort(QStringList &entries)
{
    if (!transliterator())
        qCWarning(lcFontOrder) << "sorting fonts without pinyin";
    std::stable_sort(entries.begin(), entries.end(), &FontListOrder::lessThan);
}
