#pragma once

#include <QMetaType>
#include <QString>

// One font file of the writer's own: the name read from the file and where it is.
struct OvFont
{
    QString name;
    QString path;

    bool operator==(const OvFont &) const = default;
};

Q_DECLARE_METATYPE(OvFont)
