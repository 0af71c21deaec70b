/*
 * Runs both test classes in one process; the combined status is zero only if both pass.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_ov_file_utils.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestOvBackupParser t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOvFileUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
