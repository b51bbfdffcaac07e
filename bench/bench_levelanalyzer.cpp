// LevelAnalyzer::process throughput, in samples per second and against a memcpy of the same
// bytes measured in the same run.
#include "recording/levelanalyzer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "benchmain.h"

namespace {

QByteArray noise(qint64 frames, int channels)
{
    QByteArray pcm(frames * channels * 2, Qt::Uninitialized);
    std::mt19937 gen(42);
    std::uniform_int_distribution<int> dist(-32768, 32767);
    auto *p = reinterpret_cast<qint16 *>(pcm.data());
    for (qint64 i = 0; i < frames * channels; ++i)
        p[i] = qint16(dist(gen));
    return pcm;
}

// Seconds per copy of `bytes`, averaged over about 50 ms.
double memcpySeconds(const QByteArray &src)
{
    std::vector<char> dst(size_t(src.size()));
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    qint64 rounds = 0;
    do {
        std::memcpy(dst.data(), src.constData(), dst.size());
        benchmark::ClobberMemory();
        ++rounds;
    } while (Clock::now() - begin < std::chrono::milliseconds(50));
    return std::chrono::duration<double>(Clock::now() - begin).count() / double(rounds);
}

// Args: sample rate, channels, block length in ms.
void BM_Process(benchmark::State &state)
{
    const int rate = int(state.range(0));
    const int channels = int(state.range(1));
    const qint64 frames = qint64(rate) * state.range(2) / 1000;
    const QByteArray block = noise(frames, channels);

    LevelAnalyzer analyzer;
    analyzer.setFormat({rate, channels});
    analyzer.silenceSeconds = 10;
    const double copy = memcpySeconds(block);

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    for (auto _ : state) {
        analyzer.process(block);
        benchmark::DoNotOptimize(analyzer.lastPeakDb());
    }
    const double perBlock =
        std::chrono::duration<double>(Clock::now() - begin).count() / double(state.iterations());

    state.SetItemsProcessed(state.iterations() * frames * channels);
    state.SetBytesProcessed(state.iterations() * block.size());
    state.counters["x_memcpy"] = perBlock / copy;
    state.counters["base_ns"] = copy * 1e9;
    state.counters["x_realtime"] = (double(frames) / rate) / perBlock;
}

BENCHMARK(BM_Process)
    ->ArgNames({"rate", "ch", "ms"})
    ->Args({44100, 2, 100})
    ->Args({44100, 2, 20})
    ->Args({44100, 2, 1000})
    ->Args({44100, 1, 100})
    ->Args({48000, 6, 100});

} // namespace

int main(int argc, char **argv)
{
    // The analyzer's pacing timer needs an event dispatcher on this thread.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
