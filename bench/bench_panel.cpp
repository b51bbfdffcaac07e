// Front-panel rendering into an image: a full repaint, the meter region alone (what each
// level update and decay tick costs), the time code at a new second, and a repaint after a
// resize, which rebuilds the cached artwork. Each is also reported as a multiple of what a blank
// repaint of the same area costs, timed in the same run: a QPainter on an image of the panel's
// size filling that area (counter x_fill_rect, the blank repaint in base_us).
#include "panel/vfdpanel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

#include "benchmain.h"

namespace {

struct Panel
{
    Panel()
    {
        VfdPanel::Timing timing;
        timing.runTimers = false;
        panel = std::make_unique<VfdPanel>(std::move(timing));
        panel->resize(panel->sizeHint());
        panel->setRecording(true);
        panel->setElapsedMs(3725000);
        panel->setCodecText(QStringLiteral("mp3 128k stereo"));
        panel->setSourceText(QStringLiteral("Input device · Built-in audio analog stereo"));
        panel->setDiskText(QStringLiteral("12d 5h"));
        panel->setFileText(QStringLiteral("/srv/recordings/2024-05-15_14-00-00.mp3"));
        panel->setTriggerState(true, false);
        panel->setLevels(-4, -9);
        image = QImage(panel->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        panel->render(&image); // builds the caches
    }

    std::unique_ptr<VfdPanel> panel;
    QImage image;
};

using Clock = std::chrono::steady_clock;

double usSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Microseconds for a blank repaint of `area` of an image of the panel's size: a painter begun on
// it and one fill, the mean over about 50 ms after a first call.
double fillRectUs(const Panel &p, const QRect &area)
{
    QImage image(p.panel->size(), QImage::Format_ARGB32_Premultiplied);
    const auto fill = [&] {
        QPainter painter(&image);
        painter.fillRect(area, QColor(8, 12, 10));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    };
    fill();
    int rounds = 0;
    const auto start = Clock::now();
    do {
        fill();
        ++rounds;
    } while (Clock::now() - start < std::chrono::milliseconds(50));
    return usSince(start) / rounds;
}

void compare(benchmark::State &state, Clock::time_point start, double referenceUs)
{
    const double perIteration =
        usSince(start) / double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["x_fill_rect"] = perIteration / referenceUs;
    state.counters["base_us"] = referenceUs;
}

void BM_FullRepaint(benchmark::State &state)
{
    Panel p;
    const double reference = fillRectUs(p, p.panel->rect());
    const auto start = Clock::now();
    for (auto _ : state) {
        p.panel->render(&p.image);
        benchmark::DoNotOptimize(p.image.constBits());
    }
    compare(state, start, reference);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_MeterRepaint(benchmark::State &state)
{
    Panel p;
    const QRect meter = p.panel->regions().meter.toAlignedRect();
    const double reference = fillRectUs(p, meter);
    int i = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        // Levels move every call, as they do with programme audio.
        const double level = -30.0 + (i++ % 30);
        p.panel->setLevels(level, level - 3);
        p.panel->decayTick();
        p.panel->render(&p.image, meter.topLeft(), QRegion(meter));
        benchmark::DoNotOptimize(p.image.constBits());
    }
    compare(state, start, reference);
}
BENCHMARK(BM_MeterRepaint)->Unit(benchmark::kMicrosecond);

void BM_TimecodeRepaint(benchmark::State &state)
{
    Panel p;
    const QRect timecode = p.panel->regions().timecode.toAlignedRect().adjusted(-4, -2, 12, 2);
    const double reference = fillRectUs(p, timecode);
    qint64 ms = 3725000;
    const auto start = Clock::now();
    for (auto _ : state) {
        p.panel->setElapsedMs(ms += 1000);
        p.panel->render(&p.image, timecode.topLeft(), QRegion(timecode));
        benchmark::DoNotOptimize(p.image.constBits());
    }
    compare(state, start, reference);
}
BENCHMARK(BM_TimecodeRepaint)->Unit(benchmark::kMicrosecond);

void BM_RepaintAfterResize(benchmark::State &state)
{
    Panel p;
    const double reference = fillRectUs(p, p.panel->rect());
    int width = 620;
    const auto start = Clock::now();
    for (auto _ : state) {
        width = width == 620 ? 621 : 620;
        p.panel->resize(width, 158);
        p.panel->render(&p.image);
        benchmark::DoNotOptimize(p.image.constBits());
    }
    compare(state, start, reference);
}
BENCHMARK(BM_RepaintAfterResize)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
