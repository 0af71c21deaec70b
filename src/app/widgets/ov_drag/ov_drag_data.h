#pragma once

#include <QString>
#include <QVariant>

// What a drag carries inside the program: a kind that targets test, and a value.
struct OvDragData
{
    QString kind;
    QVariant value;
};
