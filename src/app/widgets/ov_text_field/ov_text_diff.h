#pragma once

#include <QStringView>

// The changed middle of two texts: what stays the same at their start and at their end.
class OvTextDiff final
{
public:
    static qsizetype commonPrefix(QStringView a, QStringView b);
    // At most `limit` units, so that prefix and suffix never overlap.
    static qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit);
    // The same two lengths when the first `from` units and the last `after` units are known to be the same
    // already (a known changed range): only the rest is compared.
    static qsizetype commonPrefixFrom(QStringView a, QStringView b, qsizetype from);
    static qsizetype commonSuffixFrom(QStringView a, QStringView b, qsizetype known, qsizetype limit);

private:
    OvTextDiff() = delete;
};
