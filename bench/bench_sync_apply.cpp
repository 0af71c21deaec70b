// Applying a sync answer: SyncHelper::applyExchange on an answer that updates 10,000 stored chapters of 1,000
// characters (each keeps its old text as a snapshot), with a history table already holding two snapshots per
// chapter; and a chapter save issued while the apply runs, timed from the apply's end to the save's end.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/database/app_db.h"
#include "core/database/history/history.h"
#include "core/helper/article_helper.h"
#include "core/helper/row_sql.h"
#include "core/sync/sync_helper.h"
#include "core/utils/id_utils.h"

namespace {

using namespace BenchSupport;

constexpr int chapterCount = 10'000;
constexpr int chapterChars = 1'000;
constexpr qint64 start = 1'700'000'000'000;

// A 1,000-character piece of the prose; different seeds give different pieces.
QString piece(const QString &prose, int seed)
{
    return prose.mid((qsizetype(seed) * 7919) % (prose.size() - chapterChars), chapterChars);
}

// The part of it spent in the system (file reads and writes), in ms.
double processSystemMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_stime.tv_usec) / 1e3;
}

struct Library
{
    QString bookId;
    QList<Article> chapters; // as stored
    QString spareId;         // a chapter the answer leaves alone, for the save
};

// Writes the book straight into the tables in one job: chapters in step with the server and two older snapshots
// of each.
Library writeLibrary(const QString &prose)
{
    Library library;
    library.bookId = IdUtils::createUUID();
    for (int i = 0; i <= chapterCount; ++i) {
        Article article;
        RowSql::stampNew(article, IdUtils::createUUID(), start + i);
        article.sync = SyncMark::none;
        article.name = QStringLiteral("第%1章").arg(i + 1);
        article.type = ArticleType::chapter;
        article.bookId = library.bookId;
        article.text = piece(prose, i);
        article.seq = i + 1;
        article.wordsNumText = 900;
        article.wordsNumAll = 1000;
        library.chapters << article;
    }
    library.spareId = library.chapters.takeLast().id;
    const QList<Article> all = library.chapters;
    const QString spareId = library.spareId;
    const QString bookId = library.bookId;
    runToEnd(AppDb::run([all, spareId, bookId, prose](QSqlDatabase &db) {
        SqlUtils::inTransaction(db, [&] {
            Book book;
            RowSql::stampNew(book, bookId, start);
            book.name = QStringLiteral("长书");
            RowSql::insert(db, book);
            for (const Article &article : all) {
                RowSql::insert(db, article);
                for (int k = 0; k < 2; ++k) {
                    History history;
                    RowSql::stampNew(history, IdUtils::createUUID(), start - 1000 * (k + 1));
                    history.articleId = article.id;
                    history.text = piece(prose, int(article.seq) + 31 * (k + 1));
                    RowSql::insert(db, history);
                }
            }
            Article spare = all.first();
            spare.id = spareId;
            spare.seq = chapterCount + 1;
            RowSql::insert(db, spare);
        });
    }));
    return library;
}

struct Timings
{
    QElapsedTimer clock;
    qint64 applyEndNs = -1;
    qint64 saveEndNs = -1;
};

QCoro::Task<> timedApply(SyncTableData answer, std::shared_ptr<Timings> timings)
{
    co_await SyncHelper::applyExchange({}, std::move(answer));
    timings->applyEndNs = timings->clock.nsecsElapsed();
}

QCoro::Task<> timedSave(QString articleId, QString text, std::shared_ptr<Timings> timings)
{
    co_await ArticleHelper::updateText(std::move(articleId), std::move(text));
    timings->saveEndNs = timings->clock.nsecsElapsed();
}

// The apply first, then a save issued at once, while the apply holds the database thread.
QCoro::Task<> applyWithSave(SyncTableData answer, QString articleId, QString text, std::shared_ptr<Timings> timings)
{
    QCoro::Task<> apply = timedApply(std::move(answer), timings);
    QCoro::Task<> save = timedSave(std::move(articleId), std::move(text), timings);
    co_await std::move(apply);
    co_await std::move(save);
}

void BM_SyncApplyUpdates(benchmark::State &state)
{
    const QString prose = readProse(100'000);
    if (prose.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    double extraMiB = 0;
    double saveAfterMs = 0;
    double cpuMs = 0;
    double systemMs = 0;
    int round = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        runToEnd(AppDb::open(QDir(dir.path()).filePath(QStringLiteral("bench.db"))));
        const Library library = writeLibrary(prose);
        SyncTableData answer;
        for (const Article &stored : library.chapters) {
            Article changed = stored;
            changed.sync = SyncMark::update;
            changed.updateTime = start + 1'000'000;
            changed.text = piece(prose, int(stored.seq) + 5000);
            answer.rows<Article>() << changed;
        }

        const double rssBefore = statusMiB("VmRSS:");
        resetPeak();
        const double cpuBefore = processCpuMs();
        const double systemBefore = processSystemMs();
        auto timings = std::make_shared<Timings>();
        timings->clock.start();
        runToEnd(applyWithSave(std::move(answer), library.spareId,
            QStringLiteral("　　应用同步时写下的一句话。%1").arg(round++), timings));
        state.SetIterationTime(double(timings->applyEndNs) / 1e9);
        cpuMs = std::max(cpuMs, processCpuMs() - cpuBefore);
        systemMs = std::max(systemMs, processSystemMs() - systemBefore);
        extraMiB = std::max(extraMiB, statusMiB("VmHWM:") - rssBefore);
        saveAfterMs = std::max(saveAfterMs, double(timings->saveEndNs - timings->applyEndNs) / 1e6);
        runToEnd(AppDb::close());
    }
    state.counters["chapters"] = chapterCount;
    state.counters["extra_MiB"] = extraMiB;
    state.counters["save_after_apply_ms"] = saveAfterMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["system_ms"] = systemMs;
}

} // namespace

BENCHMARK(BM_SyncApplyUpdates)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
