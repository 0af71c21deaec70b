// The search dialog over a library of 10,000,000 characters: 5,000 chapters of 2,000 characters cut from the 1M
// prose (50 volumes of 100 chapters in 10 books) and 100 related notes. Each iteration submits a key to a shown
// SearchPage and waits until its result list is built and laid out: the four queries, the names of books and
// volumes, the snippets, the marked rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "bench_support.h"
#include "core/database/app_db.h"
#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/database/volume/volume.h"
#include "core/helper/row_sql.h"
#include "core/setting/sp_utils.h"
#include "core/utils/path_utils.h"
#include "pages/search_page/search_page.h"
#include "pages/search_page/search_page_logic.h"

using namespace BenchSupport;

namespace {

constexpr int bookCount = 10;
constexpr int volumesPerBook = 5;
constexpr int chaptersPerVolume = 100;
constexpr int chapterChars = 2000;
constexpr int notesPerBook = 10;

// Writes the library straight into the tables in one transaction.
void writeLibrary(const QString &prose)
{
    runToEnd(AppDb::run([prose](QSqlDatabase &db) {
        db.transaction();
        int chapter = 0;
        for (int b = 0; b < bookCount; ++b) {
            Book book;
            RowSql::stampNew(book, QStringLiteral("book%1").arg(b), 1000 + b);
            book.name = QStringLiteral("长篇%1").arg(b + 1);
            book.author = QStringLiteral("某人");
            book.seq = b;
            RowSql::insert(db, book);
            for (int v = 0; v < volumesPerBook; ++v) {
                Volume volume;
                RowSql::stampNew(volume, QStringLiteral("vol%1-%2").arg(b).arg(v), 1000 + v);
                volume.bookId = book.id;
                volume.name = QStringLiteral("第%1卷").arg(v + 1);
                volume.seq = v;
                RowSql::insert(db, volume);
                for (int c = 0; c < chaptersPerVolume; ++c, ++chapter) {
                    Article article;
                    RowSql::stampNew(article, QStringLiteral("ch%1").arg(chapter), 1000 + chapter);
                    article.type = ArticleType::chapter;
                    article.bookId = book.id;
                    article.volumeId = volume.id;
                    article.name = QStringLiteral("第%1章").arg(chapter + 1);
                    const qsizetype start = (qsizetype(chapter) * 7919) % (prose.size() - chapterChars);
                    article.text = prose.mid(start, chapterChars);
                    article.seq = chapter;
                    RowSql::insert(db, article);
                }
            }
            for (int n = 0; n < notesPerBook; ++n) {
                Article note;
                RowSql::stampNew(note, QStringLiteral("note%1-%2").arg(b).arg(n), 1000 + n);
                note.type = ArticleType::relate;
                note.bookId = book.id;
                note.name = QStringLiteral("设定%1").arg(n + 1);
                note.text = prose.mid(n * 500, 500);
                note.seq = n;
                RowSql::insert(db, note);
            }
        }
        db.commit();
    }));
}

struct Library
{
    QTemporaryDir dir;
    bool ready = false;

    Library()
    {
        const QString prose = readProse(1'000'000);
        if (prose.isEmpty())
            return;
        qputenv("TMPDIR", dir.path().toUtf8());
        PathUtils::init();
        SpUtils::init(QDir(dir.path()).filePath(QStringLiteral("prefs.json")));
        runToEnd(AppDb::open(QDir(dir.path()).filePath(QStringLiteral("search.db"))));
        writeLibrary(prose);
        ready = true;
    }
};

Library &library()
{
    static Library s_library;
    return s_library;
}

void settleWindow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Key to shown result list, over every book (arg 0) or one book (arg 1).
void runSearch(benchmark::State &state, const QString &key)
{
    if (!library().ready) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    const bool inBook = state.range(0) == 1;
    QWidget window;
    window.resize(800, 700);
    auto *layout = new QVBoxLayout(&window);
    Book book;
    book.id = QStringLiteral("book0");
    book.name = QStringLiteral("长篇1");
    auto *page = new SearchPage(inBook ? std::optional<Book>(book) : std::nullopt);
    layout->addWidget(page);
    window.show();
    settleWindow();
    qsizetype hits = 0;
    for (auto _ : state) {
        runToEnd(page->logic()->onTapSearch(key));
        // The result part rebuilds on the next turn of the event loop; it counts as shown once laid out.
        settleWindow();
        QWidget *result = page->findChild<QWidget *>(QStringLiteral("searchResult"));
        if (!result) {
            state.SkipWithError("no result list was built");
            return;
        }
        result->ensurePolished();
        result->layout()->activate();
        state.PauseTiming();
        const SearchResult &shown = page->logic()->result().value();
        hits = shown.books.size() + shown.volumes.size() + shown.chapters.size() + shown.relates.size();
        // Back to the history so that the next submit builds the list again.
        runToEnd(page->logic()->onTapSearch(QString()));
        settleWindow();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(hits);
}

void BM_SearchCommonKey(benchmark::State &state)
{
    // In nearly every chapter: every group stops at 200 rows.
    runSearch(state, QStringLiteral("雪"));
}

void BM_SearchRareKey(benchmark::State &state)
{
    runSearch(state, QStringLiteral("卫山"));
}

void BM_SearchNoHit(benchmark::State &state)
{
    runSearch(state, QStringLiteral("月光宝盒"));
}

} // namespace

BENCHMARK(BM_SearchCommonKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchRareKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchNoHit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
