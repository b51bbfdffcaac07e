/*
 * Tests an ArchiveModel and the ArchiveRangeFilter proxy on top of it, both fed by an ArchiveIndex
 * that lives in a temporary folder. Most records are built in memory and handed to the index, so
 * starts, lengths and sizes are exact and need no real audio; one test also puts files on disk and
 * rescans. Data flows from index to model to filter, and the checks read it back through display
 * texts, roles and sort keys. The default locale is shared state: it is set before a test and put
 * to C after it, because the expected texts depend on it.
 */
#include "archive/archivemodel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the moment in the zone the test process runs in, so its UTC offset depends on that zone
// and on the date.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Fills in a record without creating its file. A duration of 0 stands for an unknown length, which
// leaves the record without an end.
RecordInfo record(const QString &folder, const QString &name, const QDateTime &start,
                  qint64 durationMs, qint64 bytes = 1000, bool inProgress = false)
{
    RecordInfo r;
    r.fileName = name;
    r.path = folder + QLatin1Char('/') + name;
    r.start = start;
    r.durationMs = durationMs;
    r.bytes = bytes;
    r.inProgress = inProgress;
    return r;
}

// Creates a file of one byte. The byte count is compared as well, so a failed write does not pass
// for a created file.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// QIcon has no equality operator, so icons are compared as images. The fixed size and format make
// two renderings of the same icon compare equal.
QImage pixels(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// File names of the proxy's rows, top to bottom.
QStringList fileColumn(const QAbstractItemModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, ArchiveModel::FileColumn).data().toString();
    return names;
}

} // namespace

// The slots share nothing but the two members, which are rebuilt around each call, so a test can
// add records without affecting the next one.
class ArchiveModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void testerOverLiveIndex();
    // Qt Test pairs a slot with the one of the same name plus _data: the latter fills the table,
    // and the test then runs once per row, with init() and cleanup() around each run.
    void displayTexts_data();
    void displayTexts();
    void rolesAndDecoration();
    void tooltipShowsIecSize();
    void formatDuration_data();
    void formatDuration();
    void recordAtOutOfRange();
    void headerData();
    void sortFollowsTime_data();
    void sortFollowsTime();
    void sortKeysAcrossOffsetChanges();
    void rangeFilter_data();
    void rangeFilter();
    void oneInvalidEndClearsRange();

private:
    // Declared before the index so that it is destroyed after it; the folder outlives the index
    // that points at it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ArchiveIndex> m_index;
};

void ArchiveModelTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_index = std::make_unique<ArchiveIndex>();
    m_index->setFolder(m_dir->path());
    // Fixes the date and time formats, such as "05.01.27" and "09:05", whatever the machine is set
    // to. Tests that need US texts override this before they read them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void ArchiveModelTest::cleanup()
{
    // The index goes first, while its folder still exists.
    m_index.reset();
    m_dir.reset();
    QLocale::setDefault(QLocale::c());
}

// Keeps Qt's model testers attached to both the model and the filter while records come and go, so
// a missing or misordered change signal fails the test along with a wrong row count.
void ArchiveModelTest::testerOverLiveIndex()
{
    const QString folder = m_dir->path();
    for (const char *name : {"20260601-100000.wav", "20260601-110000.wav"})
        QVERIFY(touch(folder + QLatin1Char('/') + QLatin1String(name)));
    // The folder was still empty when init() set it, so the two files come in through this rescan.
    m_index->rescan();

    ArchiveModel model(m_index.get());
    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);
    filter.sort(ArchiveModel::DateColumn, Qt::DescendingOrder);
    // Attached before the first change below, since a tester can only check signals sent after it
    // was created.
    QAbstractItemModelTester modelTester(&model,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(&filter,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 2);

    m_index->addOrUpdate(record(folder, QStringLiteral("20260601-120000.wav"),
                                local(2026, 6, 1, 12, 0), 3600000, 5000, true));
    QCOMPARE(model.rowCount(), 3);
    // All three records fall on the same day, so the newest comes first only if the Date column
    // sorts by the full start time. In the source this record was added last.
    QCOMPARE(filter.index(0, ArchiveModel::FileColumn).data().toString(),
             QStringLiteral("20260601-120000.wav"));

    // Drops the 10:00 record. The 11:00 one starts exactly on the lower bound and stays, which
    // makes two with the 12:00 one.
    filter.setRange(local(2026, 6, 1, 11, 0), local(2026, 6, 1, 13, 0));
    QCOMPARE(filter.rowCount(), 2);
    // The filter has an active range here, so the removal must pass through it as well: the model
    // goes from 3 to 2 rows, the filter from 2 to 1.
    m_index->remove(folder + QStringLiteral("/20260601-120000.wav"));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(filter.rowCount(), 1);

    // The file is deleted behind the index's back; the rescan has to drop its record.
    QVERIFY(QFile::remove(folder + QStringLiteral("/20260601-100000.wav")));
    m_index->rescan();
    QCOMPARE(model.rowCount(), 1);
    filter.clearRange();
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(model.recordAt(0).fileName, QStringLiteral("20260601-110000.wav"));

    // A model without an index must still be a valid table: no rows, but all six columns.
    ArchiveModel empty(nullptr);
    QAbstractItemModelTester emptyTester(&empty,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.columnCount(), 6);
    // The table is flat, so a cell has no children. Tree-aware views and proxies rely on zero
    // counts under a valid index.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);
}

void ArchiveModelTest::displayTexts_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QStringList>("texts"); // Date, Started, Stopped, Length

    // 3723000 ms is 1 h 2 min 3 s, so the end is 10:07:33. The Stopped text drops the seconds
    // rather than rounding up to 10:08.
    QTest::newRow("known") << local(2027, 1, 5, 9, 5, 30) << qint64(3723000)
                           << QStringList{"05.01.27", "09:05", "10:07", "1:02:03"};
    // 90 minutes from 23:30 end on the next day, yet the Date column keeps the day of the start.
    QTest::newRow("past midnight") << local(2026, 12, 18, 23, 30) << qint64(5400000)
                                   << QStringList{"18.12.26", "23:30", "01:00", "1:30:00"};
    // With length 0 the end is unknown and shown as "-", not as a stop at 23:30. The Length column
    // still shows zero.
    QTest::newRow("unknown length") << local(2026, 12, 18, 23, 30) << qint64(0)
                                    << QStringList{"18.12.26", "23:30", "-", "0:00:00"};
    // Without a start no end can be computed, even though the length of one minute is known.
    QTest::newRow("invalid start")
        << QDateTime() << qint64(60000) << QStringList{"", "", "-", "0:01:00"};
}

void ArchiveModelTest::displayTexts()
{
    QFETCH(QDateTime, start);
    QFETCH(qint64, durationMs);
    QFETCH(QStringList, texts);

    m_index->addOrUpdate(record(m_dir->path(), QStringLiteral("a.mp3"), start, durationMs));
    ArchiveModel model(m_index.get());
    // A record with an invalid start must still get its row.
    QCOMPARE(model.rowCount(), 1);
    // Columns 0 to 3 follow the order of the texts in the data table.
    for (int column = 0; column < 4; ++column)
        QCOMPARE(model.index(0, column).data().toString(), texts.at(column));
    QCOMPARE(model.index(0, ArchiveModel::FileColumn).data().toString(), QStringLiteral("a.mp3"));
    QCOMPARE(model.index(0, ArchiveModel::PathColumn).data().toString(),
             m_dir->path() + QStringLiteral("/a.mp3"));
}

void ArchiveModelTest::rolesAndDecoration()
{
    const QDateTime start = local(2026, 6, 1, 10, 0);
    m_index->addOrUpdate(record(m_dir->path(), QStringLiteral("done.mp3"), start, 90000));
    // Begins 90 s after the first, just where that one ends. Rows follow the order of adding, so
    // this is row 1.
    m_index->addOrUpdate(
        record(m_dir->path(), QStringLiteral("open.mp3"), start.addSecs(90), 0, 10, true));
    ArchiveModel model(m_index.get());

    // The record roles must answer from any column, so that callers can use whichever cell is
    // current. The icon belongs to column 0 alone and the alignment to Length alone.
    for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex done = model.index(0, column);
        QCOMPARE(done.data(ArchiveModel::PathRole).toString(),
                 m_dir->path() + QStringLiteral("/done.mp3"));
        QCOMPARE(done.data(ArchiveModel::StartRole).toDateTime(), start);
        QCOMPARE(done.data(ArchiveModel::EndRole).toDateTime(), start.addSecs(90));
        QCOMPARE(done.data(ArchiveModel::DurationRole).toLongLong(), 90000);
        // Length 0 gives an invalid end rather than one equal to the start.
        QVERIFY(!model.index(1, column).data(ArchiveModel::EndRole).toDateTime().isValid());
        QCOMPARE(done.data(Qt::DecorationRole).isValid(), column == 0);
        QCOMPARE(done.data(Qt::TextAlignmentRole).isValid(), column == ArchiveModel::LengthColumn);
    }
    QCOMPARE(model.index(0, ArchiveModel::LengthColumn).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!model.index(0, 0).data(Qt::UserRole + 50).isValid());
    // Row 2 lies past the two records, so index() returns an invalid index and there is no data.
    QVERIFY(!model.index(2, 0).data().isValid());

    const QImage doneIcon = pixels(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>());
    const QImage openIcon = pixels(model.index(1, 0).data(Qt::DecorationRole).value<QIcon>());
    // Checked first because two icons that both fail to load would give equal null images and pass
    // the comparison below.
    QVERIFY(!doneIcon.isNull());
    QCOMPARE(doneIcon, pixels(QIcon(QStringLiteral(":/icons/audio.svg"))));
    QCOMPARE(openIcon, pixels(QIcon(QStringLiteral(":/icons/recording.svg"))));
    QVERIFY(doneIcon != openIcon);
}

void ArchiveModelTest::tooltipShowsIecSize()
{
    // The size has a decimal separator; the German default from init() would not give the point
    // expected here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_index->addOrUpdate(record(m_dir->path(), QStringLiteral("a.mp3"), local(2026, 6, 1, 10, 0),
                                3723000, 60000000));
    ArchiveModel model(m_index.get());
    // 60000000 / 1048576 is 57.2205, hence 57.22 in binary units; decimal units would give 60 MB.
    const QString expected = m_dir->path() + QStringLiteral("/a.mp3\n1:02:03\n57.22 MiB");
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), expected);
    QCOMPARE(model.index(0, ArchiveModel::PathColumn).data(Qt::ToolTipRole).toString(), expected);
}

void ArchiveModelTest::formatDuration_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00:00";
    // Part seconds are cut off, not rounded.
    QTest::newRow("under a second") << qint64(999) << "0:00:00";
    QTest::newRow("1:02:03") << qint64(3723000) << "1:02:03";
    QTest::newRow("just under an hour") << qint64(3599999) << "0:59:59";
    // 90061 s are 25 h, 1 min and 1 s; hours run on instead of turning into days.
    QTest::newRow("not wrapped at 24") << qint64(90061000) << "25:01:01";
    // The first factor is made 64 bits wide because the product, 31536000000, does not fit in 32.
    // It equals 365 * 24 = 8760 hours.
    QTest::newRow("a year") << qint64(365) * 86400000 << "8760:00:00";
    QTest::newRow("negative") << qint64(-5000) << "0:00:00";
}

void ArchiveModelTest::formatDuration()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(ArchiveModel::formatDuration(ms), text);
}

void ArchiveModelTest::recordAtOutOfRange()
{
    m_index->addOrUpdate(
        record(m_dir->path(), QStringLiteral("a.mp3"), local(2026, 6, 1, 10, 0), 1000));
    ArchiveModel model(m_index.get());
    QCOMPARE(model.recordAt(0).fileName, QStringLiteral("a.mp3"));
    QCOMPARE(model.recordAt(0).durationMs, 1000);
    // An out-of-range row, on either side, yields a default record, which callers can tell by its
    // empty path.
    QVERIFY(model.recordAt(-1).path.isEmpty());
    QVERIFY(model.recordAt(model.rowCount()).path.isEmpty());
}

void ArchiveModelTest::headerData()
{
    ArchiveModel model(m_index.get());
    const QStringList headers{"Date", "Started", "Stopped", "Length", "File", "Path"};
    for (int section = 0; section < headers.size(); ++section) {
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
        QVERIFY(!model.headerData(section, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(section, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }
    // One past the last column, as columns run from 0 to 5.
    QVERIFY(!model.headerData(6, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal).isValid());
}

void ArchiveModelTest::sortFollowsTime_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");

    // In en_US the texts order differently from the times: "1/5/27" < "12/18/26",
    // "10:00 AM" < "9:00 AM", "10:00:00" < "2:00:00".
    QTest::newRow("date") << int(ArchiveModel::DateColumn)
                          << QStringList{"b.mp3", "a.mp3", "c.mp3", "d.mp3"};
    QTest::newRow("started") << int(ArchiveModel::StartedColumn)
                             << QStringList{"b.mp3", "a.mp3", "c.mp3", "d.mp3"};
    // d has no known end and sorts before all known ones. The others end on 18 December at 12:00
    // and 19:00 and on 5 January at 10:00.
    QTest::newRow("stopped") << int(ArchiveModel::StoppedColumn)
                             << QStringList{"d.mp3", "a.mp3", "b.mp3", "c.mp3"};
    // The lengths are 0, 30 minutes, 2 hours and 10 hours.
    QTest::newRow("length") << int(ArchiveModel::LengthColumn)
                            << QStringList{"d.mp3", "c.mp3", "a.mp3", "b.mp3"};
    QTest::newRow("file") << int(ArchiveModel::FileColumn)
                          << QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3"};
}

void ArchiveModelTest::sortFollowsTime()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString folder = m_dir->path();
    // Inserted in an order that matches none of the expected ones.
    m_index->addOrUpdate(record(folder, QStringLiteral("c.mp3"), local(2027, 1, 5, 9, 30),
                                1800000)); // ends 1/5/27 10:00
    m_index->addOrUpdate(record(folder, QStringLiteral("a.mp3"), local(2026, 12, 18, 10, 0),
                                7200000)); // ends 12:00
    m_index->addOrUpdate(record(folder, QStringLiteral("d.mp3"), local(2027, 1, 5, 11, 0),
                                0)); // unknown end
    m_index->addOrUpdate(record(folder, QStringLiteral("b.mp3"), local(2026, 12, 18, 9, 0),
                                36000000)); // ends 19:00

    ArchiveModel model(m_index.get());
    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);
    // Makes sure the US format is in force; otherwise sorting by text might give the right order
    // by chance.
    QCOMPARE(model.index(0, ArchiveModel::DateColumn).data().toString(), QStringLiteral("1/5/27"));

    filter.sort(column, Qt::AscendingOrder);
    QCOMPARE(fileColumn(filter), ascending);
    filter.sort(column, Qt::DescendingOrder);
    QStringList descending = ascending;
    // A plain reversal is exact because no two records share a key in any of the tested columns.
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(fileColumn(filter), descending);

    // A reload keeps the order: the keys of the new list are used.
    m_index->addOrUpdate(
        record(folder, QStringLiteral("e.mp3"), local(2030, 1, 1, 0, 0), 360000000));
    // e has the latest start and end, the greatest length (100 hours) and the last name, so it
    // leads the descending order whichever column is sorted.
    QCOMPARE(fileColumn(filter).first(), QStringLiteral("e.mp3"));
}

// Compares the model's sort keys with the true milliseconds since the epoch on both sides of a
// clock change, where a key built from local time with one fixed offset would be an hour out.
void ArchiveModelTest::sortKeysAcrossOffsetChanges()
{
    // The test runs in a zone with daylight saving time (TZ in its CMake registration).
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0));
    const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0));
    // In a zone with a constant offset the checks below would pass without testing anything.
    QVERIFY2(winter.offsetFromUtc() != summer.offsetFromUtc(), "local zone has no DST");

    // Around the changes of 29 March and 25 October 2026, as local times.
    const QList<QDateTime> starts{local(2026, 3, 28, 23, 0),
                                  local(2026, 3, 29, 0, 0),
                                  local(2026, 3, 29, 1, 59),
                                  local(2026, 3, 29, 3, 0),
                                  local(2026, 3, 29, 12, 0),
                                  local(2026, 3, 30, 0, 0),
                                  local(2026, 10, 24, 23, 0),
                                  local(2026, 10, 25, 1, 30),
                                  local(2026, 10, 25, 2, 30),
                                  local(2026, 10, 25, 3, 30),
                                  local(2026, 10, 25, 23, 0),
                                  local(2026, 10, 26, 0, 30),
                                  summer,
                                  winter};
    // The number is padded to two digits, giving r00 to r13. Each record lasts 90 minutes, so some
    // of them run across a clock change.
    for (int i = 0; i < starts.size(); ++i)
        m_index->addOrUpdate(record(m_dir->path(),
                                    QStringLiteral("r%1.mp3").arg(i, 2, 10, QLatin1Char('0')),
                                    starts.at(i), 5400000));
    ArchiveModel model(m_index.get());
    for (int row = 0; row < starts.size(); ++row) {
        const QDateTime start = starts.at(row);
        QCOMPARE(model.startKey(row), start.toMSecsSinceEpoch());
        // addMSecs() counts elapsed time, so the end key is the start key plus 5400000 even where
        // the wall clock jumps.
        QCOMPARE(model.endKey(row), start.addMSecs(5400000).toMSecsSinceEpoch());
    }

    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);
    filter.sort(ArchiveModel::StartedColumn, Qt::AscendingOrder);
    // The starts are all different, so the order must be strict. Summer and winter were added last
    // and have to move to their places.
    for (int row = 1; row < filter.rowCount(); ++row)
        QVERIFY(filter.index(row - 1, 0).data(ArchiveModel::StartRole).toDateTime() <
                filter.index(row, 0).data(ArchiveModel::StartRole).toDateTime());
}

void ArchiveModelTest::rangeFilter_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<bool>("shown");

    // The range is 10:00 - 11:00.
    const QDateTime nine = local(2026, 6, 10, 9, 0);
    // 9:00 plus one hour is 10:00; touching the lower bound is enough to be shown.
    QTest::newRow("ends exactly at from") << nine << qint64(3600000) << true;
    // Runs from 8:00 for 7199 s, so it ends at 9:59:59.
    QTest::newRow("ends a second before from") << nine.addSecs(-3600) << qint64(7199000) << false;
    QTest::newRow("starts exactly at to") << local(2026, 6, 10, 11, 0) << qint64(60000) << true;
    QTest::newRow("starts after to") << local(2026, 6, 10, 11, 0, 1) << qint64(60000) << false;
    // Runs from 9:00 to 12:00, so neither end lies within the range; the test has to be for
    // overlap.
    QTest::newRow("spans the range") << nine << qint64(3 * 3600000) << true;
    QTest::newRow("inside") << local(2026, 6, 10, 10, 15) << qint64(60000) << true;
    // Without a known end only the start counts, so this record is not assumed to reach into the
    // range.
    QTest::newRow("unknown length, start before from")
        << local(2026, 6, 10, 9, 59) << qint64(0) << false;
    QTest::newRow("unknown length, start at from")
        << local(2026, 6, 10, 10, 0) << qint64(0) << true;
    QTest::newRow("unknown length, start at to") << local(2026, 6, 10, 11, 0) << qint64(0) << true;
    // Hidden while a range is active, since it has no place in time; without a range it is shown.
    QTest::newRow("invalid start") << QDateTime() << qint64(3600000) << false;
}

void ArchiveModelTest::rangeFilter()
{
    QFETCH(QDateTime, start);
    QFETCH(qint64, durationMs);
    QFETCH(bool, shown);

    m_index->addOrUpdate(record(m_dir->path(), QStringLiteral("a.mp3"), start, durationMs));
    ArchiveModel model(m_index.get());
    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);
    QVERIFY(!filter.isActive());
    QCOMPARE(filter.rowCount(), 1);

    filter.setRange(local(2026, 6, 10, 10, 0), local(2026, 6, 10, 11, 0));
    QVERIFY(filter.isActive());
    QCOMPARE(filter.rowCount(), shown ? 1 : 0);

    // Also through the roles, with a source that is not an ArchiveModel.
    ArchiveRangeFilter outer;
    ArchiveRangeFilter inner;
    // The inner filter has no range and passes its row on. The outer one therefore has to read
    // start and end through the roles and must reach the same result.
    inner.setSourceModel(&model);
    outer.setSourceModel(&inner);
    outer.setRange(filter.from(), filter.to());
    QCOMPARE(outer.rowCount(), shown ? 1 : 0);

    filter.clearRange();
    QVERIFY(!filter.isActive());
    QCOMPARE(filter.rowCount(), 1);
}

// A range needs both ends. With one of them invalid the filter switches off rather than treating
// that side as open.
void ArchiveModelTest::oneInvalidEndClearsRange()
{
    m_index->addOrUpdate(
        record(m_dir->path(), QStringLiteral("a.mp3"), local(2026, 6, 10, 8, 0), 60000));
    m_index->addOrUpdate(record(m_dir->path(), QStringLiteral("b.mp3"), QDateTime(), 60000));
    ArchiveModel model(m_index.get());
    ArchiveRangeFilter filter;
    filter.setSourceModel(&model);

    const QDateTime from = local(2026, 6, 10, 10, 0);
    filter.setRange(from, from.addSecs(3600));
    // a ends at 8:01, before the range, and b has no valid start, so both are hidden.
    QCOMPARE(filter.rowCount(), 0);
    filter.setRange(from, QDateTime());
    QVERIFY(!filter.isActive());
    // A range open at the end would still hide both records, so two rows show that it was cleared.
    QCOMPARE(filter.rowCount(), 2);
    // Sets the range again, so that the next call has something to clear.
    filter.setRange(from, from.addSecs(3600));
    QCOMPARE(filter.rowCount(), 0);
    filter.setRange(QDateTime(), from);
    QVERIFY(!filter.isActive());
    // A range open at the start would show a but not b; both are back.
    QCOMPARE(filter.rowCount(), 2);
}

QTEST_MAIN(ArchiveModelTest)
#include "tst_archivemodel.moc"
