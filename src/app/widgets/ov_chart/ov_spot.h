#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One labelled whole number of a chart: a day ("MM/dd") or a book's name, and its count.
struct OvSpot
{
    QString label;
    qint64 value = 0;

    bool operator==(const OvSpot &) const = default;
};

Q_DECLARE_METATYPE(OvSpot)
