/*
 * Measures the equal ends of two texts through StringUtils, skipping whatever stretch the caller
 * already knows matches.
 */
#include "widgets/ov_text_field/ov_text_diff.h"

#include "core/utils/string_utils.h"

qsizetype OvTextDiff::commonPrefix(QStringView a, QStringView b)
{
    return StringUtils::commonPrefix(a, b);
}

qsizetype OvTextDiff::commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    return StringUtils::commonSuffix(a, b, limit);
}

qsizetype OvTextDiff::commonPrefixFrom(QStringView a, QStringView b, qsizetype from)
{
    // Clamped to the shorter text, since sliced() requires an offset inside both.
    from = qBound<qsizetype>(0, from, qMin(a.size(), b.size()));
    return from + commonPrefix(a.sliced(from), b.sliced(from));
}

qsizetype OvTextDiff::commonSuffixFrom(QStringView a, QStringView b, qsizetype known, qsizetype limit)
{
    limit = qMin(limit, qMin(a.size(), b.size()));
    known = qBound<qsizetype>(0, known, limit);
    // With known 2 and limit 5, at most 3 further units are compared, so the total stays within
    // limit.
    return known + commonSuffix(a.first(a.size() - known), b.first(b.size() - known), limit - known);
}
