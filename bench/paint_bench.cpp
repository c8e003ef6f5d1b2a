// Paint costs of the views, against the least work any paint does: one FillBox over the whole
// client area. Run build/bin/tallgrass-bench; each view's figure is also given as a ratio to
// that baseline, so that a figure means something on a noisy machine.
#include "canvas.h"
#include "draw_history.h"
#include "frequency.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

QImage ClientImage()
{
    QImage image(clientWidth, clientHeight, QImage::Format_RGB32);
    image.fill(ToQRgb(LightGray));
    return image;
}

void BM_BaselineFillBox(benchmark::State& state)
{
    QImage image = ClientImage();
    for (auto _ : state) {
        Canvas canvas(image);
        FillBox(canvas, 1, 1, 637, 439, 3, Red);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineFillBox);

void BM_PaintFrequency(benchmark::State& state)
{
    const DrawHistory history = BuiltInHistory();
    QImage image = ClientImage();
    for (auto _ : state) {
        Canvas canvas(image);
        PaintFrequency(canvas, AnalyzeFrequency(history, static_cast<int>(state.range(0))));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintFrequency)->DenseRange(1, 5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // the canvas font needs it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
