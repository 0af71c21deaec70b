#include "widgets/ov_text_field/ov_character_breaks.h"

#include <memory>

#include <unicode/ubrk.h>

namespace {

struct IteratorClose
{
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};

using Iterator = std::unique_ptr<UBreakIterator, IteratorClose>;

// The thread's character iterator set to the text, or none when ICU cannot make one. Setting the text reads none of
// it: the iterator reads around the positions it is asked about.
UBreakIterator *iteratorOver(QStringView text)
{
    thread_local const Iterator t_iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator *iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        return Iterator(U_SUCCESS(status) ? iterator : nullptr);
    }();
    if (!t_iterator)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(t_iterator.get(), reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    return U_SUCCESS(status) ? t_iterator.get() : nullptr;
}

// Without ICU, at least a surrogate pair stays whole.
bool splitsPair(QStringView text, int position)
{
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate()
        && text.at(position - 1).isHighSurrogate();
}

} // namespace

bool OvCharacterBreaks::isBoundary(QStringView text, int position)
{
    if (position < 0 || position > text.size())
        return false;
    if (position == 0 || position == text.size())
        return true;
    UBreakIterator *iterator = iteratorOver(text);
    if (!iterator)
        return !splitsPair(text, position);
    return ubrk_isBoundary(iterator, position);
}

int OvCharacterBreaks::next(QStringView text, int position)
{
    const int length = int(text.size());
    if (position >= length)
        return length;
    if (position < 0)
        return 0;
    UBreakIterator *iterator = iteratorOver(text);
    if (!iterator)
        return position + (splitsPair(text, position + 1) ? 2 : 1);
    const int32_t found = ubrk_following(iterator, position);
    return found == UBRK_DONE ? length : int(found);
}

int OvCharacterBreaks::previous(QStringView text, int position)
{
    if (position <= 0)
        return 0;
    const int length = int(text.size());
    if (position > length)
        return length;
    UBreakIterator *iterator = iteratorOver(text);
    if (!iterator)
        return position - (splitsPair(text, position - 1) ? 2 : 1);
    // ICU takes a position inside a pair for the pair's start, and would answer the boundary before that.
    if (splitsPair(text, position) && ubrk_isBoundary(iterator, position - 1))
        return position - 1;
    const int32_t found = ubrk_preceding(iterator, position);
    return found == UBRK_DONE ? 0 : int(found);
}

int OvCharacterBreaks::atOrBefore(QStringView text, int position)
{
    return isBoundary(text, position) ? position : previous(text, position);
}
