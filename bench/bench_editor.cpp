// The editing screen as the writer uses it: EditorPageDesktop at 1280 by 800 with a chapter of generated prose
// open in a tab. One character committed through the input method with the viewport painted and the save queued
// (caret at the start, middle and end; also with every find mark of "的" and of "，" on), opening a chapter until
// its first frame, opening ten restored tabs, a keystroke in one paragraph of 100,000 and of 1,000,000 characters,
// opening that paragraph and pasting one of 5,000,000, and the time from a keystroke until its text is stored.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include "bench_support.h"
#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/sp_utils.h"
#include "desktop/editor_page_desktop.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/root_navigator.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"

using namespace BenchSupport;

namespace {

struct Screen
{
    QWidget *window = nullptr;
    OvNavigator *navigator = nullptr;
};

Screen &screen()
{
    static Screen s;
    return s;
}

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Runs the event loop for that long.
void idle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename F> void waitUntil(F condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Article newChapter(const Book &book, const QString &text)
{
    const Article chapter
        = *runToEnd(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("章"), book.id, QString(), false));
    runToEnd(ArticleHelper::updateText(chapter.id, text));
    return *runToEnd(ArticleHelper::queryById(chapter.id));
}

Book newBook()
{
    return *runToEnd(BookHelper::insert(QStringLiteral("书"), QString(), QString(), QString(), false, false));
}

// The editing screen of the book, opened as the shelf opens it.
BookLogic *openScreen(const Book &book)
{
    EditorPageDesktop::start(book);
    BookLogic *logic = nullptr;
    waitUntil([&] { return (logic = LogicUtils::find<BookLogic>()) != nullptr; });
    settle();
    return logic;
}

void closeScreen()
{
    if (auto *page = screen().window->findChild<EditorPageDesktop *>())
        OvNavigator::back(page);
    settle();
    runToEnd(ArticleHelper::flushPendingSaves());
    settle();
}

OvPlainTextEdit *bodyOf(const Article &chapter)
{
    auto *editor = screen().window->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id);
    return editor && editor->textField() ? editor->textField()->edit() : nullptr;
}

void commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

// Paints now what the window would paint in its next frame: the regions its widgets marked for update.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// One keystroke of the typing benchmarks, kept out of line so an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect=keystroke): the character committed, then the frame it causes
// painted.
[[gnu::noinline]] void keystroke(OvPlainTextEdit *edit)
{
    commit(edit, QStringLiteral("的"));
    paintPending();
}

enum class Caret
{
    Start,
    Middle,
    End
};

// Adds up the area of the body's paint events, to show how much of the viewport a keystroke repaints.
class PaintedArea final : public QObject
{
public:
    explicit PaintedArea(QWidget *target)
        : m_target(target)
    {
        target->installEventFilter(this);
    }
    ~PaintedArea() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }
    double pixels = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target && event->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += double(r.width()) * r.height();
        }
        return false;
    }

private:
    QPointer<QWidget> m_target;
};

// The generated prose of `chars` characters without its line breaks: one paragraph, as pasted together from many web
// pages. Empty, with the benchmark marked skipped, where the texts are missing.
QString oneParagraphProse(benchmark::State &state, int chars)
{
    QString text = readProse(chars);
    if (text.isEmpty())
        state.SkipWithError("set PLUMEO_BENCH_TEXTS");
    text.remove(QLatin1Char('\n'));
    return text;
}

void report(benchmark::State &state, std::vector<qint64> samples, qsizetype chars)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = double(samples[samples.size() / 2]) / 1e6;
    state.counters["p99_ms"] = double(samples[std::min(samples.size() - 1, samples.size() * 99 / 100)]) / 1e6;
    state.counters["chars"] = double(chars);
}

// One committed character per iteration; the events the save and the re-read cause run between keystrokes.
void typeAt(benchmark::State &state, Caret caret, const QString &marks, bool oneParagraph)
{
    QString text = readProse(int(state.range(0)));
    if (text.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS to a folder made by bench/gen_prose.py (scripts/run-bench.sh)");
        return;
    }
    if (oneParagraph)
        text.remove(QLatin1Char('\n'));
    const Book book = newBook();
    const Article chapter = newChapter(book, text);
    BookLogic *logic = openScreen(book);
    logic->openTabPage(chapter, false);
    settle();
    OvPlainTextEdit *edit = bodyOf(chapter);
    TagLogic *tab = logic->curTagLogic().value();
    const int size = int(text.size());
    const int at = caret == Caret::Start ? 0 : caret == Caret::Middle ? size / 2 : size;
    edit->setFocus();
    tab->textController()->setSelection(at, at);
    edit->ensureCursorVisible();
    if (!marks.isEmpty()) {
        tab->find(marks);
        waitUntil([&] { return tab->findCount().value() > 0; });
    }
    screen().window->repaint();
    settle();
    // A writer starts typing a moment after the chapter shows, and the view does its idle work meanwhile.
    idle(500);

    std::vector<qint64> samples;
    samples.reserve(512);
    PaintedArea painted(edit->viewport());
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        keystroke(edit);
        const qint64 ns = clock.nsecsElapsed();
        state.SetIterationTime(double(ns) / 1e9);
        samples.push_back(ns);
        QCoreApplication::processEvents();
    }
    report(state, samples, size);
    // Share of the body's viewport repainted per keystroke.
    const QSize viewport = edit->viewport()->size();
    state.counters["painted"] = samples.empty() || viewport.isEmpty()
        ? 0
        : painted.pixels / double(samples.size()) / (double(viewport.width()) * viewport.height());
    state.counters["marks"] = marks.isEmpty() ? 0 : double(tab->findCount().value());
    closeScreen();
}

void BM_CommitStart(benchmark::State &state)
{
    typeAt(state, Caret::Start, QString(), false);
}
void BM_CommitMiddle(benchmark::State &state)
{
    typeAt(state, Caret::Middle, QString(), false);
}
void BM_CommitEnd(benchmark::State &state)
{
    typeAt(state, Caret::End, QString(), false);
}
void BM_CommitMiddleMarksDe(benchmark::State &state)
{
    typeAt(state, Caret::Middle, QStringLiteral("的"), false);
}
void BM_CommitMiddleMarksComma(benchmark::State &state)
{
    typeAt(state, Caret::Middle, QStringLiteral("，"), false);
}
void BM_CommitOneParagraph(benchmark::State &state)
{
    typeAt(state, Caret::Middle, QString(), true);
}

// Opens the chapter's tab and times it until its first frame, as the iteration's time.
void openTabTimed(benchmark::State &state, BookLogic *logic, const Article &chapter)
{
    QElapsedTimer clock;
    clock.start();
    logic->openTabPage(chapter, false);
    QCoreApplication::sendPostedEvents();
    screen().window->repaint();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
}

// From opening the tab until its first frame is painted; the resident memory with it open.
void BM_OpenChapter(benchmark::State &state)
{
    const QString text = readProse(int(state.range(0)));
    if (text.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS");
        return;
    }
    const Book book = newBook();
    const Article chapter = newChapter(book, text);
    BookLogic *logic = openScreen(book);
    double resident = 0;
    for (auto _ : state) {
        openTabTimed(state, logic, chapter);
        resident = residentMiB();
        logic->closeAllTabPage();
        settle();
    }
    state.counters["rss_open_MiB"] = resident;
    state.counters["peak_MiB"] = peakMiB();
    closeScreen();
}

// A chapter of one paragraph of a million characters (the prose without its line breaks), as pasted together from
// many web pages: from opening the tab until its first frame, then revealing the place 15,000 characters in (close
// enough to the top that every piece on the way is fitted to its lines), then moving the caret to its middle and its
// end, each until the frame that shows it; the characters Qt laid out for each.
void BM_OpenOneParagraph(benchmark::State &state)
{
    const QString text = oneParagraphProse(state, int(state.range(0)));
    if (text.isEmpty())
        return;
    const Book book = newBook();
    const Article chapter = newChapter(book, text);
    BookLogic *logic = openScreen(book);
    qint64 longestJump = 0;
    qint64 revealNear = 0;
    double laidOutOpen = 0;
    double laidOutNear = 0;
    double laidOutJumps = 0;
    for (auto _ : state) {
        openTabTimed(state, logic, chapter);
        TagLogic *tab = logic->curTagLogic().value();
        const OvLineHeightLayout *layout = tab->textController()->layout();
        laidOutOpen = double(layout->laidOutCharacters());
        OvPlainTextEdit *edit = bodyOf(chapter);
        QElapsedTimer clock;
        clock.start();
        edit->revealPosition(15'000, 0.5);
        QCoreApplication::sendPostedEvents();
        paintPending();
        revealNear = std::max(revealNear, clock.nsecsElapsed());
        laidOutNear = double(layout->laidOutCharacters()) - laidOutOpen;
        edit->setFocus();
        for (const qsizetype at : {text.size() / 2, text.size()}) {
            clock.start();
            tab->textController()->setSelection(int(at), int(at));
            edit->ensureCursorVisible();
            QCoreApplication::sendPostedEvents();
            paintPending();
            longestJump = std::max(longestJump, clock.nsecsElapsed());
        }
        laidOutJumps = double(layout->laidOutCharacters()) - laidOutOpen - laidOutNear;
        logic->closeAllTabPage();
        settle();
    }
    state.counters["reveal_near_ms"] = double(revealNear) / 1e6;
    state.counters["laid_out_near"] = laidOutNear;
    state.counters["jump_ms"] = double(longestJump) / 1e6;
    state.counters["laid_out_open"] = laidOutOpen;
    state.counters["laid_out_jumps"] = laidOutJumps;
    closeScreen();
}

// Sets `done` once the saves under way are stored.
QCoro::Task<> noteSavesStored(bool &done)
{
    co_await ArticleHelper::flushPendingSaves();
    done = true;
}

// A paste of millions of characters without a line break into a short chapter, until the frame that shows its end;
// the chapter is emptied again between pastes. The paste goes in in steps with the event loop running between them:
// the longest turn of the loop (the key press with the first step, then each later step with the frame it causes) is
// the longest the window is blocked. The turns after the last step, until the save is stored and a tenth of a second
// more, are timed too (what the save and the tab's reading back of the stored row do on the interface thread).
void BM_PasteOneParagraph(benchmark::State &state)
{
    const QString prose = oneParagraphProse(state, 1'000'000);
    if (prose.isEmpty())
        return;
    QString pasted;
    while (pasted.size() < state.range(0))
        pasted += prose;
    pasted.truncate(state.range(0));
    const Book book = newBook();
    const Article chapter = newChapter(book, QStringLiteral("　　开头。"));
    BookLogic *logic = openScreen(book);
    logic->openTabPage(chapter, false);
    settle();
    OvPlainTextEdit *edit = bodyOf(chapter);
    TagLogic *tab = logic->curTagLogic().value();
    edit->setFocus();
    QApplication::clipboard()->setText(pasted);
    qint64 longestTurn = 0;
    qint64 firstTurn = 0;
    qint64 lastTurn = 0;
    qint64 afterTurn = 0;
    for (auto _ : state) {
        tab->textController()->setSelection(5, 5);
        settle();
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(edit, &press);
        QCoreApplication::sendPostedEvents();
        paintPending();
        firstTurn = std::max(firstTurn, clock.nsecsElapsed());
        qint64 turnTime = 0;
        while (tab->textController()->isWriting()) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents();
            paintPending();
            turnTime = turn.nsecsElapsed();
            longestTurn = std::max(longestTurn, turnTime);
        }
        lastTurn = std::max(lastTurn, turnTime);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (tab->textController()->text().size() < pasted.size())
            state.SkipWithError("the paste did not arrive");
        bool stored = false;
        QCoro::Task<> saves = noteSavesStored(stored);
        QElapsedTimer since;
        while (!stored || !since.isValid() || since.elapsed() < 100) {
            if (stored && !since.isValid())
                since.start();
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents();
            paintPending();
            afterTurn = std::max(afterTurn, turn.nsecsElapsed());
            // Between turns, as the loop would wait for the next event.
            QThread::usleep(200);
        }
        tab->setText(OvTextValue{QStringLiteral("　　开头。")});
        runToEnd(ArticleHelper::flushPendingSaves());
        settle();
    }
    state.counters["chars"] = double(pasted.size());
    state.counters["longest_turn_ms"] = double(std::max(longestTurn, firstTurn)) / 1e6;
    state.counters["first_turn_ms"] = double(firstTurn) / 1e6;
    state.counters["last_turn_ms"] = double(lastTurn) / 1e6;
    state.counters["after_turn_ms"] = double(afterTurn) / 1e6;
    closeScreen();
}

// Ten stored tabs of 100,000 characters each, reopened with the screen, until the current one is painted.
void BM_OpenTenRestoredTabs(benchmark::State &state)
{
    const QString text = readProse(100'000);
    if (text.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS");
        return;
    }
    const Book book = newBook();
    QStringList ids;
    for (int i = 0; i < BookLogic::maxTabs; ++i)
        ids << newChapter(book, text).id;
    runToEnd(SpUtils::putString(BookLogic::tabIdsKey(book.id), ids.join(QLatin1Char(','))));
    runToEnd(SpUtils::putString(BookLogic::tabCurIdKey(book.id), ids.last()));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        BookLogic *logic = openScreen(book);
        waitUntil([&] { return logic->tagLogics().size() == BookLogic::maxTabs && logic->curTagLogic().value(); });
        QCoreApplication::sendPostedEvents();
        screen().window->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        closeScreen();
    }
}

// From a committed character until the chapter's text with it is in the database.
void BM_KeystrokeToStored(benchmark::State &state)
{
    const QString text = readProse(int(state.range(0)));
    if (text.isEmpty()) {
        state.SkipWithError("set PLUMEO_BENCH_TEXTS");
        return;
    }
    const Book book = newBook();
    const Article chapter = newChapter(book, text);
    BookLogic *logic = openScreen(book);
    logic->openTabPage(chapter, false);
    settle();
    OvPlainTextEdit *edit = bodyOf(chapter);
    edit->setFocus();
    const int middle = int(text.size() / 2);
    logic->curTagLogic().value()->textController()->setSelection(middle, middle);
    std::vector<qint64> samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        commit(edit, QStringLiteral("的"));
        runToEnd(ArticleHelper::waitForSaves(chapter.id));
        const qint64 ns = clock.nsecsElapsed();
        state.SetIterationTime(double(ns) / 1e9);
        samples.push_back(ns);
    }
    report(state, samples, text.size());
    closeScreen();
}

// Keystrokes per typing case; PLUMEO_BENCH_KEYSTROKES sets fewer for a run under an instruction counter.
int keystrokes(int usual)
{
    const int set = qEnvironmentVariableIntValue("PLUMEO_BENCH_KEYSTROKES");
    return set > 0 ? set : usual;
}

} // namespace

BENCHMARK(BM_OpenChapter)->Arg(1'000'000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitStart)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(keystrokes(300))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitMiddle)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(keystrokes(300))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitEnd)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(keystrokes(300))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitMiddleMarksDe)
    ->Arg(1'000'000)
    ->Iterations(keystrokes(300))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitMiddleMarksComma)
    ->Arg(1'000'000)
    ->Iterations(keystrokes(300))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitOneParagraph)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(keystrokes(100))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneParagraph)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteOneParagraph)->Arg(5'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTenRestoredTabs)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeToStored)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // A profile of its own: the benchmark never touches the writer's folders.
    QTemporaryDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(home.path()).filePath(QString::fromLatin1(name)).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SpUtils::init(QDir(home.path()).filePath(QStringLiteral("preferences.json")));
    // The program's style, palette and interface font (one Chinese face for every script), as at its start.
    OvThemeUtils::install();
    runToEnd(AppDb::open(QDir(home.path()).filePath(QStringLiteral("bench.db"))));
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(1280, 800);
    screen().window = &window;
    screen().navigator = RootNavigator::install(&window);
    window.show();
    settle();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    runToEnd(ArticleHelper::flushPendingSaves());
    runToEnd(AppDb::close());
    return 0;
}
