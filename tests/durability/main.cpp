/*
 * Runs the durability tests or, when one of them starts this program again with --child, plays a
 * single role in a process that can be killed.
 */
#include <QTest>

#include "app/app_entry.h"
#include "app/ov_application.h"
#include "durability_child.h"
#include "process_end.h"
#include "test_durability.h"

int main(int argc, char *argv[])
{
    // Qt reads this attribute while the application object is built, so it comes first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OvApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--child")) {
        // As the program's own main does.
        ProcessEnd::install();
        AppEntry::prepareApplication();
        return DurabilityChild::run(arguments.mid(1));
    }
    TestDurability test;
    return QTest::qExec(&test, argc, argv);
}
