#include "core/database/group/group.h"

const QList<Column<Group>> &Group::columns()
{
    static const QList<Column<Group>> s_columns{
        PLUMEO_BASE_COLUMNS(Group),
        Column<Group>{"name", "TEXT", &Group::name},
        Column<Group>{"seq", "INTEGER", &Group::seq},
        Column<Group>{"remarks", "TEXT", &Group::remarks},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool Group::operator==(const Group &other) const
{
    return static_cast<const Base &>(*this) == other && name == other.name && seq == other.seq
        && remarks == other.remarks;
}
