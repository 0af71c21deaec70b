// Cost of one frame of the editor's background at 1600 x 1000: composing it (decode, blur, overlay) when the
// size or the setting changed, and painting it from the cache with the lined paper over it, as every repaint does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "pages/editor_page/editor_bg.h"
#include "pages/editor_page/editor_bg_effects.h"
#include "pages/editor_page/ov_row_line.h"

namespace {

const QSize frameSize(1600, 1000);

EditorBgRequest request(const char *effect)
{
    EditorBgRequest r;
    r.value = EditorBgValue::parse(QStringLiteral("assets/papers/远山_landscape.png"));
    r.effect = QString::fromUtf8(effect);
    r.landscape = true;
    r.pixelSize = frameSize;
    return r;
}

void compose(benchmark::State &state, const char *effect)
{
    const EditorBgRequest r = request(effect);
    for (auto _ : state) {
        QImage frame = EditorBgEffects::compose(r);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_ComposeUncached_Original(benchmark::State &state)
{
    compose(state, "原图");
}

void BM_ComposeUncached_FrostedGlass(benchmark::State &state)
{
    compose(state, "毛玻璃·浅");
}

void BM_ComposeUncached_WaterDrops(benchmark::State &state)
{
    compose(state, "水珠效果");
}

void BM_ComposeUncached_PaperTexture(benchmark::State &state)
{
    compose(state, "纸张纹理");
}

// The blur alone, sigma 2.5 over a whole frame.
void BM_Blur(benchmark::State &state)
{
    QImage source(frameSize, QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor(120, 140, 160));
    for (auto _ : state) {
        QImage image = source.copy();
        EditorBgEffects::gaussianBlur(image, 2.5);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Decoding the picture straight at the frame's size.
void BM_DecodePicture(benchmark::State &state)
{
    const EditorBgValue value = EditorBgValue::parse(QStringLiteral("assets/papers/远山_landscape.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorBgEffects::decodeStretched(value, frameSize).constBits());
}

void BM_DecodeWaterOverlay(benchmark::State &state)
{
    const EditorBgValue value = EditorBgValue::parse(EditorBgEffects::overlayPicture(QStringLiteral("水珠效果"), true));
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorBgEffects::decodeStretched(value, frameSize).constBits());
}

// One repaint of the editing area: the cached blurred frame, then the visible rules of lined paper.
void BM_PaintCachedFrame(benchmark::State &state)
{
    const QImage frame = EditorBgEffects::compose(request("毛玻璃·浅"));
    QImage window(frameSize, QImage::Format_ARGB32_Premultiplied);
    OvRowLinePainter rules;
    for (auto _ : state) {
        QPainter p(&window);
        p.drawImage(QRect(QPoint(0, 0), frameSize), frame);
        if (state.range(0))
            rules.paint(p, QSizeF(frameSize));
        p.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

// The background view itself, rendered with its frame in the cache.
void BM_EditorBgWidgetRepaint(benchmark::State &state)
{
    EditorBg bg;
    bg.resize(frameSize);
    bg.composeNow();
    QImage window(frameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bg.render(&window);
        benchmark::DoNotOptimize(window.constBits());
    }
}

} // namespace

BENCHMARK(BM_ComposeUncached_Original)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeUncached_FrostedGlass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeUncached_WaterDrops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeUncached_PaperTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWaterOverlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCachedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorBgWidgetRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
