// The open chapter: one keystroke's save (the interface thread's share, the time until the text is stored, and the
// pool's encoding and count of it), the one-step re-formatting of a long body, and the memory of a full undo history on
// a million-character chapter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTemporaryDir>

#include "bench_support.h"
#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/utils/encoded_text.h"
#include "pages/book_page/editor_utils.h"
#include "pages/book_page/tag_field_binding.h"
#include "pages/book_page/tag_logic.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

using namespace BenchSupport;

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

// A stored chapter holding the text, open in a tab whose body field is shown as the editing view shows it.
struct OpenChapter
{
    explicit OpenChapter(const QString &text)
    {
        runToEnd(AppDb::open(QDir(dir.path()).filePath(QStringLiteral("bench.db"))));
        const Book book
            = *runToEnd(BookHelper::insert(QStringLiteral("书"), QString(), QString(), QString(), false, false));
        Article chapter
            = *runToEnd(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("章"), book.id, QString(), false));
        runToEnd(ArticleHelper::updateText(chapter.id, text));
        chapter = *runToEnd(ArticleHelper::queryById(chapter.id));
        tab = new TagLogic(chapter, nullptr);
        field = new OvTextField(tab->textController());
        TagFieldBinding::bind(field, tab, false);
        field->setTextStyle(OvTextStyle{.fontSize = 18, .height = 1.8});
        field->resize(800, 700);
        field->show();
        field->edit()->setFocus();
        const int middle = int(text.size() / 2);
        tab->textController()->setSelection(middle, middle);
        field->edit()->ensureCursorVisible();
    }

    ~OpenChapter()
    {
        runToEnd(ArticleHelper::flushPendingSaves());
        delete field;
        delete tab;
        runToEnd(AppDb::close());
    }

    QTemporaryDir dir;
    TagLogic *tab = nullptr;
    OvTextField *field = nullptr;
};

// One character committed in the middle: the interface thread's part (filters, undo step, the save handed to the
// queue) is timed; the wait until the text is stored is reported beside it, and what the whole keystroke costs
// the process: CPU of every thread (the count on the pool, the save on the database thread, the tab's re-read)
// and the bytes written, both as handed to write calls and as sent to storage.
void BM_KeystrokeSave(benchmark::State &state)
{
    const QString prose = readProse(int(state.range(0)));
    if (prose.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    OpenChapter open(prose);
    double guiCpu = 0;
    double storedMs = 0;
    const double processCpu = processCpuMs();
    const double written = ioBytes("wchar:");
    const double stored = ioBytes("write_bytes:");
    for (auto _ : state) {
        const double cpu = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        commit(open.field->edit(), QStringLiteral("的"));
        guiCpu += threadCpuMs() - cpu;
        state.PauseTiming();
        runToEnd(open.tab->waitForSaves());
        storedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["gui_cpu_ms"] = benchmark::Counter(guiCpu, benchmark::Counter::kAvgIterations);
    state.counters["stored_ms"] = benchmark::Counter(storedMs, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(processCpuMs() - processCpu, benchmark::Counter::kAvgIterations);
    state.counters["wchar_kB"]
        = benchmark::Counter((ioBytes("wchar:") - written) / 1e3, benchmark::Counter::kAvgIterations);
    state.counters["storage_kB"]
        = benchmark::Counter((ioBytes("write_bytes:") - stored) / 1e3, benchmark::Counter::kAvgIterations);
}

// The save's share on the pool at 1M: the bytes and counts of a text with one character more in the middle, by
// the whole text (range 0, the work without a previous save) or from the previous save's (range 1).
void BM_SaveEncoding(benchmark::State &state)
{
    const QString prose = readProse(1'000'000);
    if (prose.isEmpty()) {
        state.SkipWithError("no prose texts");
        return;
    }
    const bool following = state.range(0) == 1;
    const EncodedText previous = EncodedText::of(prose);
    const QString text = QString(prose).insert(prose.size() / 2, QChar(0x7684));
    for (auto _ : state) {
        const EncodedText next = following ? EncodedText::following(previous, text) : EncodedText::of(text);
        benchmark::DoNotOptimize(next.utf8.size());
    }
}

// The re-formatting rule alone, and the tab's command (the rule, then the new body as one undo step).
QString messyProse(int characters)
{
    QString text = readProse(1'000'000).left(characters);
    // Extra spaces, blank lines and missing indents, so that every step of the re-formatting has work.
    text.replace(QStringLiteral("。"), QStringLiteral("。  \n\n\n"));
    text.replace(QStringLiteral("，"), QStringLiteral(" ， "));
    return text;
}

void BM_SmartComposeRule(benchmark::State &state)
{
    const QString text = messyProse(int(state.range(0)));
    if (text.isEmpty()) {
        state.SkipWithError("no prose texts");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorUtils::smartCompose(text).size());
    state.counters["chars"] = double(text.size());
}

void BM_SmartComposeTab(benchmark::State &state)
{
    const QString text = messyProse(int(state.range(0)));
    if (text.isEmpty()) {
        state.SkipWithError("no prose texts");
        return;
    }
    OpenChapter open(text);
    for (auto _ : state) {
        open.tab->smartCompose();
        state.PauseTiming();
        open.tab->undo();
        runToEnd(open.tab->waitForSaves());
        state.ResumeTiming();
    }
}

// Memory of a full history (51 steps) on a million-character chapter: typed characters, and replacements that
// each change one word all through the text (the largest steps a writer makes).
void BM_UndoHistoryMemory(benchmark::State &state)
{
    const QString prose = readProse(1'000'000);
    if (prose.isEmpty()) {
        state.SkipWithError("no prose texts");
        return;
    }
    const bool replacements = state.range(0) == 1;
    for (auto _ : state) {
        OpenChapter open(prose);
        runToEnd(open.tab->waitForSaves());
        const double before = statusMiB("VmRSS:");
        for (int i = 0; i < UndoUtils::maxSteps; ++i) {
            if (replacements) {
                // "的" and "地" swapped back and forth: about 37,000 occurrences each time.
                const QString from = i % 2 == 0 ? QStringLiteral("的") : QStringLiteral("地");
                const QString to = i % 2 == 0 ? QStringLiteral("地") : QStringLiteral("的");
                open.tab->replaceArticle(from, to);
            } else {
                commit(open.field->edit(), QStringLiteral("字"));
            }
            runToEnd(open.tab->waitForSaves());
        }
        state.counters["history_steps"] = open.tab->undoUtils().historyCount();
        state.counters["rss_growth_MiB"] = statusMiB("VmRSS:") - before;
    }
}

} // namespace

BENCHMARK(BM_KeystrokeSave)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartComposeRule)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartComposeTab)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoHistoryMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
