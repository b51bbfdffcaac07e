// The shipped program, recording from a private sound server, is asked to end by a signal the
// way systemd, a logout, a terminal or `kill` asks: it must stop the recording as Exit does,
// catalogue the file, and end with 0 in good time, and its log must reach stderr. A second
// request while it stops (held there by its encoder) changes nothing; a third at once ends it
// at once, for a stop that hangs.
//
// Every row is a program of its own with its own settings, folder and lock, so all rows run
// at the same time and the whole table costs about one recording's time.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <csignal>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

#include "archive/archiveindex.h"
#include "programfixture.h"
#include "pulsefixture.h"

namespace {

const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);
constexpr qint64 kRecordMs = 3000;
// From the signal to the end of the process.
constexpr qint64 kEndMs = 5000;
// The catalogued length counts the audio written: the source starts a little after the file
// is opened, and the last blocks may still be on their way when the signal comes.
constexpr qint64 kShortByMs = 1500;
constexpr qint64 kLongByMs = 300;

QString signalName(int sig)
{
    switch (sig) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QString::number(sig);
}

struct Session
{
    QString name;
    QString codec;
    QList<int> sent;           // at the end of the recording, all at once
    int againWhenStopping = 0; // sent once the program is busy stopping; 0: none
    QString root;
    std::unique_ptr<QProcess> process;
    qint64 encoderPid = 0; // held stopped while the program stops
    // Stopping: the first signal is sent with the encoder held, until the program logs the
    // request. Ending: every signal is sent.
    enum class Stage { Opening, Recording, Stopping, Ending, Done };
    Stage stage = Stage::Opening;
    QElapsedTimer recording; // from the moment the file was opened
    QElapsedTimer ending;    // from the (first) signal

    // Results.
    qint64 recordedMs = 0;
    qint64 endedMs = -1; // -1: still running at the deadline
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QString failure; // set when the row could not be run as planned

    QString folder() const { return ProgramHome(root).folder(); }
    QString errLog() const { return root + QStringLiteral("/stderr.log"); }
    bool hardEnd() const { return sent.size() >= 3; }
};

} // namespace

class ShutdownTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void endsInOrder_data();
    void endsInOrder();
    void thirdRequestEndsAtOnce();

private:
    void writeSettings(const Session &s);
    bool startProgram(Session &s);
    void sendSignals(Session &s);

    PulseFixture m_pulse;
    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramRows<Session> m_sessions;
};

void ShutdownTest::writeSettings(const Session &s)
{
    ProgramHome(s.root).writeSettings({
        {QStringLiteral("general/language"), QStringLiteral("en")},
        {QStringLiteral("format/codec"), s.codec},
        {QStringLiteral("format/bitrate"), 64},
        {QStringLiteral("format/sampleRate"), 44100},
        {QStringLiteral("format/channels"), 1},
        {QStringLiteral("output/folder"), s.folder()},
        {QStringLiteral("output/splitMinutes"), 0},
        {QStringLiteral("updates/checkAtStartup"), false},
        {QStringLiteral("housekeeping/enabled"), false},
        // Nothing is played into the sink: a second of its silence is reported as an error line.
        {QStringLiteral("alerts/seconds"), 1},
        // Automatic mode with every hour marked (the default schedule) records from the start.
        {QStringLiteral("state/auto"), true},
    });
}

bool ShutdownTest::startProgram(Session &s)
{
    ProgramHome::Options options;
    options.outputFile = s.root + QStringLiteral("/stdout.log");
    options.errorFile = s.errLog();
    options.childSetup = restoreDefaultSignals;
    s.process = ProgramHome(s.root).start(kProgram, m_pulse.environment(), options);
    return s.process->state() == QProcess::Running;
}

void ShutdownTest::sendSignals(Session &s)
{
    const auto pid = pid_t(s.process->processId());
    if (pid <= 0) { // 0 would reach this process group
        s.failure = QStringLiteral("the program was gone at the signal");
        return;
    }
    if (s.sent.size() == 1) {
        ::kill(pid, s.sent.first());
        return;
    }
    // Several at once: held stopped, the program sees all of them before it can act on the
    // first, however the machine schedules this process and that one.
    ::kill(pid, SIGSTOP);
    QElapsedTimer waited;
    waited.start();
    while (processState(pid) != 'T' && !waited.hasExpired(5000))
        QThread::usleep(1000);
    if (processState(pid) != 'T')
        s.failure = QStringLiteral("the program did not stop for SIGSTOP");
    for (int sig : s.sent)
        ::kill(pid, sig);
    ::kill(pid, SIGCONT);
}

void ShutdownTest::initTestCase()
{
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    const auto add = [this](const QString &row, const QString &codec, const QList<int> &sent,
                            int again) {
        const QString root = m_dir->filePath(QString::number(m_sessions.size()));
        Session &s = m_sessions.add(row);
        s.codec = codec;
        s.sent = sent;
        s.againWhenStopping = again;
        s.root = root;
    };
    const QString wav = QStringLiteral("wav");
    add(QStringLiteral("SIGTERM"), wav, {SIGTERM}, 0);
    add(QStringLiteral("SIGINT"), wav, {SIGINT}, 0);
    add(QStringLiteral("SIGHUP"), wav, {SIGHUP}, 0);
    // The encoder holds the stop up while the second comes; the same signal again finds a
    // handler reset by the first, should that happen.
    // AAC: a codec still written by the ffmpeg program, which the row holds up.
    add(QStringLiteral("SIGTERM, again while stopping"), QStringLiteral("m4a"), {SIGTERM}, SIGTERM);
    add(QStringLiteral("SIGTERM + SIGINT + SIGHUP"), wav, {SIGTERM, SIGINT, SIGHUP}, 0);
    for (auto &s : m_sessions) {
        writeSettings(*s);
        QVERIFY2(startProgram(*s), qPrintable(s->name));
    }

    using Stage = Session::Stage;
    QElapsedTimer bound;
    bound.start();
    for (;;) {
        bool done = true;
        for (auto &s : m_sessions) {
            switch (s->stage) {
            case Stage::Opening:
            case Stage::Recording:
                QVERIFY2(s->process->state() == QProcess::Running,
                         qPrintable(s->name +
                                    QStringLiteral(": the program ended (%1) before the signal: ")
                                        .arg(s->process->exitCode()) +
                                    QString::fromLocal8Bit(readAll(s->errLog()))));
                if (s->stage == Stage::Opening) {
                    // Recording from the moment its file is opened: a WAV file appears, or the
                    // encoder is started (it makes its file only once audio arrives).
                    if (s->codec == QLatin1String("wav")
                            ? !QDir(s->folder()).entryList({QStringLiteral("*.wav")}).isEmpty()
                            : (s->encoderPid = childNamed(s->process->processId(), "ffmpeg")) !=
                                  0) {
                        s->recording.start();
                        s->stage = Stage::Recording;
                    }
                    break;
                }
                if (s->recording.elapsed() < kRecordMs)
                    break;
                if (s->againWhenStopping)
                    ::kill(pid_t(s->encoderPid), SIGSTOP);
                s->recordedMs = s->recording.elapsed();
                s->ending.start();
                sendSignals(*s);
                s->stage = s->againWhenStopping ? Stage::Stopping : Stage::Ending;
                break;
            case Stage::Stopping:
                // Logged as the stop begins; the stop then waits for the held encoder.
                if (readAll(s->errLog()).contains("Exit requested")) {
                    if (!signalProgram(*s->process, s->againWhenStopping))
                        s->failure = QStringLiteral("the program ended before the second signal");
                    ::kill(pid_t(s->encoderPid), SIGCONT);
                    s->stage = Stage::Ending;
                } else if (s->ending.hasExpired(kEndMs) ||
                           s->process->state() != QProcess::Running) {
                    ::kill(pid_t(s->encoderPid), SIGCONT);
                    s->stage = Stage::Ending;
                }
                break;
            case Stage::Ending:
                if (s->process->state() == QProcess::NotRunning) {
                    s->endedMs = s->ending.elapsed();
                    s->exitStatus = s->process->exitStatus();
                    s->exitCode = s->process->exitCode();
                    s->stage = Stage::Done;
                } else if (s->ending.hasExpired(kEndMs + 5000)) {
                    // Far too late: the row fails on its own below.
                    s->process->kill();
                    s->process->waitForFinished(5000);
                    s->stage = Stage::Done;
                }
                break;
            case Stage::Done:
                break;
            }
            done = done && s->stage == Stage::Done;
        }
        if (done)
            break;
        QVERIFY2(!bound.hasExpired(60000), "the rows did not finish in time");
        // The program's own end is measured in these steps.
        QTest::qWait(10);
    }
    for (const auto &s : m_sessions)
        qInfo("%s: recorded %lld ms, ended %lld ms after the signal (%s %d)", qPrintable(s->name),
              s->recordedMs, s->endedMs,
              s->exitStatus == QProcess::NormalExit ? "exit code" : "crash,", s->exitCode);
}

void ShutdownTest::cleanupTestCase()
{
    for (const auto &s : m_sessions) {
        // Only while it still writes into this row's folder: the number may be reused.
        if (s->encoderPid && commandLineHas(s->encoderPid, s->folder()))
            ::kill(pid_t(s->encoderPid), SIGCONT);
    }
    m_sessions.endAll();
    m_pulse.stop();
}

void ShutdownTest::endsInOrder_data()
{
    QTest::addColumn<QString>("row");
    for (const auto &s : m_sessions) {
        if (!s->hardEnd())
            QTest::newRow(qPrintable(s->name)) << s->name;
    }
}

void ShutdownTest::endsInOrder()
{
    QFETCH(QString, row);
    const Session &s = m_sessions.row(row);
    QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
    const QString log = QString::fromLocal8Bit(readAll(s.errLog()));
    QVERIFY2(s.endedMs >= 0 && s.exitStatus == QProcess::NormalExit,
             qPrintable(QStringLiteral("ended %1 ms after the signal, killed or crashed (%2):\n")
                            .arg(s.endedMs)
                            .arg(s.exitCode) +
                        log));
    QCOMPARE(s.exitCode, 0);
    QVERIFY2(s.endedMs <= kEndMs, qPrintable(QString::number(s.endedMs)));

    // Catalogued by the program itself, with about the length recorded.
    const QList<RecordInfo> records = ArchiveIndex::parseRecords(
        readAll(QDir(s.folder()).filePath(QStringLiteral("records.json"))), s.folder());
    const QStringList files =
        QDir(s.folder()).entryList({QStringLiteral("*.") + s.codec}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().fileName, files.first());
    const qint64 archivedMs = records.first().durationMs;
    qInfo("recorded %lld ms, archived %lld ms", s.recordedMs, archivedMs);
    QVERIFY2(
        archivedMs >= s.recordedMs - kShortByMs && archivedMs <= s.recordedMs + kLongByMs,
        qPrintable(
            QStringLiteral("recorded %1 ms, archived %2 ms").arg(s.recordedMs).arg(archivedMs)));
    if (s.codec == QLatin1String("wav")) {
        // The writer finished the file: its header counts every byte of audio.
        const QByteArray wav = readAll(QDir(s.folder()).filePath(files.first()));
        QVERIFY(wav.size() > 44);
        QCOMPARE(qint64(qFromLittleEndian<quint32>(wav.constData() + 40)), qint64(wav.size() - 44));
    }

    // One line per event on stderr, with date, time, offset and level.
    QVERIFY2(log.contains(programLogLine(QStringLiteral(R"(info: Recording stopped \(exit\))"))),
             qPrintable(log));
    // Signals pending together come in the system's order, not in the order sent.
    QStringList names;
    for (int sig : s.sent)
        names << signalName(sig);
    QVERIFY2(
        log.contains(programLogLine(
            QStringLiteral(R"(info: Exit requested \((%1)\))").arg(names.join(QLatin1Char('|'))))),
        qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Exit requested")), 1);
    QVERIFY2(log.contains(programLogLine(QStringLiteral(R"(error: Silence detected \(.*\))"))),
             qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Recording stopped")), 1);
}

void ShutdownTest::thirdRequestEndsAtOnce()
{
    const Session &s = m_sessions.row(QStringLiteral("SIGTERM + SIGINT + SIGHUP"));
    QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
    QVERIFY2(s.endedMs >= 0 && s.endedMs <= kEndMs, qPrintable(QString::number(s.endedMs)));
    // Ended by the last signal itself, as the system's default does.
    QCOMPARE(s.exitStatus, QProcess::CrashExit);
}

QTEST_GUILESS_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
