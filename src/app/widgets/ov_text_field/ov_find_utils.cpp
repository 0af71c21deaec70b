#include "widgets/ov_text_field/ov_find_utils.h"

#include <algorithm>

namespace {

// Whether a match of `length` units at `at` would cut a surrogate pair at either end: matches are whole
// characters, even for a key that holds half of one.
bool splitsPair(QStringView text, qsizetype at, qsizetype length)
{
    const auto inside = [&](qsizetype position) {
        return position > 0 && position < text.size() && text[position - 1].isHighSurrogate()
            && text[position].isLowSurrogate();
    };
    return inside(at) || inside(at + length);
}

// The first occurrence of key inside [from, to) of text that takes whole characters, or -1.
qsizetype indexOfWhole(QStringView text, QStringView key, qsizetype from, qsizetype to)
{
    const QStringView part = text.first(to);
    for (qsizetype at = from; (at = part.indexOf(key, at)) >= 0; ++at) {
        if (!splitsPair(text, at, key.size()))
            return at;
    }
    return -1;
}

void scan(QStringView text, QStringView key, qsizetype from, qsizetype to, QList<FindBean> &out)
{
    qsizetype at = from;
    while ((at = indexOfWhole(text, key, at, to)) >= 0) {
        out.append(FindBean{int(at), int(at + key.size())});
        at += key.size();
    }
}

// The first occurrence of key starting in [from, startLimit) and ending by segmentEnd, or -1.
qsizetype indexIn(QStringView text, QStringView key, qsizetype from, qsizetype startLimit, qsizetype segmentEnd)
{
    const qsizetype end = qMin(segmentEnd, startLimit + key.size() - 1);
    if (end - from < key.size())
        return -1;
    return indexOfWhole(text, key, from, end);
}

// The next match findAll would count from `from` on, if it starts before startLimit; -1 otherwise.
qsizetype nextMatch(QStringView text, QStringView key, qsizetype from, qsizetype startLimit, qsizetype splitAt)
{
    if (splitAt > from && splitAt < text.size()) {
        const qsizetype before = indexIn(text, key, from, startLimit, splitAt);
        if (before >= 0 || splitAt >= startLimit)
            return before;
        from = splitAt;
    }
    return indexIn(text, key, from, startLimit, text.size());
}

} // namespace

void OvChangedRange::addEdit(int position, int removed, int added)
{
    from = qMin(from, position);
    to = qMax(to, position + removed) + added - removed;
    delta += added - removed;
}

void OvChangedRange::addPosition(int position)
{
    from = qMin(from, position);
    to = qMax(to, position);
}

QList<FindBean> OvFindUtils::findAll(QStringView text, QStringView key, qsizetype splitAt)
{
    QList<FindBean> matches;
    if (key.isEmpty() || text.size() < key.size())
        return matches;
    if (splitAt > 0 && splitAt < text.size()) {
        scan(text, key, 0, splitAt, matches);
        scan(text, key, splitAt, text.size(), matches);
    } else {
        scan(text, key, 0, text.size(), matches);
    }
    return matches;
}

void OvFindUtils::update(
    QList<FindBean> &matches, QStringView text, QStringView key, qsizetype splitAt, const OvChangedRange &change)
{
    const qsizetype length = key.size();
    if (length == 0 || text.size() < length) {
        matches.clear();
        return;
    }
    const int delta = change.delta;
    // Matches that end before the change are found again as they were (the text up to them is the same).
    const qsizetype kept = std::lower_bound(matches.cbegin(), matches.cend(), change.from,
                               [](const FindBean &m, int position) { return m.end <= position; })
        - matches.cbegin();
    // Matches that start after it are in the unchanged rest of the text: once the search meets one of them,
    // it would go on exactly as before, so from there on they are only shifted.
    qsizetype next = std::lower_bound(matches.cbegin() + kept, matches.cend(), change.to - delta,
                         [](const FindBean &m, int position) { return m.start < position; })
        - matches.cbegin();
    const qsizetype count = matches.size();

    // No match starts between the last kept one and the change, or the old search would have found it.
    qsizetype at = qMax<qsizetype>(kept > 0 ? matches[kept - 1].end : 0, change.from - length + 1);
    QList<FindBean> found;
    bool rejoined = false;
    for (;;) {
        // Old matches overrun by a new one are gone.
        while (next < count && matches[next].start + delta < at)
            ++next;
        // Past the change, a start that is not an old match lies inside an old match that began before it
        // (the old search jumped over it), so it lies within one key length of the change or of `at`.
        qsizetype limit = qMax<qsizetype>(at, change.to) + length - 1;
        if (next < count)
            limit = qMin<qsizetype>(limit, matches[next].start + delta);
        const qsizetype start = nextMatch(text, key, at, limit, splitAt);
        if (start < 0) {
            rejoined = next < count;
            break;
        }
        found.append(FindBean{int(start), int(start + length)});
        at = start + length;
    }
    if (!rejoined)
        next = count;
    Q_ASSERT(!rejoined || text.sliced(matches[next].start + delta, length) == key);

    const qsizetype replaced = next - kept;
    if (found.size() > replaced)
        matches.insert(kept, found.size() - replaced, FindBean{});
    else if (found.size() < replaced)
        matches.remove(kept, replaced - found.size());
    FindBean *data = matches.data();
    std::copy(found.cbegin(), found.cend(), data + kept);
    if (delta != 0) {
        for (qsizetype i = kept + found.size(); i < matches.size(); ++i) {
            data[i].start += delta;
            data[i].end += delta;
        }
    }
}

std::pair<qsizetype, qsizetype> OvFindUtils::touching(const QList<FindBean> &matches, int from, int to)
{
    const auto first = std::lower_bound(
        matches.begin(), matches.end(), from, [](const FindBean &m, int pos) { return m.end <= pos; });
    const auto last
        = std::lower_bound(first, matches.end(), to, [](const FindBean &m, int pos) { return m.start < pos; });
    return {first - matches.begin(), last - matches.begin()};
}
