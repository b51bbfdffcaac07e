#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include "capture/qtaudiocapture.h"
#include "pulsefixture.h"
#include "testsignals.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <pulse/def.h>
#include <pulse/error.h>

namespace {

constexpr int kRate = 44100;
// The counter starts above zero so that it cannot be mistaken for silence.
constexpr qint64 kCounterBase = 1000;

// Stereo frames whose left channel holds the low and right channel the high 16 bits of a
// per-frame counter.
QByteArray counterSignal(qint64 frames)
{
    QByteArray out(int(frames * 4), Qt::Uninitialized);
    for (qint64 n = 0; n < frames; ++n) {
        const quint32 v = quint32(kCounterBase + n);
        qToLittleEndian<quint16>(quint16(v & 0xffff), out.data() + 4 * n);
        qToLittleEndian<quint16>(quint16(v >> 16), out.data() + 4 * n + 2);
    }
    return out;
}

qint64 counterAt(const QByteArray &stereo, qint64 frame)
{
    const char *p = stereo.constData() + 4 * frame;
    return qint64(qFromLittleEndian<quint16>(p)) |
           (qint64(qFromLittleEndian<quint16>(p + 2)) << 16);
}

struct CounterCheck
{
    qint64 first = -1;     // frame index of the counter's first value
    qint64 contiguous = 0; // counter frames in order from there
    qint64 playerGaps = 0; // silent frames between them
    QString fault;
};

// Finds the counter's first value and follows it while every next frame is the next value.
CounterCheck checkCounter(const QByteArray &stereo, qint64 expectedFrames)
{
    CounterCheck c;
    const qint64 frames = stereo.size() / 4;
    for (qint64 i = 0; i < frames; ++i) {
        if (counterAt(stereo, i) == kCounterBase) {
            c.first = i;
            break;
        }
    }
    if (c.first < 0) {
        c.fault = QStringLiteral("counter start not found");
        return c;
    }
    for (qint64 i = c.first; i < frames && c.contiguous < expectedFrames; ++i) {
        const qint64 v = counterAt(stereo, i);
        // Silence inside the counter is the player running late on a busy machine: it
        // delays the signal but loses nothing, unlike a capture fault.
        if (v == 0) {
            ++c.playerGaps;
            continue;
        }
        if (v != kCounterBase + c.contiguous) {
            c.fault = QStringLiteral("frame %1 holds %2, expected %3")
                          .arg(i)
                          .arg(v)
                          .arg(kCounterBase + c.contiguous);
            break;
        }
        ++c.contiguous;
    }
    return c;
}

// paplay with room for a busy machine: the fixture's tight latency lets the player underrun
// when other tests load the CPU.
std::unique_ptr<QProcess> play(const PulseFixture &fixture, const QString &wav,
                               const QString &sink = PulseFixture::sinkName())
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(fixture.environment());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral("paplay"),
             {QStringLiteral("-d"), sink, QStringLiteral("--latency-msec=300"), wav});
    return p;
}

// What an input capture says when no sound server answers.
QString unreachable()
{
    return QStringLiteral("Cannot reach the sound server: ") +
           QString::fromUtf8(pa_strerror(PA_ERR_CONNECTIONREFUSED));
}

} // namespace

// A device stream at 48 kHz, as a device that keeps its own rate delivers it: `frames` frames
// at a steady level in rounds of 100 ms, from the event loop once it is open, then nothing.
class SteadyStream final : public InputDeviceStream
{
public:
    explicit SteadyStream(qint64 frames) : m_frames(frames) {}

    bool open(const QByteArray &, const AudioFormat &, qint64, Opened *opened, Failure *,
              int *) override
    {
        opened->description = QStringLiteral("Stand-in");
        opened->format.setSampleFormat(QAudioFormat::Int16);
        opened->format.setSampleRate(48000);
        opened->format.setChannelCount(2);
        // One event per round, as a stream's thread queues them; a stream closed in between
        // sends no more.
        for (qint64 sent = 0; sent < m_frames; sent += 4800) {
            const qint64 n = std::min<qint64>(4800, m_frames - sent);
            QTimer::singleShot(0, this, [this, n] {
                QByteArray block(qsizetype(n * 4), Qt::Uninitialized);
                for (qint64 i = 0; i < n * 2; ++i)
                    qToLittleEndian<qint16>(8000, block.data() + 2 * i);
                emit bytesRead(block);
            });
        }
        return true;
    }
    void close() override {}
    QString errorText(int) const override { return QString(); }

private:
    qint64 m_frames;
};

class QtAudioCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordsFromTheDefaultDevice_data();
    void recordsFromTheDefaultDevice();
    void explicitDeviceThenRemoved();
    void vanishingDeviceIsAnErrorNamingIt();
    void stopAndRestartSignals();
    void convertsToTargetFormat_data();
    void convertsToTargetFormat();
    void survivesStalledGuiThread();
    void overloadPrecedesItsBlock();
    void deliversInRounds();
    void stopDeliversTheConverterTail_data();
    void stopDeliversTheConverterTail();
    void stopFromInsideABlockDeliversNoMore();
    void unreachableServerNamesTheCause();
    // Restarts the server: last, as it takes the devices initTestCase added with it.
    void serverDeathIsAnErrorAndAFreshStartRecords();

private:
    // Collects every block of a running capture.
    struct Recording
    {
        QByteArray data;
        int blocks = 0;
        int badBlocks = 0; // empty or not whole frames
        int largestBlock = 0;
    };
    void collect(QtAudioCapture &capture, Recording &rec, int frameBytes);
    bool waitForInputListed(const QString &description, bool listed);

    PulseFixture fixture;
    QTemporaryDir dir;
    QString counterWav;
    qint64 counterFrames = kRate; // one second
};

void QtAudioCaptureTest::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
    QVERIFY(dir.isValid());
    counterWav = dir.filePath(QStringLiteral("counter.wav"));
    QVERIFY(writeWav(counterWav, counterSignal(counterFrames), kRate, 2));
    QVERIFY(waitForInputListed(PulseFixture::sourceDescription(), true));

    // A device whose own format is 32-bit float at 48 kHz stereo.
    QVERIFY(!fixture
                 .pactl({"load-module", "module-null-sink", "sink_name=ci_float_sink",
                         "format=float32le", "rate=48000", "channels=2", "norewinds=1",
                         "sink_properties=device.description=CI_Float_Output"})
                 .isNull());
    QVERIFY(!fixture
                 .pactl({"load-module", "module-remap-source", "master=ci_float_sink.monitor",
                         "source_name=ci_float_mic", "format=float32le", "rate=48000", "channels=2",
                         "source_properties=device.description=CI_Float_Mic"})
                 .isNull());
    QVERIFY(waitForInputListed(QStringLiteral("CI_Float_Mic"), true));
}

void QtAudioCaptureTest::collect(QtAudioCapture &capture, Recording &rec, int frameBytes)
{
    connect(&capture, &AudioCapture::dataReady, this, [&rec, frameBytes](const QByteArray &b) {
        ++rec.blocks;
        rec.largestBlock = qMax(rec.largestBlock, int(b.size()));
        if (b.isEmpty() || b.size() % frameBytes != 0)
            ++rec.badBlocks;
        rec.data += b;
    });
}

bool QtAudioCaptureTest::waitForInputListed(const QString &description, bool listed)
{
    const auto present = [&description] {
        for (const QAudioDevice &d : QtAudioCapture::availableDevices())
            if (d.description() == description)
                return true;
        return false;
    };
    QElapsedTimer t;
    t.start();
    while (present() != listed) {
        if (t.elapsed() > 10000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void QtAudioCaptureTest::recordsFromTheDefaultDevice_data()
{
    QTest::addColumn<QByteArray>("deviceId");
    QTest::newRow("empty id") << QByteArray();
    QTest::newRow("id of the default device") << PulseFixture::sourceName().toUtf8();
}

void QtAudioCaptureTest::recordsFromTheDefaultDevice()
{
    QFETCH(QByteArray, deviceId);
    QtAudioCapture capture(deviceId);
    QCOMPARE(capture.deviceLabel(), QStringLiteral("(no input device)"));
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    Recording rec;
    collect(capture, rec, 4);

    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QVERIFY(capture.isRunning());
    QCOMPARE(capture.deviceLabel(), PulseFixture::sourceDescription());
    auto player = play(fixture, counterWav);
    QTRY_VERIFY_WITH_TIMEOUT(checkCounter(rec.data, counterFrames).contiguous == counterFrames,
                             10000);
    capture.stop();
    QCOMPARE(rec.badBlocks, 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(warnings.count(), 0);
    // The resolved device stays on show after the run.
    QCOMPARE(capture.deviceLabel(), PulseFixture::sourceDescription());
    player->waitForFinished(5000);
}

void QtAudioCaptureTest::explicitDeviceThenRemoved()
{
    const QString sink =
        fixture.pactl({"load-module", "module-null-sink", "sink_name=ci_sink2", "norewinds=1",
                       "sink_properties=device.description=CI_Second_Output"});
    QVERIFY(!sink.isNull());
    const QString mic = fixture.pactl({"load-module", "module-remap-source",
                                       "master=ci_sink2.monitor", "source_name=ci_mic2",
                                       "source_properties=device.description=CI_Second_Mic"});
    QVERIFY(!mic.isNull());
    QVERIFY(waitForInputListed(QStringLiteral("CI_Second_Mic"), true));
    QByteArray id;
    for (const QAudioDevice &d : QtAudioCapture::availableDevices())
        if (d.description() == QLatin1String("CI_Second_Mic"))
            id = d.id();

    QtAudioCapture capture(id);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    Recording rec;
    collect(capture, rec, 4);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(capture.deviceLabel(), QStringLiteral("CI_Second_Mic"));
    // Played into the second sink, so only the chosen device hears it.
    auto player = play(fixture, counterWav, QStringLiteral("ci_sink2"));
    QTRY_VERIFY_WITH_TIMEOUT(checkCounter(rec.data, counterFrames).contiguous == counterFrames,
                             10000);
    capture.stop();
    player->waitForFinished(5000);

    // pactl prints nothing on success; the device list tells.
    fixture.pactl({"unload-module", mic.trimmed()});
    QVERIFY(waitForInputListed(QStringLiteral("CI_Second_Mic"), false));
    // Gone: no other device stands in for it. The message names it as it was chosen.
    QtAudioCapture chosen(id, QStringLiteral("Second mic (chosen)"), {});
    QSignalSpy chosenErrors(&chosen, &AudioCapture::errorOccurred);
    QVERIFY(!chosen.start(AudioFormat{kRate, 2}));
    QVERIFY(!chosen.isRunning());
    QCOMPARE(chosenErrors.count(), 1);
    QCOMPARE(chosenErrors.at(0).at(0).toString(),
             QStringLiteral("The input device Second mic (chosen) is no longer available."));
    QCOMPARE(chosen.deviceLabel(), QStringLiteral("(no input device)"));
    // Without a chosen name, as it was last seen.
    QVERIFY(!capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("The input device CI_Second_Mic is no longer available."));

    // Back: the same capture records from it again.
    const QString back = fixture.pactl({"load-module", "module-remap-source",
                                        "master=ci_sink2.monitor", "source_name=ci_mic2",
                                        "source_properties=device.description=CI_Second_Mic"});
    QVERIFY(!back.isNull());
    const auto unload = qScopeGuard([&] {
        fixture.pactl({"unload-module", back.trimmed()});
        fixture.pactl({"unload-module", sink.trimmed()});
    });
    Recording again;
    collect(chosen, again, 4);
    QVERIFY(chosen.start(AudioFormat{kRate, 2}));
    QCOMPARE(chosen.deviceLabel(), QStringLiteral("CI_Second_Mic"));
    auto replayer = play(fixture, counterWav, QStringLiteral("ci_sink2"));
    QTRY_VERIFY_WITH_TIMEOUT(checkCounter(again.data, counterFrames).contiguous == counterFrames,
                             10000);
    chosen.stop();
    replayer->waitForFinished(5000);
    QCOMPARE(chosenErrors.count(), 1);
}

void QtAudioCaptureTest::vanishingDeviceIsAnErrorNamingIt()
{
    // While recording, the chosen device goes. The server would carry the stream over to its
    // default source, and the recording would go on from a device nobody chose.
    QtAudioCapture capture(PulseFixture::sourceName().toUtf8());
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    Recording rec;
    collect(capture, rec, 4);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(rec.blocks > 0, 5000);
    const auto replug = qScopeGuard([this] { fixture.replugMic(); });
    QVERIFY(fixture.unplugMic());
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 5000);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("The input device CI_Virtual_Mic is no longer available."));
    // Nothing comes from anywhere else afterwards.
    const int blocks = rec.blocks;
    QTest::qWait(300);
    QCOMPARE(rec.blocks, blocks);
    capture.stop();
}

void QtAudioCaptureTest::stopAndRestartSignals()
{
    QtAudioCapture capture({});
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);

    capture.stop();
    QCOMPARE(running.count(), 0);
    QVERIFY(!capture.isRunning());

    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QVERIFY(capture.start(AudioFormat{kRate, 1}));
    QCOMPARE(running.count(), 3);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    QCOMPARE(running.at(1).at(0).toBool(), false);
    QCOMPARE(running.at(2).at(0).toBool(), true);
    QVERIFY(capture.isRunning());

    capture.stop();
    capture.stop();
    QCOMPARE(running.count(), 4);
    QCOMPARE(running.at(3).at(0).toBool(), false);
    QVERIFY(!capture.isRunning());

    // Nothing is delivered after a stop, even what was already read.
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QTest::qWait(200);
    QCOMPARE(data.count(), 0);
    QCOMPARE(errors.count(), 0);

    // The destructor stops a running capture and says so.
    auto dying = std::make_unique<QtAudioCapture>(QByteArray());
    QSignalSpy dyingRunning(dying.get(), &AudioCapture::runningChanged);
    QVERIFY(dying->start(AudioFormat{kRate, 2}));
    dying.reset();
    QCOMPARE(dyingRunning.count(), 2);
    QCOMPARE(dyingRunning.at(1).at(0).toBool(), false);
}

void QtAudioCaptureTest::convertsToTargetFormat_data()
{
    QTest::addColumn<QByteArray>("deviceId");
    QTest::addColumn<QString>("sink");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("levelTolerance");
    const QString sink = PulseFixture::sinkName();
    QTest::newRow("44100 mono") << QByteArray() << sink << 44100 << 1 << 0;
    QTest::newRow("48000 mono") << QByteArray() << sink << 48000 << 1 << 8;
    QTest::newRow("32000 stereo") << QByteArray() << sink << 32000 << 2 << 8;
    QTest::newRow("float 48000 stereo device to 44100 mono")
        << QByteArrayLiteral("ci_float_mic") << QStringLiteral("ci_float_sink") << 44100 << 1 << 40;
}

void QtAudioCaptureTest::convertsToTargetFormat()
{
    QFETCH(QByteArray, deviceId);
    QFETCH(QString, sink);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, levelTolerance);

    // 0.2 s of silence, one second at a constant level, 0.2 s of silence.
    const int pad = kRate / 5;
    QByteArray pcm(pad * 4, '\0');
    QByteArray tone(kRate * 4, Qt::Uninitialized);
    for (int i = 0; i < kRate * 2; ++i)
        qToLittleEndian<qint16>(8000, tone.data() + 2 * i);
    pcm += tone + QByteArray(pad * 4, '\0');
    const QString wav = dir.filePath(QStringLiteral("level.wav"));
    QVERIFY(writeWav(wav, pcm, kRate, 2));

    QtAudioCapture capture(deviceId);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    Recording rec;
    const int frameBytes = 2 * channels;
    collect(capture, rec, frameBytes);
    QVERIFY(capture.start(AudioFormat{rate, channels}));
    if (!deviceId.isEmpty())
        QCOMPARE(capture.deviceLabel(), QStringLiteral("CI_Float_Mic"));
    auto player = play(fixture, wav, sink);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), QProcess::NotRunning, 10000);
    // The level's end must have come through, and some silence after it.
    const int tolerance = qMax(levelTolerance, 1);
    const auto levelFrames = [&rec, frameBytes, tolerance] {
        qint64 n = 0;
        for (int i = 0; i + 1 < rec.data.size(); i += 2)
            if (qAbs(qFromLittleEndian<qint16>(rec.data.constData() + i) - 8000) <= tolerance)
                ++n;
        return n / (frameBytes / 2);
    };
    const auto tailSilence = [&rec] {
        return rec.data.size() >= 200 && rec.data.endsWith(QByteArray(200, '\0'));
    };
    QTRY_VERIFY_WITH_TIMEOUT(levelFrames() > 0 && tailSilence(), 10000);
    capture.stop();

    QVERIFY(rec.blocks > 0);
    QCOMPARE(rec.badBlocks, 0);
    // One second of signal gives one second of frames at the target rate.
    const qint64 frames = levelFrames();
    QVERIFY2(qAbs(frames - rate) <= rate / 200, qPrintable(QString::number(frames)));
    QCOMPARE(errors.count(), 0);
}

void QtAudioCaptureTest::survivesStalledGuiThread()
{
    const qint64 frames = 5 * kRate;
    const QString wav = dir.filePath(QStringLiteral("long-counter.wav"));
    QVERIFY(writeWav(wav, counterSignal(frames), kRate, 2));

    QtAudioCapture capture({});
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    Recording rec;
    collect(capture, rec, 4);
    qint64 beforeStall = -1;
    qint64 afterStall = -1;
    connect(&capture, &AudioCapture::dataReady, this, [&] {
        if (beforeStall >= 0 || checkCounter(rec.data, 1).contiguous == 0)
            return;
        // Once the signal flows, block the GUI thread for 2 s a little later.
        beforeStall = 0;
        QTimer::singleShot(500, this, [&] {
            beforeStall = checkCounter(rec.data, frames).contiguous;
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 2000) {
            }
            afterStall = checkCounter(rec.data, frames).contiguous;
        });
    });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    auto player = play(fixture, wav);
    const auto settled = [&rec, frames] {
        const CounterCheck c = checkCounter(rec.data, frames);
        return c.contiguous == frames || (c.first >= 0 && !c.fault.isEmpty());
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
    capture.stop();
    const CounterCheck check = checkCounter(rec.data, frames);
    if (!check.fault.isEmpty()) {
        const qint64 at = check.first + check.contiguous;
        QStringList around;
        for (qint64 i = qMax<qint64>(0, at - 3); i < qMin<qint64>(rec.data.size() / 4, at + 3000);
             i += (i < at + 3 ? 1 : 250))
            around << QString::number(i) + ":" + QString::number(counterAt(rec.data, i));
        qDebug() << around.join(' ') << beforeStall << afterStall;
    }
    if (check.playerGaps > 0) {
        qDebug() << "player ran late for" << check.playerGaps << "frames";
    }
    QVERIFY2(check.fault.isEmpty(), qPrintable(check.fault));
    QCOMPARE(check.contiguous, frames);
    // The stall fell in the middle of the signal.
    QVERIFY(beforeStall > 0);
    QCOMPARE(afterStall, beforeStall);
    QVERIFY(beforeStall + 2 * kRate < frames);
    // The device was drained during the stall, not read in one piece after it.
    QVERIFY2(rec.largestBlock <= kRate / 2 * 4, qPrintable(QString::number(rec.largestBlock)));
    QCOMPARE(rec.badBlocks, 0);
    QCOMPARE(errors.count(), 0);
    player->waitForFinished(5000);
}

void QtAudioCaptureTest::overloadPrecedesItsBlock()
{
    // A half-scale tone made loud by +12 dB of input gain; the limiter keeps it below full
    // scale, so any sample above the threshold in a block marks an over in that block.
    CaptureConfig loud;
    loud.inputGainDb = 12.0;
    loud.softLimit = true;
    const int frames = kRate / 2;
    QByteArray pcm(kRate / 5 * 4, '\0');
    QByteArray tone(frames * 4, Qt::Uninitialized);
    for (int n = 0; n < frames; ++n) {
        const qint16 v = (n / 50) % 2 ? 16000 : -16000;
        qToLittleEndian<qint16>(v, tone.data() + 4 * n);
        qToLittleEndian<qint16>(v, tone.data() + 4 * n + 2);
    }
    pcm += tone;
    const QString wav = dir.filePath(QStringLiteral("loud.wav"));
    QVERIFY(writeWav(wav, pcm, kRate, 2));

    QtAudioCapture capture(loud, {});
    QStringList events; // "over", "loud" or "quiet" per signal
    connect(&capture, &AudioCapture::overloadDetected, this, [&events] { events << "over"; });
    connect(&capture, &AudioCapture::dataReady, this, [&events](const QByteArray &b) {
        bool loud = false;
        for (int i = 0; i + 1 < b.size() && !loud; i += 2)
            loud = qAbs(qFromLittleEndian<qint16>(b.constData() + i)) > 29203;
        events << (loud ? "loud" : "quiet");
    });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    auto player = play(fixture, wav);
    QTRY_VERIFY_WITH_TIMEOUT(events.count(QStringLiteral("loud")) >= 3, 10000);
    capture.stop();
    player->waitForFinished(5000);

    for (int i = 0; i < events.size(); ++i) {
        if (events[i] == QLatin1String("loud"))
            QVERIFY2(i > 0 && events[i - 1] == QLatin1String("over"), qPrintable(events.join(' ')));
        if (events[i] == QLatin1String("over"))
            QVERIFY2(i + 1 < events.size() && events[i + 1] != QLatin1String("over"),
                     qPrintable(events.join(' ')));
    }
    QCOMPARE(capture.deviceLabel(), PulseFixture::sourceDescription());
}

void QtAudioCaptureTest::deliversInRounds()
{
    // The device notifies every few tens of milliseconds; the GUI thread hears of its audio
    // in rounds of about 100 ms.
    QtAudioCapture capture({});
    QVector<qsizetype> sizes;
    connect(&capture, &AudioCapture::dataReady, this,
            [&sizes](const QByteArray &b) { sizes.append(b.size()); });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(sizes.size() >= 12, 5000);
    capture.stop();
    sizes.removeFirst(); // the first round may be cut short
    std::sort(sizes.begin(), sizes.end());
    const qint64 medianFrames = sizes.at(sizes.size() / 2) / 4;
    QVERIFY2(medianFrames >= kRate * 80 / 1000, qPrintable(QString::number(medianFrames)));
}

// A fresh socket path where nothing listens: libpulse's own words, not a number.
void QtAudioCaptureTest::unreachableServerNamesTheCause()
{
    QtAudioCapture capture(QByteArray(), QString(),
                           {"unix:" + dir.filePath(QStringLiteral("no-server")).toLocal8Bit()});
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QVERIFY(!capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), unreachable());
    QVERIFY(running.isEmpty());
    QVERIFY(!capture.isRunning());
}

void QtAudioCaptureTest::serverDeathIsAnErrorAndAFreshStartRecords()
{
    QtAudioCapture capture({});
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QTRY_VERIFY_WITH_TIMEOUT(!data.isEmpty(), 5000);

    fixture.kill();
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 5000);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("The connection to the sound server was lost."));
    capture.stop();
    QVERIFY(!capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(1).at(0).toString(), unreachable());
    // Longer than the multimedia library's engine waits before its one attempt to reconnect:
    // after that it never does, and no input device of it ever opens again.
    QTest::qWait(3500);

    QString error;
    QVERIFY2(fixture.revive(&error), qPrintable(error));
    QElapsedTimer back;
    back.start();
    QtAudioCapture fresh({});
    QSignalSpy freshErrors(&fresh, &AudioCapture::errorOccurred);
    Recording rec;
    collect(fresh, rec, 4);
    QVERIFY(fresh.start(AudioFormat{kRate, 2}));
    QCOMPARE(fresh.deviceLabel(), PulseFixture::sourceDescription());
    auto player = play(fixture, counterWav);
    QTRY_VERIFY_WITH_TIMEOUT(checkCounter(rec.data, counterFrames).contiguous == counterFrames,
                             10000);
    qDebug() << "the whole signal came through" << back.elapsed() << "ms after the server's return";
    fresh.stop();
    player->waitForFinished(5000);
    QCOMPARE(freshErrors.count(), 0);
    // Asked afresh, the system lists the device of the new server.
    bool listed = false;
    for (const auto &device : QtAudioCapture::inputDevices())
        listed = listed || (device.first == PulseFixture::sourceName().toUtf8() &&
                            device.second == PulseFixture::sourceDescription());
    QVERIFY(listed);
}

void QtAudioCaptureTest::stopDeliversTheConverterTail_data()
{
    QTest::addColumn<qint64>("frames");
    QTest::newRow("1 s") << qint64(48000);
    QTest::newRow("0.26 s, a part round") << qint64(12345);
}

void QtAudioCaptureTest::stopDeliversTheConverterTail()
{
    // The filter holds back its last milliseconds; a recording stopped without them would end
    // that much short of what was played.
    QFETCH(qint64, frames);
    QtAudioCapture::Options options;
    options.stream = [frames] { return std::make_unique<SteadyStream>(frames); };
    QtAudioCapture capture(QByteArray(), QString(), options);
    QByteArray got;
    connect(&capture, &AudioCapture::dataReady, this, [&got](const QByteArray &b) { got += b; });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY(!got.isEmpty());
    capture.stop();
    const qint64 expected = frames * kRate / 48000;
    QVERIFY2(qAbs(got.size() / 4 - expected) <= 2,
             qPrintable(QStringLiteral("%1 frames of %2").arg(got.size() / 4).arg(expected)));
    const qsizetype atStop = got.size();
    QTest::qWait(50);
    QCOMPARE(got.size(), atStop);
}

void QtAudioCaptureTest::stopFromInsideABlockDeliversNoMore()
{
    // A receiver that stops on a block (its write failed) is not handed the rest of the run
    // from within that stop.
    QtAudioCapture::Options options;
    options.stream = [] { return std::make_unique<SteadyStream>(48000); };
    QtAudioCapture capture(QByteArray(), QString(), options);
    int blocks = 0;
    connect(&capture, &AudioCapture::dataReady, this, [&](const QByteArray &) {
        ++blocks;
        capture.stop();
    });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_VERIFY(blocks > 0);
    QTest::qWait(50);
    QCOMPARE(blocks, 1);
    QVERIFY(!capture.isRunning());
}

QTEST_GUILESS_MAIN(QtAudioCaptureTest)
#include "tst_qtaudiocapture.moc"
