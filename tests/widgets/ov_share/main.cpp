/*
 * Runs the share tests under a widget application.
 */
#include <QApplication>
#include <QTest>

#include "test_ov_share.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestOvShare share;
    return QTest::qExec(&share, argc, argv);
}
