#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

// Fresh XDG folders and TMPDIR for one test, so no test touches a real profile or another test's leftovers.
// Construct in init(), destroy in cleanup().
class TestEnv final
{
public:
    TestEnv();
    ~TestEnv();

    QString root() const { return m_dir.path(); }
    QString dataHome() const;
    // The application-support folder the program will use.
    QString appDataDir() const;

    // Where tests write outputs they compare against golden files.
    static QString outputDir(const QString &module);
    // Gives the offscreen platform one screen of this size (its default is 800 by 800). Call before the
    // application object is made.
    static void useScreen(QSize size);
    static QString dataDir(const QString &module);

private:
    QTemporaryDir m_dir;
    // The variables as they were before, put back on destruction so the next test's folders are made under a
    // folder that still exists.
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};

namespace TestAwait {

template <typename T>
QCoro::Task<> drive(
    QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, QEventLoop &loop, bool &done)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr &error, QEventLoop &loop, bool &done);

} // namespace TestAwait

// Runs a task to completion from a test slot and returns its result or rethrows its exception
// (tests only: it spins an event loop).
template <typename T> T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    TestAwait::drive(std::move(task), result, error, loop, done);
    if (!done)
        loop.exec();
    // An exit of the application (a program's quit that a test lets run) ends the loop before the task's end, and
    // keeps new loops from running until the application runs again: the events are taken here until then.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

void await(QCoro::Task<> task);
