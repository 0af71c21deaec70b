#pragma once

#include <functional>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include "support/app_server.h"

// The sync side of the program's server: every account keeps its own rows and tombstones of the six tables,
// and each exchange is answered from what the client sends, so several clients (several data folders) can
// sync against each other.
//
// The rules of this server: a row the client deletes becomes a tombstone and is answered "del"; a deletion
// wins over a later change; of two changes of one row the newer update time wins (the client's when equal);
// rows the client lacks are answered "add", rows whose update time differs from the client's "update",
// tombstones of rows the client still holds "del".
class SyncServer final
{
    Q_DISABLE_COPY_MOVE(SyncServer)

public:
    static constexpr const char *tables[] = {"groups", "books", "volumes", "articles", "recycles", "stats"};

    // Puts the sync route on the app server's HTTP server in place of the empty one.
    explicit SyncServer(AppServer &app);

    // Every answer computed from now on waits this long before it is sent.
    int answerDelayMs = 0;
    // The next answer passes through this once (then it is cleared): a fault acted out after the server has
    // taken the request and changed its rows, such as a 500, a stall or a connection closed mid-answer.
    std::function<TestReply(TestReply)> spoilNextAnswer;

    // The account's stored row (tombstones included); empty when the server never saw it.
    QJsonObject row(qint64 userId, const QString &table, const QString &id) const;
    bool isDeleted(qint64 userId, const QString &table, const QString &id) const;
    // The account's live rows of one table.
    QList<QJsonObject> liveRows(qint64 userId, const QString &table) const;
    // The bodies of the exchanges, in order.
    QList<QJsonObject> bodies;

private:
    struct Entry
    {
        QJsonObject row;
        bool deleted = false;
    };
    using Table = QHash<QString, Entry>;
    using Account = QHash<QString, Table>;

    TestReply exchange(const TestRequest &request);
    static QString syncsKey(const QString &table);

    AppServer &m_app;
    QHash<qint64, Account> m_accounts;
};
