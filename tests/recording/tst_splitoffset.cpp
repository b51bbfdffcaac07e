// Splits cut the capture's blocks at the frame of the split time: the timeline's cut for blocks
// of many lengths and rates, and the recorder with a stand-in source and an injected clock.
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <memory>

#include "files.h"
#include "recording/capturetimeline.h"
#include "recording/recorder.h"
#include "standincapture.h"
#include "testhome.h"

namespace {

// 2026-03-02 11:00:00 UTC and a few milliseconds.
constexpr qint64 kAnchorMs = 1772449200000 + 37;

} // namespace

class SplitOffsetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cut_data();
    void cut();
    void followsTheEarliestArrivals_data();
    void followsTheEarliestArrivals();
    void recorderCutsAtTheFrame();

private:
    QTemporaryDir m_home;
};

void SplitOffsetTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void SplitOffsetTest::cut_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("blockMs");
    QTest::addColumn<qint64>("boundary"); // ms after the anchor, on the clock after any step
    QTest::addColumn<int>("stepAt");      // block before which the clock is stepped; -1: none
    QTest::addColumn<qint64>("stepMs");
    QTest::addColumn<bool>("stepSeen"); // told to the timeline, or only seen in the arrivals
    QTest::addColumn<int>("jitterMs");  // odd blocks arrive this much late
    QTest::addColumn<int>("block");     // the block the cut falls in
    QTest::addColumn<qint64>("offset"); // frames of it that stay in the old file

    QTest::newRow("10 ms, between blocks")
        << 48000 << 10 << qint64(30) << -1 << qint64(0) << false << 0 << 3 << qint64(0);
    QTest::newRow("10 ms, middle")
        << 48000 << 10 << qint64(35) << -1 << qint64(0) << false << 0 << 3 << qint64(240);
    QTest::newRow("10 ms, last ms") << 44100 << 10 << qint64(39) << -1 << qint64(0) << false << 0
                                    << 3 << qint64(397); // 1720 - 3 * 441
    QTest::newRow("100 ms, first ms")
        << 44100 << 100 << qint64(201) << -1 << qint64(0) << false << 0 << 2 << qint64(44);
    QTest::newRow("100 ms, middle")
        << 44100 << 100 << qint64(250) << -1 << qint64(0) << false << 0 << 2 << qint64(2205);
    QTest::newRow("100 ms, last ms") << 44100 << 100 << qint64(299) << -1 << qint64(0) << false << 0
                                     << 2 << qint64(4366); // 13186 - 8820
    QTest::newRow("100 ms, between blocks")
        << 48000 << 100 << qint64(300) << -1 << qint64(0) << false << 0 << 3 << qint64(0);
    QTest::newRow("1000 ms, middle")
        << 48000 << 1000 << qint64(1500) << -1 << qint64(0) << false << 0 << 1 << qint64(24000);
    QTest::newRow("1000 ms, last ms") << 44100 << 1000 << qint64(2999) << -1 << qint64(0) << false
                                      << 0 << 2 << qint64(44056); // 132256 - 88200
    QTest::newRow("1000 ms, between blocks")
        << 44100 << 1000 << qint64(1000) << -1 << qint64(0) << false << 0 << 1 << qint64(0);
    QTest::newRow("first frame") << 48000 << 100 << qint64(0) << -1 << qint64(0) << false << 0 << 0
                                 << qint64(0);
    QTest::newRow("due before the first block")
        << 48000 << 100 << qint64(-500) << -1 << qint64(0) << false << 0 << 0 << qint64(0);
    QTest::newRow("late deliveries")
        << 48000 << 100 << qint64(750) << -1 << qint64(0) << false << 400 << 7 << qint64(2400);
    QTest::newRow("after a step back") << 48000 << 100 << qint64(-3600000 + 750) << 5
                                       << qint64(-3600000) << true << 0 << 7 << qint64(2400);
    QTest::newRow("after a step forward") << 44100 << 100 << qint64(10000 + 620) << 5
                                          << qint64(10000) << true << 0 << 6 << qint64(882);
    QTest::newRow("step seen only in the arrivals")
        << 44100 << 100 << qint64(10000 + 620) << 5 << qint64(10000) << false << 0 << 6
        << qint64(882);
    QTest::newRow("small correction seen in the arrivals")
        << 48000 << 100 << qint64(-2000 + 750) << 3 << qint64(-2000) << false << 0 << 7
        << qint64(2400);
}

void SplitOffsetTest::cut()
{
    QFETCH(int, rate);
    QFETCH(int, blockMs);
    QFETCH(qint64, boundary);
    QFETCH(int, stepAt);
    QFETCH(qint64, stepMs);
    QFETCH(bool, stepSeen);
    QFETCH(int, jitterMs);
    QFETCH(int, block);
    QFETCH(qint64, offset);

    const qint64 count = qint64(rate) * blockMs / 1000;
    CaptureTimeline timeline;
    timeline.reset(rate, kAnchorMs - 200);
    qint64 delivered = 0;
    qint64 clockMs = 0; // what the clock is off by
    int cutBlock = -1;
    qint64 cutOffset = -1;
    for (int i = 0; i < 12; ++i) {
        if (i == stepAt) {
            clockMs += stepMs;
            if (stepSeen)
                timeline.shift(stepMs);
        }
        const qint64 arrival = kAnchorMs + clockMs + (i + 1) * blockMs + (i % 2 ? jitterMs : 0);
        timeline.arrive(arrival, count);
        // A boundary on the stepped clock is planned at the step.
        const bool planned = cutBlock < 0 && i >= stepAt;
        const qint64 at = planned ? timeline.cutIn(kAnchorMs + boundary, count) : -1;
        if (at >= 0) {
            cutBlock = i;
            cutOffset = at;
            // The cut frame is the boundary's, to the nearest frame.
            if (timeline.offsetOf(kAnchorMs + boundary) >= 0)
                QVERIFY(qAbs(timeline.timeOfFrame(timeline.frames() + at) -
                             (kAnchorMs + boundary)) <= 1);
            timeline.advance(at);
            timeline.advance(count - at);
        } else {
            timeline.advance(count);
        }
        delivered += count;
        QCOMPARE(timeline.frames(), delivered);
    }
    QCOMPARE(cutBlock, block);
    QCOMPARE(cutOffset, offset);
}

void SplitOffsetTest::followsTheEarliestArrivals_data()
{
    QTest::addColumn<int>("stalled");  // the first blocks, all arriving with the one after them
    QTest::addColumn<int>("jitterMs"); // every block arrives up to this much late
    QTest::addColumn<int>("ppm");      // the capture's clock against the wall clock
    QTest::addColumn<qint64>("boundaryMs"); // after the anchor, on the clock after any step
    QTest::addColumn<qint64>("stepMs");     // the clock is stepped after 5 s

    QTest::newRow("first block late") << 1 << 0 << 0 << qint64(60000) << qint64(0);
    QTest::newRow("start stalled for 300 ms") << 3 << 0 << 0 << qint64(60000) << qint64(0);
    QTest::newRow("stalled start, jitter") << 3 << 7 << 0 << qint64(60000) << qint64(0);
    QTest::newRow("capture clock slow") << 0 << 3 << -100 << qint64(20 * 60000) << qint64(0);
    QTest::newRow("capture clock fast") << 0 << 3 << 100 << qint64(20 * 60000) << qint64(0);
    QTest::newRow("capture clock slow, no jitter")
        << 0 << 0 << -50 << qint64(30 * 60000) << qint64(0);
    QTest::newRow("capture clock slow, clock stepped back")
        << 0 << 3 << -100 << qint64(-3600000 + 20 * 60000) << qint64(-3600000);
}

void SplitOffsetTest::followsTheEarliestArrivals()
{
    // Blocks of 100 ms at 48 kHz, each arriving once its last frame is taken (or later), on a
    // clock that reads whole milliseconds. The split must cut within 2 ms of the frame taken
    // at the boundary, however late the first blocks came.
    QFETCH(int, stalled);
    QFETCH(int, jitterMs);
    QFETCH(int, ppm);
    QFETCH(qint64, boundaryMs);
    QFETCH(qint64, stepMs);

    constexpr int kRate = 48000;
    constexpr qint64 kCount = 4800;
    const qint64 firstUs = (kAnchorMs + 12) * 1000 + 345; // the first frame is taken
    // Microseconds a frame lasts on the wall clock.
    const double frameUs = 1e6 / kRate * (1.0 - ppm * 1e-6);
    const auto takenUs = [&](qint64 frame) { return firstUs + qint64(frame * frameUs); };
    CaptureTimeline timeline;
    timeline.reset(kRate, kAnchorMs);
    const qint64 boundary = kAnchorMs + boundaryMs;
    const qint64 expected = qint64(std::llround(((boundary - stepMs) * 1000 - firstUs) / frameUs));
    qint64 clockMs = 0; // what the clock is off by
    for (qint64 i = 0;; ++i) {
        if (i == 50) {
            clockMs = stepMs;
            timeline.shift(stepMs);
        }
        const qint64 end = (std::max<qint64>(i, stalled) + 1) * kCount;
        const qint64 lateUs = jitterMs > 0 ? (i * 7919 % (jitterMs * 1000)) : 0;
        timeline.arrive((takenUs(end) + lateUs) / 1000 + clockMs, kCount);
        // A boundary on the stepped clock is planned at the step.
        const qint64 at = i >= 50 ? timeline.cutIn(boundary, kCount) : -1;
        if (at >= 0) {
            const qint64 cut = timeline.frames() + at;
            QVERIFY2(qAbs(cut - expected) <= 2 * kRate / 1000,
                     qPrintable(QStringLiteral("cut at frame %1, taken at the boundary: %2")
                                    .arg(cut)
                                    .arg(expected)));
            return;
        }
        timeline.advance(kCount);
        QVERIFY(i < 100 * 60 * 60);
    }
}

void SplitOffsetTest::recorderCutsAtTheFrame()
{
    // Mono 48 kHz, each sample its frame's index modulo 32768; blocks of uneven length, each
    // arriving as its last frame is taken, from 10:59:58 until past two one-minute splits.
    constexpr int kRate = 48000;
    constexpr qint64 kLatencyMs = 37;
    const QList<qint64> lengths{4800, 1000, 7300, 2205, 4410};
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordingConfig config;
    config.encoder.codec = Codec::Wav;
    config.format = AudioFormat{kRate, 1};
    config.folder = folder.path();
    config.fileTemplate = QStringLiteral("%hh%mm%ss");
    config.splitMinutes = 1;
    config.alignToClock = true;

    const QDateTime started(QDate(2026, 3, 2), QTime(10, 59, 58), QTimeZone::utc());
    auto wall = std::make_shared<QDateTime>(started);
    auto steady = std::make_shared<qint64>(1000);
    StandInCapture *source = nullptr;
    Recorder::Options o;
    o.clock = [wall] { return *wall; };
    o.monotonicMs = [steady] { return *steady; };
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, config, CaptureConfig(), o);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    QVERIFY(recorder.start());
    QVERIFY(source);

    // The capture takes its first frame 37 ms after the start.
    const qint64 firstFrameMs = started.toMSecsSinceEpoch() + kLatencyMs;
    qint64 frames = 0;
    for (int i = 0; frames < qint64(kRate) * 65; ++i) {
        const qint64 n = lengths.at(i % lengths.size());
        QByteArray pcm(int(n * 2), Qt::Uninitialized);
        for (qint64 k = 0; k < n; ++k)
            qToLittleEndian<qint16>(qint16((frames + k) % 32768), pcm.data() + 2 * k);
        frames += n;
        const qint64 arrivalMs = firstFrameMs + frames * 1000 / kRate;
        *wall = QDateTime::fromMSecsSinceEpoch(arrivalMs, QTimeZone::utc());
        *steady = 1000 + arrivalMs - started.toMSecsSinceEpoch();
        source->deliver(pcm);
    }
    recorder.stop();

    // Frame of each file's name time on the timeline: (name - first frame) * rate.
    const QList<qint64> expectedFirst{0, (2000 - kLatencyMs) * kRate / 1000,
                                      (62000 - kLatencyMs) * kRate / 1000};
    const QStringList names{QStringLiteral("105958.wav"), QStringLiteral("110000.wav"),
                            QStringLiteral("110100.wav")};
    QCOMPARE(finished.size(), 3);
    qint64 next = 0;
    for (int f = 0; f < 3; ++f) {
        const auto info = finished.at(f).at(0).value<RecordInfo>();
        QCOMPARE(info.fileName, names.at(f));
        const QByteArray pcm = readAll(info.path).mid(44);
        QVERIFY(!pcm.isEmpty());
        const qint64 count = pcm.size() / 2;
        QCOMPARE(next, expectedFirst.at(f));
        // Every frame in order, none lost or doubled across the cuts.
        for (qint64 k = 0; k < count; ++k) {
            const qint16 v = qFromLittleEndian<qint16>(pcm.constData() + 2 * k);
            if (v != qint16((next + k) % 32768))
                QFAIL(qPrintable(QStringLiteral("%1, frame %2: %3, expected %4")
                                     .arg(info.fileName)
                                     .arg(k)
                                     .arg(v)
                                     .arg((next + k) % 32768)));
        }
        next += count;
    }
    QCOMPARE(next, frames);
}

QTEST_GUILESS_MAIN(SplitOffsetTest)
#include "tst_splitoffset.moc"
