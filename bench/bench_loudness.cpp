// The loudness meter's cost for one minute of 48 kHz stereo, fed in the recorder's 20 ms
// blocks, against the MP3 encoder's (LAME at 128 kbit/s) for the same minute timed in the same
// run (counter x_lame, the encoder's minute in base_ms). The meter with its own oversampler for
// the true peak, and with libebur128's; and libebur128's loudness alone without any true peak,
// the part the meter's own K-weighting and blocks replaced.
#include "encoding/lameencoder.h"
#include "recording/loudnessmeter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#if __has_include(<ebur128.h>)
#include <ebur128.h>
#define CORVELLE_BENCH_EBUR128 1
#endif

#include "benchmain.h"
#include "benchreference.h"
#include "benchsignals.h"

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlockFrames = kRate / 50;

// A minute of noise shaped like programme material.
const QByteArray &minute()
{
    static const QByteArray pcm = programmeNoise(qint64(kRate) * 60, kChannels);
    return pcm;
}

void feed(LoudnessMeter &meter, const QByteArray &pcm)
{
    const auto *p = reinterpret_cast<const qint16 *>(pcm.constData());
    const qint64 frames = pcm.size() / (kChannels * 2);
    for (qint64 at = 0; at < frames; at += kBlockFrames)
        meter.addFrames(p + at * kChannels, std::min<qint64>(kBlockFrames, frames - at), at);
}

// Milliseconds LAME takes for the minute, written to a file as the recorder does.
double lameMs()
{
    static const double ms = [] {
        QTemporaryDir dir;
        const QByteArray &pcm = minute();
        const qint64 blockBytes = kBlockFrames * kChannels * 2;
        return benchref::referenceMs(
            [&] {
                LameEncoder encoder(128);
                if (!encoder.open(dir.filePath(QStringLiteral("minute.mp3")), {kRate, kChannels}))
                    return;
                for (qint64 at = 0; at < pcm.size(); at += blockBytes)
                    encoder.write(pcm.mid(at, blockBytes));
                encoder.close();
            },
            500.0);
    }();
    return ms;
}

// Arg: 0 the meter's own true peak, 1 the library's.
void BM_MeterMinute(benchmark::State &state)
{
    if (!LoudnessMeter::isSupported() || !LameEncoder::isSupported()) {
        state.SkipWithError("built without the loudness or the MP3 library");
        return;
    }
    LoudnessMeter::Options options;
    options.libraryTruePeak = state.range(0) != 0;
    const QByteArray &pcm = minute();
    const double lame = lameMs();
    LoudnessMeter meter(options);
    const auto start = benchref::Clock::now();
    for (auto _ : state) {
        meter.begin({kRate, kChannels});
        feed(meter, pcm);
        const LoudnessResult r = meter.finish();
        benchmark::DoNotOptimize(r.integratedLufs);
    }
    const double perMinute = benchref::msSince(start) / double(state.iterations());
    state.counters["ms_per_min"] = perMinute;
    state.counters["x_lame"] = perMinute / lame;
    state.counters["base_ms"] = lame;
}

BENCHMARK(BM_MeterMinute)->ArgName("libpeak")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef CORVELLE_BENCH_EBUR128
// libebur128 as the meter used to drive it for its loudness (10 ms pieces, the momentary
// loudness every 100 ms), for comparison with the meter's whole cost.
void BM_LibraryMinute(benchmark::State &state)
{
    const QByteArray &pcm = minute();
    const double lame = LameEncoder::isSupported() ? lameMs() : 0;
    const auto *p = reinterpret_cast<const qint16 *>(pcm.constData());
    const qint64 frames = pcm.size() / (kChannels * 2);
    const qint64 piece = kRate / 100;
    const auto start = benchref::Clock::now();
    for (auto _ : state) {
        ebur128_state *st =
            ebur128_init(kChannels, kRate, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_S);
        for (qint64 at = 0; at < frames; at += piece) {
            ebur128_add_frames_short(st, p + at * kChannels, size_t(std::min(piece, frames - at)));
            if ((at / piece) % 10 == 9) {
                double momentary = 0;
                ebur128_loudness_momentary(st, &momentary);
                benchmark::DoNotOptimize(momentary);
            }
        }
        double integrated = 0;
        ebur128_loudness_global(st, &integrated);
        benchmark::DoNotOptimize(integrated);
        ebur128_destroy(&st);
    }
    const double perMinute = benchref::msSince(start) / double(state.iterations());
    state.counters["ms_per_min"] = perMinute;
    if (lame > 0) {
        state.counters["x_lame"] = perMinute / lame;
        state.counters["base_ms"] = lame;
    }
}

BENCHMARK(BM_LibraryMinute)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
