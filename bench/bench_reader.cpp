// Cutting a chapter into reading pages with the real font, as the reading mode does when it opens an article or
// after a change of size or spacing, and laying a long chapter out as the chapter picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>

#include "bench_support.h"
#include "pages/reader_page/reader_text_layout.h"
#include "pages/reader_page/reader_utils.h"
#include "pages/share_image_page/share_picture.h"

namespace {

OvTextStyle readerStyle()
{
    OvTextStyle style;
    style.fontSize = 17 * 0.95;
    style.height = 18 / 25.0 + 1;
    style.fontFamily = QStringLiteral("Noto Sans CJK SC");
    return style;
}

// The cut as written out: every candidate of the search laid out on its own.
class SeparateLayouts final : public ReaderTextMeasurer
{
public:
    explicit SeparateLayouts(const OvTextStyle &style)
        : m_layout(style)
    { }
    qreal height(QStringView text, qreal width) const override { return m_layout.height(text, width); }
    QSizeF singleLine(QStringView text) const override { return m_layout.singleLine(text); }

private:
    ReaderTextLayout m_layout;
};

Article article(int chars)
{
    Article a;
    a.id = QStringLiteral("bench");
    a.name = QStringLiteral("第一章");
    a.text = BenchSupport::readProse(chars);
    return a;
}

// range(0): characters; range(1): 0 a phone-sized box (335 x 600), 1 the desktop window's (1010 x 642).
QSizeF box(int kind)
{
    return kind == 0 ? QSizeF(335, 600) : QSizeF(1010, 642);
}

void BM_SplitPages(benchmark::State &state)
{
    const Article a = article(int(state.range(0)));
    if (a.text.isEmpty()) {
        state.SkipWithError("no generated prose (PLUMEO_BENCH_TEXTS)");
        return;
    }
    const ReaderTextLayout layout(readerStyle());
    qsizetype pages = 0;
    for (auto _ : state) {
        const QList<ReaderPageRef> cut
            = ReaderUtils::splitReaderPageBeans(Book(), a, layout, box(int(state.range(1))), 85);
        pages = cut.size();
        benchmark::DoNotOptimize(cut.constData());
    }
    state.counters["pages"] = double(pages);
}

void BM_SplitPagesSeparateLayouts(benchmark::State &state)
{
    const Article a = article(int(state.range(0)));
    if (a.text.isEmpty()) {
        state.SkipWithError("no generated prose (PLUMEO_BENCH_TEXTS)");
        return;
    }
    const SeparateLayouts layout(readerStyle());
    for (auto _ : state) {
        const QList<ReaderPageRef> cut
            = ReaderUtils::splitReaderPageBeans(Book(), a, layout, box(int(state.range(1))), 85);
        benchmark::DoNotOptimize(cut.constData());
    }
}

void BM_SharePictureLayout(benchmark::State &state)
{
    const Article a = article(int(state.range(0)));
    if (a.text.isEmpty()) {
        state.SkipWithError("no generated prose (PLUMEO_BENCH_TEXTS)");
        return;
    }
    for (auto _ : state) {
        SharePicture picture(std::nullopt, a, QSizeF(1050, 720), 1.0);
        benchmark::DoNotOptimize(picture.height());
    }
}

} // namespace

BENCHMARK(BM_SplitPages)
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitPagesSeparateLayouts)->Args({10'000, 0})->Args({100'000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharePictureLayout)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
