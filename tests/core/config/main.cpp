/*
 * Runs two test classes in turn under one QCoreApplication and returns nonzero if either of them
 * had a failure.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_app_config_utils.h"
#include "test_app_update_utils.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestAppConfigUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestAppUpdateUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
