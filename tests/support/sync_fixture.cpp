/*
 * Sets up the program as a sync client of a loopback server and tears it down again. Each client
 * number maps to its own database file, and switching clients closes one file and opens the other
 * while the server keeps its rows. Both switching and teardown first wait for a running sync,
 * because the database is a single shared one.
 */
#include "support/sync_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/database/app_db.h"
#include "core/sync/sync_table_data.h"
#include "core/sync/sync_utils.h"
#include "core/user/credential_store.h"
#include "core/user/user_utils.h"

namespace {

// Together with the process id this makes each service name distinct: process 4711 uses
// plumeo-test-4711-1, then plumeo-test-4711-2.
int s_fixtures = 0;

} // namespace

SyncFixture::SyncFixture()
    : m_server(std::make_unique<ServerFixture>())
    , m_sync(std::make_unique<SyncServer>(m_server->app()))
    , m_ui(std::make_unique<UiRecorder>())
{
    CredentialStore::setServiceName(
        QStringLiteral("plumeo-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_fixtures));
    SyncUtils::setNetworkCheck([] { return true; });
    SyncUtils::setIntervals(SyncUtils::defaultFullInterval, SyncUtils::defaultPushInterval);
    SyncUtils::isNeedSync().set(false);
    // The handler holds its own share of the counter, so it does not depend on the fixture's
    // address.
    AppUtils::setRestartHandler([count = m_restarts] { ++*count; });
    QDir().mkpath(QFileInfo(clientPath(0)).absolutePath());
    await(AppDb::open(clientPath(0)));
    await(UserUtils::reload());
}

SyncFixture::~SyncFixture()
{
    // The service stops first, so that settle() waits only for work already under way, and the
    // database closes after that.
    SyncUtils::stopSyncService();
    settle();
    AppUtils::setRestartHandler({});
    SyncUtils::setNetworkCheck({});
    await(AppDb::close());
    m_ui.reset();
    // SyncServer refers to the AppServer owned by m_server, so it must go before m_server.
    m_sync.reset();
    m_server.reset();
}

QString SyncFixture::clientPath(int client) const
{
    return QDir(m_server->env().root()).filePath(QStringLiteral("client%1/ov_database.db").arg(client));
}

User SyncFixture::signIn(QJsonObject fields)
{
    const QJsonObject record = app().addUser(std::move(fields));
    const std::optional<User> user = User::fromMap(record);
    Q_ASSERT(user);
    m_userId = user->id;
    const bool stored = await(UserUtils::saveUserToLocal(*user));
    // A refused save only warns; the user is still returned and m_userId is already set.
    if (!stored)
        qWarning("the credential store did not take the secrets");
    return *user;
}

void SyncFixture::useClient(int client)
{
    // An exchange under way must end against the database it began with, before that one is
    // closed.
    settle();
    m_client = client;
    QDir().mkpath(QFileInfo(clientPath(client)).absolutePath());
    await(AppDb::close());
    await(AppDb::open(clientPath(client)));
    // Each client is its own program run: the flag of the other does not carry over.
    SyncUtils::isNeedSync().set(false);
}

void SyncFixture::settle()
{
    // On a timeout the macro records a test failure and returns from settle(), so the steps below
    // are skipped.
    QTRY_VERIFY_WITH_TIMEOUT(!SyncUtils::isSyncing().value(), 20000);
    // Deliver queued events and let database work issued meanwhile finish.
    await(AppDb::run([](QSqlDatabase &) {}));
    QCoreApplication::processEvents();
}

QHash<QString, QString> SyncFixture::allMarks()
{
    return await(AppDb::run([](QSqlDatabase &db) {
        QHash<QString, QString> marks;
        forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
            // Marks are keyed by row id alone, so two tables sharing an id would leave only the
            // mark read last.
            for (const Row &row : RowSql::select<Row>(db, QString()))
                marks.insert(row.id, row.sync);
        });
        return marks;
    }));
}
