// The word counter over generated Chinese prose: a 1M-character chapter and 10 MB of text.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "core/utils/string_utils.h"

namespace {

// Returns an empty string when the file cannot be had, which both benchmarks treat as no input
// rather than as a text to measure.
QString readProse()
{
    const QString dir = qEnvironmentVariable("PLUMEO_BENCH_TEXTS");
    QFile file(QDir(dir).filePath(QStringLiteral("prose_1000000.txt")));
    // Testing the folder name matters because QDir takes an empty one as the current directory and
    // would look for the file there.
    if (dir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The prose repeated and cut so that its UTF-8 form has about the given size.
QString proseOfBytes(const QString &prose, qsizetype bytes)
{
    const qsizetype proseBytes = prose.toUtf8().size();
    // At three bytes a character, 1,000,000 characters are 3,000,000 bytes, so 10,000,000 bytes
    // come to 3,333,333 characters. The prose must not be empty, or this divides by zero.
    const qsizetype chars = bytes * prose.size() / proseBytes;
    QString text;
    // The loop overshoots by less than one copy before the cut, so this room avoids a
    // reallocation.
    text.reserve(chars + prose.size());
    while (text.size() < chars)
        text += prose;
    text.truncate(chars);
    return text;
}

void run(benchmark::State &state, const QString &text)
{
    if (text.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    for (auto _ : state) {
        const WordsBean bean = StringUtils::_countWords(text);
        benchmark::DoNotOptimize(bean);
    }
    state.SetItemsProcessed(state.iterations() * text.size()); // characters (UTF-16 units) per second
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
    state.counters["chars"] = double(text.size());
}

void BM_CountWords_1M(benchmark::State &state)
{
    // Static, because the library may call a benchmark function several times while it settles the
    // iteration count.
    static const QString text = readProse();
    run(state, text);
}

void BM_CountWords_10MB(benchmark::State &state)
{
    static const QString prose = readProse();
    static const QString text = prose.isEmpty() ? QString() : proseOfBytes(prose, 10 * 1000 * 1000);
    run(state, text);
}

} // namespace

BENCHMARK(BM_CountWords_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountWords_10MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
