/*
 * Lists a statistics row's columns with their SQL types and member pointers, and compares two rows
 * by their stored values.
 */
#include "core/database/stat/stat.h"

const QList<Column<Stat>> &Stat::columns()
{
    static const QList<Column<Stat>> s_columns{
        PLUMEO_BASE_COLUMNS(Stat),
        Column<Stat>{"date", "INTEGER", &Stat::date},
        Column<Stat>{"wordsTxtTotal", "INTEGER", &Stat::wordsTxtTotal},
        Column<Stat>{"wordsAllTotal", "INTEGER", &Stat::wordsAllTotal},
        Column<Stat>{"wordsTxtInput", "INTEGER", &Stat::wordsTxtInput},
        Column<Stat>{"wordsAllInput", "INTEGER", &Stat::wordsAllInput},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool Stat::operator==(const Stat &other) const
{
    // The cast picks Base's comparison for the inherited fields; without it this operator would
    // call itself without end.
    return static_cast<const Base &>(*this) == other && date == other.date && wordsTxtTotal == other.wordsTxtTotal
        && wordsAllTotal == other.wordsAllTotal && wordsTxtInput == other.wordsTxtInput
        && wordsAllInput == other.wordsAllInput;
}
