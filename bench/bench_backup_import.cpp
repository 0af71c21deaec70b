// Importing a backup of 5,000 chapters of 2,000 characters (50 volumes of 100 chapters and 20 related notes):
// OvFileUtils::importOvFile from the unpacking to the last row, into a fresh database each time. While it runs a
// 10 ms timer ticks on the calling thread; the longest gap between two ticks is how long the window would freeze.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "bench_support.h"
#include "core/backup/ov_file_utils.h"
#include "core/database/app_db.h"
#include "core/utils/path_utils.h"

using namespace BenchSupport;

namespace {

// Builds one zip archive up front, then imports it repeatedly, each round into its own newly
// opened database file. Opening, closing and deleting the database sit between PauseTiming and
// ResumeTiming, so the reported time covers the import alone. The tick gap is kept per round and
// its maximum over all rounds becomes a counter.
constexpr int chapterCount = 5000;
constexpr int chapterChars = 2000;
constexpr int chaptersPerVolume = 100;
constexpr int noteCount = 20;

bool addEntry(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    // A short write counts as failure, and the error is read only after close, because closing
    // flushes the compressed data and can itself fail.
    const bool written = out.write(bytes) == bytes.size();
    out.close();
    return written && out.getZipError() == UNZ_OK;
}

// The backup: chapters cut from the generated prose, each starting at another place so that no two are equal.
qint64 writeArchive(const QString &path, const QString &prose)
{
    // Returns the UTF-8 size of the chapter entry alone, without the notes, or -1 when any step of
    // writing fails.
    QString chapters = QStringLiteral("书名：长篇\n作者：某人\n标签：连载\n");
    chapters.reserve(qsizetype(chapterCount) * (chapterChars + 40));
    for (int i = 0; i < chapterCount; ++i) {
        // The prose must be longer than chapterChars, or the modulus is zero or negative. With
        // 1,000,000 characters the modulus is 998,000: chapter index 126 starts at 997,794 and
        // index 127 wraps round to 7,713.
        const qsizetype start = (qsizetype(i) * 7919) % (prose.size() - chapterChars);
        chapters += QStringLiteral("第%1卷 | 第%2章\n").arg(i / chaptersPerVolume + 1).arg(i + 1);
        // Heading lines use " | " as their separator, so it is replaced in the body to keep prose
        // from looking like a heading.
        chapters += prose.mid(start, chapterChars).replace(QStringLiteral(" | "), QStringLiteral("｜"));
        chapters += QLatin1Char('\n');
    }
    QString notes;
    for (int i = 0; i < noteCount; ++i)
        notes += QStringLiteral(" | 设定%1\n").arg(i + 1) + prose.mid(i * 500, 500) + QLatin1Char('\n');
    const QByteArray chapterBytes = chapters.toUtf8();
    QuaZip zip(path);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate) || !addEntry(zip, QStringLiteral("正文.txt"), chapterBytes)
        || !addEntry(zip, QStringLiteral("作品相关.txt"), notes.toUtf8()))
        return -1;
    zip.close();
    // Closing writes the zip's central directory, so success is known only now.
    return zip.getZipError() == UNZ_OK ? chapterBytes.size() : -1;
}

void BM_BackupImport(benchmark::State &state)
{
    const QString prose = readProse(1'000'000);
    if (prose.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    QTemporaryDir dir;
    // Qt takes its temporary path from TMPDIR on Unix, so this is set before the paths are
    // initialised.
    qputenv("TMPDIR", dir.path().toUtf8());
    PathUtils::init();
    const QString archive = QDir(dir.path()).filePath(QStringLiteral("长篇.ov"));
    const qint64 textBytes = writeArchive(archive, prose);
    if (textBytes < 0) {
        state.SkipWithError("cannot write the archive");
        return;
    }

    double longestGap = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = QDir(dir.path()).filePath(QStringLiteral("bench%1.db").arg(round++));
        runToEnd(AppDb::open(db));
        QElapsedTimer sinceTick;
        qint64 gap = 0;
        QTimer ticker;
        ticker.setInterval(10);
        // restart() returns the milliseconds since the previous tick and starts the next
        // measurement in one step.
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { gap = std::max(gap, sinceTick.restart()); });
        state.ResumeTiming();

        sinceTick.start();
        ticker.start();
        runToEnd(OvFileUtils::importOvFile(archive));
        // Counts the stretch after the last tick. If the import blocked the loop for 300 ms
        // without one tick, the gap would otherwise stay 0.
        gap = std::max(gap, sinceTick.elapsed());
        ticker.stop();

        state.PauseTiming();
        longestGap = std::max(longestGap, double(gap));
        runToEnd(AppDb::close());
        QFile::remove(db);
        state.ResumeTiming();
    }
    state.counters["text_MiB"] = double(textBytes) / (1 << 20);
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["peak_MiB"] = peakMiB();
}

} // namespace

BENCHMARK(BM_BackupImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
