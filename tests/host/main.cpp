#include <QTest>

#include "app/ov_application.h"
#include "test_host_flow.h"
#include "test_host_start.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OvApplication app(argc, argv);
    int status = 0;
    {
        TestHostStart t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestHostFlow t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
