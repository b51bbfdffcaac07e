// Trigger controller against the real recorder (stand-in audio source, WAV files in a temporary
// folder) with an injected clock and a schedule's say given by the test (once the real schedule
// controller's); a stand-in trigger source driven by the test, and once the real serial text
// trigger on a socat pty pair.
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "capture/audiocapture.h"
#include "recording/recorder.h"
#include "scheduling/scheduleconfig.h"
#include "scheduling/schedulecontroller.h"
#include "serialfixture.h"
#include "standincapture.h"
#include "triggers/triggerconfig.h"
#include "triggers/triggercontroller.h"
#include "triggers/triggersource.h"

namespace {

// A trigger source the test presses and releases.
class StandInSource : public TriggerSource
{
    Q_OBJECT

public:
    // stopCount outlives the source, so a stop during its parent's destruction is seen.
    StandInSource(bool works, int *stopCount, QObject *parent)
        : TriggerSource(parent), m_works(works), m_stopCount(stopCount)
    {
    }

    bool start() override
    {
        ++starts;
        m_running = m_works;
        if (m_works)
            emit logMessage(QStringLiteral("stand-in listening"));
        else
            emit errorOccurred(QStringLiteral("stand-in failed"));
        return m_works;
    }
    void stop() override
    {
        ++stops;
        ++*m_stopCount;
        m_running = false;
    }
    bool isRunning() const override { return m_running; }
    QString describe() const override { return QStringLiteral("stand-in"); }

    void press() { emit triggeredOn(); }
    void release() { emit triggeredOff(); }

    int starts = 0;
    int stops = 0;

private:
    bool m_works;
    int *m_stopCount;
    bool m_running = false;
};

// Monday 2 March 2026.
QDateTime monday(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute));
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines << args.at(0).toString();
    return lines;
}

// The controller's own lines, without those of the source.
QStringList triggerLines(const QSignalSpy &spy)
{
    return texts(spy).filter(QRegularExpression(QStringLiteral("^Trigger (on|off)$")));
}

// The recorder's start and stop lines, without its per-file lines.
QStringList startsAndStops(const QSignalSpy &spy)
{
    return texts(spy).filter(QRegularExpression(QStringLiteral("^Recording (started|stopped)")));
}

const QString kStarted = QStringLiteral("Recording started (trigger)");
const QString kStopped = QStringLiteral("Recording stopped (trigger)");

} // namespace

class TriggerControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runOnCancelledByOn();
    void secondOffRestartsRunOn();
    void runOnZeroStopsAtOnce();
    void repeatedOnLoggedOnce();
    void offWhileIdleIgnored();
    void releaseStopsHandStartedRecording();
    void scheduleSays_data();
    void scheduleSays();
    void automaticModeOutsideMarkedHours();
    void reloadWhileActive();
    void failedSourceDroppedAndLogged();
    void noSourceForKindOff();
    void destructionStopsSource();
    void serialTextCommandsRecord();

private:
    // With the stand-in source; the schedule's say is m_allowed unless one is given.
    std::unique_ptr<TriggerController>
    makeController(bool sourceWorks = true, TriggerController::RecordingAllowed allowed = {});
    QTimer *holdTimer(TriggerController &controller) const
    {
        return controller.findChild<QTimer *>(QStringLiteral("holdTimer"));
    }
    Clock clock() const
    {
        auto now = m_now;
        return [now] { return *now; };
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<QDateTime> m_now;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<QSignalSpy> m_recorderLog;
    QPointer<StandInSource> m_source;
    int m_sourcesMade = 0;
    int m_stops = 0;
    TriggerConfig m_config;    // handed to the controller; run-on 5 s
    TriggerConfig m_builtFrom; // what the last source was built for
    bool m_allowed = true;     // the schedule's say
    QList<QDateTime> m_askedAt;
};

void TriggerControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_now = std::make_shared<QDateTime>(monday(10, 0));
    m_sourcesMade = 0;
    m_stops = 0;
    m_config = TriggerConfig();
    m_config.holdSeconds = 5;
    m_builtFrom = TriggerConfig();
    m_allowed = true;
    m_askedAt.clear();

    AppSettings *s = AppSettings::instance();
    s->codec = Codec::Wav;
    s->sampleRate = 44100;
    s->channels = 2;
    s->folder = m_dir->filePath(QStringLiteral("rec"));
    s->splitMinutes = 60;

    Recorder::Options o;
    o.clock = clock();
    o.createCapture = [] { return new StandInCapture; };
    m_recorder = std::make_unique<Recorder>(nullptr, s->recordingConfig(), s->captureConfig(), o);
    m_recorderLog = std::make_unique<QSignalSpy>(m_recorder.get(), &Recorder::logMessage);
}

void TriggerControllerTest::cleanup()
{
    m_recorderLog.reset();
    m_recorder.reset();
}

std::unique_ptr<TriggerController>
TriggerControllerTest::makeController(bool sourceWorks, TriggerController::RecordingAllowed allowed)
{
    TriggerController::Options options;
    options.clock = clock();
    options.createSource = [this, sourceWorks](const TriggerConfig &config, QObject *parent) {
        ++m_sourcesMade;
        m_builtFrom = config;
        auto *source = new StandInSource(sourceWorks, &m_stops, parent);
        m_source = source;
        return source;
    };
    options.recordingAllowed = allowed ? std::move(allowed) : [this](const QDateTime &now) {
        m_askedAt << now;
        return m_allowed;
    };
    return std::make_unique<TriggerController>(m_recorder.get(), m_config, options);
}

void TriggerControllerTest::runOnCancelledByOn()
{
    auto controller = makeController();
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    QTimer *timer = holdTimer(*controller);
    QVERIFY(timer);
    QVERIFY(timer->isSingleShot());

    m_source->press(); // t = 0
    QVERIFY(m_recorder->isRecording());
    m_source->release(); // t = 10 s: the run-on begins
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);
    QVERIFY(controller->isActive());
    QVERIFY(m_recorder->isRecording());
    m_source->press(); // t = 12 s: back on before the run-on ends
    QVERIFY(!timer->isActive());
    QVERIFY(controller->isActive());

    QCOMPARE(triggerLines(log), QStringList{"Trigger on"});
    QCOMPARE(state.count(), 1);
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList{kStarted});
}

void TriggerControllerTest::secondOffRestartsRunOn()
{
    auto controller = makeController();
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    QTimer *timer = holdTimer(*controller);
    m_source->press();
    m_source->release(); // t = 10 s
    QVERIFY(timer->isActive());
    timer->start(200);   // as if most of the run-on had passed: t = 14.8 s
    m_source->release(); // a second off starts the full run-on again
    QVERIFY(timer->isActive());
    QVERIFY2(timer->remainingTime() > 4000, qPrintable(QString::number(timer->remainingTime())));
    QVERIFY(m_recorder->isRecording());

    timer->start(1); // let the run-on end through the real connection
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->isRecording(), 2000);
    QVERIFY(!controller->isActive());
    QCOMPARE(triggerLines(log), QStringList({"Trigger on", "Trigger off"}));
    QCOMPARE(state.count(), 2);
    QCOMPARE(state.at(0).at(0).toBool(), true);
    QCOMPARE(state.at(1).at(0).toBool(), false);
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList({kStarted, kStopped}));
}

void TriggerControllerTest::runOnZeroStopsAtOnce()
{
    m_config.holdSeconds = 0;
    auto controller = makeController();
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    // Whether the recorder is still running when the controller says "Trigger off".
    bool recordingAtOff = true;
    connect(controller.get(), &TriggerController::logMessage, this, [&](const QString &text) {
        if (text == QLatin1String("Trigger off"))
            recordingAtOff = m_recorder->isRecording();
    });
    m_source->press();
    QVERIFY(m_recorder->isRecording());
    m_source->release();
    QVERIFY(!m_recorder->isRecording());
    QVERIFY(recordingAtOff); // logged first, then stopped
    QVERIFY(!holdTimer(*controller)->isActive());
    QCOMPARE(triggerLines(log), QStringList({"Trigger on", "Trigger off"}));
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList({kStarted, kStopped}));
}

void TriggerControllerTest::repeatedOnLoggedOnce()
{
    auto controller = makeController();
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    m_source->press();
    m_source->press();
    m_source->press();
    QCOMPARE(triggerLines(log), QStringList{"Trigger on"});
    QCOMPARE(state.count(), 1);
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList{kStarted});
}

void TriggerControllerTest::offWhileIdleIgnored()
{
    auto controller = makeController();
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    QVERIFY(m_recorder->start(QStringLiteral("manual")));
    m_source->release(); // e.g. the first poll of an open contact
    QVERIFY(m_recorder->isRecording());
    QVERIFY(!holdTimer(*controller)->isActive());
    QVERIFY(triggerLines(log).isEmpty());
    QVERIFY(state.isEmpty());
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList{"Recording started (manual)"});
}

void TriggerControllerTest::releaseStopsHandStartedRecording()
{
    m_config.holdSeconds = 0;
    auto controller = makeController();
    QVERIFY(m_recorder->start(QStringLiteral("manual")));
    m_source->press(); // already recording: nothing to start
    m_source->release();
    QVERIFY(!m_recorder->isRecording());
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList({"Recording started (manual)", kStopped}));
}

// What the trigger does to the recorder where the schedule allows recording and where it does
// not, from idle and from a recording started by hand; the run-on is off.
void TriggerControllerTest::scheduleSays_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("events"); // p press, r release
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QStringList>("recorderLines"); // after the hand start, if any

    const QStringList none;
    QTest::newRow("allowed, press") << true << false << "p" << true << QStringList{kStarted};
    QTest::newRow("allowed, press, release")
        << true << false << "pr" << false << QStringList({kStarted, kStopped});
    QTest::newRow("allowed, by hand, press") << true << true << "p" << true << none;
    QTest::newRow("allowed, by hand, press, release")
        << true << true << "pr" << false << QStringList{kStopped};
    QTest::newRow("forbidden, press") << false << false << "p" << false << none;
    QTest::newRow("forbidden, press, release") << false << false << "pr" << false << none;
    QTest::newRow("forbidden, by hand, press")
        << false << true << "p" << false << QStringList{kStopped};
    QTest::newRow("forbidden, by hand, release") << false << true << "r" << true << none;
}

void TriggerControllerTest::scheduleSays()
{
    QFETCH(bool, allowed);
    QFETCH(bool, byHand);
    QFETCH(QString, events);
    QFETCH(bool, recording);
    QFETCH(QStringList, recorderLines);
    m_config.holdSeconds = 0;
    m_allowed = allowed;
    *m_now = monday(14, 0);
    auto controller = makeController();
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    if (byHand)
        QVERIFY(m_recorder->start(QStringLiteral("manual")));
    m_recorderLog->clear();

    for (const QChar event : events) {
        if (event == QLatin1Char('p'))
            m_source->press();
        else
            m_source->release();
    }
    QCOMPARE(m_recorder->isRecording(), recording);
    QCOMPARE(startsAndStops(*m_recorderLog), recorderLines);
    // The trigger's own state is the same either way: the panel shows it lit while pressed.
    QCOMPARE(controller->isActive(), events.endsWith(QLatin1Char('p')));
    QCOMPARE(state.count(), events == QLatin1String("r") ? 0 : int(events.size()));
    // Asked about the controller's "now" at each decision.
    QVERIFY(!m_askedAt.isEmpty() || events == QLatin1String("r"));
    for (const QDateTime &at : std::as_const(m_askedAt))
        QCOMPARE(at, monday(14, 0));
}

// The program's wiring: the schedule controller's plan says when a trigger may record.
void TriggerControllerTest::automaticModeOutsideMarkedHours()
{
    ScheduleConfig plan;
    plan.autoMode = true;
    plan.schedule.clear();
    for (int hour = 9; hour <= 11; ++hour)
        plan.schedule.setMarked(0, hour, true);
    // Without a recorder of its own it only answers.
    const ScheduleController schedule(nullptr, plan);
    m_config.holdSeconds = 0;
    *m_now = monday(14, 0); // marked: 09:00 to 12:00
    auto controller = makeController(
        true, [&schedule](const QDateTime &now) { return schedule.allowsRecordingAt(now); });
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    QVERIFY(m_recorder->start(QStringLiteral("manual")));

    m_source->press();
    QCOMPARE(triggerLines(log), QStringList{"Trigger on"});
    QCOMPARE(state.count(), 1);
    QVERIFY(state.at(0).at(0).toBool()); // the panel shows the trigger lit
    QVERIFY(controller->isActive());
    QVERIFY(!m_recorder->isRecording()); // the running recording is stopped, none started
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList({"Recording started (manual)", kStopped}));

    // Inside the marked hours the trigger decides again.
    *m_now = monday(10, 30);
    m_source->release();
    m_source->press();
    QVERIFY(m_recorder->isRecording());
    QCOMPARE(startsAndStops(*m_recorderLog).last(), kStarted);
}

void TriggerControllerTest::reloadWhileActive()
{
    auto controller = makeController();
    QSignalSpy state(controller.get(), &TriggerController::triggerStateChanged);
    QPointer<StandInSource> old = m_source;
    old->press();
    QVERIFY(controller->isActive());
    QVERIFY(m_recorder->isRecording());
    old->release(); // in the run-on
    QVERIFY(holdTimer(*controller)->isActive());

    TriggerConfig changed = m_config;
    changed.kind = TriggerKind::SerialText;
    changed.serialPort = QStringLiteral("ttyNew");
    changed.holdSeconds = 7;
    controller->reload(changed);
    QVERIFY(!controller->isActive());
    QVERIFY(!holdTimer(*controller)->isActive());
    QVERIFY(m_recorder->isRecording()); // left alone
    QCOMPARE(state.count(), 1);         // no report of the reset
    QCOMPARE(m_sourcesMade, 2);
    QCOMPARE(m_builtFrom.kind, TriggerKind::SerialText);
    QCOMPARE(m_builtFrom.serialPort, QStringLiteral("ttyNew"));
    QVERIFY(controller->hasSource());
    QVERIFY(m_source != old);
    QCOMPARE(m_source->starts, 1);
    QVERIFY(old);
    QCOMPARE(old->stops, 1);
    // Whatever the old source still reports is not acted on.
    old->press();
    QVERIFY(!controller->isActive());
    QTRY_VERIFY(old.isNull());

    m_source->press();
    QVERIFY(controller->isActive());
    QCOMPARE(state.count(), 2);
    // The new run-on applies.
    m_source->release();
    QCOMPARE(holdTimer(*controller)->interval(), 7000);
}

void TriggerControllerTest::failedSourceDroppedAndLogged()
{
    auto controller = makeController(false);
    // Connected after construction, as the main window does.
    QSignalSpy log(controller.get(), &TriggerController::logMessage);
    QVERIFY(!controller->hasSource());
    QPointer<StandInSource> failed = m_source;
    QTRY_COMPARE(texts(log), QStringList{"stand-in failed"});
    QTRY_VERIFY(failed.isNull());
    controller->evaluate();
    QVERIFY(!m_recorder->isRecording());

    // A later reload logs at once.
    controller->reload(m_config);
    QCOMPARE(texts(log), QStringList({"stand-in failed", "stand-in failed"}));
}

void TriggerControllerTest::noSourceForKindOff()
{
    m_config.kind = TriggerKind::Off;
    TriggerController::Options options;
    options.clock = clock();
    TriggerController controller(m_recorder.get(), m_config, options);
    QSignalSpy log(&controller, &TriggerController::logMessage);
    QVERIFY(!controller.hasSource());
    QVERIFY(!controller.isActive());
    QVERIFY(m_recorder->start(QStringLiteral("manual")));
    controller.evaluate(); // no source, no say
    QVERIFY(m_recorder->isRecording());
    QCoreApplication::processEvents();
    QVERIFY(log.isEmpty());
}

void TriggerControllerTest::destructionStopsSource()
{
    auto controller = makeController();
    QPointer<StandInSource> source = m_source;
    QCOMPARE(m_stops, 0);
    controller.reset();
    QCOMPARE(m_stops, 1);
    QVERIFY(source.isNull()); // went with its parent
}

void TriggerControllerTest::serialTextCommandsRecord()
{
    SerialFixture pty;
    QString error;
    QVERIFY2(pty.start(&error), qPrintable(error));
    m_config.kind = TriggerKind::SerialText;
    m_config.serialPort = pty.nearPort();
    m_config.baud = 9600;
    m_config.onCommand = QStringLiteral("REC ON");
    m_config.offCommand = QStringLiteral("REC OFF");
    m_config.holdSeconds = 1;

    TriggerController::Options options;
    options.clock = clock();
    TriggerController controller(m_recorder.get(), m_config, options);
    QSignalSpy log(&controller, &TriggerController::logMessage);
    QVERIFY(controller.hasSource());
    QTRY_COMPARE(
        texts(log),
        QStringList{
            QStringLiteral("Trigger listening on %1 (9600 baud, text)").arg(pty.nearPort())});

    QVERIFY(pty.write("REC ON\n"));
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->isRecording(), 5000);
    QVERIFY(pty.write("REC OFF\n"));
    QTRY_VERIFY_WITH_TIMEOUT(holdTimer(controller)->isActive(), 5000);
    QVERIFY(m_recorder->isRecording()); // the run-on
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->isRecording(), 5000);
    QCOMPARE(texts(log).mid(1), QStringList({"Trigger on", "Trigger off"}));
    QCOMPARE(startsAndStops(*m_recorderLog), QStringList({kStarted, kStopped}));
}

QTEST_GUILESS_MAIN(TriggerControllerTest)
#include "tst_triggercontroller.moc"
