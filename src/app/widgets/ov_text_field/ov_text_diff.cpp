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
