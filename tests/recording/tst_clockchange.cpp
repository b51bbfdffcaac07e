// The shipped program recording across both clock changes of 2026 in Europe/Berlin, under
// Debian's faketime (the wall clock set back to a minute before the change, the monotonic clock
// left alone), from a private sound server, hourly WAV files on the clock. Both rows run at
// once, so the table costs one recording's time.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

#include "archive/archiveindex.h"
#include "programfixture.h"
#include "pulsefixture.h"
#include "testsignals.h"

namespace {

const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);
const QString kFakeTime = QStringLiteral(CORVELLE_FAKETIME_LIB);
constexpr int kRate = 44100;
constexpr qint64 kBytesPerSecond = kRate * 2; // recorded in mono
// The program starts this long before the change and records as long after it.
constexpr qint64 kLeadMs = 40 * 1000;
constexpr qint64 kToleranceMs = 1000;

// Milliseconds of audio the header of a finished WAV file declares, or -1.
qint64 wavAudioMs(const QString &path)
{
    const QByteArray head = readAll(path).left(44);
    if (head.size() < 44 || !head.startsWith("RIFF") || head.mid(36, 4) != "data")
        return -1;
    return qint64(qFromLittleEndian<quint32>(head.constData() + 40)) * 1000 / kBytesPerSecond;
}

struct Run
{
    QString row;
    QDateTime start;  // the program's wall clock at its start
    QDateTime change; // the clock change, one minute later
    QStringList expected;
    QString seeded; // a file of the same day already in the folder
    QString root;
    std::unique_ptr<QProcess> program;
    qint64 offsetSecs = 0;  // the program's wall clock minus the real one
    qint64 openedAtMs = -1; // on the program's wall clock: its first file appeared
    qint64 splitAtMs = -1;  // its second file appeared
    qint64 stoppedAtMs = -1;
    bool endedInOrder = false;
    QString ending;

    QString folder() const { return ProgramHome(root).folder(); }
    QString log() const { return ProgramHome(root).log(); }
    qint64 wallNowMs() const { return QDateTime::currentMSecsSinceEpoch() + offsetSecs * 1000; }
    QStringList files() const
    {
        QStringList out =
            QDir(folder()).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
        out.removeAll(seeded);
        return out;
    }
};

} // namespace

class ClockChangeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recorded_data();
    void recorded();

private:
    void writeSettings(const Run &r);
    bool startProgram(Run &r);

    PulseFixture m_pulse;
    std::unique_ptr<QProcess> m_player;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<Run>> m_runs;
};

void ClockChangeTest::writeSettings(const Run &r)
{
    ProgramHome(r.root).writeSettings({
        {QStringLiteral("format/codec"), QStringLiteral("wav")},
        {QStringLiteral("format/sampleRate"), kRate},
        {QStringLiteral("format/channels"), 1},
        {QStringLiteral("output/folder"), r.folder()},
        {QStringLiteral("output/splitMinutes"), 60},
        {QStringLiteral("output/alignToClock"), true},
        {QStringLiteral("updates/checkAtStartup"), false},
        {QStringLiteral("housekeeping/enabled"), false},
        // Automatic mode with every hour marked (the default schedule) records from the start.
        {QStringLiteral("state/auto"), true},
    });
}

bool ClockChangeTest::startProgram(Run &r)
{
    const QProcessEnvironment base = m_pulse.environment();
    ProgramHome::Options options;
    QProcessEnvironment &env = options.environment;
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    r.offsetSecs = r.start.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch();
    env.insert(QStringLiteral("FAKETIME"),
               QStringLiteral("%1%2").arg(r.offsetSecs < 0 ? "" : "+").arg(r.offsetSecs));
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_PRELOAD"), kFakeTime);
    // A sanitizer build: the preloaded library comes before the sanitizer's runtime.
    env.insert(QStringLiteral("ASAN_OPTIONS"), base.value(QStringLiteral("ASAN_OPTIONS")) +
                                                   QStringLiteral(":verify_asan_link_order=0"));
    r.program = ProgramHome(r.root).start(kProgram, base, options);
    return r.program->state() == QProcess::Running;
}

void ClockChangeTest::initTestCase()
{
    QVERIFY2(QFileInfo(kFakeTime).isFile(), "Debian's faketime is needed");
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    // A 440 Hz stereo tone at half scale.
    const QString signal = m_dir->filePath(QStringLiteral("tone.wav"));
    QVERIFY(
        writeWav(signal, sineWave((2 * kLeadMs / 1000 + 30) * kRate, kRate, 440, 16000), kRate, 2));
    m_player = m_pulse.play(signal);
    QVERIFY(m_player->state() == QProcess::Running);

    const QTimeZone berlin("Europe/Berlin");
    const auto at = [](const char *iso) {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    };
    {
        auto r = std::make_unique<Run>();
        r->row = QStringLiteral("autumn");
        r->change = at("2026-10-25T02:00:00+01:00");
        // The first 02:00, in summer time, recorded an hour earlier.
        r->seeded = QStringLiteral("20261025-020000.wav");
        r->expected = {QStringLiteral("20261025-020000_01.wav"),
                       QStringLiteral("20261025-0259\\d\\d.wav")};
        m_runs.push_back(std::move(r));
    }
    {
        auto r = std::make_unique<Run>();
        r->row = QStringLiteral("spring");
        r->change = at("2026-03-29T03:00:00+02:00");
        r->expected = {QStringLiteral("20260329-0159\\d\\d.wav"),
                       QStringLiteral("20260329-030000.wav")};
        m_runs.push_back(std::move(r));
    }
    for (auto &r : m_runs) {
        r->start = r->change.addMSecs(-kLeadMs).toTimeZone(berlin);
        r->root = m_dir->filePath(r->row);
        QVERIFY(QDir().mkpath(r->folder()));
        writeSettings(*r);
        if (!r->seeded.isEmpty())
            QVERIFY(writeWav(QDir(r->folder()).filePath(r->seeded),
                             QByteArray(kBytesPerSecond, '\0'), kRate, 1));
    }
    for (auto &r : m_runs)
        QVERIFY2(startProgram(*r), qPrintable(r->row));

    // Each runs until its wall clock is as far past the change as it started before it.
    QElapsedTimer bound;
    bound.start();
    for (;;) {
        bool running = false;
        for (auto &r : m_runs) {
            if (r->stoppedAtMs >= 0)
                continue;
            running = true;
            QVERIFY2(r->program->state() == QProcess::Running,
                     qPrintable(r->row + QStringLiteral(": the program ended: ") +
                                QString::fromLocal8Bit(readAll(r->log()))));
            const int files = int(r->files().size());
            if (r->openedAtMs < 0 && files >= 1)
                r->openedAtMs = r->wallNowMs();
            if (r->splitAtMs < 0 && files >= 2)
                r->splitAtMs = r->wallNowMs();
            if (r->wallNowMs() >= r->change.toMSecsSinceEpoch() + kLeadMs) {
                r->stoppedAtMs = r->wallNowMs();
                r->program->terminate();
            }
        }
        if (!running)
            break;
        QVERIFY2(!bound.hasExpired(2 * kLeadMs + 30000), "the programs did not finish in time");
        QTest::qWait(20);
    }
    // Each row tells how its program ended; one that does not end is ended here.
    for (auto &r : m_runs) {
        const bool ended = r->program->waitForFinished(30000);
        r->endedInOrder = ended && r->program->exitStatus() == QProcess::NormalExit &&
                          r->program->exitCode() == 0;
        r->ending = !ended ? QStringLiteral("still running 30 s after the request to end")
                           : QStringLiteral("exit status %1, code %2")
                                 .arg(int(r->program->exitStatus()))
                                 .arg(r->program->exitCode());
        if (r->program->state() != QProcess::NotRunning) {
            r->program->kill();
            r->program->waitForFinished(5000);
        }
    }
}

void ClockChangeTest::cleanupTestCase()
{
    for (auto &r : m_runs) {
        if (r->program && r->program->state() != QProcess::NotRunning) {
            r->program->kill();
            r->program->waitForFinished(5000);
        }
    }
    if (m_player) {
        m_player->kill();
        m_player->waitForFinished(5000);
    }
    m_pulse.stop();
}

void ClockChangeTest::recorded_data()
{
    QTest::addColumn<int>("run");
    for (int i = 0; i < int(m_runs.size()); ++i)
        QTest::newRow(qPrintable(m_runs[size_t(i)]->row)) << i;
}

void ClockChangeTest::recorded()
{
    QFETCH(int, run);
    const Run &r = *m_runs.at(size_t(run));

    // One file before the change and one after, under the names the wall clock gives.
    const QStringList files = r.files();
    QVERIFY2(files.size() == r.expected.size(),
             qPrintable(QStringLiteral("%1 files: %2")
                            .arg(files.size())
                            .arg(files.mid(0, 10).join(QLatin1Char(' ')))));
    for (int i = 0; i < files.size(); ++i) {
        const QRegularExpression name(QRegularExpression::anchoredPattern(r.expected[i]));
        QVERIFY2(name.match(files[i]).hasMatch(), qPrintable(files.join(QLatin1Char(' '))));
    }
    const bool autumn = !r.seeded.isEmpty();
    const QString before = files[autumn ? 1 : 0];
    const QString after = files[autumn ? 0 : 1];

    // The split came with the change, and each file holds the time it covers.
    const qint64 change = r.change.toMSecsSinceEpoch();
    QVERIFY2(qAbs(r.splitAtMs - change) <= kToleranceMs,
             qPrintable(QStringLiteral("split %1 ms after the change").arg(r.splitAtMs - change)));
    const qint64 beforeMs = wavAudioMs(QDir(r.folder()).filePath(before));
    const qint64 afterMs = wavAudioMs(QDir(r.folder()).filePath(after));
    const QString figures = QStringLiteral("%1: %2 ms of audio for %3 ms; %4: %5 ms for %6 ms")
                                .arg(before)
                                .arg(beforeMs)
                                .arg(change - r.openedAtMs)
                                .arg(after)
                                .arg(afterMs)
                                .arg(r.stoppedAtMs - change);
    qInfo("%s: %s", qPrintable(r.row), qPrintable(figures));
    QVERIFY2(qAbs(beforeMs - (change - r.openedAtMs)) <= kToleranceMs, qPrintable(figures));
    QVERIFY2(qAbs(afterMs - (r.stoppedAtMs - change)) <= kToleranceMs, qPrintable(figures));

    QVERIFY2(r.endedInOrder,
             qPrintable(r.ending + QLatin1Char('\n') + QString::fromLocal8Bit(readAll(r.log())) +
                        QString::fromLocal8Bit(r.program->readAllStandardError())));

    // The archive has both with their local start and their length.
    const QByteArray index = readAll(QDir(r.folder()).filePath(QStringLiteral("records.json")));
    const QList<RecordInfo> records = ArchiveIndex::parseRecords(index, r.folder());
    for (const QString &file : {before, after}) {
        const auto it = std::find_if(records.cbegin(), records.cend(),
                                     [&file](const RecordInfo &i) { return i.fileName == file; });
        QVERIFY2(it != records.cend(), qPrintable(file + QLatin1Char('\n') + index));
        QCOMPARE(it->start.toString(QStringLiteral("yyyyMMdd-HHmmss")), file.left(15));
        const qint64 audio = wavAudioMs(it->path);
        QVERIFY2(qAbs(it->durationMs - audio) <= 250,
                 qPrintable(QStringLiteral("%1: %2 ms in the archive, %3 ms in the file")
                                .arg(file)
                                .arg(it->durationMs)
                                .arg(audio)));
    }
}

QTEST_GUILESS_MAIN(ClockChangeTest)
#include "tst_clockchange.moc"
