#pragma once

#include <QString>

// What the server needs to know of every row: its id, its mark and its last change.
struct Sync
{
    QString id;
    QString sync;
    qint64 updateTime = 0;

    bool operator==(const Sync &) const = default;
};
