#include <QApplication>
#include <QWidget>

#include "app/app_entry.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    AppEntry::prepareApplication();

    // The main window stays hidden until the application shows it.
    QWidget window;
    AppEntry::start(&window);
    return application.exec();
}
