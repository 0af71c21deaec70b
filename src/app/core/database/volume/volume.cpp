/*
 * Lists a volume's columns with their SQL types and member pointers, and compares two volumes by
 * their stored values.
 */
#include "core/database/volume/volume.h"

const QList<Column<Volume>> &Volume::columns()
{
    static const QList<Column<Volume>> s_columns{
        PLUMEO_BASE_COLUMNS(Volume),
        Column<Volume>{"name", "TEXT", &Volume::name},
        Column<Volume>{"bookId", "TEXT", &Volume::bookId},
        Column<Volume>{"seq", "INTEGER", &Volume::seq},
    };
    return s_columns;
}

// Transient fields are not part of a row's identity.
bool Volume::operator==(const Volume &other) const
{
    // Base compares the inherited fields first; a differing name, book or seq also makes the rows
    // unequal.
    return static_cast<const Base &>(*this) == other && name == other.name && bookId == other.bookId
        && seq == other.seq;
}
