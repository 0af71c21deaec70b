#include <QCoreApplication>
#include <QTest>

#include "test_string_utils.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestStringUtils t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
