#include <QTest>

#include "app/ov_application.h"
#include "support/test_env.h"
#include "test_host_close_question.h"
#include "test_host_flow.h"
#include "test_host_start.h"

int main(int argc, char *argv[])
{
    // A desktop screen: the window opens at its saved size only where the screen can show it.
    TestEnv::useScreen(QSize(1600, 1000));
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
    {
        TestHostCloseQuestion t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
