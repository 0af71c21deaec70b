#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The preferences kept for each book, each under a fixed prefix followed by the book's id: its quick phrases and
// the open tabs of its editing screen. GUI thread.
class BookPrefs final
{
public:
    static QString quickWordsKey(const QString &bookId);
    static QString tabIdsKey(const QString &bookId);
    static QString tabCurIdKey(const QString &bookId);

    // Removes the preferences of every book, in one write (the tables were emptied).
    static QCoro::Task<> removeAll();

private:
    BookPrefs() = delete;
};
