#pragma once

// The last step of the program's end, after every other clean-up routine of the application object (the database
// thread has finished or been given up on, the log is written). The application's teardown would then wait for
// every job of the worker pool; but pool work is pure work whose result nobody takes once the window is gone, and
// one of it can run for minutes (a hostile cover picture still being decoded). And a database job that never ended
// would find what it uses torn down under it. So when either still runs at that step, the process ends there, with
// its exit status, instead of waiting for it or tearing down.
class ProcessEnd final
{
public:
    // Call in main() right after the application object is made, before the program adds a clean-up routine of its
    // own: this one runs after all of those.
    static void install();
    // What the process ends with at that step: the status of the event loop.
    static void setExitStatus(int status);

private:
    ProcessEnd() = delete;
};
