/*
 * Builds per-book preference keys by putting a fixed prefix before the book id, and removes them
 * by those same prefixes.
 */
#include "core/setting/book_prefs.h"

#include <QStringList>

#include "core/setting/sp_utils.h"

namespace {

const QString quickWordsPrefix = QStringLiteral("spQuickWords_");
const QString tabIdsPrefix = QStringLiteral("spKeyTagPageIds_");
const QString tabCurIdPrefix = QStringLiteral("spKeyTagPageCurId_");

} // namespace

QString BookPrefs::quickWordsKey(const QString &bookId)
{
    return quickWordsPrefix + bookId;
}

QString BookPrefs::tabIdsKey(const QString &bookId)
{
    return tabIdsPrefix + bookId;
}

QString BookPrefs::tabCurIdKey(const QString &bookId)
{
    return tabCurIdPrefix + bookId;
}

QCoro::Task<> BookPrefs::removeAll()
{
    // Matching by prefix needs no list of book ids. A new kind of per-book key has to be added
    // here too, or it outlives removeAll().
    return SpUtils::removeStartingWith({quickWordsPrefix, tabIdsPrefix, tabCurIdPrefix});
}
