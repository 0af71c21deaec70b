#include <QTest>

#include "app/ov_application.h"
#include "test_host_window.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OvApplication app(argc, argv);
    TestHostWindow t;
    return QTest::qExec(&t, argc, argv);
}
