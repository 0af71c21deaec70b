#include "widgets/ov_text_field/ov_display_cuts.h"

#include <algorithm>

#include <QTextBoundaryFinder>

#include "widgets/ov_text_field/ov_character_breaks.h"

namespace {

constexpr QChar zeroWidthJoiner(0x200D);
// How far before a place the characters that decide whether a line may break there are read.
constexpr int characterReach = 32;

} // namespace

int OvDisplayCuts::toDocument(int textPosition) const
{
    const auto after = std::upper_bound(m_cuts.cbegin(), m_cuts.cend(), textPosition);
    return textPosition + int(after - m_cuts.cbegin());
}

int OvDisplayCuts::toDocumentBefore(int textPosition) const
{
    return textPosition + int(lowerBound(textPosition));
}

qsizetype OvDisplayCuts::lowerBound(int textPosition) const
{
    return std::lower_bound(m_cuts.cbegin(), m_cuts.cend(), textPosition) - m_cuts.cbegin();
}

// The number of cut separators before the document position: the first cut whose separator stands at or after it.
static qsizetype separatorsBefore(const QList<int> &cuts, int documentPosition)
{
    qsizetype low = 0;
    qsizetype high = cuts.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (cuts.at(middle) + middle < documentPosition)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int OvDisplayCuts::toText(int documentPosition) const
{
    return documentPosition - int(separatorsBefore(m_cuts, documentPosition));
}

qsizetype OvDisplayCuts::separatorIndex(int documentPosition) const
{
    const qsizetype index = separatorsBefore(m_cuts, documentPosition);
    return index < m_cuts.size() && separatorAt(index) == documentPosition ? index : -1;
}

bool OvDisplayCuts::fits(const QString &text, int position)
{
    if (position <= 0 || position >= text.size())
        return false;
    const QChar before = text.at(position - 1);
    const QChar at = text.at(position);
    if (before == u'\n' || at == u'\n')
        return false;
    // A joiner joins the letters on both sides of it, whether or not they make one character.
    if (at.isMark() || at == zeroWidthJoiner || before == zeroWidthJoiner)
        return false;
    return OvCharacterBreaks::isBoundary(text, position);
}

int OvDisplayCuts::paragraphStart(const QString &text, int position)
{
    // Read back a stretch at a time, each searched forwards: a paragraph of millions of characters is then read
    // several times faster than one character at a time backwards.
    constexpr int stretch = 4096;
    for (int end = qMin(position, int(text.size())); end > 0; end -= stretch) {
        const int begin = qMax(0, end - stretch);
        const QStringView part = QStringView(text).sliced(begin, end - begin);
        qsizetype found = part.indexOf(u'\n');
        if (found < 0)
            continue;
        for (qsizetype next = found; next >= 0; next = part.indexOf(u'\n', next + 1))
            found = next;
        return begin + int(found) + 1;
    }
    return 0;
}

bool OvDisplayCuts::reachesLineBefore(const QString &text, int cut, int at)
{
    // The characters on either side of a place that decide whether a line may break there.
    constexpr int breakContext = 4;
    // How far the first word is looked for: a first word longer than that is taken to reach every edit after it.
    constexpr int wordReach = 512;
    if (cut <= 0 || at - cut <= breakContext)
        return true;
    int from = qMax(0, cut - characterReach);
    if (text.at(from).isLowSurrogate())
        ++from;
    const int to = std::min({at, cut + wordReach, int(text.size())});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.constData() + from, to - from);
    finder.setPosition(cut - from);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 || from + next + breakContext > at || from + next >= to;
}

OvDisplayCuts::TextEdit OvDisplayCuts::applyDocumentEdit(const QString &text, int position, int removed, int added)
{
    const qsizetype first = separatorsBefore(m_cuts, position);
    const qsizetype last = separatorsBefore(m_cuts, position + removed);
    const TextEdit edit{position - int(first), removed - int(last - first), added};
    const int delta = edit.added - edit.removed;
    for (qsizetype i = last; i < m_cuts.size(); ++i)
        m_cuts[i] += delta;
    m_cuts.remove(first, last - first);
    m_aligned.remove(first, last - first);
    // The piece edited ends at cut `first`; an edit at its start may also move where the line before cut
    // first - 1 ends (a character that may not start a line, a shorter first word).
    if (first < m_aligned.size())
        m_aligned[first] = false;
    if (first > 0 && reachesLineBefore(text, m_cuts.at(first - 1), edit.position))
        m_aligned[first - 1] = false;
    return edit;
}

QString OvDisplayCuts::documentText(const QString &text, int from, int length) const
{
    QString out;
    if (length <= 0)
        return out;
    out.reserve(length);
    const int end = from + length;
    qsizetype next = separatorsBefore(m_cuts, from);
    int document = from;
    int textAt = from - int(next);
    while (document < end) {
        const int stop = next < m_cuts.size() ? qMin(end, separatorAt(next)) : end;
        if (stop > document) {
            out.append(QStringView(text).sliced(textAt, stop - document));
            textAt += stop - document;
            document = stop;
        }
        if (document < end) {
            out.append(QChar::ParagraphSeparator);
            ++document;
            ++next;
        }
    }
    out.replace(u'\n', QChar::ParagraphSeparator);
    return out;
}

void OvDisplayCuts::insert(int textPosition)
{
    const qsizetype at = lowerBound(textPosition);
    if (at < m_cuts.size() && m_cuts.at(at) == textPosition)
        return;
    m_cuts.insert(at, textPosition);
    m_aligned.insert(at, false);
    // The piece before the new cut is shorter now, so the cut before it may no longer be where its line ends.
    if (at > 0)
        m_aligned[at - 1] = false;
}

QString OvDisplayCuts::withCuts(QStringView text, int offset, const QList<int> &cuts)
{
    QString out;
    out.reserve(text.size() + cuts.size());
    qsizetype from = 0;
    for (const int cut : cuts) {
        out.append(text.sliced(from, cut - offset - from));
        out.append(QChar::ParagraphSeparator);
        from = cut - offset;
    }
    out.append(text.sliced(from));
    return out;
}

void OvDisplayCuts::insertAll(const QList<int> &textPositions)
{
    if (textPositions.isEmpty())
        return;
    const qsizetype at = lowerBound(textPositions.first());
    m_cuts.insert(at, textPositions.size(), 0);
    std::copy(textPositions.cbegin(), textPositions.cend(), m_cuts.begin() + at);
    m_aligned.insert(at, textPositions.size(), false);
    if (at > 0)
        m_aligned[at - 1] = false;
}

void OvDisplayCuts::removeAt(qsizetype index)
{
    m_cuts.removeAt(index);
    m_aligned.removeAt(index);
    if (index > 0)
        m_aligned[index - 1] = false;
    if (index < m_aligned.size())
        m_aligned[index] = false;
}

void OvDisplayCuts::clear()
{
    m_cuts.clear();
    m_aligned.clear();
}
