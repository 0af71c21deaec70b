#pragma once

class QWidget;

// The application's entry as the host starts it.
class AppEntry final
{
public:
    static constexpr const char *applicationId = "com.zqp.plumeonotes";

    // Sets the application name and organisation so the standard folders resolve to ours, and the version the
    // program was built as. Call before anything asks for a folder.
    static void prepareApplication();

    // The start-up body inside the guarded zone, each step finished before the next: the worker pool, the
    // folders, the diagnostic log, the preference store, the Chinese standard dialogs, the theme and the window
    // (saved size and state, no system title bar; it shows itself once the event loop runs). Then the root of
    // the screen tree under its restart wrapper fills the window. A failing step is written to the diagnostic
    // log and stops the body before the root is built; the result says whether the root was built.
    static bool run(QWidget *window);

private:
    AppEntry() = delete;
};
