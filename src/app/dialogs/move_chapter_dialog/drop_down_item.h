#pragma once

#include <QList>
#include <QString>

// One entry of a volume dropdown: a volume, or the entry for no volume (empty id).
struct DropDownItem
{
    QString id;
    QString name;

    bool operator==(const DropDownItem &) const = default;

    // The entry for no volume, always first.
    static DropDownItem noVolume() { return {QString(), QStringLiteral("未分卷")}; }
};
