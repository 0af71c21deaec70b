/*
 * Runs the input method tests in a process and application object of their own.
 */
#include <QTest>

#include "app/ov_application.h"
#include "test_host_input_method.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OvApplication app(argc, argv);
    TestHostInputMethod t;
    return QTest::qExec(&t, argc, argv);
}
