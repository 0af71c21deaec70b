#pragma once

#include <memory>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "core/database/app_db.h"
#include "core/database/row_codec.h"
#include "core/helper/row_sql.h"
#include "core/user/user.h"
#include "support/recording_ui_bridge.h"
#include "support/server_fixture.h"
#include "support/sync_server.h"

// The program signed out against its server on loopback with the sync side, an open database, a recording UI
// bridge and a credential-store service of its own (so no two tests, nor two test programs, share entries).
// Construct in init(), destroy in cleanup().
class SyncFixture final
{
public:
    SyncFixture();
    ~SyncFixture();

    const TestEnv &env() const { return m_server->env(); }
    TestServer &http() { return m_server->http(); }
    AppServer &app() { return m_server->app(); }
    SyncServer &sync() { return *m_sync; }
    RecordingUiBridge &ui() { return m_ui->bridge(); }
    const QStringList &uiLog() const { return m_ui->log(); }

    // A new account on the server, signed in here as the sign-in screen would (the record stored).
    User signIn(QJsonObject fields = {});
    // The signed-in account's id on the server.
    qint64 userId() const { return m_userId; }

    // Switches the database to the data folder of client 0, 1, ... (client 0 is the one opened at start).
    void useClient(int client);
    int client() const { return m_client; }

    // How often the screen tree was asked to restart.
    int restarts() const { return *m_restarts; }

    // Lets every task started without waiting finish its exchange.
    void settle();

    template <typename Row> static QList<Row> allRows()
    {
        return await(AppDb::run([](QSqlDatabase &db) { return RowSql::select<Row>(db, QString()); }));
    }

    template <typename Row> static std::optional<Row> stored(const QString &id)
    {
        return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
    }

    // Every mark of the six tables by id, to compare before and after.
    static QHash<QString, QString> allMarks();

private:
    QString clientPath(int client) const;

    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<SyncServer> m_sync;
    std::unique_ptr<UiRecorder> m_ui;
    std::shared_ptr<int> m_restarts = std::make_shared<int>(0);
    qint64 m_userId = -1;
    int m_client = 0;
};
