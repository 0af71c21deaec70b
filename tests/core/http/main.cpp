/*
 * Runs the two test classes one after the other under a single QCoreApplication. Their results are
 * ORed, so a failure in either gives a nonzero exit code, and the blocks destroy the first object
 * before the second is built.
 */
#include <QCoreApplication>
#include <QTest>

#include "test_api.h"
#include "test_http.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestHttp t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestApi t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
