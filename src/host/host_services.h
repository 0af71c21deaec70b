#pragma once

class QWidget;

// The native services of this platform, registered once at start-up in a fixed order.
class HostServices final
{
public:
    static void registerAll(QWidget *mainWindow);

private:
    HostServices() = delete;
};
