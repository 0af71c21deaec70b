#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The search history in the preference "historyTypeSearch": every entry written with ";" in front of it, newest
// first, without limit. An entry is never empty and occurs once.
class HistoryUtils final
{
public:
    static inline const QString searchKey = QStringLiteral("historyTypeSearch");

    // The entries, newest first: the stored text split at every ";", empty pieces dropped.
    static QStringList getList();
    // Puts the key first and drops every older entry equal to it; an empty key does nothing.
    static QCoro::Task<> add(QString key);
    static QCoro::Task<> clear();

private:
    HistoryUtils() = delete;
};
