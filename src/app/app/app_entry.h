#pragma once

class QWidget;

// The application's entry as the host starts it: prepares folders and the database, then shows the window.
class AppEntry final
{
public:
    static constexpr const char *applicationId = "com.zqp.plumeonotes";

    // Sets the application name and organisation so the standard folders resolve to ours. Call before anything
    // asks for a folder.
    static void prepareApplication();
    // Starts the application in the host's hidden main window.
    static void start(QWidget *window);

private:
    AppEntry() = delete;
};
