// The watchdog's judgement of the station: idle is healthy, a running recording must deliver
// audio and grow its file, a fresh start or a new file gives the full limits again.
#include <QTest>

#include "daemon/healthmonitor.h"

namespace {

using State = HealthMonitor::State;

// One step of a run: at `atMs`, what the station shows, and the verdict expected.
struct Step
{
    // Time is handed in as a number, so a row can cover 60 seconds without waiting. Within a row
    // the times never go back.
    qint64 atMs;
    bool recording;
    qint64 audioBytes;
    // Empty while no file is open; a changed name counts as progress even when the size stays the
    // same.
    QString file;
    qint64 fileBytes;
    State expected;
};

} // namespace

// Test data travels as QVariant, so the list type must be known to the meta-type system. The macro
// specialises a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)

class HealthMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void stallLastsUntilAudioComes();
};

// Each row is a run of its own, judged by a fresh monitor. Steps depend on the ones before them,
// so moving or dropping one shifts the moment from which a limit counts.
void HealthMonitorTest::verdicts_data()
{
    QTest::addColumn<QList<Step>>("steps");
    const QString a = QStringLiteral("/rec/a.mp3");
    const QString b = QStringLiteral("/rec/b.mp3");
    const QString none;
    // Limits: 10 s for both.
    QTest::newRow("idle for ever") << QList<Step>{{0, false, 0, none, 0, State::Healthy},
                                                  {500000, false, 0, none, 0, State::Healthy}};
    // The run lasts 23 s, more than twice the limit, but the longest gap between two signs of
    // progress is 9 s.
    QTest::newRow("recording that delivers")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {5000, true, 100, a, 50, State::Healthy},
                       {14000, true, 200, a, 90, State::Healthy},
                       {23000, true, 300, a, 130, State::Healthy}};
    // The limit itself is still healthy: 10000 ms passes, 10001 ms does not. The file has not
    // grown either, so this also fixes that missing audio is reported before a stalled output.
    QTest::newRow("source delivers nothing from the start")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {10000, true, 0, a, 0, State::Healthy},
                       {10001, true, 0, a, 0, State::NoAudio}};
    // The limit counts from the last new audio, not from the start: 14000 - 4000 = 10000 is
    // healthy, 14001 - 4000 = 10001 is not.
    QTest::newRow("source stops delivering")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {4000, true, 100, a, 40, State::Healthy},
                       {14000, true, 100, a, 40, State::Healthy},
                       {14001, true, 100, a, 40, State::NoAudio}};
    // Between a fault and its retry there is no file: the source is what is missing.
    QTest::newRow("retry without a file, no audio")
        << QList<Step>{{0, true, 100, a, 40, State::Healthy},
                       {6000, true, 100, none, 0, State::Healthy},
                       {10001, true, 100, none, 0, State::NoAudio}};
    // The file last grew at 3000, so the output limit is passed at 13001, while the audio count
    // still rises to 310 in that same step.
    QTest::newRow("encoder stalls while audio arrives")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {3000, true, 100, a, 70, State::Healthy},
                       {9000, true, 200, a, 70, State::Healthy},
                       {13000, true, 300, a, 70, State::Healthy},
                       {13001, true, 310, a, 70, State::OutputStalled}};
    // Both files stay at 0 bytes, so the changed name alone restarts the limit at 9000. Without
    // that, 18000 would already be 18 s without output; with it the stall comes at 19001.
    QTest::newRow("a new file is progress")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {8000, true, 100, a, 0, State::Healthy},
                       {9000, true, 200, b, 0, State::Healthy},
                       {18000, true, 300, b, 0, State::Healthy},
                       {19001, true, 400, b, 0, State::OutputStalled}};
    // Stopped (schedule, operator) and started again: the limits count from the new start.
    QTest::newRow("stopped and started again")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {9000, false, 0, none, 0, State::Healthy},
                       {60000, true, 0, b, 0, State::Healthy},
                       {70000, true, 0, b, 0, State::Healthy},
                       {70001, true, 0, b, 0, State::NoAudio}};
    // Not recording clears a standing fault at once, with no audio needed.
    QTest::newRow("stalled, then idle by schedule")
        << QList<Step>{{0, true, 0, a, 0, State::Healthy},
                       {20000, true, 0, a, 0, State::NoAudio},
                       {21000, false, 0, none, 0, State::Healthy}};
}

void HealthMonitorTest::verdicts()
{
    QFETCH(QList<Step>, steps);
    HealthMonitor::Options options;
    options.captureStallMs = 10000;
    options.outputStallMs = 10000;
    HealthMonitor monitor(options);
    for (const Step &s : steps) {
        HealthMonitor::Observation o;
        o.recording = s.recording;
        o.audioBytes = s.audioBytes;
        o.file = s.file;
        o.fileBytes = s.fileBytes;
        const State got = monitor.observe(s.atMs, o);
        QVERIFY2(got == s.expected, qPrintable(QStringLiteral("at %1 ms: %2, expected %3")
                                                   .arg(s.atMs)
                                                   .arg(int(got))
                                                   .arg(int(s.expected))));
        // The stall time and the verdict must agree at every step: above zero exactly when
        // something is wrong.
        QCOMPARE(monitor.stalledMs() > 0, s.expected != State::Healthy);
    }
}

// The stall time counts from the last progress, here the start at 0, not from the moment the limit
// was passed: at 1500 ms with a limit of 1000 it is 1500, not 500.
void HealthMonitorTest::stallLastsUntilAudioComes()
{
    HealthMonitor::Options options;
    options.captureStallMs = 1000;
    options.outputStallMs = 1000;
    HealthMonitor monitor(options);
    HealthMonitor::Observation o;
    o.recording = true;
    o.file = QStringLiteral("/rec/a.wav");
    QCOMPARE(monitor.observe(0, o), State::Healthy);
    QCOMPARE(monitor.observe(1500, o), State::NoAudio);
    QCOMPARE(monitor.stalledMs(), qint64(1500));
    QCOMPARE(monitor.observe(9000, o), State::NoAudio);
    QCOMPARE(monitor.stalledMs(), qint64(9000));
    // Audio and a growing file again: healthy at once.
    o.audioBytes = 4096;
    // The file has to grow as well: it has stood at 0 bytes since time 0, far beyond the output
    // limit.
    o.fileBytes = 2048;
    QCOMPARE(monitor.observe(9100, o), State::Healthy);
    QCOMPARE(monitor.stalledMs(), qint64(0));
}

QTEST_GUILESS_MAIN(HealthMonitorTest)
#include "tst_healthmonitor.moc"
