/*
 * Builds closures that take the value before an input and the value after it and return the one to
 * keep. Each closure holds its setting by copy and keeps nothing between calls. Limits are counted
 * in grapheme clusters, while cuts and caret positions are in UTF-16 units; leadingUnits() turns
 * the first into the second.
 */
#include "widgets/ov_text_field/ov_input_filters.h"

#include <QTextBoundaryFinder>

#include "widgets/ov_text_field/ov_text_diff.h"

namespace {

// Length in units of the first `count` characters (grapheme clusters) of text.
qsizetype leadingUnits(const QString &text, int count)
{
    if (count <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The finder gives -1 past the end, so a count above the text's length yields the whole
        // text.
        if (next < 0)
            break;
        at = next;
    }
    return at;
}

} // namespace

int OvInputFilters::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

OvInputFilter OvInputFilters::singleLine()
{
    return [](const OvTextValue &, const OvTextValue &value) {
        if (!value.text.contains(u'\n') && !value.text.contains(QChar::LineSeparator))
            return value;
        OvTextValue out = value;
        // Counts in the unstripped text, which the positions refer to: in "a\nb\nc" a caret at 4
        // has two breaks before it and moves to 2.
        auto removedBefore = [&](int position) {
            int removed = 0;
            for (int i = 0; i < position && i < value.text.size(); ++i)
                removed += value.text[i] == u'\n' || value.text[i] == QChar::LineSeparator;
            return removed;
        };
        if (value.hasSelection()) {
            out.base -= removedBefore(value.base);
            out.extent -= removedBefore(value.extent);
        }
        out.text.remove(u'\n');
        out.text.remove(QChar::LineSeparator);
        return out;
    };
}

OvInputFilter OvInputFilters::maxLength(int characters)
{
    return [characters](const OvTextValue &oldValue, const OvTextValue &value) {
        if (characters < 0 || characterCount(value.text) <= characters)
            return value;
        const qsizetype prefix = OvTextDiff::commonPrefix(oldValue.text, value.text);
        // The suffix may only use units the prefix left over; from "aa" to "aaa" the prefix takes
        // 2, the suffix 0, and one "a" counts as inserted.
        const qsizetype suffix = OvTextDiff::commonSuffix(
            oldValue.text, value.text, qMin(oldValue.text.size(), value.text.size()) - prefix);
        const QString inserted = value.text.mid(prefix, value.text.size() - prefix - suffix);
        const QString kept = value.text.left(prefix) + value.text.right(suffix);
        // With a limit of 5, "xyz" pasted into the middle of "abcd" leaves room for 1: the result
        // is "abxcd", caret at 3. If the kept text alone reaches the limit, nothing is inserted.
        const int room = qMax(0, characters - characterCount(kept));
        const QString fitting = inserted.left(leadingUnits(inserted, room));
        OvTextValue out;
        out.text = value.text.left(prefix) + fitting + value.text.right(suffix);
        out.base = out.extent = int(prefix + fitting.size());
        return out;
    };
}

OvInputFilter OvInputFilters::onlyCharacters(const QString &allowed)
{
    return [allowed](const OvTextValue &oldValue, const OvTextValue &value) {
        // An empty text passes, so the field can be cleared.
        for (const QChar c : value.text) {
            if (!allowed.contains(c))
                return oldValue;
        }
        return value;
    };
}

OvInputFilter OvInputFilters::upperCase()
{
    return [](const OvTextValue &, const OvTextValue &value) {
        OvTextValue out = value;
        out.text = value.text.toUpper();
        return out;
    };
}
