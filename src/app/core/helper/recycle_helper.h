#pragma once

#include <optional>

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/database/recycle/recycle.h"

// What a restore from the recycle bin did, for the screen that asked.
struct RecoveryResult
{
    int restored = 0;
    // Why rows stayed in the bin, in words for the writer; empty when every row still in the bin was restored.
    QString message;

    bool isSuccess() const { return message.isEmpty(); }
};

// Deleted articles, kept for 30 days, restorable into a book.
class RecycleHelper final
{
public:
    static constexpr qint64 retention = 2'592'000'000; // 30 days
    static constexpr qint64 oneDay = 86'400'000;

    // A new bin row with the article's name, text, type and both counts.
    static QCoro::Task<std::optional<Recycle>> insert(Article article, QString bookName);
    static Recycle insertOn(QSqlDatabase &db, const Article &article, const QString &bookName, qint64 now);

    // Live rows not yet expired, newest first.
    static QCoro::Task<QList<Recycle>> queryAll();
    // Today's local midnight minus 30 days: rows last changed before it have expired.
    static qint64 getDeadlineTime();
    // Whole days a row has left; negative once past its deadline.
    static qint64 getSurplusDays(const Recycle &recycle);

    static QCoro::Task<> remove(Recycle recycle);
    // remove() on each row in list order, as one database operation.
    static QCoro::Task<> deleteList(QList<Recycle> recycles);
    // Every live row, whatever its age.
    static QCoro::Task<> clearAll();
    // Purges expired rows, then asks for a sync (also when nothing expired).
    static QCoro::Task<> deleteExpired();

    // Restores rows as articles of the given type ("chapter" or "relate") outside every volume of the book, after
    // every other article, with their text saved as any save (counts, today's statistics for a chapter). Each row
    // is one database operation that checks the row is still in the bin and the book still live, creates the
    // article and empties the row, so a second restore of the same row (a double click) finds nothing to do.
    // Rows no longer in the bin and rows whose job fails (a full disk, a locked or damaged file: logged) stay out
    // of the count and the others are still restored; when the book is missing or deleted nothing more is
    // restored, the rows stay in the bin and the result says so. Then asks for a sync.
    static QCoro::Task<RecoveryResult> recovery(QList<Recycle> recycles, Book book, QString type);

    // Tells the recycle-bin page, if there is one, to reload its list (RecycleNotifier).
    static void refreshPage();

private:
    RecycleHelper() = delete;
};
