// What crash safety costs: a minute of WAV recording with and without the periodic header
// refresh, and the start-up recovery pass over a large, fully catalogued folder.
#include "archive/recovery.h"
#include "encoding/wavencoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "benchmain.h"

namespace {

const QDateTime kFirst(QDate(2020, 1, 1), QTime(0, 0));

// One minute at 44.1 kHz stereo in 20 ms blocks, as a capture delivers it. Argument: seconds
// between header refreshes (0: none, 10: the writer's own interval, 1: ten times as often).
void BM_WavMinute(benchmark::State &state)
{
    const AudioFormat format{44100, 2};
    const QByteArray block(44100 / 50 * 4, '\x11');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("minute.wav"));
    for (auto _ : state) {
        WavEncoder writer(WavEncoder::kMaxDataBytes, int(state.range(0)));
        writer.open(path, format);
        for (int i = 0; i < 50 * 60; ++i)
            writer.write(block);
        writer.close();
    }
    state.SetBytesProcessed(state.iterations() * qint64(block.size()) * 50 * 60);
}
BENCHMARK(BM_WavMinute)->Arg(0)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

QString nameOf(int i)
{
    static const char *const kSuffixes[] = {".wav", ".mp3", ".ogg", ".flac", ".m4a"};
    return kFirst.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QLatin1String(kSuffixes[i % 5]);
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
        QFile f(slot->filePath(nameOf(i)));
        if (f.open(QIODevice::WriteOnly))
            f.write(i % 5 ? other : wav);
        if (i)
            json.append(',');
        json.append(QStringLiteral(R"({"bytes":444,"durationMs":3600000,"file":"%1","start":"%2"})")
                        .arg(nameOf(i), kFirst.addSecs(qint64(i) * 3600).toString(Qt::ISODate))
                        .toUtf8());
    }
    json.append(']');
    QFile index(slot->filePath(QStringLiteral("records.json")));
    if (index.open(QIODevice::WriteOnly))
        index.write(json);
    return *slot;
}

// A start after a clean exit: every WAV header read, nothing written.
void BM_RecoverNothingToDo(benchmark::State &state)
{
    const QTemporaryDir &dir = folderWith(int(state.range(0)));
    for (auto _ : state) {
        const recovery::Summary s = recovery::recoverFolder(dir.path());
        if (!s.repaired.isEmpty() || !s.catalogued.isEmpty())
            state.SkipWithError("the fixture needed recovery");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecoverNothingToDo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
