#pragma once

#include <QList>
#include <QString>

// One labelled count of the statistics dialog: a day ("MM/dd") or a book's name, and its words.
struct StatSpot
{
    QString label;
    qint64 value = 0;

    bool operator==(const StatSpot &) const = default;
};

// What the statistics dialog shows: per day (oldest first) the accumulated words and the words typed that day,
// and the present words of each book, largest first.
struct StatBean
{
    QList<StatSpot> totalSpots;
    QList<StatSpot> inputSpots;
    QList<StatSpot> bookSpots;

    bool operator==(const StatBean &) const = default;
};

// The ranges the dialog offers.
enum class Days
{
    day7,
    day30,
    day100,
};

constexpr int dayCount(Days days)
{
    switch (days) {
    case Days::day7:
        return 7;
    case Days::day30:
        return 30;
    case Days::day100:
        return 100;
    }
    return 7;
}

// 近7天, 近30天, 近100天.
inline QString daysText(Days days)
{
    return QStringLiteral("近") + QString::number(dayCount(days)) + QStringLiteral("天");
}
