// The shipped program recording from a private sound server is killed mid-recording, in every
// format, alone (its encoder then sees its input end) or together with its encoder (as a power
// cut leaves it), and started again: the recording must be in the archive with about the
// length recorded, and decode to about that length.
//
// Every row is a program of its own with its own settings, folder and lock, so all rows run
// at once and the whole table costs about one recording's time.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "archive/archiveindex.h"
#include "programfixture.h"
#include "pulsefixture.h"
#include "testsignals.h"

namespace {

const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);
constexpr int kRate = 44100;
constexpr qint64 kBytesPerSecond = kRate * 4; // of the played signal and of decoded files
// Recorded in mono, the default: a lighter load on the encoders.
constexpr int kRecordedChannels = 1;
// Rows recording at the same time: each program with its encoder takes a good part of a core.
constexpr int kParallel = 2;
constexpr qint64 kRecordMs = 6000;
constexpr qint64 kToleranceMs = 3000;

struct Session
{
    QString row;
    QString codec;
    bool powerCut = false;
    QString root;
    std::unique_ptr<QProcess> program;
    qint64 encoderPid = 0;
    // Pending: not started. Opening: started, no file yet. Recording: until the kill.
    // Killed: waiting for its encoder to end. Restarted: started again, until records.json
    // holds the file. Done.
    enum class Stage { Pending, Opening, Recording, Killed, Restarted, Done };
    Stage stage = Stage::Pending;
    QElapsedTimer recording; // from the moment the file was opened
    QElapsedTimer restarted;

    // Results.
    QString file;
    qint64 recordedMs = 0;
    qint64 archivedMs = -1;
    qint64 decodedMs = -1;
    int decodeExit = -1;
    QString decodeErrors;
    quint32 headerBefore = 0; // WAV: data size left on disk by the killed program
    quint32 headerAfter = 0;  // WAV: after the restart

    QString folder() const { return ProgramHome(root).folder(); }
    QString log() const { return ProgramHome(root).log(); }
};

} // namespace

class CrashRecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recovered_data();
    void recovered();

private:
    bool startProgram(Session &s);
    void writeSettings(const Session &s, bool automatic);
    QString audioFileIn(const Session &s) const;
    void decode(Session &s);

    PulseFixture m_pulse;
    std::unique_ptr<QProcess> m_player;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<Session>> m_sessions;
};

void CrashRecoveryTest::writeSettings(const Session &s, bool automatic)
{
    ProgramHome(s.root).writeSettings({
        {QStringLiteral("format/codec"), s.codec},
        {QStringLiteral("format/bitrate"), 128},
        {QStringLiteral("format/sampleRate"), kRate},
        {QStringLiteral("format/channels"), kRecordedChannels},
        {QStringLiteral("output/folder"), s.folder()},
        // One file per recording, whatever the time of day.
        {QStringLiteral("output/splitMinutes"), 0},
        {QStringLiteral("updates/checkAtStartup"), false},
        {QStringLiteral("housekeeping/enabled"), false},
        // Automatic mode with every hour marked (the default schedule) records from the start.
        {QStringLiteral("state/auto"), automatic},
    });
}

bool CrashRecoveryTest::startProgram(Session &s)
{
    s.program = ProgramHome(s.root).start(kProgram, m_pulse.environment());
    return s.program->state() == QProcess::Running;
}

QString CrashRecoveryTest::audioFileIn(const Session &s) const
{
    const QStringList files =
        QDir(s.folder())
            .entryList({QStringLiteral("*.wav"), QStringLiteral("*.mp3"), QStringLiteral("*.ogg"),
                        QStringLiteral("*.flac"), QStringLiteral("*.m4a")},
                       QDir::Files);
    return files.size() == 1 ? files.first() : QString();
}

void CrashRecoveryTest::decode(Session &s)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
            {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
             QStringLiteral("-i"), QDir(s.folder()).filePath(s.file), QStringLiteral("-f"),
             QStringLiteral("s16le"), QStringLiteral("-ar"), QString::number(kRate),
             QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("pipe:1")});
    if (!p.waitForFinished(30000))
        return;
    s.decodeExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.decodedMs = p.readAllStandardOutput().size() * 1000 / kBytesPerSecond;
    s.decodeErrors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
}

void CrashRecoveryTest::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
             "the real ffmpeg is needed");
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    // A 440 Hz tone at half scale, long enough for the whole test.
    const QString signal = m_dir->filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWav(signal, sineWave(90 * kRate, kRate, 440, 16000), kRate, 2));
    m_player = m_pulse.play(signal);
    QVERIFY(m_player->state() == QProcess::Running);

    const QList<QPair<QString, bool>> rows = {
        {QStringLiteral("wav"), false}, {QStringLiteral("mp3"), false},
        {QStringLiteral("mp3"), true},  {QStringLiteral("ogg"), false},
        {QStringLiteral("ogg"), true},  {QStringLiteral("flac"), false},
        {QStringLiteral("flac"), true}, {QStringLiteral("m4a"), false},
        {QStringLiteral("m4a"), true}};
    for (const auto &[codec, powerCut] : rows) {
        auto s = std::make_unique<Session>();
        s->codec = codec;
        s->powerCut = powerCut;
        s->row = codec + (powerCut ? QStringLiteral(", power cut") : QStringLiteral(", killed"));
        s->root =
            m_dir->filePath(codec + (powerCut ? QStringLiteral("-cut") : QStringLiteral("-kill")));
        m_sessions.push_back(std::move(s));
    }

    // Each recording runs from the moment its file is opened (a WAV file or one of a built-in
    // writer appears, or the ffmpeg program is started) until its kill.
    const auto opened = [](Session &s) {
        if (s.codec == QLatin1String("wav"))
            return !QDir(s.folder()).entryList({QStringLiteral("*.wav")}, QDir::Files).isEmpty();
        s.encoderPid = childNamed(s.program->processId(), "ffmpeg");
        return s.encoderPid != 0 ||
               !QDir(s.folder()).entryList({QStringLiteral("*.") + s.codec}, QDir::Files).isEmpty();
    };
    const auto archived = [](const Session &s) {
        const QByteArray index = readAll(QDir(s.folder()).filePath(QStringLiteral("records.json")));
        for (const RecordInfo &r : ArchiveIndex::parseRecords(index, s.folder())) {
            if (r.fileName == s.file)
                return r.durationMs;
        }
        return qint64(-1);
    };

    // The rows overlap, but only a few at a time and their programs start one after another:
    // all of them at once would hold up whatever else runs on the machine.
    using Stage = Session::Stage;
    QElapsedTimer bound;
    bound.start();
    for (;;) {
        bool starting = false;
        bool done = true;
        int active = 0;
        for (auto &s : m_sessions) {
            starting = starting || s->stage == Stage::Opening || s->stage == Stage::Restarted;
            active += s->stage != Stage::Pending && s->stage != Stage::Done;
        }
        for (auto &s : m_sessions) {
            done = done && s->stage == Stage::Done;
            switch (s->stage) {
            case Stage::Pending:
                if (starting || active >= kParallel)
                    break;
                ++active;
                writeSettings(*s, true);
                QVERIFY2(startProgram(*s), qPrintable(s->row));
                s->stage = Stage::Opening;
                starting = true;
                break;
            case Stage::Opening:
            case Stage::Recording:
                QVERIFY2(
                    s->program->state() == QProcess::Running,
                    qPrintable(
                        s->row +
                        QStringLiteral(": the program ended (%1): ").arg(s->program->exitCode()) +
                        QString::fromLocal8Bit(readAll(s->log()))));
                if (s->stage == Stage::Opening) {
                    if (opened(*s)) {
                        s->recording.start();
                        s->stage = Stage::Recording;
                    }
                    break;
                }
                if (s->recording.elapsed() < kRecordMs)
                    break;
                // A power cut stops both at once: the encoder goes first so that it never
                // sees its input end. A built-in writer has no process of its own.
                if (s->powerCut && s->encoderPid)
                    ::kill(pid_t(s->encoderPid), SIGKILL);
                ::kill(pid_t(s->program->processId()), SIGKILL);
                s->recordedMs = s->recording.elapsed();
                s->stage = Stage::Killed;
                break;
            case Stage::Killed:
                // A killed program's encoder finishes its file by itself: a restart by hand
                // would come later.
                if (starting || s->program->state() != QProcess::NotRunning ||
                    (s->encoderPid && !processGone(s->encoderPid)))
                    break;
                s->file = audioFileIn(*s);
                QVERIFY2(!s->file.isEmpty(), qPrintable(s->row));
                if (s->codec == QLatin1String("wav"))
                    s->headerBefore = qFromLittleEndian<quint32>(
                        readAll(QDir(s->folder()).filePath(s->file)).constData() + 40);
                // Started again without recording: what it catalogued at start-up is in
                // records.json.
                writeSettings(*s, false);
                QVERIFY2(startProgram(*s), qPrintable(s->row));
                s->restarted.start();
                s->stage = Stage::Restarted;
                starting = true;
                break;
            case Stage::Restarted:
                s->archivedMs = archived(*s);
                // Bounded; a row whose file never shows up fails on its own below.
                if (s->archivedMs > 0 || s->restarted.hasExpired(20000)) {
                    s->program->kill();
                    s->stage = Stage::Done;
                }
                break;
            case Stage::Done:
                break;
            }
        }
        if (done)
            break;
        QVERIFY2(!bound.hasExpired(90000), "the rows did not finish in time");
        QTest::qWait(20);
    }

    for (auto &s : m_sessions) {
        QTRY_COMPARE_WITH_TIMEOUT(s->program->state(), QProcess::NotRunning, 10000);
        // The restart recorded nothing of its own.
        QCOMPARE(audioFileIn(*s), s->file);
        decode(*s);
        if (s->codec == QLatin1String("wav"))
            s->headerAfter = qFromLittleEndian<quint32>(
                readAll(QDir(s->folder()).filePath(s->file)).constData() + 40);
        qInfo("%s: recorded %lld ms, archived %lld ms, decodes to %lld ms", qPrintable(s->row),
              s->recordedMs, s->archivedMs, s->decodedMs);
    }
}

void CrashRecoveryTest::cleanupTestCase()
{
    for (auto &s : m_sessions) {
        if (s->program && s->program->state() != QProcess::NotRunning) {
            s->program->kill();
            s->program->waitForFinished(5000);
        }
        // Only while it still writes into this row's folder: the number may be reused.
        if (s->encoderPid && !processGone(s->encoderPid) &&
            commandLineHas(s->encoderPid, s->folder()))
            ::kill(pid_t(s->encoderPid), SIGKILL);
    }
    if (m_player) {
        m_player->kill();
        m_player->waitForFinished(5000);
    }
    m_pulse.stop();
}

void CrashRecoveryTest::recovered_data()
{
    QTest::addColumn<int>("session");
    for (int i = 0; i < int(m_sessions.size()); ++i)
        QTest::newRow(qPrintable(m_sessions[size_t(i)]->row)) << i;
}

void CrashRecoveryTest::recovered()
{
    QFETCH(int, session);
    const Session &s = *m_sessions.at(size_t(session));
    const QString figures = QStringLiteral("recorded %1 ms, archived %2 ms, decodes to %3 ms")
                                .arg(s.recordedMs)
                                .arg(s.archivedMs)
                                .arg(s.decodedMs);
    QVERIFY2(qAbs(s.archivedMs - s.recordedMs) <= kToleranceMs, qPrintable(figures));
    QVERIFY2(s.decodeExit == 0, qPrintable(s.decodeErrors));
    QVERIFY2(s.decodedMs >= s.recordedMs - kToleranceMs, qPrintable(figures));

    if (s.codec == QLatin1String("wav")) {
        // The killed writer left the header it opened with; the restart put it right.
        QCOMPARE(s.headerBefore, 0u);
        const qint64 size = QFileInfo(QDir(s.folder()).filePath(s.file)).size();
        const qint64 frame = 2 * kRecordedChannels;
        QCOMPARE(qint64(s.headerAfter), (size - 44) / frame * frame);
    }
}

QTEST_GUILESS_MAIN(CrashRecoveryTest)
#include "tst_crashrecovery.moc"
