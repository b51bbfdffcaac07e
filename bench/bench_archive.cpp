// Archive index at scale: rescans of folders whose files are already catalogued, and findAt
// and addOrUpdate (with its save) at 100 000 records.
#include "archive/archiveindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "benchmain.h"

namespace {

const QDateTime kFirst(QDate(2020, 1, 1), QTime(0, 0));

// Every tenth recording is Ogg, whose length is not estimated from a header and stays unknown.
QString nameOf(int i)
{
    return kFirst.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           (i % 10 ? QStringLiteral(".mp3") : QStringLiteral(".ogg"));
}

// A folder of `count` small files and a records.json that knows all of them; made once per
// size and kept for the whole run.
struct Folder
{
    QTemporaryDir dir;
    int count = 0;
};

const Folder &folderWith(int count, bool withIndex)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Folder>> made;
    auto &slot = made[{count, withIndex}];
    if (slot)
        return *slot;
    slot = std::make_unique<Folder>();
    slot->count = count;
    const QByteArray frame("\xFF\xFB\x90\x64", 4);
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        QFile f(slot->dir.filePath(nameOf(i)));
        if (f.open(QIODevice::WriteOnly))
            f.write(frame + QByteArray(60, '\0'));
        QJsonObject o;
        o.insert(QStringLiteral("file"), nameOf(i));
        o.insert(QStringLiteral("start"), kFirst.addSecs(qint64(i) * 3600).toString(Qt::ISODate));
        // Unknown lengths: findAt takes the next start as the end.
        o.insert(QStringLiteral("durationMs"), i % 10 ? 3600000.0 : 0.0);
        o.insert(QStringLiteral("bytes"), 64.0);
        records.append(o);
    }
    if (withIndex) {
        QFile f(slot->dir.filePath(QStringLiteral("records.json")));
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(records).toJson(QJsonDocument::Compact));
    }
    return *slot;
}

void BM_RescanKnown(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex index;
    index.setFolder(folder.dir.path());
    if (index.records().size() != folder.count)
        state.SkipWithError("fixture not catalogued");
    for (auto _ : state)
        index.rescan();
    state.SetItemsProcessed(state.iterations() * folder.count);
}
BENCHMARK(BM_RescanKnown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// load() = read and parse records.json, then rescan.
void BM_Load(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex index;
    index.setFolder(folder.dir.path());
    for (auto _ : state)
        index.load();
    state.SetItemsProcessed(state.iterations() * folder.count);
}
BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// First sight of a folder without records.json: every MP3 header is read.
void BM_RescanUnknown(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), false);
    for (auto _ : state) {
        ArchiveIndex index;
        index.setFolder(folder.dir.path());
        benchmark::DoNotOptimize(index.records().size());
    }
    state.SetItemsProcessed(state.iterations() * folder.count);
}
BENCHMARK(BM_RescanUnknown)->Arg(10000)->Unit(benchmark::kMillisecond);

// Cold: the first lookup after the list changed (here by a rescan) sorts the starts anew.
void BM_FindAtCold(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex index(nullptr, [] { return kFirst.addYears(50); });
    index.setFolder(folder.dir.path());
    std::mt19937 gen(7);
    std::uniform_int_distribution<qint64> at(0, qint64(folder.count) * 3600 * 1000);
    for (auto _ : state) {
        state.PauseTiming();
        index.rescan();
        state.ResumeTiming();
        const RecordInfo found = index.findAt(kFirst.addMSecs(at(gen)));
        benchmark::DoNotOptimize(found.durationMs);
    }
}
BENCHMARK(BM_FindAtCold)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindAtWarm(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex index(nullptr, [] { return kFirst.addYears(50); });
    index.setFolder(folder.dir.path());
    index.findAt(kFirst);
    std::mt19937 gen(7);
    std::uniform_int_distribution<qint64> at(0, qint64(folder.count) * 3600 * 1000);
    for (auto _ : state) {
        const RecordInfo found = index.findAt(kFirst.addMSecs(at(gen)));
        benchmark::DoNotOptimize(found.durationMs);
    }
}
BENCHMARK(BM_FindAtWarm)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Replacing a record rewrites the whole records.json.
void BM_AddOrUpdateSaved(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex index;
    index.setFolder(folder.dir.path());
    RecordInfo r = index.records().at(index.records().size() / 2);
    for (auto _ : state) {
        r.bytes += 1;
        index.addOrUpdate(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddOrUpdateSaved)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
