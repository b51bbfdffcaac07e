// The shipped program recording from a private sound server is killed mid-recording, in every
// format, alone (its encoder then sees its input end) or together with its encoder (as a power
// cut leaves it), and started again: the recording must be in the archive with about the
// length recorded, and decode to about that length.
//
// Every row is a program of its own with its own settings, folder and lock, so all rows run
// at once and the whole table costs about one recording's time.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "archive/archiveindex.h"
#include "pulsefixture.h"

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

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isGone(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    return stat.isEmpty() || close < 0 || stat.mid(close + 2, 1) == "Z";
}

// The encoder the program started: a child process running ffmpeg. Only the program's own
// children are looked at, not every process on the machine.
qint64 encoderOf(qint64 parent)
{
    const QByteArray children =
        readAll(QStringLiteral("/proc/%1/task/%1/children").arg(parent)).trimmed();
    for (const QByteArray &child : children.split(' ')) {
        const qint64 pid = child.toLongLong();
        if (pid > 0 && readAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == "ffmpeg")
            return pid;
    }
    return 0;
}

// A 440 Hz tone at half scale, long enough for the whole test.
QByteArray toneWav(int seconds)
{
    const qint64 frames = qint64(seconds) * kRate;
    QByteArray pcm(int(frames * 4), Qt::Uninitialized);
    for (qint64 i = 0; i < frames; ++i) {
        const auto v =
            qint16(std::lround(16000.0 * std::sin(2 * M_PI * 440.0 * double(i) / kRate)));
        qToLittleEndian<qint16>(v, pcm.data() + 4 * i);
        qToLittleEndian<qint16>(v, pcm.data() + 4 * i + 2);
    }
    QByteArray h(44, '\0');
    char *d = h.data();
    memcpy(d, "RIFF", 4);
    qToLittleEndian<quint32>(quint32(pcm.size() + 36), d + 4);
    memcpy(d + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, d + 16);
    qToLittleEndian<quint16>(1, d + 20);
    qToLittleEndian<quint16>(2, d + 22);
    qToLittleEndian<quint32>(kRate, d + 24);
    qToLittleEndian<quint32>(quint32(kBytesPerSecond), d + 28);
    qToLittleEndian<quint16>(4, d + 32);
    qToLittleEndian<quint16>(16, d + 34);
    memcpy(d + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(pcm.size()), d + 40);
    return h + pcm;
}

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

    QString folder() const { return root + QStringLiteral("/rec"); }
    QString log() const { return root + QStringLiteral("/program.log"); }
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
    const QString dir = s.root + QStringLiteral("/config/Penmarrow");
    QDir().mkpath(dir);
    QSettings store(dir + QStringLiteral("/Corvelle.conf"), QSettings::IniFormat);
    store.setValue(QStringLiteral("format/codec"), s.codec);
    store.setValue(QStringLiteral("format/bitrate"), 128);
    store.setValue(QStringLiteral("format/sampleRate"), kRate);
    store.setValue(QStringLiteral("format/channels"), kRecordedChannels);
    store.setValue(QStringLiteral("output/folder"), s.folder());
    // One file per recording, whatever the time of day.
    store.setValue(QStringLiteral("output/splitMinutes"), 0);
    store.setValue(QStringLiteral("updates/checkAtStartup"), false);
    store.setValue(QStringLiteral("housekeeping/enabled"), false);
    // Automatic mode with every hour marked (the default schedule) records from the start.
    store.setValue(QStringLiteral("state/auto"), automatic);
    store.sync();
}

bool CrashRecoveryTest::startProgram(Session &s)
{
    QProcessEnvironment env = m_pulse.environment();
    for (const char *d : {"tmp", "config", "data", "cache"})
        QDir().mkpath(s.root + QLatin1Char('/') + QLatin1String(d));
    env.insert(QStringLiteral("TMPDIR"), s.root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), s.root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), s.root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), s.root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    s.program = std::make_unique<QProcess>();
    s.program->setProcessEnvironment(env);
    s.program->setWorkingDirectory(s.root);
    s.program->setStandardInputFile(QProcess::nullDevice());
    s.program->setStandardOutputFile(s.log(), QIODevice::Append);
    s.program->setStandardErrorFile(s.log(), QIODevice::Append);
    s.program->start(kProgram, {});
    return s.program->waitForStarted(10000);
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

    const QString signal = m_dir->filePath(QStringLiteral("tone.wav"));
    QFile tone(signal);
    QVERIFY(tone.open(QIODevice::WriteOnly));
    tone.write(toneWav(90));
    tone.close();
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

    // Each recording runs from the moment its file is opened (a WAV file appears, or the
    // encoder is started) until its kill.
    const auto opened = [](Session &s) {
        if (s.codec == QLatin1String("wav"))
            return !QDir(s.folder()).entryList({QStringLiteral("*.wav")}, QDir::Files).isEmpty();
        s.encoderPid = encoderOf(s.program->processId());
        return s.encoderPid != 0;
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
                // sees its input end.
                if (s->powerCut) {
                    QVERIFY2(s->encoderPid, qPrintable(s->row));
                    ::kill(pid_t(s->encoderPid), SIGKILL);
                }
                ::kill(pid_t(s->program->processId()), SIGKILL);
                s->recordedMs = s->recording.elapsed();
                s->stage = Stage::Killed;
                break;
            case Stage::Killed:
                // A killed program's encoder finishes its file by itself: a restart by hand
                // would come later.
                if (starting || s->program->state() != QProcess::NotRunning ||
                    (s->encoderPid && !isGone(s->encoderPid)))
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
        if (s->encoderPid && !isGone(s->encoderPid) &&
            readAll(QStringLiteral("/proc/%1/cmdline").arg(s->encoderPid))
                .contains(QFile::encodeName(s->folder())))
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
