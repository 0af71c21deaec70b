/*
 * Runs both test classes one after the other in a single process and ORs their results, so a
 * failure in either makes the exit status nonzero.
 */
#include <QGuiApplication>
#include <QTest>

#include "test_user.h"
#include "test_user_utils.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    // A GUI application for the clipboard.
    QGuiApplication app(argc, argv);
    int status = 0;
    status |= run<TestUser>(argc, argv);
    status |= run<TestUserUtils>(argc, argv);
    return status;
}
