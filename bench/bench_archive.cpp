// Archive index at scale: rescans of folders whose files are already catalogued, and findAt
// and addOrUpdate (with its save) at 100 000 records. Each benchmark also times, in the same
// process, the plain Qt or standard-library way of doing its underlying work on the same data,
// and reports its own time as a multiple of that (counter x_<reference>, reference in base_*).
#include "archive/archiveindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "benchmain.h"
#include "benchreference.h"

namespace {

const QDateTime kFirst(QDate(2020, 1, 1), QTime(0, 0));

// Hourly recordings. A local-time step costs time-zone checks, so the fixtures take each
// start once.
QDateTime startOf(int i)
{
    return kFirst.addSecs(qint64(i) * 3600);
}

// Every tenth recording is Ogg, whose length is not estimated from a header and stays unknown.
QString nameOf(const QDateTime &start, int i)
{
    return start.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           (i % 10 ? QStringLiteral(".mp3") : QStringLiteral(".ogg"));
}

// A folder of `count` small files and a records.json that knows all of them; made once per
// size and kept for the whole run.
struct Folder
{
    QTemporaryDir dir;
    int count = 0;
    std::unique_ptr<ArchiveIndex> index; // see loadedIndex()
};

Folder &folderWith(int count, bool withIndex)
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
        const QDateTime start = startOf(i);
        const QString name = nameOf(start, i);
        QFile f(slot->dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(frame + QByteArray(60, '\0'));
        QJsonObject o;
        o.insert(QStringLiteral("file"), name);
        o.insert(QStringLiteral("start"), start.toString(Qt::ISODate));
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

// The folder's index, loaded once and shared by the benchmarks that start from a loaded
// catalogue (a load at 100 000 records takes seconds). "Now" lies long after the last recording.
ArchiveIndex &loadedIndex(Folder &folder)
{
    if (!folder.index) {
        folder.index = std::make_unique<ArchiveIndex>(nullptr, [] { return kFirst.addYears(50); });
        folder.index->setFolder(folder.dir.path());
    }
    return *folder.index;
}

using benchref::Clock;
using benchref::compare;
using benchref::msPerIteration;
using benchref::msSince;
using benchref::qdirList;
using benchref::referenceMs;

// Reading records.json and walking its array with QJsonDocument, every field of every record
// taken out once.
void jsonWalk(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonArray records = QJsonDocument::fromJson(f.readAll()).array();
    qint64 sum = 0;
    for (const QJsonValue &v : records) {
        const QJsonObject o = v.toObject();
        sum += o.value(QStringLiteral("file")).toString().size();
        sum += o.value(QStringLiteral("start")).toString().size();
        sum += qint64(o.value(QStringLiteral("durationMs")).toDouble());
        sum += qint64(o.value(QStringLiteral("bytes")).toDouble());
    }
    benchmark::DoNotOptimize(sum);
}

// The valid starts of the index in list order, as epoch milliseconds.
std::vector<qint64> startsOf(const ArchiveIndex &index)
{
    std::vector<qint64> starts;
    starts.reserve(size_t(index.records().size()));
    for (const RecordInfo &r : index.records())
        if (r.start.isValid())
            starts.push_back(r.start.toMSecsSinceEpoch());
    return starts;
}

// The position of the last start at or before `at` in sorted starts.
qint64 lastStartAtOrBefore(const std::vector<qint64> &sorted, qint64 at)
{
    auto it = std::lower_bound(sorted.begin(), sorted.end(), at);
    if (it == sorted.end() || *it != at)
        it = it == sorted.begin() ? sorted.end() : it - 1;
    return it == sorted.end() ? -1 : qint64(it - sorted.begin());
}

void BM_RescanKnown(benchmark::State &state)
{
    Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex &index = loadedIndex(folder);
    if (index.records().size() != folder.count)
        state.SkipWithError("fixture not catalogued");
    const double reference = referenceMs([&] { qdirList(folder.dir.path()); });
    const auto start = Clock::now();
    for (auto _ : state)
        index.rescan();
    compare(state, "x_qdirlist", msPerIteration(state, start), reference);
    state.SetItemsProcessed(state.iterations() * folder.count);
}
BENCHMARK(BM_RescanKnown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// load() = read and parse records.json, then rescan.
void BM_Load(benchmark::State &state)
{
    Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex &index = loadedIndex(folder);
    const double reference = referenceMs([&] { jsonWalk(index.indexPath()); });
    const auto start = Clock::now();
    for (auto _ : state)
        index.load();
    compare(state, "x_json", msPerIteration(state, start), reference);
    state.SetItemsProcessed(state.iterations() * folder.count);
}
BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// First sight of a folder without records.json: every MP3 header is read.
void BM_RescanUnknown(benchmark::State &state)
{
    const Folder &folder = folderWith(int(state.range(0)), false);
    const double reference = referenceMs([&] { qdirList(folder.dir.path()); });
    const auto start = Clock::now();
    for (auto _ : state) {
        ArchiveIndex index;
        index.setFolder(folder.dir.path());
        benchmark::DoNotOptimize(index.records().size());
    }
    compare(state, "x_qdirlist", msPerIteration(state, start), reference);
    state.SetItemsProcessed(state.iterations() * folder.count);
}
BENCHMARK(BM_RescanUnknown)->Arg(10000)->Unit(benchmark::kMillisecond);

// Cold: the first lookup after the list changed (here by a rescan) sorts the starts anew.
void BM_FindAtCold(benchmark::State &state)
{
    Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex &index = loadedIndex(folder);
    std::mt19937 gen(7);
    std::uniform_int_distribution<qint64> at(0, qint64(folder.count) * 3600 * 1000);
    // Reference: sorting a copy of the same starts, then one binary search.
    const std::vector<qint64> starts = startsOf(index);
    std::mt19937 referenceGen(7);
    const double reference = referenceMs([&] {
        std::vector<qint64> sorted = starts;
        std::sort(sorted.begin(), sorted.end());
        const qint64 q = kFirst.addMSecs(at(referenceGen)).toMSecsSinceEpoch();
        benchmark::DoNotOptimize(lastStartAtOrBefore(sorted, q));
    });
    double timedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        index.rescan();
        state.ResumeTiming();
        const auto start = Clock::now();
        const RecordInfo found = index.findAt(kFirst.addMSecs(at(gen)));
        benchmark::DoNotOptimize(found.durationMs);
        timedMs += msSince(start);
    }
    compare(state, "x_sort",
            timedMs / double(qMax<benchmark::IterationCount>(1, state.iterations())), reference);
}
BENCHMARK(BM_FindAtCold)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindAtWarm(benchmark::State &state)
{
    Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex &index = loadedIndex(folder);
    index.findAt(kFirst);
    std::mt19937 gen(7);
    std::uniform_int_distribution<qint64> at(0, qint64(folder.count) * 3600 * 1000);
    // Reference: a binary search over the same starts, sorted, with the same query times.
    std::vector<qint64> sorted = startsOf(index);
    std::sort(sorted.begin(), sorted.end());
    std::mt19937 referenceGen(7);
    const double reference = referenceMs([&] {
        const qint64 q = kFirst.addMSecs(at(referenceGen)).toMSecsSinceEpoch();
        benchmark::DoNotOptimize(lastStartAtOrBefore(sorted, q));
    });
    const auto start = Clock::now();
    for (auto _ : state) {
        const RecordInfo found = index.findAt(kFirst.addMSecs(at(gen)));
        benchmark::DoNotOptimize(found.durationMs);
    }
    compare(state, "x_lower_bound", msPerIteration(state, start), reference,
            benchmark::kMicrosecond);
}
BENCHMARK(BM_FindAtWarm)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Replacing a record rewrites the whole records.json.
void BM_AddOrUpdateSaved(benchmark::State &state)
{
    Folder &folder = folderWith(int(state.range(0)), true);
    ArchiveIndex &index = loadedIndex(folder);
    RecordInfo r = index.records().at(index.records().size() / 2);
    // Reference: QSaveFile writing the bytes of the saved records.json into the same folder,
    // before each timed save (untimed) so that both meet the same state of the disk cache.
    index.save();
    QByteArray saved;
    {
        QFile f(index.indexPath());
        if (f.open(QIODevice::ReadOnly))
            saved = f.readAll();
    }
    const QString copyPath = folder.dir.filePath(QStringLiteral("reference.json"));
    double timedMs = 0;
    double referenceTotalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        {
            QSaveFile f(copyPath);
            if (f.open(QIODevice::WriteOnly) && f.write(saved) == saved.size())
                f.commit();
        }
        referenceTotalMs += msSince(start);
        state.ResumeTiming();
        start = Clock::now();
        r.bytes += 1;
        index.addOrUpdate(r);
        timedMs += msSince(start);
    }
    QFile::remove(copyPath);
    const double iterations = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    compare(state, "x_savefile", timedMs / iterations, referenceTotalMs / iterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddOrUpdateSaved)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
