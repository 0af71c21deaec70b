/*
 * Gives the benchmark programs their prose input, their readings of the process's memory, CPU time
 * and I/O, and a blocking way to run coroutines. The readings come from /proc/self and the process
 * CPU clock, so callers take one before and one after the work and subtract.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <ctime>

#include <QDir>
#include <QFile>

namespace BenchSupport {

int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

QString readProse(int chars)
{
    const QString dir = qEnvironmentVariable("PLUMEO_BENCH_TEXTS");
    QFile file(QDir(dir).filePath(QStringLiteral("prose_%1.txt").arg(chars)));
    // An empty folder is refused because QDir would take it as the current directory.
    if (dir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

double statusMiB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel writes a number and a unit in kB: "VmRSS:   2048 kB" is cut to "2048" and
        // gives 2.0.
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double ioBytes(const QByteArray &key)
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().toDouble();
    }
    return 0;
}

double peakMiB()
{
    return statusMiB("VmHWM:");
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QCoro::Task<> drive(QCoro::Task<> task, std::exception_ptr &error, QEventLoop &loop, bool &done)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    // Set before quit(), which does nothing on a loop that is not running yet.
    done = true;
    loop.quit();
}

void runToEnd(QCoro::Task<> task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    drive(std::move(task), error, loop, done);
    // A task that finishes without suspending has already called quit(), so exec() would then wait
    // forever.
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

} // namespace BenchSupport
