// The catalogue tree of a long book: BookHelper::queryCatalogNodes for 50 volumes of 100 chapters of 2,000
// characters each, in a library that also holds a second book of the same size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/database/app_db.h"
#include "core/helper/book_helper.h"
#include "core/helper/row_sql.h"
#include "core/utils/id_utils.h"

namespace {

using namespace BenchSupport;

// Fills a temporary database with two equally large books through direct row inserts, then times
// repeated catalogue queries for the first one. The second book is there only as rows the query
// has to leave out. The children of the returned nodes are summed, which both uses the result and
// reports how many chapters came back.
constexpr int volumeCount = 50;
constexpr int chaptersPerVolume = 100;
constexpr int chapterChars = 2'000;
constexpr qint64 start = 1'700'000'000'000;

// Writes a book straight into the tables in one job; returns its id.
QString writeBook(const QString &prose, int seqBase)
{
    const QString bookId = IdUtils::createUUID();
    runToEnd(AppDb::run([bookId, prose, seqBase](QSqlDatabase &db) {
        // One transaction spans all 5,051 inserts, so the rows are not committed one by one.
        SqlUtils::inTransaction(db, [&] {
            Book book;
            RowSql::stampNew(book, bookId, start);
            book.name = QStringLiteral("长书");
            RowSql::insert(db, book);
            // Volumes and chapters draw from one running number: volume 1 gets 1, its chapters 2
            // to 101, volume 2 gets 102. A book uses 5,050 numbers, so bases 0 and 1,000,000
            // cannot overlap. It is 64-bit because seq * 7919 passes the 32-bit range in the
            // second book.
            qint64 seq = seqBase;
            for (int v = 0; v < volumeCount; ++v) {
                Volume volume;
                RowSql::stampNew(volume, IdUtils::createUUID(), start + v);
                volume.name = QStringLiteral("第%1卷").arg(v + 1);
                volume.bookId = bookId;
                volume.seq = ++seq;
                RowSql::insert(db, volume);
                for (int c = 0; c < chaptersPerVolume; ++c) {
                    Article article;
                    RowSql::stampNew(article, IdUtils::createUUID(), start + seq);
                    article.name = QStringLiteral("第%1章").arg(v * chaptersPerVolume + c + 1);
                    article.type = ArticleType::chapter;
                    article.bookId = bookId;
                    article.volumeId = volume.id;
                    // Reads seq before the increment below, so the first chapter of the first book
                    // starts at 7,919. The prose must be longer than chapterChars.
                    article.text = prose.mid((seq * 7919) % (prose.size() - chapterChars), chapterChars);
                    article.seq = ++seq;
                    // Fixed counts, not derived from the text.
                    article.wordsNumText = 1800;
                    article.wordsNumAll = 2000;
                    RowSql::insert(db, article);
                }
            }
        });
    }));
    return bookId;
}

void BM_CatalogNodes(benchmark::State &state)
{
    const QString prose = readProse(100'000);
    if (prose.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    QTemporaryDir dir;
    runToEnd(AppDb::open(QDir(dir.path()).filePath(QStringLiteral("bench.db"))));
    const QString bookId = writeBook(prose, 0);
    writeBook(prose, 1'000'000);

    qsizetype chapters = 0;
    for (auto _ : state) {
        const QList<OvNode> nodes = runToEnd(BookHelper::queryCatalogNodes(bookId, {}));
        // Reset each round, so the counter shows one query's total, 50 * 100 = 5,000 for a full
        // tree, and not a sum over iterations.
        chapters = 0;
        for (const OvNode &node : nodes)
            chapters += node.children.size();
        benchmark::DoNotOptimize(chapters);
    }
    state.counters["chapters"] = double(chapters);
    runToEnd(AppDb::close());
}

} // namespace

BENCHMARK(BM_CatalogNodes)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
