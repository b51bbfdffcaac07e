/*
 * Runs the loopback capture against a private PulseAudio server and checks what it delivers,
 * reports and leaves behind. Most tests play a known WAV file into a null sink, collect the
 * capture's dataReady blocks in a Received and compare the samples, while signal spies count
 * errors, warnings and state changes. The tests of the silence fill feed it invented times
 * instead, and the tests of the converter's tail replace the device with a SteadyEndpoint. The
 * fixture's server and the temporary directory are shared by the whole run, so a test that loads a
 * sink or changes the default device or PULSE_SERVER has to undo it. Audio is played only once the
 * capture has delivered its first block, or its beginning could be missed.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <memory>

#include <pulse/def.h>
#include <pulse/error.h>

#include "capture/loopbackcapture.h"
#include "capture/loopbackendpoint.h"
#include "pulsefixture.h"
#include "testsignals.h"

namespace {

// The bounds in the tests are frame counts taken from this rate by integer division, so they round
// down: kRate / 50 is 882 frames or 20 ms, kRate * 145 / 1000 is 6394.
constexpr int kRate = 44100;

// Frame n of the counter signal. Both channels stay inside the limiter's linear range, so the
// default settings pass them unchanged; (0, 0) never occurs for 0 < n < 2^28.
QPair<qint16, qint16> counterFrame(qint64 n)
{
    // The left channel counts up and the right one steps at each wrap: frame 1 is (1, 0), 16383 is
    // (16383, 0), 16384 is (0, 1) and 20000 is (3616, 1). A frame's value thus gives its place in
    // the signal, which lets counterRun find a lost or repeated one.
    return {qint16(n % 16384), qint16(n / 16384 % 16384)};
}

// Tests pass a first of 1 or more, because frame 0 would be (0, 0), which audibleFrames drops as
// silence; the count would then be one short.
QByteArray counterSignal(qint64 first, qint64 count)
{
    // Four bytes a frame, two little-endian 16-bit samples: frame i of the block has its left
    // sample at 2 * i and its right one at 2 * i + 1.
    QByteArray pcm(count * 4, '\0');
    auto *s = reinterpret_cast<qint16 *>(pcm.data());
    for (qint64 i = 0; i < count; ++i) {
        const auto f = counterFrame(first + i);
        qToLittleEndian(f.first, s + 2 * i);
        qToLittleEndian(f.second, s + 2 * i + 1);
    }
    return pcm;
}

// Frames of a 16-bit stereo stream that are not digital silence, in order.
QVector<QPair<qint16, qint16>> audibleFrames(const QByteArray &pcm)
{
    QVector<QPair<qint16, qint16>> frames;
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    // Counts in samples and takes whole pairs only. Ten bytes are five samples, so i runs over 0
    // and 2 and the fifth sample is left out.
    for (qsizetype i = 0; i + 1 < pcm.size() / 2; i += 2) {
        const qint16 l = qFromLittleEndian(s[i]);
        const qint16 r = qFromLittleEndian(s[i + 1]);
        // A frame counts as silent only if both channels are zero; (0, 1) is a real frame of the
        // counter signal. Silence is dropped in the middle of the audio too, so a pause from the
        // player or a silence fill does not break a run.
        if (l != 0 || r != 0)
            frames.append({l, r});
    }
    return frames;
}

// How many of the expected counter frames arrived, in order and without a gap; -1 on a frame
// that does not belong there.
qint64 counterRun(const QByteArray &pcm, qint64 first)
{
    // Frame i of the audible ones must equal counter frame first + i, so a lost, doubled or
    // altered frame shifts or spoils the comparison and gives -1. An empty recording gives 0. The
    // end of the signal is not known here: callers compare the result with the number of frames
    // they played.
    const auto frames = audibleFrames(pcm);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (frames[i] != counterFrame(first + i))
            return -1;
    }
    return frames.size();
}

// Counts the entries of a /proc directory. QDir::System is needed for descriptors: links to
// sockets and pipes there have no target in the file system and would otherwise be left out.
// Opening the directory takes a descriptor too, but it does so in each count alike.
int entriesIn(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// Everything a capture delivered, and the sizes of its blocks.
struct Received
{
    QByteArray pcm;
    QVector<qsizetype> blocks;

    // The lambda keeps a pointer to this object, so a Received must stay where it is for as long
    // as the capture delivers. The capture is the context of the connection, which ties the
    // connection to its lifetime.
    void attach(AudioCapture &capture)
    {
        QObject::connect(&capture, &AudioCapture::dataReady, &capture, [this](const QByteArray &b) {
            pcm.append(b);
            blocks.append(b.size());
        });
    }
};

// An endpoint that mixes at 48 kHz and does not convert, as some systems' do: `frames` frames at a
// steady level in one packet, then nothing.
class SteadyEndpoint final : public LoopbackEndpoint
{
public:
    // Makes room for the frames without clearing them, since the loop writes each sample: frames *
    // 4 bytes are frames * 2 samples, sample i at byte 2 * i. The level is the same in both
    // channels and never zero, so soundingFrames can find where the sound ends.
    explicit SteadyEndpoint(qint64 frames) : m_pcm(qsizetype(frames * 4), Qt::Uninitialized)
    {
        for (qsizetype i = 0; i < m_pcm.size() / 2; ++i)
            qToLittleEndian<qint16>(8000, m_pcm.data() + 2 * i);
    }

    QString errorText(ErrorCode) const override { return QString(); }
    bool open(const QByteArray &, Failure *, ErrorCode *) override { return true; }
    QString friendlyName() const override { return QStringLiteral("Stand-in"); }
    // The rate differs from kRate, so a capture started at kRate has to convert the packet itself;
    // that puts its converter, with the samples it holds back, under test.
    bool mixFormat(LoopbackMixFormat *format) override
    {
        *format = LoopbackMixFormat{2, 48000, 4, 16, false};
        return true;
    }
    bool start(Failure *, ErrorCode *) override { return true; }
    // The first call hands out the whole buffer as one packet, later calls answer None, as a
    // device does that has fallen quiet. The data pointer leads into m_pcm and stays valid as long
    // as the endpoint lives, so releasePacket has nothing to give back.
    PacketStatus nextPacket(LoopbackPacket *packet) override
    {
        if (m_given)
            return PacketStatus::None;
        m_given = true;
        packet->data = m_pcm.constData();
        packet->frames = quint32(m_pcm.size() / 4);
        return PacketStatus::Ready;
    }
    void releasePacket() override {}
    void stop() override {}

private:
    QByteArray m_pcm;
    bool m_given = false;
};

// Frames up to and including the last one that is not silent.
qint64 soundingFrames(const QByteArray &stereo)
{
    const auto *s = reinterpret_cast<const qint16 *>(stereo.constData());
    // Searches samples from the back, so silence after the sound does not count. If sample 3 is
    // the last one that is not zero, 3 / 2 + 1 gives 2 frames. Empty input starts at -1 and gives
    // 0.
    for (qint64 i = stereo.size() / 2 - 1; i >= 0; --i) {
        if (qFromLittleEndian(s[i]) != 0)
            return i / 2 + 1;
    }
    return 0;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and calls a slot ending in _data first to
// make the rows for the test of that name. A failed check returns from its test at once, so
// clean-up that must happen anyway sits in scope guards.
class LoopbackCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void silenceFillKeepsToTheClock_data();
    void silenceFillKeepsToTheClock();
    void silenceFillSaysWhenItIsDue();

    void listsPlaybackEndpointsInServerOrder();
    void recordsWhatIsPlayedBitExact();
    void convertsFloatMixToTargetFormat();
    void fillsOnlyWhenNothingArrives_data();
    void fillsOnlyWhenNothingArrives();
    void resolvesTheEndpoint_data();
    void resolvesTheEndpoint();
    void chosenDeviceAbsentIsAnError_data();
    void chosenDeviceAbsentIsAnError();
    void followsTheDefaultDevice();
    void serverDeathReportsAndFreshStartRecords();
    void unreachableServerReportsAndStops_data();
    void unreachableServerReportsAndStops();
    void vanishingDeviceReportsAndStops();
    void stopDuringHungConnectReturnsPromptly();
    void stopEndsTheRunOnceAndRepeats();
    void blockedGuiThreadLosesNoAudio();
    void deliversInRounds();
    void convertedRunEndsWithTheConverterTail_data();
    void convertedRunEndsWithTheConverterTail();

private:
    QString loadNullSink(const QString &name, const QString &description,
                         const QStringList &extra = {});
    std::unique_ptr<QProcess> play(const QString &wav, const QString &sink);

    // A capture given no server address connects by PULSE_SERVER, while the player processes get
    // the environment from the fixture. Tests with a server of their own have to pass its address
    // to the capture and play through that fixture.
    PulseFixture fixture;
    // Holds WAV files and socket paths. The tests use different file names in it, as they all
    // share this one directory.
    QTemporaryDir dir;
    QString secondModule;
};

void LoopbackCaptureTest::initTestCase()
{
    QString error;
    // A failure in this slot makes Qt Test skip the tests, so none of them runs without a server
    // or without the second sink.
    QVERIFY2(fixture.start(&error), qPrintable(error));
    QVERIFY(dir.isValid());
    secondModule = loadNullSink(QStringLiteral("ci_second"), QStringLiteral("CI_Second_Output"));
    QVERIFY(!secondModule.isEmpty());
}

void LoopbackCaptureTest::cleanupTestCase()
{
    fixture.stop();
}

// Returns the index that pactl prints for the new module, which unload-module needs later. The
// description goes into the module's arguments without quotes, so it must not hold spaces, which
// would end the property there; hence the underscores in the names. Extra arguments set the sink's
// format, rate or channels.
QString LoopbackCaptureTest::loadNullSink(const QString &name, const QString &description,
                                          const QStringList &extra)
{
    QStringList args{QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                     QStringLiteral("sink_name=") + name, QStringLiteral("norewinds=1"),
                     QStringLiteral("sink_properties=device.description=") + description};
    args += extra;
    return fixture.pactl(args).trimmed();
}

// The player runs beside the test, which has to keep the returned object for as long as it wants
// sound: destroying a QProcess kills a program that is still running.
std::unique_ptr<QProcess> LoopbackCaptureTest::play(const QString &wav, const QString &sink)
{
    // A roomier buffer than the fixture's player: an underrun under a loaded machine would
    // only add silence, but there is no reason to invite it.
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(fixture.environment());
    // Lets paplay's complaints appear in the test's own output instead of being kept in a buffer
    // that nobody reads.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral("paplay"),
             {QStringLiteral("-d"), sink, QStringLiteral("--latency-msec=100"), wav});
    p->waitForStarted(5000);
    return p;
}

void LoopbackCaptureTest::silenceFillKeepsToTheClock_data()
{
    QTest::addColumn<qint64>("pollNs");
    QTest::addColumn<qint64>("deliverEveryNs"); // 0: the device delivers nothing
    QTest::addColumn<qint64>("deliverFrames");
    QTest::addColumn<qint64>("durationNs");
    QTest::addColumn<qint64>("maxAheadFrames");
    QTest::addColumn<qint64>("maxBehindFrames");

    const qint64 ms = 1'000'000;
    // Polls that fall between whole milliseconds, as real ones do.
    const qint64 poll = 20 * ms + 317'000;
    // Silence alone may never run ahead of the clock, so the bound is 0. It may lag by the 120 ms
    // that pass before a fill plus one poll of 20.317 ms, together about 140.3 ms and within the
    // 145 allowed.
    QTest::newRow("nothing for an hour") << poll << qint64(0) << qint64(0) << 3600'000 * ms
                                         << qint64(0) << qint64(kRate * 145 / 1000);
    QTest::newRow("steady delivery") << poll << 20 * ms << qint64(kRate / 50) << 2000 * ms
                                     << qint64(kRate / 50) << qint64(kRate * 145 / 1000);
    // A burst arrives as a whole, so the stream may lead by one burst, kRate / 5 or 8820 frames.
    // It may lag by the 200 ms between bursts on top of the 145 of the first row, which makes 345;
    // the next row does the same with 1000 ms.
    QTest::newRow("bursts of 200 ms") << poll << 200 * ms << qint64(kRate / 5) << 10'000 * ms
                                      << qint64(kRate / 5) << qint64(kRate * 345 / 1000);
    QTest::newRow("bursts of 1 s") << poll << 1000 * ms << qint64(kRate) << 20'000 * ms
                                   << qint64(kRate) << qint64(kRate * 1145 / 1000);
}

void LoopbackCaptureTest::silenceFillKeepsToTheClock()
{
    QFETCH(qint64, pollNs);
    QFETCH(qint64, deliverEveryNs);
    QFETCH(qint64, deliverFrames);
    QFETCH(qint64, durationNs);
    QFETCH(qint64, maxAheadFrames);
    QFETCH(qint64, maxBehindFrames);

    const qint64 start = 5'000'000'000; // any monotonic origin
    LoopbackSilenceFill fill(kRate, start);
    qint64 handedOut = 0;
    qint64 worstAhead = 0;
    qint64 nextDelivery = deliverEveryNs;
    // Time is a plain number here, so an hour takes no waiting. Each poll does what the capture's
    // loop has to do: first report the audio that has come in, then ask for silence. The other way
    // round, silence could be added for time that the audio already covers.
    for (qint64 t = pollNs; t <= durationNs; t += pollNs) {
        // Hands over the deliveries that came due since the last poll, stamped with the time of
        // the poll, as that is when they are noticed. The test for 0 matters: nextDelivery would
        // never move on and the loop would not end.
        while (deliverEveryNs > 0 && t >= nextDelivery) {
            fill.delivered(deliverFrames, start + t);
            handedOut += deliverFrames;
            nextDelivery += deliverEveryNs;
        }
        const qint64 silence = fill.take(start + t);
        QVERIFY(silence >= 0);
        if (silence > 0 && deliverEveryNs == 0)
            QVERIFY2(silence >= kRate * 120 / 1000, "a fill covers at least 120 ms");
        handedOut += silence;
        // Frames the clock has made room for by now. For the longest row t * kRate is about
        // 1.6e17, well inside 64 bits.
        const qint64 clockFrames = t * kRate / 1'000'000'000;
        worstAhead = qMax(worstAhead, handedOut - clockFrames);
    }
    QCOMPARE(fill.totalFrames(), handedOut);
    QVERIFY2(worstAhead <= maxAheadFrames, qPrintable(QString::number(worstAhead)));
    // Measures at the last poll, not at the end of the run, since nothing is handed out in
    // between. With 2000 ms and polls of 20.317 ms there are 98 polls, the last at 1991.066 ms, so
    // 87806 frames are expected.
    const qint64 behind = durationNs / pollNs * pollNs * kRate / 1'000'000'000 - handedOut;
    QVERIFY2(behind <= maxBehindFrames, qPrintable(QString::number(behind)));
}

// The steps share one fill and build on each other: each call to take or delivered moves the
// moment from which the next gap is counted.
void LoopbackCaptureTest::silenceFillSaysWhenItIsDue()
{
    const qint64 ms = 1'000'000;
    const qint64 gap = LoopbackSilenceFill::kGapNs;
    const qint64 start = 7'000 * ms;
    LoopbackSilenceFill fill(kRate, start);
    QCOMPARE(fill.dueInNs(start), gap);
    QCOMPARE(fill.dueInNs(start + 50 * ms), gap - 50 * ms);
    // One nanosecond short of the gap still yields nothing. A caller that sleeps for dueInNs and
    // wakes early therefore has to ask again.
    QCOMPARE(fill.take(start + gap - 1), qint64(0));
    // Waking exactly when it is due gives the fill at once.
    QCOMPARE(fill.take(start + gap), kRate * 120 / 1000);
    QCOMPARE(fill.dueInNs(start + gap), gap);

    // Audio moves the next fill a whole gap on; a late wake finds it due at once.
    fill.delivered(kRate / 10, start + 200 * ms);
    // The audio came at 200 ms and the question at 230 ms, so 30 ms of the gap are used up. At 900
    // ms the gap is long over, and the answer is 0 and not a negative wait.
    QCOMPARE(fill.dueInNs(start + 230 * ms), gap - 30 * ms);
    QCOMPARE(fill.dueInNs(start + 900 * ms), qint64(0));
}

void LoopbackCaptureTest::listsPlaybackEndpointsInServerOrder()
{
    const auto endpoints = LoopbackCapture::availableEndpoints();
    // Exactly the fixture's sink and the one from initTestCase. Tests that load further sinks must
    // unload them, or they would show up in this list.
    QCOMPARE(endpoints.size(), 2);
    QCOMPARE(endpoints.at(0).first, QByteArray("ci_sink"));
    QCOMPARE(endpoints.at(0).second, PulseFixture::sinkDescription());
    QCOMPARE(endpoints.at(1).first, QByteArray("ci_second"));
    QCOMPARE(endpoints.at(1).second, QStringLiteral("CI_Second_Output"));
}

void LoopbackCaptureTest::recordsWhatIsPlayedBitExact()
{
    const qint64 frames = kRate;
    const QString wav = dir.filePath(QStringLiteral("counter.wav"));
    QVERIFY(writeWav(wav, counterSignal(1, frames), kRate, 2));

    LoopbackCapture capture(QByteArray("ci_sink"));
    Received got;
    got.attach(capture);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(!got.blocks.isEmpty(), 5000); // the stream is up

    const auto player = play(wav, PulseFixture::sinkName());
    // The comparison is repeated while events are handled, since blocks arrive through the event
    // loop. A frame out of place makes counterRun return -1 from then on, and the wait ends in a
    // failure.
    QTRY_COMPARE_WITH_TIMEOUT(counterRun(got.pcm, 1), frames, 10000);
    capture.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), QProcess::NotRunning, 5000);

    // Checked again because stop() may still deliver a last block; that must not add audible
    // frames or spoil the run.
    QCOMPARE(counterRun(got.pcm, 1), frames);
    QCOMPARE(got.pcm.size() % 4, 0);
    QVERIFY(errors.isEmpty());
}

void LoopbackCaptureTest::convertsFloatMixToTargetFormat()
{
    // The sink mixes in float at 48 kHz with two channels and the capture asks for 16-bit mono at
    // 44.1 kHz, so sample type, rate and channel count all have to be converted.
    const QString module =
        loadNullSink(QStringLiteral("ci_float"), QStringLiteral("CI_Float_Output"),
                     {QStringLiteral("format=float32le"), QStringLiteral("rate=48000"),
                      QStringLiteral("channels=2")});
    QVERIFY(!module.isEmpty());
    const auto unload = qScopeGuard([&] {
        fixture.pactl({QStringLiteral("unload-module"), module});
    });

    // 1 kHz on the left only: the mono mix is the mean of both channels.
    const qint64 frames = kRate;
    const double amplitude = 0.4 * 32767;
    // Starts out as zeros, and the loop writes only the samples at 2 * i, so the right channel
    // stays silent. The mono mean then has half the amplitude, 13106.8 / 2 or about 6553.
    QByteArray signal(frames * 4, '\0');
    auto *s = reinterpret_cast<qint16 *>(signal.data());
    for (qint64 i = 0; i < frames; ++i)
        qToLittleEndian(qint16(qRound(amplitude * std::sin(2 * M_PI * 1000 * i / kRate))),
                        s + 2 * i);
    const QString wav = dir.filePath(QStringLiteral("sine.wav"));
    QVERIFY(writeWav(wav, signal, kRate, 2));

    LoopbackCapture capture(QByteArray("ci_float"));
    Received got;
    got.attach(capture);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QElapsedTimer wall;
    wall.start();
    QVERIFY(capture.start(AudioFormat{kRate, 1}));
    QTRY_VERIFY_WITH_TIMEOUT(!got.blocks.isEmpty(), 5000);
    QTRY_COMPARE(capture.deviceLabel(), QStringLiteral("CI_Float_Output"));

    const auto player = play(wav, QStringLiteral("ci_float"));
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), QProcess::NotRunning, 10000);
    QCOMPARE(player->exitCode(), 0);
    // Some silence after the tone, so that all of it is through (the capture hands audio on
    // in rounds, a little behind the clock).
    const auto toneThrough = [&got] {
        // Walks back from the end to the last sample louder than 1000 and wants more than kRate /
        // 5 samples, 200 ms, after it. With nothing loud recorded yet i ends at -1 and the answer
        // is no.
        const auto *m = reinterpret_cast<const qint16 *>(got.pcm.constData());
        const qint64 n = got.pcm.size() / 2;
        qint64 i = n - 1;
        while (i >= 0 && qAbs(int(m[i])) <= 1000)
            --i;
        return i >= 0 && n - i > kRate / 5;
    };
    QTRY_VERIFY_WITH_TIMEOUT(toneThrough(), 5000);
    capture.stop();
    const qint64 elapsedMs = wall.elapsed();
    QVERIFY(errors.isEmpty());

    const qint64 total = got.pcm.size() / 2;
    // The clock was started before the capture, so it includes the time to connect and the last
    // round still on its way. That is why the total may fall short by 400 ms but run over by only
    // 50.
    const qint64 clockFrames = elapsedMs * kRate / 1000;
    QVERIFY2(total <= clockFrames + kRate / 20,
             qPrintable(QStringLiteral("%1 frames in %2 ms").arg(total).arg(elapsedMs)));
    QVERIFY2(total >= clockFrames - kRate * 4 / 10,
             qPrintable(QStringLiteral("%1 frames in %2 ms").arg(total).arg(elapsedMs)));

    // The tone: its span, its pitch from the rising zero crossings, its peak.
    const auto *m = reinterpret_cast<const qint16 *>(got.pcm.constData());
    qint64 first = -1;
    qint64 last = -1;
    for (qint64 i = 0; i < total; ++i) {
        if (qAbs(int(m[i])) > 1000) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    QVERIFY(first >= 0);
    // The tone lasts one second, so its first and last loud samples must lie about 44100 apart,
    // give or take 2205. A rate left unconverted would stretch the span to 48000 and fail.
    QVERIFY2(qAbs((last - first) - frames) < kRate / 20, qPrintable(QString::number(last - first)));
    // Periods from rising zero crossings; the median does not mind a gap a busy player left.
    QVector<qint64> periods;
    qint64 previous = -1;
    int peak = 0;
    for (qint64 i = first + 1; i <= last; ++i) {
        // A rising crossing is a negative sample followed by one that is not. A period of 1 kHz is
        // 44.1 samples, so the distances are whole numbers of mostly 44 and now and then 45.
        if (m[i - 1] < 0 && m[i] >= 0) {
            if (previous >= 0)
                periods.append(i - previous);
            previous = i;
        }
        // Away from the tone's abrupt ends, where a band-limited rate conversion rings.
        if (i >= first + kRate / 20 && i <= last - kRate / 20)
            peak = qMax(peak, qAbs(int(m[i])));
    }
    // One second holds about a thousand periods. Asking for more than 500 keeps the median from
    // resting on a few of them.
    QVERIFY(periods.size() > 500);
    std::sort(periods.begin(), periods.end());
    const qint64 median = periods.at(periods.size() / 2);
    QVERIFY2(median == 44 || median == 45, qPrintable(QString::number(median))); // 44.1 at 1 kHz
    // Allows 5 percent around 6553.4, so a peak from 6226 to 6881 passes. Taking the left channel
    // alone would give about 13107, and adding up the channels without halving would do the same.
    QVERIFY2(qAbs(peak - amplitude / 2) < amplitude / 2 * 0.05, qPrintable(QString::number(peak)));
}

void LoopbackCaptureTest::fillsOnlyWhenNothingArrives_data()
{
    QTest::addColumn<QString>("sink");
    QTest::addColumn<bool>("suspended");

    // A suspended sink delivers nothing: the fill keeps time. An idle running one delivers
    // silence of its own: nothing may be added on top.
    QTest::newRow("suspended sink") << QStringLiteral("ci_asleep") << true;
    QTest::newRow("idle sink") << QStringLiteral("ci_sink") << false;
}

void LoopbackCaptureTest::fillsOnlyWhenNothingArrives()
{
    QFETCH(QString, sink);
    QFETCH(bool, suspended);

    QString module;
    if (suspended) {
        module = loadNullSink(sink, QStringLiteral("CI_Asleep"));
        QVERIFY(!module.isEmpty());
        // pactl prints nothing here, which the fixture cannot tell from a failure: ask after.
        fixture.pactl({QStringLiteral("suspend-sink"), sink, QStringLiteral("1")});
        const QString sinks = fixture.pactl(
            {QStringLiteral("list"), QStringLiteral("sinks"), QStringLiteral("short")});
        // A dot does not match a line break, so the name and SUSPENDED must stand in the same line
        // of the list; another sink's state cannot satisfy the check.
        QVERIFY2(QRegularExpression(QStringLiteral("\\b%1\\b.*SUSPENDED").arg(sink))
                     .match(sinks)
                     .hasMatch(),
                 qPrintable(sinks));
    }
    const auto unload = qScopeGuard([&] {
        if (!module.isEmpty())
            fixture.pactl({QStringLiteral("unload-module"), module});
    });

    LoopbackCapture capture(sink.toUtf8());
    Received got;
    got.attach(capture);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QElapsedTimer wall;
    wall.start();
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // Waits for 1.5 s of audio by its own count. If silence were added on top of what an idle sink
    // sends, these 66150 frames would be there after about 0.75 s, when the clock allows some
    // 33000, and the upper bound below would fail.
    QTRY_VERIFY_WITH_TIMEOUT(got.pcm.size() / 4 >= kRate * 3 / 2, 5000);
    capture.stop();
    const qint64 elapsedMs = wall.elapsed();
    QVERIFY(errors.isEmpty());

    QVERIFY(audibleFrames(got.pcm).isEmpty());
    const qint64 total = got.pcm.size() / 4;
    const qint64 clockFrames = elapsedMs * kRate / 1000;
    const QByteArray counts =
        QStringLiteral("%1 frames in %2 ms").arg(total).arg(elapsedMs).toUtf8();
    QVERIFY2(total <= clockFrames + kRate / 50, counts.constData());
    QVERIFY2(total >= clockFrames - kRate * 3 / 10, counts.constData());
    // Nothing but fills can arrive from a suspended sink, so each block is one fill: at least the
    // 120 ms gap, 5292 frames, and at most 300 ms, 13230 frames.
    if (suspended) {
        for (const qsizetype bytes : got.blocks) {
            const qint64 blockFrames = bytes / 4;
            QVERIFY2(blockFrames >= kRate * 120 / 1000 && blockFrames <= kRate * 300 / 1000,
                     qPrintable(QString::number(blockFrames)));
        }
    }
}

void LoopbackCaptureTest::resolvesTheEndpoint_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("label");

    QTest::newRow("named") << QByteArray("ci_second") << QStringLiteral("CI_Second_Output");
    // An empty id asks for whatever the server's default is, which here is the fixture's sink.
    QTest::newRow("default") << QByteArray() << PulseFixture::sinkDescription();
}

void LoopbackCaptureTest::resolvesTheEndpoint()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, label);

    LoopbackCapture capture(id);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // The endpoint is looked up after start() has returned, so the label is still the placeholder
    // here and the real name has to be waited for.
    QCOMPARE(capture.deviceLabel(), QStringLiteral("(default playback device)"));
    QTRY_COMPARE_WITH_TIMEOUT(capture.deviceLabel(), label, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!data.isEmpty(), 5000);
    QVERIFY(capture.isRunning());
    capture.stop();
    // The name outlives the run. No warning may have come either: finding the default device at
    // the start is not a change of device.
    QCOMPARE(capture.deviceLabel(), label);
    QVERIFY(errors.isEmpty());
    QVERIFY(warnings.isEmpty());
}

void LoopbackCaptureTest::chosenDeviceAbsentIsAnError_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QString>("named"); // as the message names it

    QTest::newRow("as it was listed")
        << QStringLiteral("Gone Output (chosen)") << QStringLiteral("Gone Output (chosen)");
    QTest::newRow("no name kept") << QString() << QStringLiteral("ci_gone");
}

void LoopbackCaptureTest::chosenDeviceAbsentIsAnError()
{
    QFETCH(QString, chosenName);
    QFETCH(QString, named);

    // Unplugged: the default device does not stand in for it, the recording is not silently
    // of something else.
    LoopbackCapture capture(QByteArray("ci_gone"), chosenName, {});
    Received got;
    got.attach(capture);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // start() itself succeeds, and the failure comes later as a signal. The second change of state
    // marks the end of the run, so by then the one error must have been reported.
    QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 5000);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("The playback device %1 is no longer available.").arg(named));
    // Not even silence may be delivered, or a recording of nothing would look like a working one.
    // The label stays the placeholder because no device was ever opened.
    QVERIFY(got.pcm.isEmpty());
    QCOMPARE(capture.deviceLabel(), QStringLiteral("(default playback device)"));

    // Plugged in again: the next start records from it.
    const QString module = fixture.addSink(QStringLiteral("ci_gone"), QStringLiteral("CI_Gone"));
    QVERIFY(!module.isEmpty());
    const auto unload = qScopeGuard([&] { fixture.unloadModule(module); });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(!got.pcm.isEmpty(), 5000);
    QCOMPARE(capture.deviceLabel(), QStringLiteral("CI_Gone"));
    capture.stop();
    // Still the single error of the first run: the same capture object can be started again after
    // a failed run, and the second run adds none.
    QCOMPARE(errors.size(), 1);
}

void LoopbackCaptureTest::followsTheDefaultDevice()
{
    const QString module =
        fixture.addSink(QStringLiteral("ci_next"), QStringLiteral("CI_Next_Output"));
    QVERIFY(!module.isEmpty());
    // The default goes back to the fixture's sink before the module is unloaded, so the server
    // does not have to choose a new default by itself and later tests find the one they expect.
    const auto restore = qScopeGuard([&] {
        fixture.pactl({QStringLiteral("set-default-sink"), PulseFixture::sinkName()});
        fixture.unloadModule(module);
    });
    // Two seconds of a loud 1 kHz tone: the recording of the old sink has none of it.
    const QByteArray tone = sineWave(kRate * 2, kRate, 1000, 12000);
    const QString wav = dir.filePath(QStringLiteral("next-tone.wav"));
    QVERIFY(writeWav(wav, tone, kRate, 2));

    // The braces are needed: with round ones the line would declare a function and not create a
    // capture.
    LoopbackCapture capture{QByteArray()};
    Received got;
    got.attach(capture);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(!got.blocks.isEmpty(), 5000);
    QTRY_COMPARE(capture.deviceLabel(), PulseFixture::sinkDescription());

    // The tone already plays on the new sink when the default changes. The two seconds have to
    // cover the switch plus the kRate / 10 audible frames, 100 ms, waited for below.
    const auto player = play(wav, QStringLiteral("ci_next"));
    QElapsedTimer changed;
    changed.start();
    QVERIFY(
        !fixture.pactl({QStringLiteral("set-default-sink"), QStringLiteral("ci_next")}).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(audibleFrames(got.pcm).size() > kRate / 10, 5000);
    const qint64 followedMs = changed.elapsed();
    qDebug() << "the new default's audio arrived" << followedMs << "ms after the change";
    // The switch is reported once and as a warning, because the run goes on: the capture is still
    // running and has raised no error.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().first().toString(),
             QStringLiteral("The default playback device is now CI_Next_Output."));
    QCOMPARE(capture.deviceLabel(), QStringLiteral("CI_Next_Output"));
    QVERIFY(capture.isRunning());
    capture.stop();
    QVERIFY(errors.isEmpty());
    // The rest of the tone is not needed.
    player->kill();
    player->waitForFinished(3000);
}

void LoopbackCaptureTest::serverDeathReportsAndFreshStartRecords()
{
    // A server of this test's own, so that the others keep theirs.
    PulseFixture own;
    QString error;
    QVERIFY2(own.start(&error, PulseFixture::ChildrenOnly), qPrintable(error));
    const LoopbackCapture::Options options{own.address()};
    LoopbackCapture capture(QByteArray(), QString(), options);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(!data.isEmpty(), 5000);

    // The server goes away only after data has come in, so the message is the one for a lost
    // connection and not the one for a server that could not be reached.
    own.kill();
    QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 5000);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral(
                 "Loopback capture ended because the connection to the sound server was lost."));

    // The options with the address taken before the kill serve the new capture too, so the revived
    // server has to listen at the same address.
    QVERIFY2(own.revive(&error), qPrintable(error));
    const QString wav = dir.filePath(QStringLiteral("after-restart.wav"));
    QVERIFY(writeWav(wav, counterSignal(1, kRate / 2), kRate, 2));
    LoopbackCapture fresh(QByteArray(), QString(), options);
    Received got;
    got.attach(fresh);
    QSignalSpy freshErrors(&fresh, &AudioCapture::errorOccurred);
    QVERIFY(fresh.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(!got.blocks.isEmpty(), 5000);
    // Goes through this test's own fixture, since the class's play() would send the audio to the
    // shared server.
    const auto player = own.play(wav, PulseFixture::sinkName(), 100);
    QTRY_COMPARE_WITH_TIMEOUT(counterRun(got.pcm, 1), qint64(kRate / 2), 10000);
    fresh.stop();
    QVERIFY(freshErrors.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), QProcess::NotRunning, 5000);
}

void LoopbackCaptureTest::unreachableServerReportsAndStops_data()
{
    QTest::addColumn<bool>("byEnvironment"); // else through the capture's options
    QTest::newRow("address from the environment") << true;
    QTest::newRow("address given to the capture") << false;
}

// The message names the cause in libpulse's own words, not a number.
void LoopbackCaptureTest::unreachableServerReportsAndStops()
{
    QFETCH(bool, byEnvironment);
    // A fresh socket path where nothing listens.
    const QByteArray address =
        "unix:" + dir.filePath(QStringLiteral("no-server-%1").arg(byEnvironment)).toLocal8Bit();
    // The variable belongs to the whole process and later tests connect by it, so the guard puts
    // it back even if a check fails. The flag in the path gives each row a socket name of its own.
    const QByteArray server = qgetenv("PULSE_SERVER");
    const auto restore = qScopeGuard([&] { qputenv("PULSE_SERVER", server); });
    LoopbackCapture::Options options;
    if (byEnvironment)
        qputenv("PULSE_SERVER", address);
    else
        options.server = address;

    QVERIFY(LoopbackCapture::availableEndpoints(options.server).isEmpty());

    LoopbackCapture capture(QByteArray("ci_sink"), QString(), options);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // A run that fails by itself still goes through both changes, true and then false, and frees
    // the caller from calling stop().
    QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 5000);
    QCOMPARE(running.at(0).first().toBool(), true);
    QCOMPARE(running.at(1).first().toBool(), false);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Cannot reach the sound server: ") +
                 QString::fromUtf8(pa_strerror(PA_ERR_CONNECTIONREFUSED)));
    QVERIFY(!capture.isRunning());
    // Stopping a run that has already ended must do nothing, above all not announce its end a
    // second time.
    capture.stop();
    QCOMPARE(running.size(), 2);
    QVERIFY(data.isEmpty());
}

void LoopbackCaptureTest::vanishingDeviceReportsAndStops()
{
    const QString module = loadNullSink(QStringLiteral("ci_unplug"), QStringLiteral("CI_Unplug"));
    QVERIFY(!module.isEmpty());
    LoopbackCapture capture(QByteArray("ci_unplug"));
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // Data must flow before the sink is unloaded. Without that wait the device could be missing at
    // the start, which is a different error with a different text.
    QTRY_VERIFY_WITH_TIMEOUT(!data.isEmpty(), 5000);
    QTRY_COMPARE(capture.deviceLabel(), QStringLiteral("CI_Unplug"));

    fixture.pactl({QStringLiteral("unload-module"), module});
    QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 5000);
    QCOMPARE(running.at(1).first().toBool(), false);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral(
                 "Loopback capture ended because the playback device is no longer available."));
    QVERIFY(!capture.isRunning());
    capture.stop();
    QCOMPARE(running.size(), 2);
}

void LoopbackCaptureTest::stopDuringHungConnectReturnsPromptly()
{
    // A server that takes the connection and never answers.
    QLocalServer silent;
    // An absolute path makes QLocalServer listen at exactly that socket, so the same path can go
    // into the address for libpulse.
    const QString path = dir.filePath(QStringLiteral("silent-server"));
    QVERIFY(silent.listen(path));
    const QByteArray server = qgetenv("PULSE_SERVER");
    const auto restore = qScopeGuard([&] { qputenv("PULSE_SERVER", server); });
    qputenv("PULSE_SERVER", "unix:" + path.toLocal8Bit());

    LoopbackCapture capture(QByteArray("ci_sink"));
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // Makes sure that the capture has reached the server and is waiting for an answer. Stopping
    // earlier would only test a run that has not begun to connect.
    QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 5000);
    QVERIFY(capture.isRunning());

    QElapsedTimer timer;
    timer.start();
    capture.stop();
    // The limit is far above what a stop needs, and low enough to fail if stop() waited for the
    // connection attempt to run into a timeout.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!capture.isRunning());
    QCOMPARE(running.size(), 2);
    QCOMPARE(running.at(1).first().toBool(), false);
    // Gives an end that might still be queued the chance to arrive; the count must stay at 2.
    // Being stopped by the caller is no error either.
    QCoreApplication::processEvents();
    QCOMPARE(running.size(), 2);
    QVERIFY(errors.isEmpty());
}

void LoopbackCaptureTest::stopEndsTheRunOnceAndRepeats()
{
    const QString fds = QStringLiteral("/proc/self/fd");
    const QString threads = QStringLiteral("/proc/self/task");
    // Counted before the capture exists, so whatever it keeps open or running after its last stop
    // shows up in the comparison at the end.
    const int fdsBefore = entriesIn(fds);
    const int threadsBefore = entriesIn(threads);

    LoopbackCapture capture(QByteArray("ci_sink"));
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    for (int i = 0; i < 20; ++i) {
        QVERIFY(capture.start(AudioFormat{kRate, 2}));
        QVERIFY(capture.isRunning());
        // Every other run is stopped before its stream is even up.
        if (i % 2 == 0) {
            // The spy gathers blocks of all runs, so a run of its own is proven only by growth
            // beyond the count so far.
            const qsizetype before = data.size();
            QTRY_VERIFY_WITH_TIMEOUT(data.size() > before, 5000);
        }
        QElapsedTimer timer;
        timer.start();
        capture.stop();
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!capture.isRunning());
        // Checked without returning to the event loop, so the change to false must have been
        // signalled by the time stop() returns. After the first run the count is 2, after the
        // twentieth 40.
        QCOMPARE(running.size(), 2 * (i + 1));
        QCOMPARE(running.last().first().toBool(), false);
    }
    // Nothing of a stopped run comes through afterwards, and nothing is reported twice.
    const qsizetype blocks = data.size();
    // Lets the event loop run, so that blocks left in the queue by a stopped run would be
    // delivered now and change the count.
    QTest::qWait(100);
    QCOMPARE(data.size(), blocks);
    QCOMPARE(running.size(), 40);
    for (int i = 0; i < running.size(); ++i)
        QCOMPARE(running.at(i).first().toBool(), i % 2 == 0);
    QVERIFY(errors.isEmpty());

    // Objects handed to deleteLater() wait for a return to the event loop that called it, which
    // does not happen inside a test, so their deletion is forced here. After that no worker may be
    // left among the capture's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(capture.findChildren<LoopbackWorker *>().size(), 0);
    // Helper threads of the toolkit may come and go; twenty runs must leave nothing behind.
    QVERIFY2(entriesIn(fds) <= fdsBefore, qPrintable(QString::number(entriesIn(fds) - fdsBefore)));
    QVERIFY2(entriesIn(threads) <= threadsBefore,
             qPrintable(QString::number(entriesIn(threads) - threadsBefore)));
}

void LoopbackCaptureTest::blockedGuiThreadLosesNoAudio()
{
    const qint64 frames = kRate * 3;
    const qint64 first = 1000;
    const QString wav = dir.filePath(QStringLiteral("long-counter.wav"));
    QVERIFY(writeWav(wav, counterSignal(first, frames), kRate, 2));

    LoopbackCapture capture(QByteArray("ci_sink"));
    Received got;
    got.attach(capture);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(!got.blocks.isEmpty(), 5000);

    const auto player = play(wav, PulseFixture::sinkName());
    // Blocks the thread only once the signal has begun to arrive, so the stall falls into the
    // middle of the audio: 2 s of the 3 s played.
    QTRY_VERIFY_WITH_TIMEOUT(counterRun(got.pcm, first) > 0, 5000);
    // The GUI thread does not come back to its event loop for 2 s, deliberately.
    QElapsedTimer stall;
    stall.start();
    // Being volatile keeps the compiler from dropping the counting. The loop spins on purpose,
    // since QTest::qWait would handle events and the blocks would be taken in as usual.
    volatile quint64 spins = 0;
    while (stall.elapsed() < 2000)
        spins = spins + 1;
    // What was recorded meanwhile has to be waiting and arrive in order. All 132300 frames are
    // wanted, and one dropped during the stall would give -1.
    QTRY_COMPARE_WITH_TIMEOUT(counterRun(got.pcm, first), frames, 10000);
    capture.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), QProcess::NotRunning, 5000);
    QCOMPARE(counterRun(got.pcm, first), frames);
}

void LoopbackCaptureTest::deliversInRounds()
{
    // The server sends its pieces every few milliseconds; handed on one by one, each would
    // wake the GUI thread. They come in rounds of about 100 ms instead.
    LoopbackCapture capture(QByteArray("ci_sink"));
    Received got;
    got.attach(capture);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(got.blocks.size() >= 12, 5000);
    capture.stop();
    // At least eleven sizes remain. The median is judged because a round that stop() cuts short,
    // or one that a busy machine delays, should not decide the result.
    QVector<qsizetype> sizes = got.blocks.mid(1); // the first round may be cut short
    std::sort(sizes.begin(), sizes.end());
    const qint64 medianFrames = sizes.at(sizes.size() / 2) / 4;
    // The limit is 80 ms, 3528 frames, a little under the intended round. Pieces of a few
    // milliseconds would be hundreds of frames and fail clearly.
    QVERIFY2(medianFrames >= kRate * 80 / 1000, qPrintable(QString::number(medianFrames)));
}

void LoopbackCaptureTest::convertedRunEndsWithTheConverterTail_data()
{
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<bool>("stopAtOnce");
    // Stopped while the run still waits for more, or after the silence fill took over.
    QTest::newRow("stopped at once") << qint64(48000) << true;
    QTest::newRow("stopped after a gap") << qint64(12345) << false;
}

void LoopbackCaptureTest::convertedRunEndsWithTheConverterTail()
{
    // Converted here, the filter holds back its last milliseconds: they come before the silence
    // of a gap, and at the latest before stop() returns, so the sound ends where it ended.
    QFETCH(qint64, frames);
    QFETCH(bool, stopAtOnce);
    LoopbackCapture::Options options;
    // Replaces the device: the capture gets a new endpoint from this function and owns it. The
    // frame count is copied into the lambda, so it does not depend on this test's variable.
    options.endpoint = [frames](const std::atomic_bool *) {
        return std::make_unique<SteadyEndpoint>(frames);
    };
    LoopbackCapture capture(QByteArray(), QString(), options);
    Received got;
    got.attach(capture);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    // The length after conversion, rounded down: 48000 frames become 44100, and 12345 become
    // 11341.
    const qint64 expected = frames * kRate / 48000;
    // In the first row the first block is enough, and stop() has to bring the rest. In the second
    // the total must pass the sound by 2205 frames, 50 ms, which only the silence fill can supply.
    if (stopAtOnce)
        QTRY_VERIFY(!got.blocks.isEmpty());
    else
        QTRY_VERIFY(got.pcm.size() / 4 > expected + kRate / 20);
    capture.stop();
    const qint64 sounding = soundingFrames(got.pcm);
    // Allows 20 frames, under half a millisecond, for the filter's edge. If the converter's tail
    // were lost, the sound would end early; if it came after the silence, the last sounding frame
    // would lie far too late.
    QVERIFY2(qAbs(sounding - expected) <= 20,
             qPrintable(QStringLiteral("%1 frames sound of %2").arg(sounding).arg(expected)));
}

// Creates a QCoreApplication, which gives the tests the event loop they need without a display.
// The moc output is included below because the class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(LoopbackCaptureTest)
#include "tst_loopbackcapture.moc"
