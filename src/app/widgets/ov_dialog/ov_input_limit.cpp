#include "widgets/ov_dialog/ov_input_limit.h"

#include <QTextBoundaryFinder>

namespace {

// Offset of the end of the first `count` characters of text.
qsizetype offsetAfter(const QString &text, qsizetype count)
{
    if (count <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++seen == count)
            return finder.position();
    }
    return text.size();
}

} // namespace

qsizetype OvInputLimit::length(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString OvInputLimit::apply(const QString &before, const QString &after, qsizetype maxLength)
{
    if (maxLength < 0)
        return after;
    const qsizetype newLength = length(after);
    const qsizetype oldLength = length(before);
    if (newLength <= maxLength || newLength <= oldLength)
        return after;
    // The edit replaced before[prefix, before.size() - suffix) by after[prefix, after.size() - suffix).
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
        && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    // Never split a surrogate pair or a character at the seams.
    while (prefix > 0 && after.at(prefix).isLowSurrogate())
        --prefix;
    const QString head = after.left(prefix);
    const QString tail = after.right(suffix);
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const qsizetype room = maxLength - length(head + tail);
    if (room <= 0)
        return before;
    const QString cut = head + inserted.left(offsetAfter(inserted, room)) + tail;
    // A mark at a seam can join its neighbour and change the count; then nothing of the edit is taken.
    return length(cut) <= maxLength ? cut : before;
}
