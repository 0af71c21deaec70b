/*
 * Runs four test classes in one process under a single QGuiApplication, one after the other, and
 * returns their combined result.
 */
#include <QGuiApplication>
#include <QTest>

#include "test_file_utils.h"
#include "test_share_utils.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestFileUtils t;
        // OR keeps an earlier failure: results of 2 and then 0 still give 2.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestZipExtractor t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestShareUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestImagePickUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
