#pragma once

#include <QStringView>

// The changed middle of two texts: what stays the same at their start and at their end.
class OvTextDiff final
{
public:
    static qsizetype commonPrefix(QStringView a, QStringView b);
    // At most `limit` units, so that prefix and suffix never overlap.
    static qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit);

private:
    OvTextDiff() = delete;
};
