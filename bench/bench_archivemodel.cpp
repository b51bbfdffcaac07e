// Archive table at scale: opening the browser; building the model and filter with a first table
// layout, sorting and range filtering at 100 000 records; a retention pass over real files. Each
// benchmark also times, in the same process, a plain way of doing its underlying work on the
// same data, and reports its own time as a multiple of that (counter x_<reference>, the
// reference in base_ms).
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
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "benchmain.h"
#include "benchreference.h"

namespace {

const QDateTime kFirst(QDate(2015, 1, 1), QTime(0, 0));

// Hourly recordings. A local-time step costs time-zone checks, so the fixture takes each start
// once.
QDateTime startOf(int i)
{
    return kFirst.addSecs(qint64(i) * 3600);
}

// Every tenth is Ogg, whose length stays unknown.
QString nameOf(const QDateTime &start, int i)
{
    return start.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           (i % 10 ? QStringLiteral(".mp3") : QStringLiteral(".ogg"));
}

void writeFolder(const QString &folder, int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = startOf(i);
        const QString name = nameOf(start, i);
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(64, '\0'));
        QJsonObject o;
        o.insert(QStringLiteral("file"), name);
        o.insert(QStringLiteral("start"), start.toString(Qt::ISODate));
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

using benchref::Clock;
using benchref::compare;
using benchref::msPerIteration;
using benchref::msSince;
using benchref::referenceMs;

// The same rows and columns as texts made in advance, nothing else: the floor of a table over
// the records. The date columns hold the stamp of the file name, which sorts as the dates do.
class PlainTable : public QAbstractTableModel
{
public:
    explicit PlainTable(const ArchiveIndex &index)
    {
        for (const RecordInfo &r : index.records()) {
            m_dates.push_back(r.fileName.left(15));
            m_files.push_back(r.fileName);
            m_paths.push_back(r.path);
        }
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_dates.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ArchiveModel::ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const size_t row = size_t(index.row());
        switch (index.column()) {
        case ArchiveModel::FileColumn:
            return m_files[row];
        case ArchiveModel::PathColumn:
            return m_paths[row];
        default:
            return m_dates[row];
        }
    }

private:
    std::vector<QString> m_dates;
    std::vector<QString> m_files;
    std::vector<QString> m_paths;
};

PlainTable &plainTableOf(const ArchiveIndex &index)
{
    static std::map<const ArchiveIndex *, std::unique_ptr<PlainTable>> made;
    auto &slot = made[&index];
    if (!slot)
        slot = std::make_unique<PlainTable>(index);
    return *slot;
}

// Sets the table up as the browser does, then lays it out and paints it once.
void layOutAndPaint(QTableView &view, bool sorted)
{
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
}

// The table set up and painted as BM_OpenTable does it, over the plain texts; sorted by Qt's
// own proxy, comparing the date stamps as texts.
void openPlainTable(PlainTable &plain, bool sorted)
{
    QSortFilterProxyModel proxy;
    QTableView view;
    if (sorted) {
        proxy.setSourceModel(&plain);
        view.setModel(&proxy);
    } else {
        view.setModel(&plain);
    }
    layOutAndPaint(view, sorted);
}

// What the browser does when it opens: model, filter, view, first layout and paint.
void BM_OpenTable(benchmark::State &state)
{
    ArchiveIndex &index = indexWith(int(state.range(0)));
    const bool sorted = state.range(1) != 0;
    PlainTable &plain = plainTableOf(index);
    const double reference = referenceMs([&] { openPlainTable(plain, sorted); });
    const auto start = Clock::now();
    for (auto _ : state) {
        ArchiveModel model(&index);
        ArchiveRangeFilter filter;
        filter.setSourceModel(&model);
        QTableView view;
        view.setModel(&filter);
        layOutAndPaint(view, sorted);
        if (filter.rowCount() != index.records().size())
            state.SkipWithError("rows missing");
    }
    compare(state, sorted ? "x_stock_sort" : "x_plain_table", msPerIteration(state, start),
            reference);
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
    const double reference = referenceMs([&] {
        std::vector<FolderEntry> entries;
        listFolder(index.folder(), nullptr, entries);
        benchmark::DoNotOptimize(entries.size());
    });
    const auto start = Clock::now();
    for (auto _ : state) {
        ArchiveDialog dialog(&index, AppSettings::instance()->captureConfig());
        dialog.show();
        const QPixmap shot = dialog.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    compare(state, "x_list_folder", msPerIteration(state, start), reference);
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

    // Reference: std::stable_sort of the row numbers by the column's values made in advance
    // (epoch milliseconds, lengths, or the texts), in alternating order like the benchmark.
    const int rows = int(index.records().size());
    std::vector<qint64> numbers(static_cast<size_t>(rows));
    std::vector<QString> texts;
    for (int row = 0; row < rows; ++row) {
        const RecordInfo &r = index.records().at(row);
        if (column == ArchiveModel::StoppedColumn)
            numbers[size_t(row)] = model.endKey(row);
        else if (column == ArchiveModel::LengthColumn)
            numbers[size_t(row)] = r.durationMs;
        else
            numbers[size_t(row)] = model.startKey(row);
        if (column == ArchiveModel::FileColumn)
            texts.push_back(r.fileName);
        else if (column == ArchiveModel::PathColumn)
            texts.push_back(r.path);
    }
    bool referenceAscending = true;
    const double reference = referenceMs([&] {
        std::vector<int> order(static_cast<size_t>(rows));
        std::iota(order.begin(), order.end(), 0);
        const bool up = referenceAscending;
        if (!texts.empty())
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return up ? texts[size_t(a)] < texts[size_t(b)]
                          : texts[size_t(b)] < texts[size_t(a)];
            });
        else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return up ? numbers[size_t(a)] < numbers[size_t(b)]
                          : numbers[size_t(b)] < numbers[size_t(a)];
            });
        referenceAscending = !referenceAscending;
        benchmark::DoNotOptimize(order.data());
    });

    bool ascending = true;
    double timedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Unsorted first: a reload of a sorted proxy sorts again at once, which would build
        // the keys here, outside the timed sort.
        filter.sort(-1);
        model.reload(); // cold: keys built anew inside the timed sort
        state.ResumeTiming();
        const auto start = Clock::now();
        filter.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        timedMs += msSince(start);
        ascending = !ascending;
    }
    compare(state, "x_std_sort",
            timedMs / double(qMax<benchmark::IterationCount>(1, state.iterations())), reference);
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

    // Reference: one pass over the same start and end keys with the same overlap test, counting
    // the rows in range.
    const int rows = int(index.records().size());
    std::vector<std::pair<qint64, qint64>> spans(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        spans[size_t(row)] = {model.startKey(row), model.endKey(row)};
    const qint64 unknown = std::numeric_limits<qint64>::min();
    int referenceDay = 0;
    const double reference = referenceMs([&] {
        const QDateTime from = kFirst.addDays(referenceDay++ % 4000);
        const qint64 fromMs = from.toMSecsSinceEpoch();
        const qint64 toMs = from.addDays(7).toMSecsSinceEpoch();
        const auto shown =
            std::count_if(spans.begin(), spans.end(), [&](const std::pair<qint64, qint64> &s) {
                if (s.first == unknown)
                    return false;
                if (s.second != unknown ? s.second < fromMs : s.first < fromMs)
                    return false;
                return s.first <= toMs;
            });
        benchmark::DoNotOptimize(shown);
    });

    int day = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const QDateTime from = kFirst.addDays(day++ % 4000);
        filter.setRange(from, from.addDays(7));
        benchmark::DoNotOptimize(filter.rowCount());
    }
    compare(state, "x_scan", msPerIteration(state, start), reference);
}
BENCHMARK(BM_SetRange)->Unit(benchmark::kMillisecond);

// One retention pass that deletes state.range(0) real files out of twice as many. Reference:
// QFile::remove of the files the pass left in the same folder, as many as it deleted. Set-up
// and clean-up stay outside the timed part.
void BM_RetentionPass(benchmark::State &state)
{
    const int old = int(state.range(0));
    AppSettings::instance()->housekeepingEnabled = true;
    AppSettings::instance()->housekeepingDays = 30;
    double timedMs = 0;
    double referenceTotalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        writeFolder(dir->path(), 2 * old);
        auto index = std::make_unique<ArchiveIndex>();
        index->setFolder(dir->path());
        // The newer half lies within the retention period.
        const QDateTime now = kFirst.addSecs(qint64(old) * 3600).addDays(30);
        auto keeper =
            std::make_unique<Housekeeper>(index.get(), AppSettings::instance()->retentionConfig(),
                                          nullptr, [now] { return now; });
        state.ResumeTiming();
        const auto start = Clock::now();
        keeper->runNow();
        timedMs += msSince(start);
        state.PauseTiming();
        if (index->records().size() != old)
            state.SkipWithError("wrong number deleted");
        QStringList left;
        for (const RecordInfo &r : index->records())
            left.append(r.path);
        const auto referenceStart = Clock::now();
        for (const QString &path : std::as_const(left))
            QFile::remove(path);
        referenceTotalMs += msSince(referenceStart);
        keeper.reset();
        index.reset();
        dir.reset();
        state.ResumeTiming();
    }
    const double iterations = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    compare(state, "x_remove", timedMs / iterations, referenceTotalMs / iterations);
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
