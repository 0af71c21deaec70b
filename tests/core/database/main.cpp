/*
 * Runs four database test classes in turn under one QCoreApplication, destroying each object
 * before the next is made, and returns nonzero if any of them had a failure.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_app_db.h"
#include "test_dao.h"
#include "test_row_codec.h"
#include "test_wal_checkpointer.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestAppDb t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestDao t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestRowCodec t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestWalCheckpointer t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
