/*
 * Runs the instance lock tests alone, under one application object.
 */
#include <QTest>

#include "app/ov_application.h"
#include "test_instance_lock.h"

int main(int argc, char *argv[])
{
    OvApplication app(argc, argv);
    TestInstanceLock t;
    return QTest::qExec(&t, argc, argv);
}
