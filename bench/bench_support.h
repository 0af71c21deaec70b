#pragma once

#include <exception>
#include <optional>

#include <QByteArray>
#include <QEventLoop>
#include <QString>

#include <qcoro/qcorotask.h>

// What every benchmark program needs around the program's own code.
namespace BenchSupport {

// The generated prose of that many characters (bench/gen_prose.py, folder PLUMEO_BENCH_TEXTS); "" when missing.
QString readProse(int chars);

// Runs the benchmarks named on the command line (Google Benchmark's options) inside an application object made by
// the caller; the program's exit code.
int runBenchmarks(int argc, char **argv);

// Peak resident memory of the process so far, in MiB.
double peakMiB();
// A line of /proc/self/status in MiB: "VmHWM:" the resident peak since the last resetPeak(), "VmRSS:" now.
double statusMiB(const QByteArray &key);
// Lets the resident peak start again from the current size.
void resetPeak();

// CPU time of the whole process (every thread) so far, in ms: the work itself, whatever the machine's load.
double processCpuMs();
// A counter of /proc/self/io in bytes: "wchar:" what the process handed to write calls, "write_bytes:" what it
// caused to be sent to storage, "rchar:" and "read_bytes:" the same for reads; 0 where the kernel does not say.
double ioBytes(const QByteArray &key);

QCoro::Task<> drive(QCoro::Task<> task, std::exception_ptr &error, QEventLoop &loop, bool &done);

// Runs a task to its end on a local event loop (benchmarks only) and rethrows its failure.
void runToEnd(QCoro::Task<> task);

template <typename T> T runToEnd(QCoro::Task<T> task)
{
    std::optional<T> result;
    runToEnd([](QCoro::Task<T> inner, std::optional<T> &out) -> QCoro::Task<> { out.emplace(co_await inner); }(
                                                                 std::move(task), result));
    return std::move(*result);
}

} // namespace BenchSupport
