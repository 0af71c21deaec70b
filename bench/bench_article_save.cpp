// One chapter save end to end: ArticleHelper::updateText on chapters of 10k, 100k and 1M characters, with its
// history check, word count on the pool, row update, today's statistics and the update event; the CPU of every
// thread and the bytes handed to write calls per save beside the time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"

using namespace BenchSupport;

namespace {

void BM_ArticleSave(benchmark::State &state)
{
    const QString prose = readProse(int(state.range(0)));
    if (prose.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    QTemporaryDir dir;
    runToEnd(AppDb::open(QDir(dir.path()).filePath(QStringLiteral("bench.db"))));
    const Book book
        = *runToEnd(BookHelper::insert(QStringLiteral("书"), QString(), QString(), QString(), false, false));
    const Article chapter
        = *runToEnd(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("章"), book.id, QString(), false));
    // Two versions that differ by one character, so every save really stores and counts.
    const QString texts[2] = {prose, prose.left(prose.size() - 1) + QStringLiteral("字")};
    runToEnd(ArticleHelper::updateText(chapter.id, texts[1]));

    qint64 i = 0;
    const double cpu = processCpuMs();
    const double written = ioBytes("wchar:");
    for (auto _ : state)
        runToEnd(ArticleHelper::updateText(chapter.id, texts[i++ % 2]));

    state.counters["cpu_ms"] = benchmark::Counter(processCpuMs() - cpu, benchmark::Counter::kAvgIterations);
    state.counters["wchar_kB"]
        = benchmark::Counter((ioBytes("wchar:") - written) / 1e3, benchmark::Counter::kAvgIterations);
    state.counters["chars"] = double(prose.size());
    state.counters["peak_MiB"] = peakMiB();
    runToEnd(AppDb::close());
}

} // namespace

BENCHMARK(BM_ArticleSave)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
