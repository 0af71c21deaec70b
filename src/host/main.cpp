#include <QCoreApplication>

#include "app/app_entry.h"
#include "app/ov_application.h"
#include "host_services.h"
#include "main_window.h"

int main(int argc, char *argv[])
{
    // The in-app browser shares its GL contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OvApplication application(argc, argv);
    AppEntry::prepareApplication();

    // Hidden until the application shows it.
    MainWindow window;
    HostServices::registerAll(&window);
    if (!AppEntry::run(&window))
        return 1;
    return application.exec();
}
