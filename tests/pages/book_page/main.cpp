#include <QCoreApplication>
#include <QTest>

#include "test_book_logic.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestBookLogic bookLogic;
    return QTest::qExec(&bookLogic, argc, argv);
}
