// Throughput of the PCM helpers, each beside a memcpy of the same input bytes so that the
// figures can be read as a ratio to the memory bandwidth of the machine they ran on.
#include <benchmark/benchmark.h>

#include <QAudioFormat>
#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include "capture/pcm.h"
#include "recording/levelanalyzer.h"

#include "benchmain.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFrames = 4800; // 100 ms at 48 kHz, the size of a device block

// Programme-like material: mostly moderate levels, a few peaks above the limiter threshold.
double signalAt(int n)
{
    const double v = 0.4 * std::sin(n * 0.0131) + 0.25 * std::sin(n * 0.271);
    return (n % 997) < 5 ? v * 1.5 : v;
}

QByteArray s16Block(int frames, int channels)
{
    QByteArray out(frames * channels * 2, Qt::Uninitialized);
    for (int i = 0; i < frames * channels; ++i)
        qToLittleEndian<qint16>(qint16(signalAt(i) * 32000.0), out.data() + 2 * i);
    return out;
}

QByteArray f32Block(int frames, int channels)
{
    QByteArray out(frames * channels * 4, Qt::Uninitialized);
    for (int i = 0; i < frames * channels; ++i) {
        const float f = float(signalAt(i));
        std::memcpy(out.data() + 4 * i, &f, 4);
    }
    return out;
}

QByteArray s24Block(int frames, int channels)
{
    QByteArray out(frames * channels * 3, Qt::Uninitialized);
    for (int i = 0; i < frames * channels; ++i) {
        const quint32 u = quint32(qint32(signalAt(i) * 8388000.0));
        out[3 * i] = char(u & 0xff);
        out[3 * i + 1] = char((u >> 8) & 0xff);
        out[3 * i + 2] = char((u >> 16) & 0xff);
    }
    return out;
}

QByteArray s32Block(int frames, int channels)
{
    QByteArray out(frames * channels * 4, Qt::Uninitialized);
    for (int i = 0; i < frames * channels; ++i)
        qToLittleEndian<qint32>(qint32(signalAt(i) * 2147000000.0), out.data() + 4 * i);
    return out;
}

QByteArray u8Block(int frames, int channels)
{
    QByteArray out(frames * channels, Qt::Uninitialized);
    for (int i = 0; i < frames * channels; ++i)
        out[i] = char(int(signalAt(i) * 127.0) + 128);
    return out;
}

using Clock = std::chrono::steady_clock;

// Nanoseconds for one copy of the input into a fresh buffer, measured right here.
double memcpyNs(const QByteArray &input)
{
    const int rounds = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        QByteArray copy(input.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), input.constData(), size_t(input.size()));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

void finish(benchmark::State &state, qint64 samplesPerIteration, qint64 bytesPerIteration)
{
    state.SetItemsProcessed(state.iterations() * samplesPerIteration);
    state.SetBytesProcessed(state.iterations() * bytesPerIteration);
}

// Adds the cost per block, of the time given over all iterations, as a multiple of a memcpy
// of the same input bytes.
void finishVsMemcpy(benchmark::State &state, Clock::duration timed, const QByteArray &input,
                    qint64 samplesPerIteration)
{
    const double ns = std::chrono::duration<double, std::nano>(timed).count() /
                      double(qMax<qint64>(1, state.iterations()));
    state.counters["x_memcpy"] = ns / memcpyNs(input);
    finish(state, samplesPerIteration, input.size());
}

// The same, for the whole loop timed from start.
void finishVsMemcpy(benchmark::State &state, Clock::time_point start, const QByteArray &input,
                    qint64 samplesPerIteration)
{
    finishVsMemcpy(state, Clock::now() - start, input, samplesPerIteration);
}

// The reference: copying the same input bytes into a fresh buffer (one allocation, as the
// conversions make).
void memcpyOf(benchmark::State &state, const QByteArray &input, qint64 samples)
{
    for (auto _ : state) {
        QByteArray copy(input.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), input.constData(), size_t(input.size()));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    finish(state, samples, input.size());
}

void BM_ToS16_Int16Gain(benchmark::State &state)
{
    const QByteArray input = s16Block(kFrames, 2);
    qint64 overs = 0;
    pcm::GainOptions options;
    options.gain = 1.12;
    options.overloadCount = &overs;
    const auto start = Clock::now();
    for (auto _ : state) {
        QByteArray out = pcm::toS16Raw(input.constData(), input.size(), 2, 16, false, 2, options);
        benchmark::DoNotOptimize(out.data());
    }
    finishVsMemcpy(state, start, input, kFrames * 2);
}
void BM_Memcpy_Int16(benchmark::State &state)
{
    memcpyOf(state, s16Block(kFrames, 2), kFrames * 2);
}

void BM_ToS16_Float32StereoToMono(benchmark::State &state)
{
    const QByteArray input = f32Block(kFrames, 2);
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Float);
    format.setChannelCount(2);
    format.setSampleRate(48000);
    qint64 overs = 0;
    pcm::GainOptions options;
    options.overloadCount = &overs;
    const auto start = Clock::now();
    for (auto _ : state) {
        QByteArray out = pcm::toS16(input, format, 1, options);
        benchmark::DoNotOptimize(out.data());
    }
    finishVsMemcpy(state, start, input, kFrames * 2);
}
void BM_Memcpy_Float32(benchmark::State &state)
{
    memcpyOf(state, f32Block(kFrames, 2), kFrames * 2);
}

void BM_ToS16_Int24(benchmark::State &state)
{
    const QByteArray input = s24Block(kFrames, 2);
    qint64 overs = 0;
    pcm::GainOptions options;
    options.overloadCount = &overs;
    const auto start = Clock::now();
    for (auto _ : state) {
        QByteArray out = pcm::toS16Raw(input.constData(), input.size(), 2, 24, false, 2, options);
        benchmark::DoNotOptimize(out.data());
    }
    finishVsMemcpy(state, start, input, kFrames * 2);
}
void BM_Memcpy_Int24(benchmark::State &state)
{
    memcpyOf(state, s24Block(kFrames, 2), kFrames * 2);
}

// The gain in place. Each iteration first restores the block from the input (a memcpy into
// the same buffer, the benchmark's own work, which leaves the block in the cache as a device
// block would be), then times the one applyGainS16 call alone, by the clock read before and
// after it (the manual time; a clock read adds about 30 ns, about 1 %, to the kernel's figure).
void gainInPlaceBench(benchmark::State &state, double gain)
{
    const QByteArray input = s16Block(kFrames, 2);
    qint64 overs = 0;
    pcm::GainOptions options;
    options.gain = gain;
    options.softLimit = true;
    options.overloadCount = &overs;
    QByteArray block(input.size(), Qt::Uninitialized);
    Clock::duration timed{};
    for (auto _ : state) {
        std::memcpy(block.data(), input.constData(), size_t(input.size()));
        benchmark::ClobberMemory();
        const auto start = Clock::now();
        pcm::applyGainS16(block, options);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        timed += end - start;
    }
    finishVsMemcpy(state, timed, input, kFrames * 2);
}

void BM_ApplyGainS16_Limiter(benchmark::State &state)
{
    gainInPlaceBench(state, 1.12);
}
// At unity gain with the limiter (0 dB, the default settings): only samples at or over the
// threshold change.
void BM_ApplyGainS16_UnityLimiter(benchmark::State &state)
{
    gainInPlaceBench(state, 1.0);
}
void BM_Memcpy_ApplyGainInput(benchmark::State &state)
{
    memcpyOf(state, s16Block(kFrames, 2), kFrames * 2);
}

void BM_Resampler_48000To44100Stereo(benchmark::State &state)
{
    const QByteArray input = s16Block(kFrames, 2);
    pcm::Resampler resampler;
    resampler.configure(2, 48000, 44100);
    const auto start = Clock::now();
    for (auto _ : state) {
        QByteArray out = resampler.process(input);
        benchmark::DoNotOptimize(out.data());
    }
    finishVsMemcpy(state, start, input, kFrames * 2);
}
void BM_Memcpy_ResamplerInput(benchmark::State &state)
{
    memcpyOf(state, s16Block(kFrames, 2), kFrames * 2);
}

// A conversion of `bits` wide input with the given channel layout and gain, beside a memcpy of
// the same input bytes.
void convertBench(benchmark::State &state, const QByteArray &input, int bits, bool isFloat,
                  int inChannels, int outChannels, double gain)
{
    qint64 overs = 0;
    pcm::GainOptions options;
    options.gain = gain;
    options.overloadCount = &overs;
    const auto start = Clock::now();
    for (auto _ : state) {
        QByteArray out = pcm::toS16Raw(input.constData(), input.size(), inChannels, bits, isFloat,
                                       outChannels, options);
        benchmark::DoNotOptimize(out.data());
    }
    finishVsMemcpy(state, start, input, kFrames * inChannels);
}

void BM_ToS16_UInt8(benchmark::State &state)
{
    convertBench(state, u8Block(kFrames, 2), 8, false, 2, 2, 1.0);
}
void BM_Memcpy_UInt8(benchmark::State &state)
{
    memcpyOf(state, u8Block(kFrames, 2), kFrames * 2);
}

void BM_ToS16_Int32(benchmark::State &state)
{
    convertBench(state, s32Block(kFrames, 2), 32, false, 2, 2, 1.0);
}
void BM_Memcpy_Int32(benchmark::State &state)
{
    memcpyOf(state, s32Block(kFrames, 2), kFrames * 2);
}

void BM_ToS16_Float32Stereo(benchmark::State &state)
{
    convertBench(state, f32Block(kFrames, 2), 32, true, 2, 2, 1.0);
}
void BM_Memcpy_Float32Stereo(benchmark::State &state)
{
    memcpyOf(state, f32Block(kFrames, 2), kFrames * 2);
}

// The channel mix the other way: mono to both sides.
void BM_ToS16_Int16MonoToStereo(benchmark::State &state)
{
    convertBench(state, s16Block(kFrames, 1), 16, false, 1, 2, 1.0);
}
void BM_Memcpy_Int16Mono(benchmark::State &state)
{
    memcpyOf(state, s16Block(kFrames, 1), kFrames);
}

// The level analyzer's scan of one device block (five 20 ms windows at 48 kHz, stereo).
void BM_LevelScan(benchmark::State &state)
{
    const QByteArray input = s16Block(kFrames, 2);
    LevelAnalyzer analyzer;
    analyzer.setFormat({48000, 2});
    analyzer.setMetersActive(false);
    const auto start = Clock::now();
    for (auto _ : state) {
        analyzer.process(input);
        benchmark::DoNotOptimize(analyzer.lastPeakDb());
    }
    finishVsMemcpy(state, start, input, kFrames * 2);
}
void BM_Memcpy_LevelScanInput(benchmark::State &state)
{
    memcpyOf(state, s16Block(kFrames, 2), kFrames * 2);
}

} // namespace

BENCHMARK(BM_ToS16_Int16Gain);
BENCHMARK(BM_Memcpy_Int16);
BENCHMARK(BM_ToS16_Float32StereoToMono);
BENCHMARK(BM_Memcpy_Float32);
BENCHMARK(BM_ToS16_Int24);
BENCHMARK(BM_Memcpy_Int24);
BENCHMARK(BM_ApplyGainS16_Limiter)->UseManualTime();
BENCHMARK(BM_ApplyGainS16_UnityLimiter)->UseManualTime();
BENCHMARK(BM_Memcpy_ApplyGainInput);
BENCHMARK(BM_Resampler_48000To44100Stereo);
BENCHMARK(BM_Memcpy_ResamplerInput);

BENCHMARK(BM_ToS16_UInt8);
BENCHMARK(BM_Memcpy_UInt8);
BENCHMARK(BM_ToS16_Int32);
BENCHMARK(BM_Memcpy_Int32);
BENCHMARK(BM_ToS16_Float32Stereo);
BENCHMARK(BM_Memcpy_Float32Stereo);
BENCHMARK(BM_ToS16_Int16MonoToStereo);
BENCHMARK(BM_Memcpy_Int16Mono);
BENCHMARK(BM_LevelScan);
BENCHMARK(BM_Memcpy_LevelScanInput);

int main(int argc, char **argv)
{
    // The level analyzer is a QObject with a timer: it wants an application object.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
