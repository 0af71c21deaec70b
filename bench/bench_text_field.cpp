// Cost of one committed character in a long chapter, with and without find marks, and of loading it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QTextCursor>

#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

QString prose(int characters)
{
    QFile file(qEnvironmentVariable("PLUMEO_BENCH_TEXTS") + QStringLiteral("/prose_%1.txt").arg(characters));
    if (!file.open(QIODevice::ReadOnly))
        return QString(characters, QChar(0x6587));
    return QString::fromUtf8(file.readAll());
}

void commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

void typeInMiddle(benchmark::State &state, bool marks)
{
    OvTextEditingController controller(prose(int(state.range(0))));
    OvTextField field(&controller);
    field.setTextStyle(OvTextStyle{.fontSize = 18, .height = 1.8});
    field.resize(800, 700);
    field.show();
    if (marks)
        controller.find(QStringLiteral("的"));
    const int middle = int(controller.text().size() / 2);
    controller.setSelection(middle, middle);
    field.edit()->ensureCursorVisible();
    qsizetype reported = 0;
    QObject::connect(&field, &OvTextField::textChanged, [&](const QString &text) { reported += text.size(); });
    for (auto _ : state) {
        commit(field.edit(), QStringLiteral("的"));
        field.edit()->viewport()->repaint();
    }
    benchmark::DoNotOptimize(reported);
}

void BM_TypeInMiddle(benchmark::State &state)
{
    typeInMiddle(state, false);
}

void BM_TypeInMiddleWithFindMarks(benchmark::State &state)
{
    typeInMiddle(state, true);
}

void BM_LoadText(benchmark::State &state)
{
    const QString text = prose(int(state.range(0)));
    for (auto _ : state) {
        OvTextEditingController controller;
        controller.setText(text);
        benchmark::DoNotOptimize(controller.text().size());
    }
}

void BM_CountMatches(benchmark::State &state)
{
    OvTextEditingController controller(prose(int(state.range(0))));
    for (auto _ : state) {
        controller.find(QStringLiteral("的"));
        benchmark::DoNotOptimize(controller.findBeans().size());
    }
}

} // namespace

BENCHMARK(BM_TypeInMiddle)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInMiddleWithFindMarks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadText)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountMatches)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
