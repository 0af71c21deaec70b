/*
 * Runs the editor tests, then the window tests, under one application object, and exits non-zero
 * when either of them reported failures.
 */
#include <QTest>

#include "app/ov_application.h"
#include "test_host_editor.h"
#include "test_host_window.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OvApplication app(argc, argv);
    int status = 0;
    {
        TestHostEditor t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestHostWindow t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
