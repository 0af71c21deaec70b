/*
 * Joins the three table lists once and draws name proposals from them, with the generator passed
 * in so that a caller can fix its seed.
 */
#include "pages/name_page/name_utils.h"

const QList<Name> &NameData::names()
{
    static const QList<Name> s_names = [] {
        QList<Name> all = NameDataTable::list1();
        all += NameDataTable::list2();
        all += NameDataTable::list3();
        return all;
    }();
    return s_names;
}

QStringList NameUtils::makeNames(const QString &surname, const QString &givenName, Sex sex)
{
    return makeNames(surname, givenName, sex, *QRandomGenerator::global());
}

QStringList NameUtils::makeNames(const QString &surname, const QString &givenName, Sex sex, QRandomGenerator &random)
{
    // Trimming comes before the tests, so a field holding only spaces counts as not given.
    const QString first = surname.trimmed();
    const QString second = givenName.trimmed();
    if (!first.isEmpty() && !second.isEmpty())
        return {first + second};
    QList<Name> candidates;
    if (sex == Sex::noLimit) {
        candidates = NameData::names();
    } else {
        for (const Name &name : NameData::names()) {
            if (name.sex == sex)
                candidates << name;
        }
    }
    QStringList names;
    for (int i = 0; i < nameCount; ++i)
        names << makeName(candidates, first, second, random);
    return names;
}

QString NameUtils::makeName(
    const QList<Name> &names, const QString &surname, const QString &givenName, QRandomGenerator &random)
{
    // bounded() needs a positive limit, so an empty list must leave before the draws.
    if (names.isEmpty())
        return surname + givenName;
    // A row is drawn only for a missing part: with both empty, row 3 may give the surname and row
    // 10 the given name.
    const QString first = surname.isEmpty() ? names.at(random.bounded(int(names.size()))).surname : surname;
    const QString second = givenName.isEmpty() ? names.at(random.bounded(int(names.size()))).givenName : givenName;
    return first + second;
}
