#include <QGuiApplication>
#include <QTest>

#include "test_sync_helper.h"
#include "test_sync_messages.h"
#include "test_sync_two_clients.h"
#include "test_sync_utils.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    // A GUI application, so the sync service can follow the application state.
    QGuiApplication app(argc, argv);
    int status = 0;
    status |= run<TestSyncHelper>(argc, argv);
    status |= run<TestSyncMessages>(argc, argv);
    status |= run<TestSyncUtils>(argc, argv);
    status |= run<TestSyncTwoClients>(argc, argv);
    return status;
}
