#include <QCoreApplication>
#include <QStandardPaths>

#include "app/app_entry.h"
#include "app/ov_application.h"
#include "core/utils/memory_utils.h"
#include "host_services.h"
#include "instance_lock.h"
#include "instance_notice.h"
#include "main_window.h"
#include "process_end.h"
#include "quit_signals.h"

int main(int argc, char *argv[])
{
    MemoryUtils::shareArenas();
    OvApplication application(argc, argv);
    ProcessEnd::install();
    AppEntry::prepareApplication();

    // One copy per data folder: a later start brings the first copy's window forward and ends.
    InstanceLock instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    switch (instance.acquire()) {
    case InstanceLock::Outcome::First:
        break;
    case InstanceLock::Outcome::Forwarded:
        return 0;
    case InstanceLock::Outcome::Running:
        return InstanceNotice::run(application, instance.holderPid());
    }

    // Hidden until the application shows it.
    MainWindow window;
    instance.setWindow(&window);
    // A logout, a shutdown or `kill` ends the program through its own quit, which stores what it can.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &window, &MainWindow::quitOnSignal);
    HostServices::registerAll(&window);
    if (!AppEntry::run(&window))
        return 1;
    const int status = application.exec();
    ProcessEnd::setExitStatus(status);
    return status;
}
