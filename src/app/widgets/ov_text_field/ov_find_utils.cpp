#include "widgets/ov_text_field/ov_find_utils.h"

#include <algorithm>

namespace {

void scan(QStringView text, QStringView key, qsizetype from, qsizetype to, QList<FindBean> &out)
{
    const QStringView part = text.sliced(from, to - from);
    qsizetype at = 0;
    while ((at = part.indexOf(key, at)) >= 0) {
        out.append(FindBean{int(from + at), int(from + at + key.size())});
        at += key.size();
    }
}

} // namespace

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

std::pair<qsizetype, qsizetype> OvFindUtils::touching(const QList<FindBean> &matches, int from, int to)
{
    const auto first = std::lower_bound(
        matches.begin(), matches.end(), from, [](const FindBean &m, int pos) { return m.end <= pos; });
    const auto last
        = std::lower_bound(first, matches.end(), to, [](const FindBean &m, int pos) { return m.start < pos; });
    return {first - matches.begin(), last - matches.begin()};
}
