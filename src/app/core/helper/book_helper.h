#pragma once

#include <optional>

#include <QFlags>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/ov_node.h"
#include "core/database/book/book.h"
#include "core/utils/observable.h"

// The fields of a book that BookHelper::update may write; the others keep their stored values.
enum class BookField
{
    Name = 0x1,
    Author = 0x2,
    Flag = 0x4,
    Cover = 0x8,
    Brief = 0x10,
    Seq = 0x20,
    GroupId = 0x40,
};
Q_DECLARE_FLAGS(BookFields, BookField)
Q_DECLARE_OPERATORS_FOR_FLAGS(BookFields)

// Books on the shelf: create, edit, order, move into and out of groups, delete with everything they hold, and
// read them with their counters. GUI thread; objects passed in are copies, the stored row is what changes.
class BookHelper final
{
public:
    // The related notes a new book gets when asked for them, in this order.
    static const QStringList defaultRelateNames;

    // A new book at the end of the shelf (seq = largest of the table + 1, deleted rows included), with the four
    // related notes when addRelate; EventBookAdd when asked. The stored book, none when nothing was stored.
    static QCoro::Task<std::optional<Book>> insert(
        QString name, QString author, QString flag, QString cover, bool fireEvent, bool addRelate);

    // Writes the given fields onto the stored row by the save rule (by default what the book dialog edits as text:
    // name, author, tag, brief; pass BookField::Cover when the cover changed). EventBookUpdate when asked. No sync
    // request. Returns the stored row, none when missing.
    static QCoro::Task<std::optional<Book>> update(Book book, bool fireEvent,
        BookFields fields = BookField::Name | BookField::Author | BookField::Flag | BookField::Brief);

    // Deletes the book and everything in it into the recycle bin (see ArticleTrash::removeBook), as one database
    // operation after every pending text save; one EventBookDelete and a refresh of the recycle-bin page. Texts of
    // its articles kept after a failed save are asked about first, as ArticleHelper::remove asks; false, and
    // nothing changed, when the writer keeps them.
    static QCoro::Task<bool> remove(Book book);

    // A picked local file is copied into the cover folder under a new name; the new path, "" when the copy
    // failed. Anything else ("" or an address) comes back unchanged.
    static QString copyCover(const QString &path);

    // Into the group ("" = back onto the shelf), at its end; EventBookUpdate and a sync. The stored row.
    static QCoro::Task<std::optional<Book>> moveToGroup(Book book, QString groupId);
    // The same for a drop on the shelf, which may come long after the rows were read: nothing moves (none) when the
    // book is gone or deleted, or the group ("" excepted) is; checked in the job that writes.
    static QCoro::Task<std::optional<Book>> moveLiveToGroup(Book book, QString groupId);

    // Writes each book's list position into seq (books deleted meanwhile are left alone); then a sync and
    // EventBookSort, even when nothing changed.
    static QCoro::Task<QList<Book>> sort(QList<Book> books);

    // The book whatever its mark, with its counters filled.
    static QCoro::Task<std::optional<Book>> queryById(QString id);
    // The book with its counters filled from the database.
    static QCoro::Task<Book> queryInfo(Book book);
    // Live books by position, counters not filled.
    static QCoro::Task<QList<Book>> queryAll();
    // Live books of a group by position; for "" (the shelf) also every book whose group is gone or deleted.
    static QCoro::Task<QList<Book>> queryListByGroupId(QString groupId);
    static QCoro::Task<QList<Book>> searchKey(QString key);

    // The details text of a book.
    static QCoro::Task<QString> queryBookInfo(Book book);

    // The catalogue tree: each live volume with its chapters, volumes whose id is among expandedIds expanded,
    // then the chapters outside every volume. No chapter text is read.
    static QCoro::Task<QList<OvNode>> queryCatalogNodes(QString bookId, QStringList expandedIds);
    // The related notes of the book, one leaf each.
    static QCoro::Task<QList<OvNode>> queryRelateNodes(QString bookId);
    // The ids of the expanded nodes, in list order.
    static QStringList getExpandNodeIds(const ObservableList<OvNode> &nodes);

private:
    BookHelper() = delete;
};
