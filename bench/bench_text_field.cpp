// Cost of one committed character in a long chapter, with and without find marks, and of loading it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTextCursor>
#include <QWindow>

#include "bench_support.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

void commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

void compose(QWidget *target, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(target, &event);
}

// One keystroke of the typing benchmarks, kept out of line so an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect=keystroke).
[[gnu::noinline]] void keystroke(OvTextField &field, const QString &character, bool composed)
{
    if (composed)
        compose(field.edit(), QStringLiteral("de"));
    commit(field.edit(), character);
    field.edit()->viewport()->repaint();
}

enum Caret
{
    Start,
    Middle,
    End
};

// Median and 99th percentile of the single keystrokes, in milliseconds, beside the benchmark's mean.
void reportPercentiles(benchmark::State &state, std::vector<double> &samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = samples.back();
}

// One character committed through the input method at the caret, reported to the change handler, and the
// view (1000 px wide, 18 px text at 1.8 line height) repainted at once. With `composed`, the character is first
// composed (one pre-edit) and then committed, as a Chinese input method does.
void typeAt(benchmark::State &state, Caret caret, const QString &marks, bool composed = false)
{
    OvTextEditingController controller(BenchSupport::readProse(int(state.range(0))));
    OvTextField field(&controller);
    field.setTextStyle(OvTextStyle{.fontSize = 18, .height = 1.8});
    field.resize(1000, 700);
    field.show();
    // The window is exposed only through the event loop; until then a repaint paints nothing.
    while (!field.windowHandle() || !field.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
    if (!marks.isEmpty())
        controller.find(marks);
    const int length = int(controller.text().size());
    const int position = caret == Start ? 0 : caret == Middle ? length / 2 : length;
    controller.setSelection(position, position);
    field.edit()->ensureCursorVisible();
    field.edit()->viewport()->repaint();
    qsizetype reported = 0;
    QObject::connect(&field, &OvTextField::textChanged, [&](const QString &text) { reported += text.size(); });
    std::vector<double> samples;
    samples.reserve(1 << 16);
    // The character typed alternates with "，" so that the marks grow while typing.
    int typed = 0;
    for (auto _ : state) {
        const QString character = (++typed % 8 == 0) ? QStringLiteral("，") : QStringLiteral("的");
        const auto begin = std::chrono::steady_clock::now();
        keystroke(field, character, composed);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    benchmark::DoNotOptimize(reported);
    state.counters["marks"] = double(controller.findBeans().size());
    reportPercentiles(state, samples);
}

void BM_TypeAtStart(benchmark::State &state)
{
    typeAt(state, Start, {});
}

void BM_TypeInMiddle(benchmark::State &state)
{
    typeAt(state, Middle, {});
}

void BM_TypeAtEnd(benchmark::State &state)
{
    typeAt(state, End, {});
}

void BM_TypeAtStartWithMarks(benchmark::State &state)
{
    typeAt(state, Start, QStringLiteral("，"));
}

void BM_TypeInMiddleWithMarks(benchmark::State &state)
{
    typeAt(state, Middle, QStringLiteral("，"));
}

void BM_TypeAtEndWithMarks(benchmark::State &state)
{
    typeAt(state, End, QStringLiteral("，"));
}

void BM_ComposeInMiddleWithMarks(benchmark::State &state)
{
    typeAt(state, Middle, QStringLiteral("，"), true);
}

void BM_LoadText(benchmark::State &state)
{
    const QString text = BenchSupport::readProse(int(state.range(0)));
    for (auto _ : state) {
        OvTextEditingController controller;
        controller.setText(text);
        benchmark::DoNotOptimize(controller.text().size());
    }
}

void BM_CountMatches(benchmark::State &state)
{
    OvTextEditingController controller(BenchSupport::readProse(int(state.range(0))));
    for (auto _ : state) {
        controller.find(QStringLiteral("，"));
        benchmark::DoNotOptimize(controller.findBeans().size());
    }
}

// Each typing run writes this many characters at one place (one long paragraph), so that runs compare.
// PLUMEO_BENCH_KEYSTROKES sets fewer for a run under an instruction counter.
const int keystrokes = qEnvironmentVariableIntValue("PLUMEO_BENCH_KEYSTROKES") > 0
    ? qEnvironmentVariableIntValue("PLUMEO_BENCH_KEYSTROKES")
    : 1000;

} // namespace

BENCHMARK(BM_TypeAtStart)->Arg(100000)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInMiddle)->Arg(100000)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtEnd)->Arg(100000)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtStartWithMarks)->Arg(100000)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInMiddleWithMarks)->Arg(100000)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtEndWithMarks)->Arg(100000)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeInMiddleWithMarks)->Arg(1000000)->Iterations(keystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadText)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountMatches)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's style, palette and interface font (one Chinese face for every script), as at its start.
    OvThemeUtils::install();
    return BenchSupport::runBenchmarks(argc, argv);
}
