// The check of a folder against its catalogue's hashes (taken with the real sha256sum): what it
// finds after each kind of damage, and nothing in a folder left alone; the runner's progress
// and result on the caller's thread.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include "archive/archiveindex.h"
#include "archive/archiveverifier.h"
#include "files.h"

namespace {

// Each test builds a folder of five random files and a records.json that lists them with hashes
// from an outside tool, so the verifier is measured against figures it did not make itself. The
// data-driven test damages the second file, or adds files the catalogue does not list, and
// compares the report with the row. The runner test does the same work through signals and the
// event loop, then verifies the folder again to see that the new hash was stored. makeArchive
// needs the folder that init makes.
constexpr int kFiles = 5;
// A multiple of four: 153600 bytes are exactly the 38400 quint32 values that fillRange writes in
// makeArchive, with none left over and none past the end.
constexpr qint64 kBytes = 150 * 1024;

QString nameOf(int i)
{
    // Six digits for each index in use: 0 gives 100000, 1 gives 110000, 4 gives 140000, so the
    // names sort in the order of their index.
    return QStringLiteral("20260501-%1.mp3").arg(i * 10000 + 100000);
}

// The tool's hash of each file, by name.
QHash<QString, QString> sha256sum(const QString &folder, const QStringList &names)
{
    QProcess p;
    // Bare names are passed and printed back, so the keys of the result equal the names in the
    // catalogue.
    p.setWorkingDirectory(folder);
    p.start(QStandardPaths::findExecutable(QStringLiteral("sha256sum")), names);
    QHash<QString, QString> sums;
    // An empty result stands for a tool that is absent, slow or failing; makeArchive notices it by
    // the count.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return sums;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        // A line is 64 hex digits, two separator characters and the name from position 66; the
        // empty piece after the last newline is dropped here.
        if (line.size() > 66)
            sums.insert(QString::fromUtf8(line.mid(66)), QString::fromLatin1(line.left(64)));
    }
    return sums;
}

} // namespace

class ArchiveVerifierTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findsDamage_data();
    void findsDamage();
    void runnerReportsProgressAndStoresNewHashes();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // kFiles random files, catalogued with their hashes but for the names in `unhashed`.
    void makeArchive(const QStringList &unhashed = {});

    std::unique_ptr<QTemporaryDir> m_dir;
};

void ArchiveVerifierTest::init()
{
    // Runs before each test and each data row; the assignment deletes the previous folder, so no
    // damage carries over.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ArchiveVerifierTest::makeArchive(const QStringList &unhashed)
{
    QStringList names;
    QRandomGenerator gen(7);
    for (int i = 0; i < kFiles; ++i) {
        QByteArray bytes(kBytes, Qt::Uninitialized);
        gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), kBytes / 4);
        QVERIFY(writeFile(path(nameOf(i)), bytes));
        names << nameOf(i);
    }
    const QHash<QString, QString> sums = sha256sum(m_dir->path(), names);
    QCOMPARE(sums.size(), kFiles);
    QStringList records;
    for (const QString &name : std::as_const(names)) {
        // An unhashed file has no sha256 key at all, not one with an empty value.
        const QString hash = unhashed.contains(name)
                                 ? QString()
                                 : QStringLiteral(R"(,"sha256":"%1")").arg(sums.value(name));
        // kBytes fills %1 first; the two-argument arg then fills %2 and %3 in one pass, so nothing
        // inside the name or the hash is taken for a placeholder.
        records
            << QStringLiteral(
                   R"({"bytes":%1,"durationMs":9000,"file":"%2"%3,"start":"2026-05-01T10:00:00"})")
                   .arg(kBytes)
                   .arg(name, hash);
    }
    QVERIFY(
        writeFile(path(QStringLiteral("records.json")),
                  (QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8()));
}

void ArchiveVerifierTest::findsDamage_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("stray");
    QTest::addColumn<QStringList>("unhashed");
    const QStringList none;
    const QStringList second{nameOf(1)};
    QTest::newRow("untouched") << "none" << none << none << none << none;
    QTest::newRow("flipped byte") << "flip" << second << none << none << none;
    QTest::newRow("truncated") << "truncate" << second << none << none << none;
    QTest::newRow("missing") << "remove" << none << second << none << none;
    // Only x.wav is expected: notes.txt, added by the same damage, must not be reported.
    QTest::newRow("stray") << "stray" << none << none << QStringList{QStringLiteral("x.wav")}
                           << none;
    QTest::newRow("not yet hashed") << "unhashed" << none << none << none << second;
    QTest::newRow("being written") << "current" << none << none << none << none;
}

void ArchiveVerifierTest::findsDamage()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, stray);
    QFETCH(QStringList, unhashed);
    makeArchive(damage == QLatin1String("unhashed") ? QStringList{nameOf(1)} : QStringList());
    const QString victim = path(nameOf(1));
    ArchiveVerifier::Options options;
    if (damage == QLatin1String("flip")) {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Byte 76803. The size stays the same, so the size alone cannot show this change.
        QVERIFY(f.seek(kBytes / 2 + 3));
        char c = 0;
        QVERIFY(f.getChar(&c));
        // getChar moved the position on by one; without going back the next byte would be
        // overwritten.
        QVERIFY(f.seek(kBytes / 2 + 3));
        QVERIFY(f.putChar(char(c ^ 0x01)));
    } else if (damage == QLatin1String("truncate")) {
        QVERIFY(QFile::resize(victim, kBytes - 1000));
    } else if (damage == QLatin1String("remove")) {
        QVERIFY(QFile::remove(victim));
    } else if (damage == QLatin1String("stray")) {
        QVERIFY(writeFile(path(QStringLiteral("x.wav")), "RIFF"));
        QVERIFY(writeFile(path(QStringLiteral("notes.txt")), "not audio"));
    } else if (damage == QLatin1String("current")) {
        // The recorder's open file is in no catalogue yet.
        QVERIFY(writeFile(path(QStringLiteral("20260501-200000.mp3")), "ID3"));
        options.skip << QStringLiteral("20260501-200000.mp3");
    }

    const VerifyReport report = ArchiveVerifier::verifyFolder(m_dir->path(), options);
    QCOMPARE(report.changed, changed);
    QCOMPARE(report.missing, missing);
    QCOMPARE(report.stray, stray);
    QCOMPARE(report.unhashed, unhashed);
    QVERIFY(report.unreadable.isEmpty());
    // A file without a catalogued hash does not make the folder unclean; it only lowers the count
    // of matches, here 5 - 1 = 4.
    QCOMPARE(report.isClean(), changed.isEmpty() && missing.isEmpty() && stray.isEmpty());
    QCOMPARE(report.matched, kFiles - int(changed.size() + missing.size() + unhashed.size()));
    if (!unhashed.isEmpty()) {
        QCOMPARE(report.computed.value(nameOf(1)),
                 sha256sum(m_dir->path(), {nameOf(1)}).value(nameOf(1)));
    }
    QVERIFY(!report.summary().isEmpty());
    if (damage == QLatin1String("none"))
        QVERIFY2(report.summary().contains(QLatin1String("5 file")), qPrintable(report.summary()));
}

// Progress climbs to every file and byte; the result comes on the caller's thread, and the
// hashes of files catalogued without one go into the catalogue.
void ArchiveVerifierTest::runnerReportsProgressAndStoresNewHashes()
{
    makeArchive({nameOf(2)});
    ArchiveIndex index;
    index.setFolder(m_dir->path());
    ArchiveVerifyRunner runner(&index);
    QList<VerifyProgress> steps;
    QThread *finishedOn = nullptr;
    VerifyReport report;
    bool done = false;
    // With this as the context the lambdas run on the test's thread, so the locals they write need
    // no lock.
    connect(&runner, &ArchiveVerifyRunner::progress, this,
            [&](const VerifyProgress &p) { steps << p; });
    connect(&runner, &ArchiveVerifyRunner::finished, this, [&](const VerifyReport &r) {
        finishedOn = QThread::currentThread();
        report = r;
        done = true;
    });
    QVERIFY(runner.start(m_dir->path()));
    QVERIFY(!runner.start(m_dir->path()));
    // Turns the event loop, without which a result posted from another thread would not arrive.
    QTRY_VERIFY(done);
    QCOMPARE(finishedOn, QThread::currentThread());
    QVERIFY(!runner.isRunning());
    QVERIFY(report.isClean());
    QCOMPARE(report.unhashed, QStringList{nameOf(2)});
    QVERIFY(!steps.isEmpty());
    for (int i = 1; i < steps.size(); ++i) {
        QVERIFY(steps.at(i).bytesDone >= steps.at(i - 1).bytesDone);
        QVERIFY(steps.at(i).filesDone >= steps.at(i - 1).filesDone);
    }
    QCOMPARE(steps.last().filesDone, kFiles);
    QCOMPARE(steps.last().filesTotal, kFiles);
    QCOMPARE(steps.last().bytesDone, kFiles * kBytes);
    QCOMPARE(steps.last().bytesTotal, kFiles * kBytes);

    const QHash<QString, QString> sums = sha256sum(m_dir->path(), {nameOf(2)});
    QCOMPARE(index.records().at(2).sha256, sums.value(nameOf(2)));
    // The next pass has nothing left unhashed.
    const VerifyReport again = ArchiveVerifier::verifyFolder(m_dir->path());
    // verifyFolder is given only the path, so the stored hash must have reached the disk, not just
    // the index in memory.
    QVERIFY(again.unhashed.isEmpty());
    QCOMPARE(again.matched, kFiles);
}

QTEST_GUILESS_MAIN(ArchiveVerifierTest)
#include "tst_archiveverifier.moc"
