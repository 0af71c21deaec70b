#include "core/helper/recycle_helper.h"

#include <cmath>
#include <limits>

#include "core/database/app_db.h"
#include "core/database/recycle/recycle_dao.h"
#include "core/helper/article_helper.h"
#include "core/helper/recycle_notifier.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/time_utils.h"

namespace {

void deleteListOn(QSqlDatabase &db, const QList<Recycle> &recycles, qint64 now)
{
    SqlUtils::inTransaction(db, [&] {
        for (const Recycle &recycle : recycles)
            SyncHelper::deleteRecord<Recycle>(db, recycle.id, now);
    });
}

} // namespace

Recycle RecycleHelper::insertOn(QSqlDatabase &db, const Article &article, const QString &bookName, qint64 now)
{
    Recycle recycle;
    RowSql::stampNew(recycle, IdUtils::createUUID(), now);
    recycle.name = article.name;
    recycle.text = article.text;
    recycle.type = article.type;
    recycle.bookName = bookName;
    recycle.wordsNumText = article.wordsNumText;
    recycle.wordsNumAll = article.wordsNumAll;
    RowSql::insert(db, recycle);
    return recycle;
}

QCoro::Task<std::optional<Recycle>> RecycleHelper::insert(Article article, QString bookName)
{
    const qint64 now = TimeUtils::now();
    co_return co_await AppDb::run([article, bookName, now](QSqlDatabase &db) {
        return std::optional<Recycle>(insertOn(db, article, bookName, now));
    });
}

QCoro::Task<QList<Recycle>> RecycleHelper::queryAll()
{
    co_return co_await AppDb::recycleDao().queryList(getDeadlineTime());
}

qint64 RecycleHelper::getDeadlineTime()
{
    return TimeUtils::today() - retention;
}

qint64 RecycleHelper::getSurplusDays(const Recycle &recycle)
{
    return qint64(std::floor(double(recycle.updateTime - getDeadlineTime()) / double(oneDay)));
}

QCoro::Task<> RecycleHelper::remove(Recycle recycle)
{
    co_await SyncHelper::deleteTableRecord<Recycle>(recycle.id);
}

QCoro::Task<> RecycleHelper::deleteList(QList<Recycle> recycles)
{
    const qint64 now = TimeUtils::now();
    co_await AppDb::run([recycles, now](QSqlDatabase &db) { deleteListOn(db, recycles, now); });
}

QCoro::Task<> RecycleHelper::clearAll()
{
    const QList<Recycle> all = co_await AppDb::recycleDao().queryList(std::numeric_limits<qint64>::min());
    co_await deleteList(all);
}

QCoro::Task<> RecycleHelper::deleteExpired()
{
    const QList<Recycle> expired = co_await AppDb::recycleDao().getExpiredList(getDeadlineTime());
    co_await deleteList(expired);
    SyncUtils::modifySync(true);
}

QCoro::Task<int> RecycleHelper::recovery(QList<Recycle> recycles, Book book, QString type)
{
    int restored = 0;
    for (const Recycle &row : recycles) {
        const std::optional<Recycle> stored = co_await AppDb::recycleDao().query(row.id);
        if (!stored || stored->isDeleted())
            continue;
        const std::optional<Article> article
            = co_await ArticleHelper::insert(type, stored->name, book.id, QString(), true);
        if (!article)
            continue;
        co_await ArticleHelper::updateText(article->id, stored->text);
        co_await remove(*stored);
        ++restored;
    }
    SyncUtils::modifySync(true);
    co_return restored;
}

void RecycleHelper::refreshPage()
{
    Q_EMIT RecycleNotifier::instance().refreshNeeded();
}
