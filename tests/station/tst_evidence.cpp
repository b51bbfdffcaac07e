// The archive's evidence as the station keeps it: a day in miniature through the real station
// and recorder on an injected clock (schedule, writer and source failures, trigger, a kill and a
// restart, a clock step, operator and exit) must leave every second in exactly one recording or gap
// with the right reason, each closed file with its SHA-256 and a loudness sidecar, and retention
// must take the sidecars with the recordings. A stream outage runs through the real stream
// source and a stand-in decoder in real time.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "app/appsettings.h"
#include "app/credentialstore.h"
#include "archive/archiveindex.h"
#include "archive/coverageledger.h"
#include "archive/housekeeper.h"
#include "capture/streamcapture.h"
#include "encoding/wavencoder.h"
#include "recording/loudnessmeter.h"
#include "recording/recorder.h"
#include "scheduling/schedulecontroller.h"
#include "standincapture.h"
#include "station/evidence.h"
#include "station/station.h"
#include "files.h"
#include "testhome.h"
#include "triggers/triggersource.h"

namespace {

constexpr int kRate = 8000;

// One second of a quiet tone, mono.
QByteArray oneSecond()
{
    QByteArray pcm(kRate * 2, Qt::Uninitialized);
    auto *s = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < kRate; ++i)
        s[i] = qint16((i / 20) % 2 ? 800 : -800);
    return pcm;
}

// A WAV writer whose disk is full while `full` is set: opening and writing fail.
class FullDiskEncoder : public WavEncoder
{
public:
    explicit FullDiskEncoder(std::shared_ptr<bool> full) : m_full(std::move(full)) {}
    bool open(const QString &path, const AudioFormat &format) override
    {
        if (*m_full) {
            m_errorString = QStringLiteral("No space left on device");
            return false;
        }
        return WavEncoder::open(path, format);
    }
    bool write(const QByteArray &pcm) override
    {
        if (*m_full) {
            m_errorString = QStringLiteral("No space left on device");
            return false;
        }
        return WavEncoder::write(pcm);
    }

private:
    std::shared_ptr<bool> m_full;
};

// A trigger the test switches.
class StandInTrigger : public TriggerSource
{
public:
    using TriggerSource::TriggerSource;
    bool start() override { return m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QString describe() const override { return QStringLiteral("stand-in trigger"); }
    void set(bool on)
    {
        if (on)
            emit triggeredOn();
        else
            emit triggeredOff();
    }

private:
    bool m_running = false;
};

QString describe(const QList<CoverageSegment> &segments)
{
    QStringList lines;
    for (const CoverageSegment &s : segments)
        lines << CoverageLedger::describe(s);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class EvidenceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dayInMiniature();
    void streamOutageIsSilenceFilled();

private:
    std::unique_ptr<Station> makeStation();
    // Moves the clock on by whole seconds, each with its second of audio while a file is
    // written, and the heartbeat the station's timer would offer.
    void run(Station &station, int seconds);
    QDateTime at(int h, int m, int s) const { return QDateTime(m_day, QTime(h, m, s)); }

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    QDate m_day = QDate(2026, 3, 2); // a Monday
    std::shared_ptr<QDateTime> m_now;
    std::shared_ptr<qint64> m_steadyMs;
    std::shared_ptr<bool> m_diskFull;
    StandInCapture *m_source = nullptr;  // the recorder's current one
    StandInTrigger *m_trigger = nullptr; // the trigger controller's
};

void EvidenceTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void EvidenceTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_now = std::make_shared<QDateTime>(at(10, 59, 50));
    m_steadyMs = std::make_shared<qint64>(0);
    m_diskFull = std::make_shared<bool>(false);

    m_settings = std::make_unique<AppSettings>(std::unique_ptr<CredentialStore>());
    AppSettings *s = m_settings.get();
    s->captureSource = CaptureSource::InputDevice;
    s->codec = Codec::Wav;
    s->sampleRate = kRate;
    s->channels = 1;
    s->folder = m_dir->filePath(QStringLiteral("rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->splitMinutes = 1;
    s->alignToClock = true;
    s->checkAtStartup = false;
    // Monday 11:00 to 12:00.
    s->autoMode = true;
    s->schedule.clear();
    s->schedule.setMarked(0, 11, true);
    s->triggerKind = TriggerKind::SerialText;
    s->holdSeconds = 0;
    s->housekeepingDays = 365;
}

std::unique_ptr<Station> EvidenceTest::makeStation()
{
    Station::Options options;
    options.clock = [now = m_now] { return *now; };
    options.recorder.monotonicMs = [steady = m_steadyMs] { return *steady; };
    options.recorder.createCapture = [this] { return m_source = new StandInCapture; };
    options.recorder.createEncoder = [full = m_diskFull](const EncoderOptions &) {
        return new FullDiskEncoder(full);
    };
    options.createTriggerSource = [this](const TriggerConfig &, QObject *parent) {
        return m_trigger = new StandInTrigger(parent);
    };
    // A heartbeat a second, so that a kill is placed to the second.
    options.evidence.heartbeatCheckMs = 0;
    options.evidence.ledger.heartbeatMs = 1000;
    return std::make_unique<Station>(*m_settings, options);
}

void EvidenceTest::run(Station &station, int seconds)
{
    const QByteArray second = oneSecond();
    for (int i = 0; i < seconds; ++i) {
        *m_now = m_now->addSecs(1);
        *m_steadyMs += 1000;
        if (station.recorder()->isWriting() && m_source)
            m_source->deliver(second);
        station.evidence()->heartbeat();
    }
}

void EvidenceTest::dayInMiniature()
{
    auto station = makeStation();
    station->start();
    QVERIFY(m_trigger);
    ScheduleController *schedule = station->scheduleController();
    schedule->evaluate();
    QVERIFY(!station->recorder()->isRecording());

    // 11:00 the schedule starts; a split at 11:01.
    run(*station, 10);
    schedule->evaluate();
    QVERIFY(station->recorder()->isRecording());
    run(*station, 90);

    // 11:01:30 the disk fills: the block that arrives then is not written, the file ends and
    // the recording is tried again once there is room, at 11:01:40 (the retry is called as its
    // timer would call it).
    *m_diskFull = true;
    m_source->deliver(oneSecond());
    QVERIFY(station->recorder()->isRetrying());
    run(*station, 10);
    *m_diskFull = false;
    QVERIFY(QMetaObject::invokeMethod(station->recorder(), "retry"));
    QVERIFY(station->recorder()->isWriting());

    // 11:02:00 the trigger goes off and stops it; the schedule brings it back at 11:02:10.
    run(*station, 20);
    m_trigger->set(true);
    m_trigger->set(false);
    QVERIFY(!station->recorder()->isRecording());
    run(*station, 10);
    schedule->evaluate();
    QVERIFY(station->recorder()->isWriting());

    // 11:03:10 the program is killed: gone without a stop, and back at 11:05. What ran in the
    // background (hashes) had those seconds to finish.
    run(*station, 60);
    QVERIFY(station->evidence()->waitForIdle(10000));
    station.reset();
    *m_now = at(11, 5, 0);
    *m_steadyMs += 110000;
    station = makeStation();
    station->start();
    schedule = station->scheduleController();
    schedule->evaluate();
    QVERIFY(station->recorder()->isWriting());

    // 11:05:20 the source fails; the retry records again from 11:05:25.
    run(*station, 20);
    m_source->fail(QStringLiteral("The device was unplugged"));
    QVERIFY(station->recorder()->isRetrying());
    run(*station, 5);
    QVERIFY(QMetaObject::invokeMethod(station->recorder(), "retry"));
    QVERIFY(station->recorder()->isWriting());

    // 11:05:30 the clock is set forward to 11:59:30.
    run(*station, 5);
    // The recorder reads both clocks on its tick: once before the step, once after.
    QSignalSpy ticks(station->recorder(), &Recorder::elapsedChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 3000);
    *m_now = at(11, 59, 30);
    QSignalSpy log(station.get(), &Station::logMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!log.isEmpty() && log.last().at(0).toString().startsWith(
                                                   QStringLiteral("The system clock changed")),
                             3000);

    // 12:00 the schedule stops; 12:00:10 the operator records, stops, records; 12:00:30 exit.
    run(*station, 30);
    schedule->evaluate();
    QVERIFY(!station->recorder()->isRecording());
    run(*station, 10);
    station->setAutoMode(false);
    QVERIFY(station->recorder()->start(QStringLiteral("manual")));
    run(*station, 10);
    station->recorder()->stop(QStringLiteral("manual"));
    run(*station, 5);
    QVERIFY(station->recorder()->start(QStringLiteral("manual")));
    run(*station, 5);
    station->stopForExit();
    // Hashed before the program goes on to end, not cancelled with the hasher's queue.
    bool lastHashed = false;
    for (const RecordInfo &r : station->index()->records())
        lastHashed |= r.fileName == QStringLiteral("20260302-120025.wav") && !r.sha256.isEmpty();
    QVERIFY(lastHashed);
    run(*station, 10);
    QVERIFY(station->evidence()->waitForIdle(10000));

    const QList<CoverageSegment> segments =
        station->evidence()->ledger().coverage(at(10, 59, 50), at(12, 0, 40), *m_now);
    const auto rec = [this](QTime from, QTime to, const QString &file) {
        CoverageSegment s;
        s.fromMs = QDateTime(m_day, from).toMSecsSinceEpoch();
        s.toMs = QDateTime(m_day, to).toMSecsSinceEpoch();
        s.kind = CoverageSegment::Kind::Recorded;
        s.file = file + QStringLiteral(".wav");
        s.catalogued = true;
        return s;
    };
    const auto gap = [this](QTime from, QTime to, GapReason reason) {
        CoverageSegment s;
        s.fromMs = QDateTime(m_day, from).toMSecsSinceEpoch();
        s.toMs = QDateTime(m_day, to).toMSecsSinceEpoch();
        s.kind = CoverageSegment::Kind::Gap;
        s.reason = reason;
        return s;
    };
    QList<CoverageSegment> expected = {
        gap(QTime(10, 59, 50), QTime(11, 0, 0), GapReason::NotRecording),
        rec(QTime(11, 0, 0), QTime(11, 1, 0), QStringLiteral("20260302-110000")),
        rec(QTime(11, 1, 0), QTime(11, 1, 30), QStringLiteral("20260302-110100")),
        gap(QTime(11, 1, 30), QTime(11, 1, 40), GapReason::EncoderError),
        rec(QTime(11, 1, 40), QTime(11, 2, 0), QStringLiteral("20260302-110140")),
        gap(QTime(11, 2, 0), QTime(11, 2, 10), GapReason::Trigger),
        rec(QTime(11, 2, 10), QTime(11, 3, 0), QStringLiteral("20260302-110210")),
        rec(QTime(11, 3, 0), QTime(11, 3, 10), QStringLiteral("20260302-110300")),
        gap(QTime(11, 3, 10), QTime(11, 5, 0), GapReason::NotRunning),
        rec(QTime(11, 5, 0), QTime(11, 5, 20), QStringLiteral("20260302-110500")),
        gap(QTime(11, 5, 20), QTime(11, 5, 25), GapReason::CaptureError),
        rec(QTime(11, 5, 25), QTime(11, 5, 30), QStringLiteral("20260302-110525")),
        gap(QTime(11, 5, 30), QTime(11, 59, 30), GapReason::ClockStep),
        // The split passed over is taken with the first block after the step.
        rec(QTime(11, 59, 30), QTime(11, 59, 31), QStringLiteral("20260302-110525")),
        rec(QTime(11, 59, 31), QTime(12, 0, 0), QStringLiteral("20260302-115931")),
        gap(QTime(12, 0, 0), QTime(12, 0, 10), GapReason::Schedule),
        rec(QTime(12, 0, 10), QTime(12, 0, 20), QStringLiteral("20260302-120010")),
        gap(QTime(12, 0, 20), QTime(12, 0, 25), GapReason::Operator),
        rec(QTime(12, 0, 25), QTime(12, 0, 30), QStringLiteral("20260302-120025")),
        gap(QTime(12, 0, 30), QTime(12, 0, 40), GapReason::Shutdown),
    };
    // Texts are the ledger's to word: only that the writer's failure is named.
    QList<CoverageSegment> got = segments;
    for (CoverageSegment &s : got) {
        if (s.reason == GapReason::EncoderError)
            QVERIFY2(s.text.contains(QStringLiteral("No space left on device")),
                     qPrintable(s.text));
        if (s.reason == GapReason::CaptureError)
            QCOMPARE(s.text, QStringLiteral("The device was unplugged"));
        s.text.clear();
    }
    QVERIFY2(got == expected, qPrintable(describe(segments)));

    // Each closed file: its hash as sha256sum reads it, and its loudness beside it. The one
    // the kill cut off is not hashed (nothing ran to do it), but measured.
    const QDir folder(m_settings->folder);
    const QList<RecordInfo> records = station->index()->records();
    QCOMPARE(records.size(), 10);
    for (const RecordInfo &r : records) {
        if (r.fileName != QStringLiteral("20260302-110300.wav"))
            QCOMPARE(r.sha256, sha256sum(r.path));
        // Measured over exactly the frames the file holds.
        QFile sidecar(LoudnessResult::sidecarPath(r.path));
        QVERIFY2(sidecar.open(QIODevice::ReadOnly), qPrintable(r.fileName));
        const QJsonObject loudness = QJsonDocument::fromJson(sidecar.readAll()).object();
        QCOMPARE(loudness.value(QStringLiteral("recording")).toString(), r.fileName);
        QCOMPARE(loudness.value(QStringLiteral("frames")).toInteger(), r.durationMs * kRate / 1000);
    }

    // A year and a day on, retention takes the recordings, their sidecars and the old lines.
    *m_now = m_now->addDays(366);
    station->housekeeper()->runNow();
    QVERIFY(station->index()->records().isEmpty());
    QCOMPARE(folder.entryList({QStringLiteral("*.loudness.json")}, QDir::Files), QStringList());
    const QList<LedgerEvent> events =
        CoverageLedger::readEvents(folder.filePath(QLatin1String(CoverageLedger::kFileName)));
    QVERIFY(events.size() <= 3);
#ifdef Q_OS_UNIX
    // The next pass finds nothing due: the ledger is not read and rewritten every hour.
    const QString ledgerPath = folder.filePath(QLatin1String(CoverageLedger::kFileName));
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(ledgerPath).constData(), &before), 0);
    *m_now = m_now->addSecs(3600);
    station->housekeeper()->runNow();
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(ledgerPath).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
#endif
}

void EvidenceTest::streamOutageIsSilenceFilled()
{
#ifndef STREAM_DECODER
    QSKIP("no stand-in decoder on this platform");
#else
    const QString mode = m_dir->filePath(QStringLiteral("mode"));
    const auto script = [&mode](const QByteArray &text) {
        QFile f(mode);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    };
    QVERIFY(script("audio 1200 then exit1\n"));
    CaptureConfig capture;
    capture.source = CaptureSource::Stream;
    capture.streamUrl = QStringLiteral("fake://decoder/run?mode=%1").arg(mode);
    capture.streamReconnect = true;

    Station::Options options; // real time throughout
    options.recorder.createCapture = [capture] {
        StreamCapture::Options o;
        o.program = QStringLiteral(STREAM_DECODER);
        return new StreamCapture(capture, o);
    };
    options.evidence.ledger.heartbeatMs = 1000;
    m_settings->autoMode = false;
    m_settings->triggerKind = TriggerKind::Off;
    m_settings->sampleRate = 44100;
    m_settings->channels = 2;
    m_settings->splitMinutes = 0;
    Station station(*m_settings, options);
    station.start();
    const QDateTime from = station.clock()();
    QSignalSpy began(station.recorder(), &Recorder::outageBegan);
    QSignalSpy ended(station.recorder(), &Recorder::outageEnded);
    QVERIFY(station.recorder()->start(QStringLiteral("manual")));
    // The decoder ends, the source fills with silence; the next decoder plays on.
    QTRY_VERIFY_WITH_TIMEOUT(!began.isEmpty(), 5000);
    QVERIFY(script("audio 100000 then hang\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 8000);
    QTest::qWait(300); // some audio after the outage, on the clock the recording follows
    station.stopForExit();
    const QDateTime to = station.clock()();
    QVERIFY(station.evidence()->waitForIdle(10000));

    const QList<CoverageSegment> segments = station.evidence()->ledger().coverage(from, to, to);
    QStringList kinds;
    for (const CoverageSegment &s : segments)
        kinds << (s.kind == CoverageSegment::Kind::Recorded        ? QStringLiteral("recorded")
                  : s.kind == CoverageSegment::Kind::SilenceFilled ? QStringLiteral("silence")
                                                                   : QStringLiteral("gap"));
    // Before the start and after the stop the program ran without recording.
    QVERIFY2(kinds.size() >= 3 && kinds.contains(QStringLiteral("silence")),
             qPrintable(describe(segments)));
    const int silence = int(kinds.indexOf(QStringLiteral("silence")));
    QVERIFY2(silence > 0 && kinds.at(silence - 1) == QStringLiteral("recorded") &&
                 silence + 1 < kinds.size() && kinds.at(silence + 1) == QStringLiteral("recorded"),
             qPrintable(describe(segments)));
    QVERIFY2(segments.at(silence).text.contains(QStringLiteral("exited")),
             qPrintable(describe(segments)));
    const qint64 outageMs = segments.at(silence).toMs - segments.at(silence).fromMs;
    // One reconnection delay (1 s) and the hold of the audio that follows it (up to 1 s).
    QVERIFY2(outageMs >= 500 && outageMs <= 4000, qPrintable(describe(segments)));
    const QList<RecordInfo> records = station.index()->records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().sha256, sha256sum(records.first().path));
#endif
}

QTEST_GUILESS_MAIN(EvidenceTest)
#include "files.h"
#include "tst_evidence.moc"
