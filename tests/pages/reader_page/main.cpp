/*
 * Runs the three reader test classes in one process under a single QApplication, joining their
 * results so that one failing class fails the run.
 */
#include <QApplication>
#include <QTest>

#include "test_reader_logic.h"
#include "test_reader_page.h"
#include "test_reader_utils.h"

template <typename T> int run(int argc, char *argv[])
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int status = 0;
    status |= run<TestReaderUtils>(argc, argv);
    status |= run<TestReaderLogic>(argc, argv);
    status |= run<TestReaderPage>(argc, argv);
    return status;
}
