#include <QApplication>
#include <QTest>

#include "test_book_logic.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestBookLogic bookLogic;
    return QTest::qExec(&bookLogic, argc, argv);
}
