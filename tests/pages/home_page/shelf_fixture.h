/*
 * Builds the stored shelf that the page tests start from and lets them compare what is shown with
 * what the database holds. The constructor resets state shared across tests, inserts groups and
 * books, then swaps the shelf's handlers for ones that append to a list of actions. Tests act on
 * the widgets, call settle() so that asynchronous steps finish, and read rows back through the
 * static helpers. The destructor restores the handlers, which hold a pointer to the fixture.
 */
#pragma once

#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include "core/database/app_db.h"
#include "core/database/book/book_dao.h"
#include "core/database/group/group_dao.h"
#include "core/helper/book_helper.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_utils.h"
#include "core/utils/time_utils.h"
#include "pages/home_page/shelf_actions.h"
#include "pages/home_page/shelf_drag_state.h"
#include "pages/home_page/shelf_item.h"
#include "pages/page_settle.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"

// A shelf in a fresh database: groups 一组 (books 甲1, 甲2) and 二组 (empty), the shelf's books 书A, 书B, 书C,
// and 孤书 in a group that was deleted. Taps, menus and sheets are recorded instead of opening anything.
struct ShelfFixture
{
    // 2024-05-06 10:00:00 local time.
    static qint64 start() { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)).toMSecsSinceEpoch(); }

    ShelfFixture()
    {
        TimeUtils::setFixedNow(start());
        SyncUtils::isNeedSync().set(false);
        // Drag and sync state is reached through static functions and outlives a fixture, so a
        // value left by an earlier test would carry over into this one.
        ShelfDragState::dragId().set(QString());
        ShelfDragState::isDragToGroup().set(false);
        one = addGroup(QStringLiteral("一组"), 1);
        two = addGroup(QStringLiteral("二组"), 2);
        gone = addGroup(QStringLiteral("旧组"), 3);
        // The last argument is both the sequence number and the end of the id, so it must be
        // unique among books: 书A becomes "book1" and 孤书 "book6". Groups count separately.
        a = addBook(QStringLiteral("书A"), QString(), 1);
        b = addBook(QStringLiteral("书B"), QString(), 2);
        c = addBook(QStringLiteral("书C"), QString(), 3);
        in1 = addBook(QStringLiteral("甲1"), one.id, 4);
        in2 = addBook(QStringLiteral("甲2"), one.id, 5);
        orphan = addBook(QStringLiteral("孤书"), gone.id, 6);
        // Only the stored row is marked. The group was inserted like the others first, so 孤书 keeps
        // a groupId that leads to a deleted group.
        setMark<Group>(gone.id, SyncMark::del);

        ShelfActions::Handlers &h = ShelfActions::handlers();
        h.openBook = [this](const QString &id) { actions << QStringLiteral("open:") + nameOf(id); };
        h.openGroup = [this](const Group &g) { actions << QStringLiteral("group:") + g.name; };
        h.bookMenu
            = [this](const QWidget *, QPoint, const Book &x) { actions << QStringLiteral("bookMenu:") + x.name; };
        h.groupMenu
            = [this](const QWidget *, QPoint, const Group &g) { actions << QStringLiteral("groupMenu:") + g.name; };
        h.bookSheet = [this](const Book &x) { actions << QStringLiteral("bookSheet:") + x.name; };
        h.groupSheet = [this](const Group &g) { actions << QStringLiteral("groupSheet:") + g.name; };
    }

    ~ShelfFixture()
    {
        // The recording handlers capture this, so they have to go before the fixture does.
        ShelfActions::handlers() = ShelfActions::defaults();
        ShelfDragState::dragId().set(QString());
        // Members are destroyed after this body, so steps still pending run while the database
        // exists.
        settle();
    }

    Group addGroup(const QString &name, qint64 seq)
    {
        Group group;
        group.id = QStringLiteral("group") + QString::number(seq);
        group.name = name;
        group.seq = seq;
        group.createTime = group.updateTime = start();
        // Returns the row that the insert gave back, which the tests later use for ids and
        // sequence numbers. The result is dereferenced unchecked, so the insert has to succeed.
        return *await(AppDb::groupDao().insert(group));
    }

    Book addBook(const QString &name, const QString &groupId, qint64 seq)
    {
        Book book;
        book.id = QStringLiteral("book") + QString::number(seq);
        book.name = name;
        book.author = QStringLiteral("作者");
        book.groupId = groupId;
        book.seq = seq;
        book.createTime = book.updateTime = start();
        return *await(AppDb::bookDao().insert(book));
    }

    // Turns the id that openBook receives into a readable name. An id outside the fixture's six
    // books is returned as it is, so it still shows up in the recorded action.
    QString nameOf(const QString &id) const
    {
        for (const Book &book : {a, b, c, in1, in2, orphan}) {
            if (book.id == id)
                return book.name;
        }
        return id;
    }

    // Lets every chain of database steps and events started so far run to its end.
    static void settle() { PageSettle::settle(); }

    // Reads the row by id from the database instead of a list in memory, so a test sees what was
    // really written.
    template <typename Row> static std::optional<Row> stored(const QString &id)
    {
        return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
    }

    // Writes the sync column straight into the table. Row only selects the table, whose name goes
    // in through arg() because SQL placeholders can bind values but not table names.
    template <typename Row> static void setMark(const QString &id, const QString &mark)
    {
        await(AppDb::run([id, mark](QSqlDatabase &db) {
            SqlUtils::exec(
                db, QStringLiteral("UPDATE %1 SET sync = ? WHERE id = ?").arg(RowSql::table<Row>()), {mark, id});
        }));
    }

    // "组:一组(2) 书:书A ..." for a shelf list.
    static QString describe(const QList<ShelfItem> &items)
    {
        QStringList parts;
        for (const ShelfItem &item : items) {
            if (const Book *book = std::get_if<Book>(&item))
                parts << QStringLiteral("书:") + book->name;
            else
                parts
                    << QStringLiteral("组:%1(%2)").arg(std::get<Group>(item).name).arg(std::get<Group>(item).bookCount);
        }
        return parts.join(QLatin1Char(' '));
    }

    // The names of the books of a group ("" = the shelf, books of deleted groups last) in stored order.
    static QString storedOrder(const QString &groupId)
    {
        // In a fresh fixture an empty id gives "书A 书B 书C 孤书" and the id of 一组 gives "甲1 甲2". A
        // group without books gives an empty string.
        const QList<Book> books = await(BookHelper::queryListByGroupId(groupId));
        QStringList names;
        for (const Book &book : books)
            names << book.name;
        return names.join(QLatin1Char(' '));
    }

    // Initialised before the constructor's body needs it for the inserts, and destroyed last
    // because it is the first member declared.
    std::unique_ptr<DbFixture> db = std::make_unique<DbFixture>();
    UiRecorder ui;
    Group one, two, gone;
    Book a, b, c, in1, in2, orphan;
    QStringList actions;
};
