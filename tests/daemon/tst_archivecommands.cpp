// corvelled's one-off archive commands, run as the real program: --verify against the
// catalogue's hashes, --export of a clip across two files and a gap.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "archive/archivehasher.h"
#include "archive/archiveindex.h"
#include "archive/coverageledger.h"
#include "files.h"
#include "testsignals.h"

namespace {

// Starts the daemon as a child process on a small archive built in the test itself, and judges it
// by exit code, printed text and the files it leaves. init() rebuilds the archive and the settings
// before each test function and data row, so a test may damage the files freely. Tests then call
// run(), which points the child's home and XDG folders at m_home, where the settings file leads it
// to the recordings in m_folder. Names, times and levels from writeArchive() reappear as literals
// in the tests and have to change together.
constexpr int kRate = 8000;

struct Run
{
    // Stays -1 when the program did not start, ran out of time or crashed, so it matches none of
    // the codes the tests expect.
    int code = -1;
    QString out;
    QString err;
};

class ArchiveCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void verify_data();
    void verify();
    void verifyLeavesOutTheFileBeingWritten();
    void exportAcrossAGap();
    void exportErrors_data();
    void exportErrors();

private:
    Run run(const QStringList &args);
    QString file(const QString &name) const { return m_folder.filePath(name); }
    // Two 10 s recordings, 10:00:00 and 10:00:20 on 2026-12-18, stopped by the operator in
    // between; catalogued with their hashes.
    void writeArchive();

    // Both folders last as long as the test object and are emptied by init(). Keeping them apart
    // means clips and settings do not turn up in the folder that --verify checks.
    QTemporaryDir m_home;
    QTemporaryDir m_folderDir;
    QDir m_folder;
};

void ArchiveCommandsTest::init()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_folderDir.isValid());
    m_folder = QDir(m_folderDir.path());
    // Every listed file goes, not just the recordings, so that a stray or damaged file from one
    // row cannot change the result of the next.
    for (const QString &name : m_folder.entryList(QDir::Files))
        m_folder.remove(name);
    // A clip left by exportAcrossAGap() would fail exportErrors(), which checks that no clip.wav
    // exists.
    for (const QString &name : QDir(m_home.path()).entryList({QStringLiteral("clip*")}))
        QFile::remove(m_home.filePath(name));
    // The path has to agree with XDG_CONFIG_HOME in run(), which is m_home's "config" folder, or
    // the program would not find these settings.
    QDir(m_home.path()).mkpath(QStringLiteral("config/Penmarrow"));
    QSettings store(m_home.filePath(QStringLiteral("config/Penmarrow/Corvelle.conf")),
                    QSettings::IniFormat);
    store.setValue(QStringLiteral("output/folder"), m_folder.path());
    store.sync();
    writeArchive();
}

Run ArchiveCommandsTest::run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CORVELLE_DAEMON), args);
    Run r;
    // Waiting also collects both output channels, so a talkative child does not block on a full
    // pipe. After 60 s it is killed and waited for again, so that it has ended before p is
    // destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void ArchiveCommandsTest::writeArchive()
{
    const QDate day(2026, 12, 18);
    CoverageLedger ledger(m_folder.path());
    ArchiveIndex index;
    index.setFolder(m_folder.path());
    ledger.programStarted(QDateTime(day, QTime(9, 59)));
    // Gives 20261218-100000.wav at level 4000 and 20261218-100020.wav at level 8000, each with 10
    // * 8000 samples of 2 bytes, 160000 bytes of audio.
    for (const QTime start : {QTime(10, 0, 0), QTime(10, 0, 20)}) {
        const QDateTime from(day, start);
        const QString name = from.toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".wav";
        ledger.recordingStarted(from);
        ledger.fileOpened(from, name);
        // Each file its own level, so that the clip shows which one a stretch came from.
        const QByteArray pcm = sineWave(10 * kRate, kRate, 440, start.second() ? 8000 : 4000, 1);
        QVERIFY(writeWav(file(name), pcm, kRate, 1));
        ledger.recordingStopped(from.addSecs(10), StopCause::Operator);
        RecordInfo r;
        r.fileName = name;
        r.path = file(name);
        r.start = from;
        r.durationMs = 10000;
        r.bytes = QFileInfo(r.path).size();
        index.addOrUpdate(r);
        // Hashed only once the file is complete; the result is the reference that verify() later
        // damages the file against.
        const archivehash::Result hashed = archivehash::hashFile(r.path);
        QVERIFY(hashed.ok());
        QVERIFY(archivehash::store(&index, name, hashed.sha256, hashed.bytes));
    }
}

// "damage" picks the branch in verify(), with empty meaning none. "listed" is the text the report
// must contain; the code is 0 for an intact archive and 1 for any finding.
void ArchiveCommandsTest::verify_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("listed");
    QTest::newRow("untouched") << "" << 0 << "";
    QTest::newRow("flipped byte") << "flip" << 1 << "changed: 20261218-100000.wav";
    QTest::newRow("missing") << "remove" << 1 << "missing: 20261218-100020.wav";
    QTest::newRow("stray") << "stray" << 1 << "not in the catalogue: 20261218-110000.wav";
}

void ArchiveCommandsTest::verify()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    QFETCH(QString, listed);
    if (damage == QLatin1String("flip")) {
        QFile f(file(QStringLiteral("20261218-100000.wav")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Byte 1000 lies in the samples, past the 44 byte header. Reading it moves the position
        // on, hence the second seek. Flipping the lowest bit leaves the size as it was, so only
        // the content gives the change away.
        f.seek(1000);
        const char c = f.read(1).at(0);
        f.seek(1000);
        f.write(QByteArray(1, char(c ^ 0x01)));
    } else if (damage == QLatin1String("remove")) {
        QVERIFY(QFile::remove(file(QStringLiteral("20261218-100020.wav"))));
    } else if (damage == QLatin1String("stray")) {
        QVERIFY(writeWav(file(QStringLiteral("20261218-110000.wav")),
                         sineWave(kRate, kRate, 440, 1000, 1), kRate, 1));
    }
    // The configured folder, and the same folder named after the option.
    for (const QStringList &args : {QStringList{QStringLiteral("--verify")},
                                    QStringList{QStringLiteral("--verify"), m_folder.path()}}) {
        // The damage is done once, before the loop, so the second run also shows that the first
        // did not accept the damaged state into the catalogue.
        const Run r = run(args);
        QCOMPARE(r.code, code);
        // An intact archive prints a single line; with one damage there are two, the finding and
        // one other.
        if (!listed.isEmpty())
            QVERIFY2(r.out.contains(listed), qPrintable(r.out));
        // Nothing else is reported.
        QCOMPARE(r.out.count(QLatin1Char('\n')), listed.isEmpty() ? 1 : 2);
    }
}

// The same uncatalogued file as in the "stray" row, but here the ledger has it opened by a
// recording with no stop. That alone must turn exit code 1 into 0.
void ArchiveCommandsTest::verifyLeavesOutTheFileBeingWritten()
{
    // A recording running in the folder: its file is on disk before it is catalogued.
    CoverageLedger ledger(m_folder.path());
    const QDateTime from(QDate(2026, 12, 18), QTime(11, 0));
    ledger.recordingStarted(from);
    ledger.fileOpened(from, QStringLiteral("20261218-110000.wav"));
    QVERIFY(writeWav(file(QStringLiteral("20261218-110000.wav")),
                     sineWave(kRate, kRate, 440, 1000, 1), kRate, 1));
    const Run r = run({QStringLiteral("--verify")});
    QCOMPARE(r.code, 0);
    QVERIFY2(!r.out.contains(QLatin1String("110000")), qPrintable(r.out));
}

void ArchiveCommandsTest::exportAcrossAGap()
{
    const QString out = m_home.filePath(QStringLiteral("clip.wav"));
    const Run r = run({QStringLiteral("--export"), QStringLiteral("2026-12-18T10:00:05"),
                       QStringLiteral("2026-12-18T10:00:25"), out});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QFile clip(out);
    QVERIFY(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    // 5 s of the first file, 10 s of silence, 5 s of the second: 20 s of 8 kHz mono.
    QCOMPARE(bytes.size() - 44, 20 * kRate * 2);
    // Loudest sample in a half-open range of clip seconds. Second 5 starts at sample 40000, byte
    // 44 + 80000. The size check before it keeps the reads up to second 20 inside the data.
    const auto peak = [&](int fromSecond, int toSecond) {
        int p = 0;
        for (int i = fromSecond * kRate; i < toSecond * kRate; ++i)
            p = qMax(p, qAbs(int(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i))));
        return p;
    };
    QVERIFY(qAbs(peak(0, 5) - 4000) <= 1);
    // The gap from 10:00:10 to 10:00:20 is seconds 5 to 15 of the clip. It has to be exactly zero,
    // while the tones may be off by one.
    QCOMPARE(peak(5, 15), 0);
    QVERIFY(qAbs(peak(15, 20) - 8000) <= 1);
    QFile manifest(m_home.filePath(QStringLiteral("clip.manifest.json")));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const QJsonObject m = QJsonDocument::fromJson(manifest.readAll()).object();
    // Unparsable JSON also ends up as an empty object, so this covers a broken manifest as well as
    // an empty one.
    QVERIFY(!m.isEmpty());
    QVERIFY(QFileInfo::exists(m_home.filePath(QStringLiteral("clip.manifest.txt"))));
    QVERIFY2(r.out.contains(out), qPrintable(r.out));
}

// Code 2 stands for a command line that cannot be used as given, 1 for a well-formed request that
// yields no clip.
void ArchiveCommandsTest::exportErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    const QString out = QStringLiteral("clip.wav");
    QTest::newRow("not a time") << QStringList{"--export", "yesterday", "2026-12-18T10:00:25", out}
                                << 2;
    QTest::newRow("missing OUT") << QStringList{"--export", "2026-12-18T10:00:05",
                                                "2026-12-18T10:00:25"}
                                 << 2;
    QTest::newRow("end before start")
        << QStringList{"--export", "2026-12-18T10:00:25", "2026-12-18T10:00:05", out} << 1;
    QTest::newRow("nothing recorded")
        << QStringList{"--export", "2026-12-17T10:00:00", "2026-12-17T10:01:00", out} << 1;
    QTest::newRow("both commands")
        << QStringList{"--verify", "--export", "2026-12-18T10:00:05", "2026-12-18T10:00:25", out}
        << 2;
}

void ArchiveCommandsTest::exportErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    // The rows hold a bare clip.wav; the full path puts it where the last check looks and where
    // init() cleans up. Needs at least one argument in each row.
    args.last() = m_home.filePath(args.last());
    const Run r = run(args);
    QCOMPARE(r.code, code);
    QVERIFY(!r.err.trimmed().isEmpty());
    QVERIFY(!QFileInfo::exists(m_home.filePath(QStringLiteral("clip.wav"))));
}

} // namespace

// Runs the tests on a QCoreApplication, so the test program needs no display either.
QTEST_GUILESS_MAIN(ArchiveCommandsTest)
#include "tst_archivecommands.moc"
