#pragma once

#include <exception>
#include <type_traits>

#include <QException>
#include <QFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

// Helpers for work that is started and not waited for, and for pure work on the worker pool.
class TaskUtils final
{
public:
    // Starts a task without waiting for it. A failure is logged once under the given label, never lost.
    template <typename T> static void fireAndForget(QCoro::Task<T> task, QString what)
    {
        watch(std::move(task), std::move(what));
    }

    // Runs a pure function of values on the worker pool and awaits its result on the calling thread. What the
    // function throws reaches the awaiting caller as it was thrown (its type and message).
    template <typename F> static auto onPool(F fn) -> QCoro::Task<std::invoke_result_t<F>>
    {
        try {
            co_return co_await QtConcurrent::run(std::move(fn));
        } catch (const QUnhandledException &wrapped) {
            // The pool wraps every error that is not a QException; hand on the one inside.
            if (wrapped.exception())
                std::rethrow_exception(wrapped.exception());
            throw;
        }
    }

    // Records a failure of work nobody waits for. Tests read the count to see that a failure was reported.
    static void reportFailure(const QString &what, const QString &why);
    static int failureCount();
    static QString lastFailure();

private:
    template <typename T> static QCoro::Task<> watch(QCoro::Task<T> task, QString what)
    {
        try {
            co_await task;
        } catch (const std::exception &e) {
            reportFailure(what, QString::fromUtf8(e.what()));
        } catch (...) {
            reportFailure(what, QStringLiteral("unknown error"));
        }
    }

    TaskUtils() = delete;
};
