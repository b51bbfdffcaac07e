// Automatic mode against the real recorder (stand-in source, WAV files in a temporary folder)
// with an injected clock.
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "recording/recorder.h"
#include "scheduling/schedule.h"
#include "scheduling/scheduleconfig.h"
#include "scheduling/schedulecontroller.h"
#include "standincapture.h"

namespace {

// A source whose start works or is refused.
StandInCapture *newSource(bool works)
{
    StandInCapture::Options options;
    options.startWorks = works;
    return new StandInCapture(options);
}

// Monday 2 March 2026.
QDateTime monday(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second));
}

// Takes the first argument of each recorded signal, in the order of emission; for the logMessage
// signals that is the line's text.
QStringList texts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines << args.at(0).toString();
    return lines;
}

// The recorder's start and stop lines, without its per-file lines.
QStringList startsAndStops(const QSignalSpy &spy)
{
    return texts(spy).filter(QRegularExpression(QStringLiteral("^Recording (started|stopped)")));
}

} // namespace

// Recorder and controller read the same injected clock, so a test moves time for both by writing
// to *m_now. Most steps then call evaluate() directly instead of waiting for the 5 s poll. Retries
// of the recorder still run on real timers, which is why those tests wait with QTRY macros.
class ScheduleControllerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so changes a test makes to
    // m_config or the settings don't reach the next one.
    void init();

    void blockStartAndStop();
    void fullWeekEndText();
    void enableTwiceLogsOnce();
    void disableLeavesRecordingRunning();
    void handStartOutsideBlockStopped();
    void handStopInsideBlockRestarted();
    void editedScheduleAppliesAtNextTick();
    void failedStartLeftToRecorder();
    void failureWhileRecordingResumesAtOnce();
    void blockEndEndsRetries();
    void allowsRecording_data();
    void allowsRecording();

private:
    std::unique_ptr<Recorder> makeRecorder(bool captureWorks = true);
    Clock clock() const
    {
        // The lambda holds its own share of the pointer, not a copy of the time. Later writes to
        // *m_now are therefore seen by clocks already handed out.
        auto now = m_now;
        return [now] { return *now; };
    }

    // Replaced in init(); dropping the old object removes its folder with the recordings in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<QDateTime> m_now;
    ScheduleConfig m_config; // automatic, Monday 09:00 to 12:00
};

void ScheduleControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // An hour before the block, so a test that doesn't set the clock starts outside it.
    m_now = std::make_shared<QDateTime>(monday(8, 0));

    AppSettings *s = AppSettings::instance();
    s->codec = Codec::Wav;
    s->sampleRate = 44100;
    s->channels = 2;
    s->folder = m_dir->filePath(QStringLiteral("rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->splitMinutes = 60;
    s->alignToClock = true;

    m_config = ScheduleConfig();
    m_config.autoMode = true;
    // Cleared first, so that the three hours below are the only marks whatever a default config
    // contains.
    m_config.schedule.clear();
    // Marking hours 9, 10 and 11 gives a block that ends where hour 12 begins.
    for (int hour = 9; hour <= 11; ++hour)
        m_config.schedule.setMarked(0, hour, true);
}

// Reads the settings at the time of the call, so init() must have filled them in. The factory
// captures its flag by value because the recorder calls it after this function has returned.
std::unique_ptr<Recorder> ScheduleControllerTest::makeRecorder(bool captureWorks)
{
    Recorder::Options o;
    o.clock = clock();
    o.createCapture = [captureWorks] { return newSource(captureWorks); };
    const AppSettings *s = AppSettings::instance();
    return std::make_unique<Recorder>(nullptr, s->recordingConfig(), s->captureConfig(), o);
}

void ScheduleControllerTest::blockStartAndStop()
{
    auto recorder = makeRecorder();
    // Connected before the controller exists, so that the very first start line is caught.
    QSignalSpy recorderLog(recorder.get(), &Recorder::logMessage);
    *m_now = monday(9, 0, 2);
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    QSignalSpy log(&controller, &ScheduleController::logMessage);

    // Nothing happens at construction; the decision comes with the poll timer.
    QVERIFY(!recorder->isRecording());
    QVERIFY(log.isEmpty());
    // The timer is private to the controller and is reached as its child object.
    auto *timer = controller.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 5000);
    QVERIFY(timer->isActive());
    timer->start(1); // drive the real connection without waiting 5 s
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isRecording(), 2000);
    // Puts the normal interval back, so that the evaluate() calls below make the decisions and not
    // a stray poll 1 ms later.
    timer->start(5000);
    QCOMPARE(texts(log), QStringList{QStringLiteral("Scheduled block 09:00 - 12:00")});
    QCOMPARE(startsAndStops(recorderLog),
             QStringList{QStringLiteral("Recording started (scheduler)")});

    *m_now = monday(11, 59, 59);
    // One second before the end still belongs to the block.
    controller.evaluate();
    QVERIFY(recorder->isRecording());

    *m_now = monday(12, 0, 3);
    controller.evaluate();
    QVERIFY(!recorder->isRecording());
    QCOMPARE(startsAndStops(recorderLog).last(), QStringLiteral("Recording stopped (scheduler)"));
    // The end of a block adds no line of the controller's own; only the recorder reports the stop.
    QCOMPARE(log.count(), 1);
}

void ScheduleControllerTest::fullWeekEndText()
{
    m_config.schedule.fill();
    *m_now = QDateTime(QDate(2026, 3, 4), QTime(9, 40)); // a Wednesday
    auto recorder = makeRecorder();
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    QSignalSpy log(&controller, &ScheduleController::logMessage);
    // refresh() decides at once, without the poll timer. The line then shows the current time,
    // 09:40, as the start, not the beginning of the marked hour.
    controller.refresh();
    QVERIFY(recorder->isRecording());
    // The hour's start plus 169 hours: next Wednesday 10:00, shown as time of day only.
    QCOMPARE(texts(log), QStringList{QStringLiteral("Scheduled block 09:40 - 10:00")});
}

void ScheduleControllerTest::enableTwiceLogsOnce()
{
    // The clock is at 08:00, outside the block, so switching on logs its own line and no block
    // line.
    m_config.autoMode = false;
    auto recorder = makeRecorder();
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    QSignalSpy log(&controller, &ScheduleController::logMessage);
    QVERIFY(!controller.autoMode());
    controller.setAutoMode(true);
    controller.setAutoMode(true);
    QCOMPARE(texts(log), QStringList{QStringLiteral("Scheduler enabled")});
    controller.setAutoMode(false);
    controller.setAutoMode(false);
    QCOMPARE(texts(log), QStringList({QStringLiteral("Scheduler enabled"),
                                      QStringLiteral("Scheduler disabled")}));
}

void ScheduleControllerTest::disableLeavesRecordingRunning()
{
    m_config.autoMode = false;
    *m_now = monday(10, 3);
    auto recorder = makeRecorder();
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    QSignalSpy log(&controller, &ScheduleController::logMessage);
    controller.setAutoMode(true); // decides at once
    QVERIFY(recorder->isRecording());
    QCOMPARE(texts(log), QStringList({QStringLiteral("Scheduler enabled"),
                                      QStringLiteral("Scheduled block 10:03 - 12:00")}));

    controller.setAutoMode(false);
    QVERIFY(recorder->isRecording());
    QCOMPARE(texts(log).last(), QStringLiteral("Scheduler disabled"));
    // Off: later ticks leave the recorder alone, even outside the block.
    *m_now = monday(13, 0);
    controller.evaluate();
    controller.refresh();
    QVERIFY(recorder->isRecording());
    // Enabled, block and disabled: the two calls made while switched off add nothing.
    QCOMPARE(log.count(), 3);
}

void ScheduleControllerTest::handStartOutsideBlockStopped()
{
    *m_now = monday(14, 0);
    auto recorder = makeRecorder();
    QSignalSpy recorderLog(recorder.get(), &Recorder::logMessage);
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    // Outside the block with nothing running, a tick must not send the recorder a stop, which the
    // empty log shows.
    controller.evaluate();
    QVERIFY(recorderLog.isEmpty());
    QVERIFY(recorder->start(QStringLiteral("manual")));
    // Automatic mode doesn't ask who started the recording: outside the marked hours it is stopped
    // at the next tick.
    controller.evaluate();
    QVERIFY(!recorder->isRecording());
    QCOMPARE(startsAndStops(recorderLog),
             QStringList({QStringLiteral("Recording started (manual)"),
                          QStringLiteral("Recording stopped (scheduler)")}));
}

void ScheduleControllerTest::handStopInsideBlockRestarted()
{
    *m_now = monday(9, 30);
    auto recorder = makeRecorder();
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    QSignalSpy log(&controller, &ScheduleController::logMessage);
    controller.evaluate();
    QVERIFY(recorder->isRecording());
    // A stop by hand isn't remembered as a wish to stay off. The tick five seconds later finds a
    // marked hour and no recording, and starts again.
    recorder->stop(QStringLiteral("manual"));
    *m_now = monday(9, 30, 5);
    controller.evaluate();
    QVERIFY(recorder->isRecording());
    // The restart announces the block a second time. Both lines read 09:30 because seconds aren't
    // shown.
    QCOMPARE(texts(log), QStringList({QStringLiteral("Scheduled block 09:30 - 12:00"),
                                      QStringLiteral("Scheduled block 09:30 - 12:00")}));
}

void ScheduleControllerTest::editedScheduleAppliesAtNextTick()
{
    *m_now = monday(9, 15);
    auto recorder = makeRecorder();
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    controller.evaluate();
    QVERIFY(recorder->isRecording());
    ScheduleConfig edited = m_config;
    // Without hour 9 the block begins at 10:00, so the current time, 09:15, is now outside it.
    edited.schedule.setMarked(0, 9, false);
    controller.setConfig(edited);
    QVERIFY(recorder->isRecording()); // handed in, not yet acted on
    controller.evaluate();
    QVERIFY(!recorder->isRecording());
    controller.setConfig(m_config);
    // setConfig() alone only stores the plan; refresh() acts on it without waiting for a tick.
    controller.refresh();
    QVERIFY(recorder->isRecording());
}

// Sources that fail or work on demand, counting the recorder's attempts.
struct Sources
{
    // Read each time a source is made, so a change takes effect at the recorder's next attempt and
    // leaves existing sources as they are.
    bool work = false;
    int attempts = 0;
    // The newest source, kept so that a test can make it fail. This struct doesn't own it, so it
    // may be used only while that source still exists.
    StandInCapture *last = nullptr;
};

// Like makeRecorder(), but the factory shares the Sources with the test. The test can count
// attempts and switch the outcome while the recorder is running.
std::unique_ptr<Recorder> recorderWith(const std::shared_ptr<Sources> &sources, Clock clock)
{
    Recorder::Options o;
    o.clock = std::move(clock);
    o.createCapture = [sources] {
        ++sources->attempts;
        return sources->last = newSource(sources->work);
    };
    const AppSettings *s = AppSettings::instance();
    return std::make_unique<Recorder>(nullptr, s->recordingConfig(), s->captureConfig(), o);
}

void ScheduleControllerTest::failedStartLeftToRecorder()
{
    auto sources = std::make_shared<Sources>();
    *m_now = monday(9, 0, 2);
    auto recorder = recorderWith(sources, clock());
    QSignalSpy errors(recorder.get(), &Recorder::errorOccurred);
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    QSignalSpy log(&controller, &ScheduleController::logMessage);
    controller.evaluate();
    QCOMPARE(sources->attempts, 1);
    // A refused start doesn't make the recorder give up: it stays in a retrying state, which the
    // controller has to respect.
    QVERIFY(recorder->isRetrying());

    // The polls leave the retries to the recorder, which tries at once and then after 1 s.
    for (const QDateTime &at : {monday(9, 0, 7), monday(9, 0, 12)}) {
        *m_now = at;
        controller.evaluate();
    }
    // The first attempt came from evaluate(); the second and third are the recorder's own, at once
    // and after 1 s.
    QTRY_COMPARE_WITH_TIMEOUT(sources->attempts, 3, 5000);
    // The same failure each time: shown once.
    QCOMPARE(errors.count(), 0); // the stand-in fails without a report
    sources->work = true;
    // isWriting() is the test for success here, since isRecording() is also true while the
    // recorder is only waiting to try again.
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isWriting(), 5000);
    QCOMPARE(sources->attempts, 4);
    // The block is announced once.
    QCOMPARE(texts(log), QStringList{QStringLiteral("Scheduled block 09:00 - 12:00")});
}

void ScheduleControllerTest::failureWhileRecordingResumesAtOnce()
{
    auto sources = std::make_shared<Sources>();
    sources->work = true;
    *m_now = monday(9, 0, 2);
    auto recorder = recorderWith(sources, clock());
    QSignalSpy recorderLog(recorder.get(), &Recorder::logMessage);
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    controller.evaluate();
    QVERIFY(recorder->isWriting());

    *m_now = monday(9, 10, 0);
    sources->last->fail(QStringLiteral("device unplugged"));
    // The two states part here: no data is being written, but the recording still counts as
    // running because a retry is due.
    QVERIFY(!recorder->isWriting());
    QVERIFY(recorder->isRecording());
    // The limit of 2 s is shorter than the controller's 5 s poll, so the new start has to come
    // from the recorder itself.
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isWriting(), 2000);
    // The scheduled start and a single retry.
    QCOMPARE(sources->attempts, 2);
    QCOMPARE(startsAndStops(recorderLog),
             QStringList({QStringLiteral("Recording started (scheduler)"),
                          QStringLiteral("Recording stopped (capture error)")}));
    QVERIFY(texts(recorderLog).contains(QStringLiteral("Trying to record again now")));

    // A stop by hand inside the block is undone at the next poll.
    recorder->stop(QStringLiteral("manual"));
    *m_now = monday(9, 20, 5);
    controller.evaluate();
    QVERIFY(recorder->isWriting());
}

void ScheduleControllerTest::blockEndEndsRetries()
{
    auto sources = std::make_shared<Sources>();
    *m_now = monday(11, 59, 50);
    auto recorder = recorderWith(sources, clock());
    ScheduleController controller(recorder.get(), m_config, nullptr, clock());
    // Sources refuse to start by default, so ten seconds before the block's end the recorder is
    // left retrying.
    controller.evaluate();
    QVERIFY(recorder->isRetrying());
    *m_now = monday(12, 0, 3);
    controller.evaluate();
    // isRecording() stays true during retries, so false means that the pending retry was given up
    // too.
    QVERIFY(!recorder->isRecording());
    const auto *retry = recorder->findChild<QTimer *>(QStringLiteral("recorderRetry"));
    QVERIFY(retry);
    // Checked on the timer itself, as a retry left running would start a recording after the
    // block.
    QVERIFY(!retry->isActive());
    const int attempts = sources->attempts;

    // Switching automatic mode on again in a block tries at once.
    *m_now = monday(10, 30);
    // The controller is already in automatic mode, and setting the same mode again does nothing,
    // so it has to go off first.
    controller.setAutoMode(false);
    controller.setAutoMode(true);
    // Compared without running the event loop: the attempt is made inside setAutoMode().
    QCOMPARE(sources->attempts, attempts + 1);
}

// What the trigger is told: only automatic mode outside the marked hours forbids recording.
void ScheduleControllerTest::allowsRecording_data()
{
    QTest::addColumn<bool>("autoMode");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("automatic, in the block") << true << monday(10, 30) << true;
    QTest::newRow("automatic, its first second") << true << monday(9, 0) << true;
    QTest::newRow("automatic, its last second") << true << monday(11, 59, 59) << true;
    // The end doesn't belong to the block: 11:59:59 is allowed and 12:00:00 is not.
    QTest::newRow("automatic, at its end") << true << monday(12, 0) << false;
    QTest::newRow("automatic, before it") << true << monday(8, 59, 59) << false;
    // The same time on Tuesday, which has no marks; the day must count as well as the hour.
    QTest::newRow("automatic, another day") << true << monday(10, 30).addDays(1) << false;
    QTest::newRow("by hand, outside the block") << false << monday(14, 0) << true;
    QTest::newRow("by hand, in the block") << false << monday(10, 30) << true;
}

void ScheduleControllerTest::allowsRecording()
{
    QFETCH(bool, autoMode);
    QFETCH(QDateTime, at);
    m_config.autoMode = autoMode;
    // No recorder and no clock are needed: the answer comes from the config and the time passed
    // in.
    const ScheduleController controller(nullptr, m_config);
    QTEST(controller.allowsRecordingAt(at), "allowed");

    // The same once handed in later, from the other mode and an empty plan.
    ScheduleConfig other;
    // Opposite mode and no marks, so an answer from the old config can show. For the row "by hand,
    // outside the block" this config forbids recording, and only the one handed in later allows
    // it.
    other.autoMode = !autoMode;
    other.schedule.clear();
    ScheduleController later(nullptr, other);
    later.setConfig(m_config);
    QTEST(later.allowsRecordingAt(at), "allowed");
}

QTEST_GUILESS_MAIN(ScheduleControllerTest)
#include "tst_schedulecontroller.moc"
