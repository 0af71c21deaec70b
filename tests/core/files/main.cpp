#include <QCoreApplication>
#include <QTest>

#include "test_file_utils.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestFileUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestZipExtractor t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
