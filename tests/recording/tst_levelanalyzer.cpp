/*
 * Feeds synthetic 16-bit PCM blocks to LevelAnalyzer and checks the meter windows, the decibel
 * values, the silence reports and the pacing of the meter signals. process() cuts a block into
 * windows of 20 ms and queues their values; a test then pops the queue at once through drain(), or
 * lets the event loop pace it out. referenceWindow() works out the same values with a plain loop
 * for an exact comparison. Each test sets the format before its first block, since frame size and
 * window length follow from it. Silence is counted in frames of audio, so those tests need no
 * waiting, while the pacing tests use real timers and, in places, a clock the test moves by hand.
 */
#include "recording/levelanalyzer.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using SampleFn = std::function<qint16(qint64 frame, int channel)>;

// Samples are interleaved: fn is called for every channel of a frame before the next frame. They
// are stored little-endian whatever the host's byte order. The buffer may start uninitialized
// because the loop writes each of its bytes.
QByteArray makeBlock(qint64 frames, int channels, const SampleFn &fn)
{
    QByteArray pcm(frames * channels * 2, Qt::Uninitialized);
    char *p = pcm.data();
    for (qint64 f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c, p += 2)
            qToLittleEndian<qint16>(fn(f, c), p);
    return pcm;
}

// A zero sample is two zero bytes in either byte order, so no loop is needed.
QByteArray silence(qint64 frames, int channels)
{
    return QByteArray(frames * channels * 2, '\0');
}

// One sample of the given value at every frame of every channel.
QByteArray constant(qint64 frames, int channels, qint16 value)
{
    return makeBlock(frames, channels, [value](qint64, int) { return value; });
}

// There is no floor here and zero would give minus infinity, so tests write -60.0 themselves where
// the analyzer clamps. For example, 16384 gives about -6.02.
double db(double magnitude)
{
    return 20.0 * std::log10(magnitude / 32768.0);
}

// Pops the whole queue through the pacing slot, without running the event loop.
QList<LevelAnalyzer::LevelSample> drain(LevelAnalyzer &a)
{
    QList<LevelAnalyzer::LevelSample> out;
    QObject::connect(&a, &LevelAnalyzer::levelChanged, &a, [&out](double peak, double rms) {
        out.append({peak, rms, 0, 0});
    });
    // The side levels complete the entry that levelChanged has just appended. This relies on
    // levelChanged being emitted first for each sample; otherwise last() would hit an empty list
    // or the previous entry.
    QObject::connect(&a, &LevelAnalyzer::channelLevels, &a, [&out](double left, double right) {
        out.last().leftDb = left;
        out.last().rightDb = right;
    });
    // Each call takes one sample off the queue, which is what ends the loop. The direct connection
    // runs the slot before invokeMethod returns.
    while (a.queuedSamples() > 0)
        QMetaObject::invokeMethod(&a, "emitNextSample", Qt::DirectConnection);
    // The lambdas refer to the local list, so they must be gone before it is. It also lets a test
    // drain the same analyzer again without old handlers firing.
    QObject::disconnect(&a, &LevelAnalyzer::levelChanged, &a, nullptr);
    QObject::disconnect(&a, &LevelAnalyzer::channelLevels, &a, nullptr);
    return out;
}

// The meters' values of one window by a plain loop: peak of all channels, of channel 0 and of
// the others, RMS over all samples, in dBFS floored at -60.
LevelAnalyzer::LevelSample referenceWindow(const qint16 *samples, qint64 frames, int channels)
{
    const auto toDb = [](double magnitude) {
        const double ratio = magnitude / 32768.0;
        // Keeps zero away from the logarithm; digital silence is reported as the floor.
        if (!(ratio > 0.0))
            return -60.0;
        return std::max(-60.0, 20.0 * std::log10(ratio));
    };
    int left = 0;
    int right = 0;
    quint64 sum = 0;
    for (qint64 i = 0; i < frames * channels; ++i) {
        // Widened to int before abs(), because the magnitude of -32768 is 32768, which does not
        // fit a qint16.
        const int m = std::abs(int(samples[i]));
        // Channel 0 is the left side and every other channel counts as right, so with six channels
        // 1 to 5 share one meter.
        int &side = i % channels == 0 ? left : right;
        side = std::max(side, m);
        // A full-scale square is 2^30, so a 32-bit sum would overflow at the fourth such sample.
        sum += quint64(m) * quint64(m);
    }
    LevelAnalyzer::LevelSample s;
    s.peakDb = toDb(std::max(left, right));
    s.rmsDb =
        toDb(std::sqrt(double(sum) / (channels == 1 ? double(frames) : double(frames) * channels)));
    // In mono the loop never fills the right side, so both sides take the common peak.
    s.leftDb = channels == 1 ? s.peakDb : toDb(left);
    s.rightDb = channels == 1 ? s.peakDb : toDb(right);
    return s;
}

} // namespace

// Every test builds its own analyzer, so no queue, silence count or setting carries over from one
// to the next.
class LevelAnalyzerTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsPerBlock_data();
    void windowsPerBlock();
    void windowBoundaries_data();
    void windowBoundaries();
    void decibels_data();
    void decibels();
    void silenceThresholdEdge_data();
    void silenceThresholdEdge();
    void silenceEpisodes();
    void silenceDisabled();
    void silenceLimitDoesNotWrap();
    void channelSides_data();
    void channelSides();
    void matchesReference_data();
    void matchesReference();
    void stereoRmsOverAllChannels();
    void queueKeepsNewest600();
    void setFormatAndResetClearState();
    void pacingEmitsOnePerTick();
    void pacingRunsOnlyWhileSamplesWait();
    void metersOffKeepSilenceDetection();
    void framedValuesHoldEveryPeak_data();
    void framedValuesHoldEveryPeak();
    void framedFirstValueGoesOutWithItsBlock();
    void framedValuesFlowWhilePacing();
};

// The expected count is the number of whole frames divided by the window length, rounded up. A
// window is a fiftieth of the rate: 882 frames at 44100 Hz, 960 at 48000 Hz.
void LevelAnalyzerTest::windowsPerBlock_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("windows");

    QTest::newRow("100ms 44100 stereo") << 44100 << 2 << 4410 * 4 << 5;
    QTest::newRow("50ms 44100 stereo") << 44100 << 2 << 2205 * 4 << 3;  // 882 + 882 + 441
    QTest::newRow("1000 frames 44100 mono") << 44100 << 1 << 2000 << 2; // 882 + 118
    QTest::newRow("one window 48000") << 48000 << 2 << 960 * 4 << 1;
    QTest::newRow("one frame over 48000") << 48000 << 2 << 961 * 4 << 2;
    // A stereo frame has 4 bytes, so the 3 bytes left over make neither a frame nor a window.
    QTest::newRow("partial frame ignored") << 44100 << 2 << 882 * 4 + 3 << 1;
    QTest::newRow("less than a frame") << 44100 << 2 << 3 << 0;
    QTest::newRow("empty") << 44100 << 2 << 0 << 0;
    // The integer division 80 / 50 gives a window of 1 frame, and 10 bytes of mono are 5 frames.
    QTest::newRow("rate below 100: one frame per window") << 80 << 1 << 10 << 5;
    // Taken as mono, a frame has 2 bytes, which gives 1764 frames or two windows.
    QTest::newRow("no channels taken as mono") << 44100 << 0 << 1764 * 2 << 2;
    QTest::newRow("six channels") << 48000 << 6 << 1920 * 12 << 2;
}

// The count is read straight after process(), before the event loop can run a tick that would take
// samples off the queue.
void LevelAnalyzerTest::windowsPerBlock()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bytes);
    QFETCH(int, windows);

    LevelAnalyzer a;
    a.setFormat({rate, channels});
    a.process(QByteArray(bytes, '\0'));
    QCOMPARE(a.queuedSamples(), windows);
}

void LevelAnalyzerTest::windowBoundaries_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("loudFrame");
    QTest::addColumn<QList<bool>>("loudWindows");
    QTest::addColumn<qint64>("silentFrames");

    // 44100 Hz: windows of 882 frames from the block start; a short one at the end.
    QTest::newRow("last frame of first window") << 1000 << 881 << QList<bool>{true, false} << 118LL;
    QTest::newRow("first frame of short window") << 1000 << 882 << QList<bool>{false, true} << 0LL;
    QTest::newRow("50ms block, tail window")
        << 2205 << 1764 << QList<bool>{false, false, true} << 0LL;
    // Silence is counted by whole windows. Frame 1000 makes all of 882 to 1763 loud, so only the
    // tail counts: 2205 - 1764 = 441 frames.
    QTest::newRow("50ms block, middle window")
        << 2205 << 1000 << QList<bool>{false, true, false} << 441LL;
}

// A single loud sample marks its window, so a boundary that is off by one frame moves the mark to
// the neighbour.
void LevelAnalyzerTest::windowBoundaries()
{
    QFETCH(int, frames);
    QFETCH(int, loudFrame);
    QFETCH(QList<bool>, loudWindows);
    QFETCH(qint64, silentFrames);

    LevelAnalyzer a;
    a.setFormat({44100, 1});
    a.process(
        makeBlock(frames, 1, [=](qint64 f, int) { return qint16(f == loudFrame ? 20000 : 0); }));
    QCOMPARE(a.silentFrames(), silentFrames);
    const auto samples = drain(a);
    QCOMPARE(samples.size(), loudWindows.size());
    for (int i = 0; i < samples.size(); ++i)
        QCOMPARE(samples[i].peakDb > -60.0, loudWindows[i]);

    // A second block starts its own windows: the short tail is not topped up from it.
    a.process(silence(frames, 1));
    // drain() has emptied the queue, so this counts the second block alone.
    QCOMPARE(a.queuedSamples(), loudWindows.size());
}

// The floor lies between 32 and 33: 32 / 32768 is about -60.21 dB and is clamped, 33 / 32768 is
// about -59.94 dB and is not. Full scale is 32768, so 32767 stays just below 0 dB.
void LevelAnalyzerTest::decibels_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("peakDb");

    QTest::newRow("-32768 is full scale") << -32768 << 0.0;
    QTest::newRow("32767") << 32767 << db(32767);
    QTest::newRow("half scale") << 16384 << db(16384);
    QTest::newRow("negative half scale") << -16384 << db(16384);
    QTest::newRow("32 floors to -60") << 32 << -60.0;
    QTest::newRow("33 just above the floor") << 33 << db(33);
    QTest::newRow("-1 floors") << -1 << -60.0;
    QTest::newRow("zero") << 0 << -60.0;
}

void LevelAnalyzerTest::decibels()
{
    QFETCH(int, value);
    QFETCH(double, peakDb);

    // Both layouts are tried because the side levels are found differently: mono copies the peak,
    // stereo measures each channel.
    for (int channels : {1, 2}) {
        LevelAnalyzer a;
        a.setFormat({44100, channels});
        a.process(constant(882, channels, qint16(value)));
        const auto s = drain(a);
        QCOMPARE(s.size(), 1);
        // A constant signal has RMS equal to its peak, on both sides.
        QCOMPARE(s[0].peakDb, peakDb);
        QCOMPARE(s[0].rmsDb, peakDb);
        QCOMPARE(s[0].leftDb, peakDb);
        QCOMPARE(s[0].rightDb, peakDb);
        // The last peak stays readable after the queue has been emptied.
        QCOMPARE(a.lastPeakDb(), peakDb);
    }
}

void LevelAnalyzerTest::silenceThresholdEdge_data()
{
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("magnitude");
    QTest::addColumn<bool>("silent");

    QTest::newRow("-60: 32 is silent") << -60.0 << 32 << true;
    QTest::newRow("-60: 33 is not") << -60.0 << 33 << false;
    QTest::newRow("-40: 327 is silent") << -40.0 << 327 << true; // -40.02 dB
    QTest::newRow("-40: 328 is not") << -40.0 << 328 << false;   // -39.99 dB
    // The threshold comes from the same formula as the level, so the two are equal. Equal counts
    // as silent.
    QTest::newRow("-6.02: exactly at threshold") << db(16384) << 16384 << true;
}

void LevelAnalyzerTest::silenceThresholdEdge()
{
    QFETCH(double, threshold);
    QFETCH(int, magnitude);
    QFETCH(bool, silent);

    LevelAnalyzer a;
    a.setFormat({44100, 1});
    a.silenceThresholdDb = threshold;
    a.silenceSeconds = 1;
    QSignalSpy detected(&a, &LevelAnalyzer::silenceDetected);
    // One block of 44100 frames is exactly the one-second limit, so reaching the limit is enough
    // for a report; it need not be passed.
    a.process(constant(44100, 1, qint16(magnitude)));
    QCOMPARE(a.silentFrames(), silent ? 44100 : 0);
    QCOMPARE(detected.count(), silent ? 1 : 0);
}

void LevelAnalyzerTest::silenceEpisodes()
{
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    a.silenceSeconds = 10;
    QSignalSpy detected(&a, &LevelAnalyzer::silenceDetected);
    QSignalSpy restored(&a, &LevelAnalyzer::audioRestored);
    const QByteArray quiet = silence(4410, 2);
    const QByteArray loud = constant(4410, 2, 10000);

    // 441 000 frames of silence are needed; the 100th block of 4410 frames reaches it.
    for (int i = 0; i < 99; ++i)
        a.process(quiet);
    QCOMPARE(detected.count(), 0);
    a.process(quiet);
    QCOMPARE(detected.count(), 1);
    // The signal carries the configured limit in seconds, not the measured length.
    QCOMPARE(detected.at(0).at(0).toInt(), 10);
    QVERIFY(a.isSilent());

    // Still the same episode: no second report.
    for (int i = 0; i < 150; ++i)
        a.process(quiet);
    QCOMPARE(detected.count(), 1);
    QCOMPARE(restored.count(), 0);

    // One loud window ends the episode; the restore comes once.
    a.process(loud);
    a.process(loud);
    QCOMPARE(restored.count(), 1);
    QVERIFY(!a.isSilent());
    QCOMPARE(a.silentFrames(), 0);

    // A short loud burst inside silence restarts the count.
    for (int i = 0; i < 60; ++i)
        a.process(quiet);
    // Frame 4000 lies in the block's fifth and last window (3528 to 4409), so the count is back at
    // zero when the block ends.
    a.process(makeBlock(4410, 2, [](qint64 f, int) { return qint16(f == 4000 ? 5000 : 0); }));
    for (int i = 0; i < 60; ++i)
        a.process(quiet);
    // The 60 quiet blocks before the burst and the 60 after it would pass the limit of 100
    // together, but neither run does alone. No restore is reported either, as no silence had been.
    QCOMPARE(detected.count(), 1);
    QCOMPARE(restored.count(), 1);

    // ... and a full new episode is reported again.
    for (int i = 0; i < 40; ++i)
        a.process(quiet);
    // The 60 blocks since the burst and these 40 make 100, exactly the limit.
    QCOMPARE(detected.count(), 2);
    a.process(loud);
    QCOMPARE(restored.count(), 2);
}

// Zero and negative limits both turn the reports off, even for 30 s of silence.
void LevelAnalyzerTest::silenceDisabled()
{
    for (int seconds : {0, -5}) {
        LevelAnalyzer a;
        a.setFormat({8000, 1});
        a.silenceSeconds = seconds;
        QSignalSpy detected(&a, &LevelAnalyzer::silenceDetected);
        QSignalSpy restored(&a, &LevelAnalyzer::audioRestored);
        a.process(silence(8000 * 30, 1));
        // Sound after unreported silence must not be announced as a return.
        a.process(constant(800, 1, 1000));
        QCOMPARE(detected.count(), 0);
        QCOMPARE(restored.count(), 0);
    }
}

void LevelAnalyzerTest::silenceLimitDoesNotWrap()
{
    // 50 000 s at 48 kHz is 2.4e9 frames: past the 32-bit range.
    LevelAnalyzer a;
    a.setFormat({48000, 1});
    a.silenceSeconds = 50000;
    QSignalSpy detected(&a, &LevelAnalyzer::silenceDetected);
    a.process(silence(48000, 1));
    // In 32 bits the limit would wrap to -1 894 967 296, and the first silent second would already
    // be past it.
    QCOMPARE(detected.count(), 0);
    QCOMPARE(a.silentFrames(), 48000);
}

// The loud channel is placed first, last and in between for several channel counts, since channel
// 0 alone feeds the left meter and each other channel feeds the right.
void LevelAnalyzerTest::channelSides_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("loudChannel");

    QTest::newRow("stereo right") << 2 << 1;
    QTest::newRow("stereo left") << 2 << 0;
    QTest::newRow("three channels, channel 2") << 3 << 2;
    QTest::newRow("four channels, channel 0") << 4 << 0;
    QTest::newRow("four channels, channel 3") << 4 << 3;
    QTest::newRow("six channels, channel 0") << 6 << 0;
    QTest::newRow("six channels, channel 3") << 6 << 3;
    QTest::newRow("six channels, channel 5") << 6 << 5;
    QTest::newRow("eight channels, channel 0") << 8 << 0;
    QTest::newRow("eight channels, channel 7") << 8 << 7;
}

void LevelAnalyzerTest::channelSides()
{
    QFETCH(int, channels);
    QFETCH(int, loudChannel);
    const double live = db(16384);
    const double left = loudChannel == 0 ? live : -60.0;
    const double right = loudChannel == 0 ? -60.0 : live;

    // Signal throughout one window.
    LevelAnalyzer a;
    a.setFormat({48000, channels});
    a.process(makeBlock(960, channels, [=](qint64 f, int c) {
        // The sign alternates while the magnitude stays the same, so both polarities must give the
        // same peak.
        return qint16(c == loudChannel ? (f % 2 ? 16384 : -16384) : 0);
    }));
    auto s = drain(a);
    QCOMPARE(s.size(), 1);
    QCOMPARE(s[0].peakDb, live);
    QCOMPARE(s[0].leftDb, left);
    QCOMPARE(s[0].rightDb, right);

    // Signal only in the one-frame window at the end of the block, and in the last frames of
    // the first window.
    a.setFormat({44100, channels});
    // At 44100 Hz frame 881 ends the first window and frame 882 is the whole second one, so the
    // two loud frames sit on either side of the boundary.
    a.process(makeBlock(883, channels, [=](qint64 f, int c) {
        return qint16(c == loudChannel && (f == 882 || f == 881) ? -16384 : 0);
    }));
    s = drain(a);
    QCOMPARE(s.size(), 2);
    for (const auto &w : s) {
        QCOMPARE(w.peakDb, live);
        QCOMPARE(w.leftDb, left);
        QCOMPARE(w.rightDb, right);
    }
    // Only the one-frame window is checked for RMS, where the sum is simple: one loud sample among
    // n channels gives 16384 / sqrt(n), about -12.04 dB for four channels.
    QCOMPARE(s[1].rmsDb, db(16384 / std::sqrt(double(channels))));
}

void LevelAnalyzerTest::matchesReference_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("kind");

    // Kinds: quiet noise with louder samples anywhere; the loudest sample of each window in
    // its last frame (the tail of the scan); full-scale noise with both extremes.
    const char *kinds[] = {"scattered peaks", "peak in the last frame", "full scale"};
    for (int kind = 0; kind < 3; ++kind) {
        for (const int channels : {1, 2, 3, 4, 5, 6, 8}) {
            // 2647 is three windows of 882 plus one frame, so every channel count also meets a
            // tail of a single frame.
            QTest::addRow("%s, %d ch", kinds[kind], channels) << 44100 << channels << 2647 << kind;
        }
    }
    // 8050 / 50 gives an odd window of 161 frames; 1001 frames make six of them and a tail of 35.
    QTest::newRow("odd window, stereo") << 8050 << 2 << 1001 << 0;
    QTest::newRow("odd window, peak last, stereo") << 8050 << 2 << 1001 << 1;
}

// Bit-exact against the plain loop, window by window.
void LevelAnalyzerTest::matchesReference()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, frames);
    QFETCH(int, kind);

    const int window = rate / 50;
    // Seeded from the row's name instead of the clock, so a row's noise does not depend on the
    // rows that ran before it.
    QRandomGenerator gen(quint32(qHash(QByteArray(QTest::currentDataTag()))));
    QVector<qint16> samples(frames * channels);
    for (int i = 0; i < samples.size(); ++i) {
        if (kind == 2) {
            // Two picks in eight force an extreme, as plain noise would seldom hit -32768 or 32767
            // exactly.
            const int pick = gen.bounded(8);
            samples[i] = pick == 0   ? -32768
                         : pick == 1 ? 32767
                                     : qint16(gen.bounded(-32768, 32768));
        } else {
            samples[i] = qint16(gen.bounded(-2000, 2001));
            if (gen.bounded(200) == 0)
                samples[i] = qint16(gen.bounded(-30000, 30001));
        }
    }
    if (kind == 1) {
        // Marks the last frame of each full window, in a random channel.
        for (int f = window - 1; f < frames; f += window)
            samples[f * channels + gen.bounded(channels)] = -32768;
        // The loop above does not reach the end of a short tail window, so the block's last sample
        // gets its peak here.
        samples[(frames - 1) * channels + channels - 1] = -32768;
    }
    QByteArray block(samples.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], block.data() + 2 * i);

    LevelAnalyzer a;
    a.setFormat({rate, channels});
    a.process(block);
    const auto got = drain(a);
    // Rounds up to count the tail: (2647 + 881) / 882 is 4.
    QCOMPARE(got.size(), (frames + window - 1) / window);
    for (int w = 0; w < got.size(); ++w) {
        // The tail is shorter than the rest: for window 3 of 2647 frames, 2647 - 2646 leaves 1.
        const qint64 n = std::min<qint64>(window, frames - qint64(w) * window);
        const auto want = referenceWindow(samples.constData() + w * window * channels, n, channels);
        // Exact, not the fuzzy comparison of QCOMPARE on doubles.
        QVERIFY2(got[w].peakDb == want.peakDb && got[w].rmsDb == want.rmsDb &&
                     got[w].leftDb == want.leftDb && got[w].rightDb == want.rightDb,
                 qPrintable(QStringLiteral("window %1: %2 %3 %4 %5, expected %6 %7 %8 %9")
                                .arg(w)
                                .arg(got[w].peakDb, 0, 'g', 17)
                                .arg(got[w].rmsDb, 0, 'g', 17)
                                .arg(got[w].leftDb, 0, 'g', 17)
                                .arg(got[w].rightDb, 0, 'g', 17)
                                .arg(want.peakDb, 0, 'g', 17)
                                .arg(want.rmsDb, 0, 'g', 17)
                                .arg(want.leftDb, 0, 'g', 17)
                                .arg(want.rightDb, 0, 'g', 17)));
    }
}

void LevelAnalyzerTest::stereoRmsOverAllChannels()
{
    // Left at half scale, right silent: RMS over both channels is 3 dB below the left peak.
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    a.process(makeBlock(882, 2, [](qint64, int c) { return qint16(c == 0 ? 16384 : 0); }));
    const auto s = drain(a);
    QCOMPARE(s.size(), 1);
    // Half of the samples are zero, so the mean square is halved: about -9.03 dB against the left
    // peak's -6.02.
    QCOMPARE(s[0].rmsDb, db(16384 / std::sqrt(2.0)));
    QCOMPARE(s[0].leftDb, db(16384));
    QCOMPARE(s[0].rightDb, -60.0);
}

void LevelAnalyzerTest::queueKeepsNewest600()
{
    // 13 s in one block: 650 windows, each marked by its own peak.
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    // The first frame of window w holds (w + 1) * 40, so a peak tells which window it came from.
    // The largest value, 650 * 40 = 26000, still fits 16 bits.
    const QByteArray block = makeBlock(
        13 * 44100, 2, [](qint64 f, int) { return qint16(f % 882 == 0 ? (f / 882 + 1) * 40 : 0); });
    a.process(block);
    QCOMPARE(a.queuedSamples(), 600);
    const auto s = drain(a);
    QCOMPARE(s.size(), 600);
    // The 50 oldest of the 650 windows are dropped, so the queue starts with window 50, marked 51
    // * 40.
    QCOMPARE(s.first().peakDb, db(51 * 40));
    QCOMPARE(s.last().peakDb, db(650 * 40));

    // Blocks of a second each fill up to the cap and then push out the oldest.
    for (int i = 0; i < 12; ++i)
        a.process(silence(44100, 2));
    QCOMPARE(a.queuedSamples(), 600);
    // The queue is full with 12 * 50 silent windows. Another 50 loud ones push out as many silent
    // ones, leaving silence at 0 to 549 and sound from 550 on.
    a.process(constant(44100, 2, 1000));
    QCOMPARE(a.queuedSamples(), 600);
    const auto t = drain(a);
    QCOMPARE(t.first().peakDb, -60.0);
    QCOMPARE(t.last().peakDb, db(1000));
    QCOMPARE(t.at(549).peakDb, -60.0);
    QCOMPARE(t.at(550).peakDb, db(1000));
}

void LevelAnalyzerTest::setFormatAndResetClearState()
{
    LevelAnalyzer a;
    a.setFormat({44100, 1});
    a.silenceSeconds = 1;
    a.silenceThresholdDb = -30.0;
    a.process(silence(44100, 1));
    QVERIFY(a.isSilent());
    QCOMPARE(a.queuedSamples(), 50);

    a.reset();
    QVERIFY(!a.isSilent());
    QCOMPARE(a.silentFrames(), 0);
    QCOMPARE(a.queuedSamples(), 0);
    QCOMPARE(a.lastPeakDb(), -60.0);
    // reset() clears the measured state but keeps the settings and the format.
    QCOMPARE(a.silenceSeconds, 1);
    QCOMPARE(a.silenceThresholdDb, -30.0);
    QCOMPARE(a.format().sampleRate, 44100);

    // A new episode after reset is reported again, counted in the new format's frames.
    QSignalSpy detected(&a, &LevelAnalyzer::silenceDetected);
    a.process(silence(22050, 1));
    // The half second of silence just counted must go with the old format: 22050 frames would
    // already exceed the new limit of 8000.
    a.setFormat({8000, 2});
    QCOMPARE(a.silentFrames(), 0);
    QCOMPARE(a.queuedSamples(), 0);
    a.process(silence(7999, 2));
    QCOMPARE(detected.count(), 0);
    // This one frame completes 8000. A stereo frame counts once, not once per channel.
    a.process(silence(1, 2));
    QCOMPARE(detected.count(), 1);
}

void LevelAnalyzerTest::pacingEmitsOnePerTick()
{
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    QStringList order;
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    connect(&a, &LevelAnalyzer::levelChanged, this, [&](double, double) {
        order << QStringLiteral("level");
        times << clock.elapsed();
    });
    connect(&a, &LevelAnalyzer::channelLevels, this,
            [&](double, double) { order << QStringLiteral("channels"); });
    QSignalSpy spy(&a, &LevelAnalyzer::levelChanged);

    // 100 ms of audio gives five windows, shown one per tick rather than in a burst.
    a.process(makeBlock(4410, 2, [](qint64 f, int) { return qint16(f); }));
    // Without a meter interval process() only queues; even the first value waits for a tick.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 5, 5000);
    // wait() returns false when no further signal arrives within the time.
    QVERIFY2(!spy.wait(150), "an empty queue emits nothing");
    QCOMPARE(spy.count(), 5);

    // The gaps are nominally 20 ms. The bound of 10 leaves room for timer jitter but still catches
    // a burst.
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] >= 10,
                 qPrintable(QString::number(times[i] - times[i - 1])));
    // Each level is followed by its side levels, the order drain() depends on.
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(order[i], i % 2 ? QStringLiteral("channels") : QStringLiteral("level"));
    QCOMPARE(order.size(), 10);

    // Oldest first: the rising ramp's windows come out in order.
    const double first = spy.at(0).at(0).toDouble();
    const double last = spy.at(4).at(0).toDouble();
    // The ramp peaks at 881 in the first window and at 4409 in the fifth.
    QVERIFY(first < last);
}

void LevelAnalyzerTest::pacingRunsOnlyWhileSamplesWait()
{
    LevelAnalyzer a;
    a.setFormat({44100, 1});
    QVERIFY(!a.isPacing());
    QSignalSpy spy(&a, &LevelAnalyzer::levelChanged);
    a.process(constant(882 * 2, 1, 1000));
    QVERIFY(a.isPacing());
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    QVERIFY(!a.isPacing());

    // A block after a pause is shown like the first.
    a.process(constant(882, 1, 2000));
    QVERIFY(a.isPacing());
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, 5000);
    QCOMPARE(spy.last().at(0).toDouble(), db(2000));
    // Leaves one sample waiting, so that reset() has a running pace to stop.
    a.process(constant(882, 1, 2000));
    a.reset();
    QVERIFY(!a.isPacing());
}

void LevelAnalyzerTest::metersOffKeepSilenceDetection()
{
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    a.silenceSeconds = 1;
    a.process(constant(4410, 2, 1000));
    QCOMPARE(a.queuedSamples(), 5);

    // Switching the meters off drops the five waiting values and ends the pacing.
    a.setMetersActive(false);
    QCOMPARE(a.queuedSamples(), 0);
    QVERIFY(!a.isPacing());
    QSignalSpy levels(&a, &LevelAnalyzer::levelChanged);
    QSignalSpy detected(&a, &LevelAnalyzer::silenceDetected);
    QSignalSpy restored(&a, &LevelAnalyzer::audioRestored);
    a.process(silence(44100, 2));
    QCOMPARE(detected.count(), 1);
    QCOMPARE(a.lastPeakDb(), -60.0);
    a.process(constant(882, 2, 1000));
    QCOMPARE(restored.count(), 1);
    // The last peak is still updated while the meters are off, although nothing is queued.
    QCOMPARE(a.lastPeakDb(), db(1000));
    QCOMPARE(a.queuedSamples(), 0);
    QVERIFY(!a.isPacing());
    QVERIFY(!levels.wait(100));

    // Back on, the meters show what comes from then on.
    a.setMetersActive(true);
    a.process(constant(882, 2, 3000));
    QTRY_COMPARE_WITH_TIMEOUT(levels.count(), 1, 5000);
    // The first value seen is the 3000 of the new block; a 1000 here would be left over from the
    // time with the meters off.
    QCOMPARE(levels.first().at(0).toDouble(), db(3000));
}

void LevelAnalyzerTest::framedValuesHoldEveryPeak_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("values");
    // 44.1 kHz stereo, one value per 50 ms: the sound server's blocks of about 45, 90, 100 and
    // 120 ms, a short one and a long burst.
    QTest::newRow("45 ms") << 1985 << 1;
    QTest::newRow("90 ms") << 3980 << 2;
    QTest::newRow("100 ms") << 4410 << 2;
    // 5305 frames fill six windows and 13 frames of a seventh, yet give two values: the count
    // follows the block's length, not its windows rounded up to intervals.
    QTest::newRow("120 ms") << 5305 << 2;
    QTest::newRow("10 ms") << 441 << 1;
    QTest::newRow("1 s") << 44100 << 20;
}

void LevelAnalyzerTest::framedValuesHoldEveryPeak()
{
    QFETCH(int, frames);
    QFETCH(int, values);
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    a.setMeterIntervalMs(50);
    QList<LevelAnalyzer::LevelSample> got;
    // Connected before process(), because with a meter interval the first value goes out during
    // that call and drain() would miss it.
    connect(&a, &LevelAnalyzer::levelChanged, this, [&got](double peak, double rms) {
        got.append({peak, rms, 0, 0});
    });
    connect(&a, &LevelAnalyzer::channelLevels, this, [&got](double left, double right) {
        got.last().leftDb = left;
        got.last().rightDb = right;
    });
    // One click in every 20 ms window, each louder than the last, on alternating sides: a
    // value must show the loudest click of each side among its windows.
    const auto click = [](qint64 f) { return qint16((f / 882 + 1) * 100); };
    const QByteArray block = makeBlock(frames, 2, [&](qint64 f, int c) {
        // The click is at frame 7 of each window, on the left in even windows and on the right in
        // odd ones.
        return f % 882 == 7 && c == (f / 882) % 2 ? click(f) : qint16(0);
    });
    a.process(block);
    // One value has already been sent and the rest wait in the queue.
    QCOMPARE(got.size(), 1);
    QCOMPARE(a.queuedSamples(), values - 1);
    while (a.queuedSamples() > 0)
        QMetaObject::invokeMethod(&a, "emitNextSample", Qt::DirectConnection);
    QCOMPARE(got.size(), values);

    // The windows split as evenly as whole windows allow, none left out.
    const int windows = (frames + 881) / 882;
    for (int v = 0; v < values; ++v) {
        // Integer division shares out the windows without gap or overlap. Five windows in two
        // values become 0 to 1 and 2 to 4.
        const int first = v * windows / values;
        const int last = (v + 1) * windows / values - 1;
        double left = -60.0;
        double right = -60.0;
        quint64 sum = 0;
        // Clicks grow from window to window, so the last one assigned to a side is also its
        // loudest. A side without a click keeps the floor.
        for (int w = first; w <= last; ++w) {
            const qint64 f = qint64(w) * 882 + 7;
            if (f >= frames)
                continue;
            (w % 2 ? right : left) = db(click(f));
            sum += quint64(click(f)) * quint64(click(f));
        }
        // The last value ends with the block, not with a full window: for 3980 frames the second
        // value spans 3980 - 1764 = 2216 frames.
        const qint64 spanFrames = std::min<qint64>(frames, qint64(last + 1) * 882) - first * 882;
        QCOMPARE(got[v].leftDb, left);
        QCOMPARE(got[v].rightDb, right);
        QCOMPARE(got[v].peakDb, std::max(left, right));
        QCOMPARE(got[v].rmsDb,
                 std::max(-60.0, 20.0 * std::log10(std::sqrt(double(sum) / (2.0 * spanFrames)) /
                                                   32768.0)));
    }
}

void LevelAnalyzerTest::framedFirstValueGoesOutWithItsBlock()
{
    LevelAnalyzer a;
    a.setFormat({44100, 2});
    a.setMeterIntervalMs(50);
    QCOMPARE(a.meterIntervalMs(), 50);
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    connect(&a, &LevelAnalyzer::levelChanged, this,
            [&](double, double) { times << clock.elapsed(); });

    // 150 ms in one block: the first value in the block's own wake-up, the others one per
    // interval after it.
    a.process(constant(6615, 2, 1000));
    // No event loop has run yet, so this value was sent from inside process(). The block holds
    // three values in all.
    QCOMPARE(times.size(), 1);
    QVERIFY(a.isPacing());
    QTRY_COMPARE_WITH_TIMEOUT(times.size(), 3, 5000);
    // The bound is below the 50 ms interval to allow for timer jitter.
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] >= 40,
                 qPrintable(QString::number(times[i] - times[i - 1])));

    // A block that comes on the heels of the last value waits for the rest of half an
    // interval instead of reaching the meters in the same frame; one later goes out at once.
    qint64 now = 1000;
    LevelAnalyzer::Options options;
    // The analyzer reads its time from this variable, which must therefore outlive it; being
    // declared first, it is destroyed last.
    options.monotonicMs = [&now] { return now; };
    LevelAnalyzer b(options);
    b.setFormat({44100, 2});
    b.setMeterIntervalMs(50);
    QSignalSpy spy(&b, &LevelAnalyzer::levelChanged);
    b.process(constant(2205, 2, 1000));
    QCOMPARE(spy.count(), 1);
    // 10 ms is less than half of the 50 ms interval, so the next value is held back and a real
    // timer delivers it.
    now += 10;
    b.process(constant(2205, 2, 1000));
    QCOMPARE(spy.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    // The held value went out with the test clock at 1010, so 1035 is exactly half an interval
    // later, which is enough to send at once.
    now += 25;
    b.process(constant(2205, 2, 1000));
    QCOMPARE(spy.count(), 3);

    // Shorter than a window is one window, the unframed pacing.
    b.setMeterIntervalMs(5);
    QCOMPARE(b.meterIntervalMs(), LevelAnalyzer::kPacingMs);
}

void LevelAnalyzerTest::framedValuesFlowWhilePacing()
{
    qint64 now = 1000;
    LevelAnalyzer::Options options;
    options.monotonicMs = [&now] { return now; };
    LevelAnalyzer a(options);
    a.setFormat({44100, 1});
    a.setMeterIntervalMs(50);
    QSignalSpy levels(&a, &LevelAnalyzer::levelChanged);
    QVERIFY(!a.isPacing());

    // Values that go out with their blocks flow without a timer.
    a.process(constant(2205, 1, 1000));
    QCOMPARE(levels.count(), 1);
    QVERIFY(a.isPacing());
    // Exactly two intervals after the last value still counts as pacing; one more millisecond ends
    // it.
    now += 100;
    QVERIFY(a.isPacing());
    now += 1;
    QVERIFY2(!a.isPacing(), "two intervals without a block: the meters are not being fed");

    a.process(constant(2205, 1, 1000));
    QCOMPARE(levels.count(), 2);
    QVERIFY(a.isPacing());
    // Pacing ends at once here, although the test clock has not moved since the last value.
    a.setMetersActive(false);
    QVERIFY(!a.isPacing());
    a.process(constant(2205, 1, 1000));
    QCOMPARE(levels.count(), 2);
    QVERIFY(!a.isPacing());
    a.setMetersActive(true);
    a.process(constant(2205, 1, 1000));
    // The clock still shows the time of the previous value, yet this one is not held back:
    // switching the meters off also forgets when the last value went out.
    QCOMPARE(levels.count(), 3);
    a.reset();
    QVERIFY(!a.isPacing());
}

// The timers need an event loop, which the core application of the guiless main provides without a
// display.
QTEST_GUILESS_MAIN(LevelAnalyzerTest)
#include "tst_levelanalyzer.moc"
