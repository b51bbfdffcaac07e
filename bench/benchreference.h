#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <chrono>

// A reference timed in the same process as a benchmark, on the same data, and the benchmark
// reported as a multiple of it (counter x_<reference>), with the reference's own time.
namespace benchref {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds per call of a reference, timed right beside the benchmark: the mean over about
// `windowMs` after one call to warm the caches. A call longer than that is timed once: the
// benchmark's set-up has just been through the same data.
template <typename Fn> double referenceMs(Fn fn, double windowMs = 50.0)
{
    auto start = Clock::now();
    fn();
    const double first = msSince(start);
    if (first >= windowMs)
        return first;
    int rounds = 0;
    start = Clock::now();
    do {
        fn();
        ++rounds;
    } while (msSince(start) < windowMs);
    return msSince(start) / rounds;
}

inline double msPerIteration(const benchmark::State &state, Clock::time_point start)
{
    return msSince(start) / double(qMax<benchmark::IterationCount>(1, state.iterations()));
}

// The benchmark's wall time per iteration as a multiple of the reference, and the reference in
// the benchmark's own unit.
inline void compare(benchmark::State &state, const char *counter, double msPerIteration,
                    double referenceMs, benchmark::TimeUnit unit = benchmark::kMillisecond)
{
    state.counters[counter] = msPerIteration / referenceMs;
    if (unit == benchmark::kMicrosecond)
        state.counters["base_us"] = referenceMs * 1000.0;
    else
        state.counters["base_ms"] = referenceMs;
}

// The reference for anything that reads a folder: its plain files with their sizes, as
// QDirIterator lists them.
inline void qdirList(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size() + it.fileName().size();
    }
    benchmark::DoNotOptimize(bytes);
}

} // namespace benchref
