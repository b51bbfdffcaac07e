// What crash safety costs: a minute of WAV recording with and without the periodic header
// refresh, and the start-up recovery pass over a large, fully catalogued folder. Each is also
// reported as a multiple of a reference timed in the same run (counter x_<reference>, the
// reference in base_ms): the minute without refreshes, and a plain listing of the same folder.
#include "archive/recovery.h"
#include "encoding/wavencoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "benchmain.h"
#include "benchreference.h"

namespace {

const QDateTime kFirst(QDate(2020, 1, 1), QTime(0, 0));

using benchref::Clock;
using benchref::compare;
using benchref::msPerIteration;
using benchref::msSince;
using benchref::qdirList;
using benchref::referenceMs;

// One minute at 44.1 kHz stereo in 20 ms blocks, as a capture delivers it.
void writeWavMinute(const QString &path, const QByteArray &block, int refreshSeconds)
{
    WavEncoder writer(WavEncoder::kMaxDataBytes, refreshSeconds);
    writer.open(path, AudioFormat{44100, 2});
    for (int i = 0; i < 50 * 60; ++i)
        writer.write(block);
    writer.close();
}

// Argument: seconds between header refreshes (0: none, 10: the writer's own interval, 1: ten
// times as often). Reference: the same minute without refreshes, written before each timed one
// (untimed) so that both meet the same state of the disk cache; for argument 0 the ratio shows
// the noise of the comparison.
void BM_WavMinute(benchmark::State &state)
{
    const QByteArray block(44100 / 50 * 4, '\x11');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("minute.wav"));
    double timedMs = 0;
    double referenceTotalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        writeWavMinute(path, block, 0);
        referenceTotalMs += msSince(start);
        state.ResumeTiming();
        start = Clock::now();
        writeWavMinute(path, block, int(state.range(0)));
        timedMs += msSince(start);
    }
    const double iterations = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["x_no_refresh"] = timedMs / referenceTotalMs;
    state.counters["base_ms"] = referenceTotalMs / iterations;
    state.SetBytesProcessed(state.iterations() * qint64(block.size()) * 50 * 60);
}
BENCHMARK(BM_WavMinute)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

// A local-time step costs time-zone checks, so the fixture takes each start once.
QString nameOf(const QDateTime &start, int i)
{
    static const char *const kSuffixes[] = {".wav", ".mp3", ".ogg", ".flac", ".m4a"};
    return start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1String(kSuffixes[i % 5]);
}

// `count` finished recordings (WAV ones with right headers), all in records.json at their size.
const QTemporaryDir &folderWith(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto &slot = made[count];
    if (slot)
        return *slot;
    slot = std::make_unique<QTemporaryDir>();
    const QByteArray wav = WavEncoder::header({44100, 2}, 400) + QByteArray(400, '\0');
    const QByteArray other(444, '\x22');
    QByteArray json("[");
    for (int i = 0; i < count; ++i) {
        const QDateTime start = kFirst.addSecs(qint64(i) * 3600);
        const QString name = nameOf(start, i);
        QFile f(slot->filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(i % 5 ? other : wav);
        if (i)
            json.append(',');
        json.append(QStringLiteral(R"({"bytes":444,"durationMs":3600000,"file":"%1","start":"%2"})")
                        .arg(name, start.toString(Qt::ISODate))
                        .toUtf8());
    }
    json.append(']');
    QFile index(slot->filePath(QStringLiteral("records.json")));
    if (index.open(QIODevice::WriteOnly))
        index.write(json);
    return *slot;
}

// A start after a clean exit: every WAV header read, nothing written. Reference: a plain
// listing of the same folder.
void BM_RecoverNothingToDo(benchmark::State &state)
{
    const QTemporaryDir &dir = folderWith(int(state.range(0)));
    const double reference = referenceMs([&] { qdirList(dir.path()); }, 150.0);
    const auto start = Clock::now();
    for (auto _ : state) {
        const recovery::Summary s = recovery::recoverFolder(dir.path());
        if (!s.repaired.isEmpty() || !s.catalogued.isEmpty())
            state.SkipWithError("the fixture needed recovery");
    }
    compare(state, "x_qdirlist", msPerIteration(state, start), reference);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecoverNothingToDo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
