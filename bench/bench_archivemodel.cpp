// Archive table at scale: opening the browser; building the model and filter with a first table
// layout, sorting and range filtering at 100 000 records; a retention pass over real files.
#include "app/appsettings.h"
#include "archive/archivedialog.h"
#include "archive/archivemodel.h"
#include "archive/folderlisting.h"
#include "archive/housekeeper.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "benchmain.h"

namespace {

const QDateTime kFirst(QDate(2015, 1, 1), QTime(0, 0));

// Hourly recordings; every tenth is Ogg, whose length stays unknown.
QString nameOf(int i)
{
    return kFirst.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           (i % 10 ? QStringLiteral(".mp3") : QStringLiteral(".ogg"));
}

void writeFolder(const QString &folder, int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        QFile f(QDir(folder).filePath(nameOf(i)));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(64, '\0'));
        QJsonObject o;
        o.insert(QStringLiteral("file"), nameOf(i));
        o.insert(QStringLiteral("start"), kFirst.addSecs(qint64(i) * 3600).toString(Qt::ISODate));
        o.insert(QStringLiteral("durationMs"), i % 10 ? 3600000.0 - (i % 7) * 1000.0 : 0.0);
        o.insert(QStringLiteral("bytes"), 57600000.0);
        records.append(o);
    }
    QFile f(QDir(folder).filePath(QStringLiteral("records.json")));
    if (f.open(QIODevice::WriteOnly))
        f.write(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

// An index over a folder of `count` catalogued files, made once per size for the whole run.
struct Catalogue
{
    QTemporaryDir dir;
    ArchiveIndex index;
};

ArchiveIndex &indexWith(int count)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    auto &slot = made[count];
    if (!slot) {
        slot = std::make_unique<Catalogue>();
        writeFolder(slot->dir.path(), count);
        slot->index.setFolder(slot->dir.path());
    }
    return slot->index;
}

// What the browser does when it opens: model, filter, view, first layout and paint.
void BM_OpenTable(benchmark::State &state)
{
    ArchiveIndex &index = indexWith(int(state.range(0)));
    const bool sorted = state.range(1) != 0;
    for (auto _ : state) {
        ArchiveModel model(&index);
        ArchiveRangeFilter filter;
        filter.setSourceModel(&model);
        QTableView view;
        view.setModel(&filter);
        // As the browser sets its table up.
        view.verticalHeader()->hide();
        view.horizontalHeader()->setStretchLastSection(true);
        if (sorted) {
            view.setSortingEnabled(true);
            view.sortByColumn(ArchiveModel::DateColumn, Qt::AscendingOrder);
        }
        view.resize(900, 600);
        view.show();
        const QPixmap shot = view.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        if (filter.rowCount() != index.records().size())
            state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * index.records().size());
}
BENCHMARK(BM_OpenTable)
    ->ArgsProduct({{100000}, {0, 1}})
    ->ArgNames({"records", "sorted"})
    ->Unit(benchmark::kMillisecond);

// The browser opening over the catalogue, up to its first paint: rescan of the folder, model,
// filter, the sorted table. Against the file system's own floor, listing the folder with
// each file's size.
void BM_OpenDialog(benchmark::State &state)
{
    ArchiveIndex &index = indexWith(int(state.range(0)));
    for (auto _ : state) {
        ArchiveDialog dialog(&index);
        dialog.show();
        const QPixmap shot = dialog.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * index.records().size());
}
BENCHMARK(BM_OpenDialog)->Arg(100000)->ArgName("records")->Unit(benchmark::kMillisecond);

void BM_ListFolderBaseline(benchmark::State &state)
{
    ArchiveIndex &index = indexWith(int(state.range(0)));
    for (auto _ : state) {
        std::vector<FolderEntry> entries;
        listFolder(index.folder(), nullptr, entries);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_ListFolderBaseline)->Arg(100000)->ArgName("records")->Unit(benchmark::kMillisecond);

// Sorting a column, alternating the order so every run does the work; the first sort of a
// fresh model also builds its time keys.
void BM_SortColumn(benchmark::State &state)
{
    ArchiveIndex &index = indexWith(100000);
    const int column = int(state.range(0));
    ArchiveModel model(&index);
    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);
    bool ascending = true;
    for (auto _ : state) {
        state.PauseTiming();
        model.reload(); // cold: keys built anew inside the timed sort
        state.ResumeTiming();
        filter.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    state.SetItemsProcessed(state.iterations() * index.records().size());
}
BENCHMARK(BM_SortColumn)
    ->DenseRange(0, ArchiveModel::ColumnCount - 1)
    ->ArgName("column")
    ->Unit(benchmark::kMillisecond);

void BM_SetRange(benchmark::State &state)
{
    ArchiveIndex &index = indexWith(100000);
    ArchiveModel model(&index);
    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);
    filter.sort(ArchiveModel::DateColumn, Qt::DescendingOrder);
    int day = 0;
    for (auto _ : state) {
        const QDateTime from = kFirst.addDays(day++ % 4000);
        filter.setRange(from, from.addDays(7));
        benchmark::DoNotOptimize(filter.rowCount());
    }
}
BENCHMARK(BM_SetRange)->Unit(benchmark::kMillisecond);

// One retention pass that deletes state.range(0) real files out of twice as many.
void BM_RetentionPass(benchmark::State &state)
{
    const int old = int(state.range(0));
    AppSettings::instance()->housekeepingEnabled = true;
    AppSettings::instance()->housekeepingDays = 30;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        writeFolder(dir.path(), 2 * old);
        ArchiveIndex index;
        index.setFolder(dir.path());
        // The newer half lies within the retention period.
        const QDateTime now = kFirst.addSecs(qint64(old) * 3600).addDays(30);
        Housekeeper keeper(&index, nullptr, [now] { return now; });
        state.ResumeTiming();
        keeper.runNow();
        state.PauseTiming();
        if (index.records().size() != old)
            state.SkipWithError("wrong number deleted");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * old);
}
BENCHMARK(BM_RetentionPass)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
