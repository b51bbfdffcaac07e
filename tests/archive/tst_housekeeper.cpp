/*
 * Runs a Housekeeper against real files in a temporary folder and a real ArchiveIndex, with the
 * clock pinned to kNow. A test lays out files, lets the index list them or adds records by hand,
 * runs a pass and then compares three things: what is left on disk, what the index holds and what
 * was logged. Files have to exist before setFolder() is called for the index to pick them up, and
 * m_config has to be filled in before housekeeper() is. The last test leaves the passes to the
 * event loop instead of calling runNow().
 */
#include "archive/housekeeper.h"

#include "archive/archiveindex.h"
#include "archive/retentionconfig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "treesnapshot.h"

namespace {

// Mid-June: no change of daylight saving time in the 30 days before.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

// Tests that only call setFolder() depend on the index reading a recording's start back from this
// name, to the second: the files themselves are all written moments ago. 30 days before kNow gives
// 20260516-120000.mp3.
QString nameFor(const QDateTime &start)
{
    return start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".mp3");
}

// True only if all nine bytes were accepted. The file is closed on return, so no open handle is
// left when a pass deletes it or a test renames its folder.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("recording") == 9;
}

// Keeps the order of the index, so comparing the result with a list checks order as well as
// content.
QStringList fileNames(const ArchiveIndex &index)
{
    QStringList names;
    for (const RecordInfo &r : index.records())
        names << r.fileName;
    return names;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and, where there is a _data
// function, around each of its rows, so no row sees files or records left by another.
class HousekeeperTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void retention_data();
    void retention();
    void invalidStartAndInProgressKept();
    void undeletableKeptAndNotCounted();
    void threeDeletionsOneLineOneSave();
    void currentFileSpared();
    void onlyListedRecordingsInTheFolder_data();
    void onlyListedRecordingsInTheFolder();
    void unlistableFolderLoggedOnce();
    void firstPassAfterFiveSecondsThenHourly();

private:
    QString makeFile(const QDateTime &start);
    std::unique_ptr<Housekeeper> housekeeper(Housekeeper::CurrentFile current = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    // Housekeepers get this as a raw pointer, so it has to outlive the one a test builds.
    std::unique_ptr<ArchiveIndex> m_index;
    RetentionConfig m_config; // what housekeeper() builds with: on, 30 days
};

void HousekeeperTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_index = std::make_unique<ArchiveIndex>();
    m_config = RetentionConfig();
    m_config.enabled = true;
    m_config.days = 30;
}

// Housekeepers are locals of the test functions, so they are gone by now even when a failed check
// returned early. The index then goes before the folder it points at.
void HousekeeperTest::cleanup()
{
    m_index.reset();
    m_dir.reset();
}

// An empty string means the file could not be written. The index does not learn of the file from
// here: setFolder(), rescan() or addOrUpdate() has to follow.
QString HousekeeperTest::makeFile(const QDateTime &start)
{
    const QString path = m_dir->filePath(nameFor(start));
    return touch(path) ? path : QString();
}

// The fixed clock makes a file's age depend on its name alone and not on the day the tests are
// run. Changes to m_config count only if made before this call; a test that changes settings later
// goes through setConfig().
std::unique_ptr<Housekeeper> HousekeeperTest::housekeeper(Housekeeper::CurrentFile current)
{
    return std::make_unique<Housekeeper>(
        m_index.get(), m_config, nullptr, [] { return kNow; }, std::move(current));
}

// The age of the old file is daysBack plus secondsBack. The rows around 30 days pin the limit to
// the second, and the last three use 400 days, so that only the setting can be what keeps the
// file.
void HousekeeperTest::retention_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<int>("secondsBack");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("30 days and a minute") << true << 30 << 30 << 60 << true;
    QTest::newRow("30 days and a second") << true << 30 << 30 << 1 << true;
    // The limit itself is kept: a start of 16 May 12:00:00 stays, while 11:59:59 in the row above
    // goes.
    QTest::newRow("exactly 30 days") << true << 30 << 30 << 0 << false;
    QTest::newRow("29 days 23 hours") << true << 30 << 29 << 23 * 3600 << false;
    QTest::newRow("one day, just past") << true << 1 << 1 << 1 << true;
    // A day count of zero or less keeps everything. Taken literally, -5 would put the limit at 20
    // June, after kNow, and the fresh file would be deleted too.
    QTest::newRow("days 0") << true << 0 << 400 << 0 << false;
    QTest::newRow("days negative") << true << -5 << 400 << 0 << false;
    QTest::newRow("disabled") << false << 30 << 400 << 0 << false;
}

void HousekeeperTest::retention()
{
    QFETCH(bool, enabled);
    QFETCH(int, days);
    QFETCH(int, daysBack);
    QFETCH(int, secondsBack);
    QFETCH(bool, deleted);

    const QString old = makeFile(kNow.addDays(-daysBack).addSecs(-secondsBack));
    const QString fresh = makeFile(kNow.addSecs(-3600));
    QVERIFY(!old.isEmpty() && !fresh.isEmpty());
    m_index->setFolder(m_dir->path());
    QCOMPARE(m_index->records().size(), 2);

    // Built with retention off; the row's configuration applies from the next pass.
    m_config.enabled = false;
    auto keeper = housekeeper();
    // Connected before the first pass, so the count checked at the end also shows that the pass
    // with retention off logged nothing.
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    keeper->runNow();
    QVERIFY(QFileInfo::exists(old));
    RetentionConfig config;
    config.enabled = enabled;
    config.days = days;
    keeper->setConfig(config);
    keeper->runNow();

    QCOMPARE(QFileInfo::exists(old), !deleted);
    QVERIFY(QFileInfo::exists(fresh));
    QCOMPARE(m_index->records().size(), deleted ? 1 : 2);
    // Holds whether one record is left or two, because the index lists the older recording first.
    QCOMPARE(m_index->records().constLast().path, fresh);
    QCOMPARE(log.size(), deleted ? 1 : 0);
    if (deleted)
        QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("Deleted 1 old recording(s)"));
}

void HousekeeperTest::invalidStartAndInProgressKept()
{
    // The folder is still empty here. Both records are added by hand below, so that the test
    // decides their start and their inProgress flag.
    m_index->setFolder(m_dir->path());
    const QString unknown = m_dir->filePath(QStringLiteral("news.mp3"));
    const QString writing = makeFile(kNow.addDays(-100));
    QVERIFY(touch(unknown) && !writing.isEmpty());

    RecordInfo r;
    r.fileName = QStringLiteral("news.mp3");
    r.path = unknown;
    m_index->addOrUpdate(r);
    r.fileName = QFileInfo(writing).fileName();
    r.path = writing;
    // 100 days is well past the limit of 30, which leaves inProgress as the only reason to keep
    // this file.
    r.start = kNow.addDays(-100);
    r.inProgress = true;
    m_index->addOrUpdate(r);

    auto keeper = housekeeper();
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    // Created after the records were added, so that signals from addOrUpdate() are not counted.
    QSignalSpy changed(m_index.get(), &ArchiveIndex::changed);
    keeper->runNow();
    QVERIFY(QFileInfo::exists(unknown));
    QVERIFY(QFileInfo::exists(writing));
    QCOMPARE(m_index->records().size(), 2);
    QCOMPARE(log.size(), 0);
    QCOMPARE(changed.size(), 0); // nothing deleted: no rescan
}

void HousekeeperTest::undeletableKeptAndNotCounted()
{
    // Root may delete read-only files: a non-empty directory named like a recording cannot be
    // removed as a file by anyone.
    const QDateTime oldStart = kNow.addDays(-60);
    const QString stuck = m_dir->filePath(nameFor(oldStart));
    QVERIFY(QDir().mkpath(stuck));
    QVERIFY(touch(stuck + QStringLiteral("/inside")));
    const QString old = makeFile(kNow.addDays(-50));
    QVERIFY(!old.isEmpty());
    m_index->setFolder(m_dir->path());
    // The listing passes over the directory despite its name, which is why its record has to be
    // added by hand below.
    QCOMPARE(fileNames(*m_index), QStringList{QFileInfo(old).fileName()});

    RecordInfo r;
    r.fileName = QFileInfo(stuck).fileName();
    r.path = stuck;
    r.start = oldStart;
    r.durationMs = 3600000;
    m_index->addOrUpdate(r);

    auto keeper = housekeeper();
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    QStringList afterRemoval;
    bool seen = false;
    // Only the first signal is of interest: it comes from the removal. The rescan after it lists
    // the folder afresh and drops the directory's record, so a look at the index after the pass
    // would come too late.
    connect(m_index.get(), &ArchiveIndex::changed, keeper.get(), [&] {
        if (!seen)
            afterRemoval = fileNames(*m_index);
        seen = true;
    });
    keeper->runNow();
    QVERIFY(QFileInfo(stuck).isDir());
    QVERIFY(!QFileInfo::exists(old));
    QCOMPARE(afterRemoval, QStringList{r.fileName});
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("Deleted 1 old recording(s)"));

    // Alone, it is tried again, stays listed, and nothing is logged.
    m_index->addOrUpdate(r);
    keeper->runNow();
    // With nothing deleted there is no rescan, so the record added again just above survives this
    // pass.
    QCOMPARE(fileNames(*m_index), QStringList{r.fileName});
    QCOMPARE(log.size(), 1);
}

// Files of 31, 45 and 400 days are past the limit of 30 and the one of 2 days is not. A pass has
// to report its deletions together, not file by file.
void HousekeeperTest::threeDeletionsOneLineOneSave()
{
    QStringList old;
    for (int days : {31, 45, 400})
        old << makeFile(kNow.addDays(-days));
    const QString fresh = makeFile(kNow.addDays(-2));
    m_index->setFolder(m_dir->path());
    QCOMPARE(m_index->records().size(), 4);

    auto keeper = housekeeper();
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    QSignalSpy changed(m_index.get(), &ArchiveIndex::changed);
    keeper->runNow();

    for (const QString &path : old)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("Deleted 3 old recording(s)"));
    // One for the removal (with its single save of records.json), one for the rescan.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(fileNames(*m_index), QStringList{QFileInfo(fresh).fileName()});

    // Read from disk and not from the index, to show that the shortened list was really saved.
    QFile json(m_index->indexPath());
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonArray saved = QJsonDocument::fromJson(json.readAll()).array();
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.at(0).toObject().value(QStringLiteral("file")).toString(),
             QFileInfo(fresh).fileName());
}

void HousekeeperTest::currentFileSpared()
{
    const QString writing = makeFile(kNow.addDays(-40));
    const QString old = makeFile(kNow.addDays(-41));
    m_index->setFolder(m_dir->path());
    QCOMPARE(m_index->records().size(), 2);

    // Spelled differently from the index's path: the same file all the same.
    const QString spelled = m_dir->path() + QStringLiteral("/./") + QFileInfo(writing).fileName();
    // Neither record is marked as in progress and both files are past 30 days, so this callback
    // alone protects the one being written.
    auto keeper = housekeeper([spelled] { return spelled; });
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    keeper->runNow();
    QVERIFY(QFileInfo::exists(writing));
    QVERIFY(!QFileInfo::exists(old));
    QCOMPARE(fileNames(*m_index), QStringList{QFileInfo(writing).fileName()});
    QCOMPARE(log.size(), 1);

    // Once the recorder has moved on, the file ages out like any other.
    keeper->setCurrentFile([] { return QString(); });
    keeper->runNow();
    QVERIFY(!QFileInfo::exists(writing));
    QCOMPARE(log.size(), 2);
}

void HousekeeperTest::onlyListedRecordingsInTheFolder_data()
{
    QTest::addColumn<QString>("fileName"); // '@' stands for the root of the tree
    QTest::addColumn<QString>("path");     // empty: the folder joined with the name
    QTest::addColumn<QString>("target");   // must stay, relative to the root
    QTest::addColumn<QStringList>("gone"); // what goes besides the real old recording

    // A record can mislead by its name, by its path or by both. In the rows with an empty `gone`,
    // the record must cause no deletion at all, even where a file of that name does lie in the
    // folder, as with the hidden one.
    QTest::newRow("absolute name") << "@/outside/victim.mp3"
                                   << "@/outside/victim.mp3"
                                   << "outside/victim.mp3" << QStringList();
    QTest::newRow("parent folder")
        << "../outside/victim.mp3" << QString() << "outside/victim.mp3" << QStringList();
    QTest::newRow("subfolder") << "sub/x.mp3" << QString() << "rec/sub/x.mp3" << QStringList();
    QTest::newRow("backslash") << "sub\\x.mp3" << QString() << "rec/sub\\x.mp3" << QStringList();
    QTest::newRow("drive mark") << "C:x.mp3" << QString() << "rec/C:x.mp3" << QStringList();
    QTest::newRow("hidden") << ".hidden.mp3" << QString() << "rec/.hidden.mp3" << QStringList();
    QTest::newRow("not a recording")
        << "notes.txt" << QString() << "rec/notes.txt" << QStringList();
    // The name is that of a listed file but the path leads outside: the file in the folder goes
    // and the one at the path stays.
    QTest::newRow("path elsewhere")
        << "20200102-000000.mp3"
        << "@/outside/victim.mp3"
        << "outside/victim.mp3" << QStringList{"rec/20200102-000000.mp3"};
    // Deleting the listed entry removes the link itself; the file it points to has to stay
    // unchanged.
    QTest::newRow("link to a file outside")
        << "link.mp3" << QString() << "outside/target.mp3" << QStringList{"rec/link.mp3"};
}

// Whatever the index holds (records.json read while the folder could not be listed names
// anything), retention deletes only the audio files that its own listing finds directly in the
// folder, by their name there.
void HousekeeperTest::onlyListedRecordingsInTheFolder()
{
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QFETCH(QString, target);
    QFETCH(QStringList, gone);

    const QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("rec/sub")) && root.mkpath(QStringLiteral("outside")));
    const QString folder = root.filePath(QStringLiteral("rec"));
    const QString old = QStringLiteral("rec/20200101-000000.mp3");
    const QString fresh = QStringLiteral("rec/") + nameFor(kNow.addSecs(-3600));
    // The same tree is built for every row, so that the rows differ only in the added record.
    for (const QString &f :
         {old, fresh, QStringLiteral("rec/20200102-000000.mp3"), QStringLiteral("rec/notes.txt"),
          QStringLiteral("rec/.hidden.mp3"), QStringLiteral("rec/sub\\x.mp3"),
          QStringLiteral("rec/C:x.mp3"), QStringLiteral("rec/sub/x.mp3"),
          QStringLiteral("outside/victim.mp3"), QStringLiteral("outside/target.mp3")})
        QVERIFY2(touch(root.filePath(f)), qPrintable(f));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside/target.mp3")),
                        root.filePath(QStringLiteral("rec/link.mp3"))));
    m_index->setFolder(folder);
    // The recorder's files are catalogued from the listing: everything but the hostile one is
    // fresh, so that only the real old recording and the hostile record are due.
    for (const RecordInfo &listed : QList<RecordInfo>(m_index->records())) {
        // The loop runs over a copy of the list because addOrUpdate() changes the index's own.
        // Starts are set by hand since 20200102-000000.mp3 would otherwise be due by its name in
        // every row.
        RecordInfo r = listed;
        r.start = r.fileName == QFileInfo(old).fileName() ? kNow.addDays(-2000) : kNow;
        m_index->addOrUpdate(r);
    }
    RecordInfo hostile;
    hostile.fileName = QString(fileName).replace(QLatin1Char('@'), root.path());
    hostile.path = path.isEmpty() ? QDir(folder).filePath(hostile.fileName)
                                  : QString(path).replace(QLatin1Char('@'), root.path());
    hostile.start = kNow.addDays(-1000);
    hostile.durationMs = 3600000;
    m_index->addOrUpdate(hostile);
    // Taken after the last change to the index, so that any difference found later comes from the
    // pass. The target must be in it: value() gives an empty array for a missing key, and two
    // missing entries would compare equal below.
    const QMap<QString, QByteArray> before = treeSnapshot(root.path());
    QVERIFY(before.contains(target));

    m_config.days = 1;
    auto keeper = housekeeper();
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    keeper->runNow();

    QMap<QString, QByteArray> after = treeSnapshot(root.path());
    QVERIFY2(after.value(target) == before.value(target),
             qPrintable(target + QStringLiteral(" was deleted or changed")));
    QMap<QString, QByteArray> expected = before;
    // remove() returns how many entries went, so a name that was not in the tree to begin with
    // fails here instead of passing unnoticed.
    for (const QString &f : gone + QStringList{old})
        QVERIFY2(expected.remove(f) == 1, qPrintable(f));
    // Rewritten by the pass.
    after.remove(QStringLiteral("rec/records.json"));
    expected.remove(QStringLiteral("rec/records.json"));
    QCOMPARE(after.keys(), expected.keys());
    QVERIFY(after == expected);
    QCOMPARE(log.size(), 1);
    // The real old recording always counts as one: "path elsewhere" expects 2, "parent folder"
    // expects 1.
    QCOMPARE(log.at(0).at(0).toString(),
             QStringLiteral("Deleted %1 old recording(s)").arg(gone.size() + 1));
}

void HousekeeperTest::unlistableFolderLoggedOnce()
{
    const QString folder = m_dir->filePath(QStringLiteral("rec"));
    const QString away = m_dir->filePath(QStringLiteral("away"));
    QVERIFY(QDir().mkpath(folder));
    const QString name = nameFor(kNow.addDays(-90));
    QVERIFY(touch(QDir(folder).filePath(name)));
    m_index->setFolder(folder);
    QCOMPARE(fileNames(*m_index), QStringList{name});

    // A drive gone since the catalogue was read: nothing is deleted, and the log says why once.
    auto keeper = housekeeper();
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    // Renaming the folder stands in for the missing drive and keeps the file within reach, so that
    // the test can check it is still there.
    QVERIFY(QDir().rename(folder, away));
    keeper->runNow();
    keeper->runNow();
    QCOMPARE(log.size(), 1);
    const QString text = log.at(0).at(0).toString();
    QVERIFY2(text.contains(QDir::toNativeSeparators(folder)), qPrintable(text));
    QVERIFY(QFileInfo::exists(QDir(away).filePath(name)));
    QCOMPARE(fileNames(*m_index), QStringList{name});

    // Back: the pass deletes again; gone again: the log says so again.
    QVERIFY(QDir().rename(away, folder));
    keeper->runNow();
    // The second line is the one for the deletion. A pass that can list the folder also ends the
    // silence, so the next failure is logged again.
    QCOMPARE(log.size(), 2);
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(name)));
    const QString next = nameFor(kNow.addDays(-80));
    QVERIFY(touch(QDir(folder).filePath(next)));
    // The index has to list the new file while the folder is still there; otherwise no recording
    // would be due in the passes that follow.
    m_index->rescan();
    QVERIFY(QDir().rename(folder, away));
    keeper->runNow();
    keeper->runNow();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(2).at(0).toString(), text);
}

void HousekeeperTest::firstPassAfterFiveSecondsThenHourly()
{
    const QString old = makeFile(kNow.addDays(-90));
    m_index->setFolder(m_dir->path());

    QElapsedTimer elapsed;
    // Started before the housekeeper is built, so the time measured cannot come out shorter than
    // its own delay.
    elapsed.start();
    auto keeper = housekeeper();
    QSignalSpy log(keeper.get(), &Housekeeper::logMessage);
    // Gives a pass that is due at once the chance to run; the file must still be there afterwards.
    QCoreApplication::processEvents();
    QVERIFY(QFileInfo::exists(old));
    QVERIFY(log.wait(15000));
    // Leaves room below five seconds because a coarse Qt timer may fire up to 5 % early, which is
    // 4750 ms here.
    QVERIFY2(elapsed.elapsed() >= 4500, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(!QFileInfo::exists(old));

    // Looks for a running, repeating timer of 3600000 ms, one hour, instead of waiting for it.
    // This finds it only as long as the timer is a child object of the housekeeper.
    const QList<QTimer *> timers = keeper->findChildren<QTimer *>();
    QVERIFY(std::any_of(timers.cbegin(), timers.cend(), [](const QTimer *t) {
        return t->isActive() && t->interval() == 3600000 && !t->isSingleShot();
    }));
}

QTEST_MAIN(HousekeeperTest)
#include "tst_housekeeper.moc"
