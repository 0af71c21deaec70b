#pragma once

#include <QList>
#include <QString>

enum class Sex
{
    man,
    woman,
    // A given name that suits either sex.
    noLimit,
};

// One row of the name table.
struct Name
{
    QString surname;   // one or two characters
    QString givenName; // one or two characters
    Sex sex = Sex::noLimit;

    bool operator==(const Name &) const = default;
};

// The three constant lists of the table (name_data_table.cpp, written by tools/gen_name_table.py).
namespace NameDataTable {
const QList<Name> &list1();
const QList<Name> &list2();
const QList<Name> &list3();
} // namespace NameDataTable

class NameData final
{
public:
    // The three lists joined in order: 795 rows, built on first use.
    static const QList<Name> &names();

private:
    NameData() = delete;
};
