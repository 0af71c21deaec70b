#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include "pages/name_page/name_data.h"

// Proposes names from the name table.
class NameUtils final
{
public:
    static constexpr int nameCount = 21;

    // Both parts given (after trimming): that one name. Otherwise 21 names from the rows of the sex (every row for
    // noLimit), the given part kept and the missing parts drawn at random; repeats stay. The generator is seeded
    // from the system, so every start proposes other names.
    static QStringList makeNames(const QString &surname, const QString &givenName, Sex sex);
    static QStringList makeNames(const QString &surname, const QString &givenName, Sex sex, QRandomGenerator &random);
    // The surname of one random candidate when none is given, the given name of another when none is given.
    static QString makeName(
        const QList<Name> &names, const QString &surname, const QString &givenName, QRandomGenerator &random);

private:
    NameUtils() = delete;
};
