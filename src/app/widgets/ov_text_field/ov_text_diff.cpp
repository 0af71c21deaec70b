#include "widgets/ov_text_field/ov_text_diff.h"

#include <cstring>

namespace {
constexpr qsizetype chunk = 4096;
}

qsizetype OvTextDiff::commonPrefix(QStringView a, QStringView b)
{
    const qsizetype limit = qMin(a.size(), b.size());
    qsizetype i = 0;
    // memcmp over large chunks first: a long chapter is compared in well under a millisecond.
    while (i + chunk <= limit && std::memcmp(a.data() + i, b.data() + i, chunk * sizeof(QChar)) == 0)
        i += chunk;
    while (i < limit && a[i] == b[i])
        ++i;
    return i;
}

qsizetype OvTextDiff::commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    limit = qMin(limit, qMin(a.size(), b.size()));
    qsizetype i = 0;
    while (i + chunk <= limit
        && std::memcmp(a.data() + a.size() - i - chunk, b.data() + b.size() - i - chunk, chunk * sizeof(QChar)) == 0)
        i += chunk;
    while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

qsizetype OvTextDiff::commonPrefixFrom(QStringView a, QStringView b, qsizetype from)
{
    from = qBound<qsizetype>(0, from, qMin(a.size(), b.size()));
    return from + commonPrefix(a.sliced(from), b.sliced(from));
}

qsizetype OvTextDiff::commonSuffixFrom(QStringView a, QStringView b, qsizetype known, qsizetype limit)
{
    limit = qMin(limit, qMin(a.size(), b.size()));
    known = qBound<qsizetype>(0, known, limit);
    return known + commonSuffix(a.first(a.size() - known), b.first(b.size() - known), limit - known);
}
