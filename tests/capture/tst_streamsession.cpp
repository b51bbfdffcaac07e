// The stream source's decisions with time under the test's control: reconnection delays, the
// stall limits, and the accounting that keeps a recording in step with the clock through
// outages, connect bursts and pauses.
#include <QTest>
#include <QtEndian>

#include "capture/streamsession.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4; // stereo

// Frames first .. first + count - 1 of a signal whose frame n holds n + 1 in both channels
// (mod 30000): never silent, and each frame tells its place.
QByteArray signal(qint64 first, qint64 count)
{
    QByteArray pcm(qsizetype(count * kFrameBytes), Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(pcm.data());
    for (qint64 n = first; n < first + count; ++n, p += 4) {
        const auto v = qint16(n % 30000 + 1);
        qToLittleEndian(v, p);
        qToLittleEndian(v, p + 2);
    }
    return pcm;
}

qint64 frames(qint64 ms)
{
    return ms * kRate / 1000;
}

// What the recorder got, frame by frame: 0 for silence, else the signal's frame number + 1.
struct Recording
{
    QVector<int> values;

    void add(const QList<QByteArray> &blocks)
    {
        for (const QByteArray &b : blocks) {
            QVERIFY(b.size() % kFrameBytes == 0);
            const auto *p = reinterpret_cast<const uchar *>(b.constData());
            for (qsizetype i = 0; i < b.size(); i += kFrameBytes)
                values.append(qFromLittleEndian<qint16>(p + i));
        }
    }
    qint64 silentFrames() const { return values.count(0); }
};

// First frame from `from` on that does not follow the one before it in the signal, or -1.
int firstBreak(const QVector<int> &values, qsizetype from = 0)
{
    for (qsizetype i = qMax<qsizetype>(from, 0) + 1; i < values.size(); ++i) {
        if (values[i] != values[i - 1] % 30000 + 1)
            return int(i);
    }
    return -1;
}

// A decoder writing live audio in 100 ms blocks from `from` to `to` (ms), the signal counted
// from `first`; returns the next frame of the signal.
qint64 play(StreamSession &s, Recording &rec, qint64 from, qint64 to, qint64 first)
{
    for (qint64 t = from; t < to; t += 100) {
        const StreamSession::Delivery d = s.audio(signal(first, frames(100)), t);
        rec.add(d.blocks);
        first += frames(100);
    }
    return first;
}

} // namespace

class StreamSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void delays_data();
    void delays();
    void stallLimits_data();
    void stallLimits();
    void silenceForStallAndReconnection();
    void connectBurstDoesNotRunAhead();
    void pauseOfTheDecoderIsMadeUp();
    void outageSilenceFollowsTheClock();
    void heldAudioSurvivesALoss();
    void quietFlow_data();
    void quietFlow();
    void flowInPieces();
    void paceOfTheSource_data();
    void paceOfTheSource();
    void holdEndsWithinASecond();
    void finishHandsOutEverything_data();
    void finishHandsOutEverything();
    void partFramesWait();
};

void StreamSessionTest::delays_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("growing, then 30 s")
        << 8 << QList<int>{1000, 2000, 5000, 10000, 20000, 30000, 30000, 30000};
}

// Each failed attempt waits longer; the first audio starts the sequence afresh.
void StreamSessionTest::delays()
{
    QFETCH(int, failures);
    QFETCH(QList<int>, expected);
    StreamSession s;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 t = 0;
    QList<int> delays;
    for (int i = 0; i < failures; ++i) {
        const StreamSession::Loss loss = s.lost(t, true);
        QVERIFY(loss.reconnect);
        QCOMPARE(s.state(), StreamSession::State::Waiting);
        delays << loss.delayMs;
        t += loss.delayMs;
        s.reconnectDue(t);
        QCOMPARE(s.state(), StreamSession::State::Connecting);
        s.decoderStarted(t);
    }
    QCOMPARE(delays, expected);

    QVERIFY(s.audio(signal(0, 441), t).connected);
    QCOMPARE(s.state(), StreamSession::State::Streaming);
    QVERIFY(!s.audio(signal(441, 441), t + 10).connected); // reported once per connection
    QCOMPARE(s.lost(t + 20, true).delayMs, 1000);

    // Reconnection off: the loss is final.
    s.reconnectDue(t + 1020);
    s.decoderStarted(t + 1020);
    QVERIFY(!s.lost(t + 1030, false).reconnect);
    QCOMPARE(s.state(), StreamSession::State::Failed);
}

void StreamSessionTest::stallLimits_data()
{
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("stallsAt");
    QTest::newRow("streaming") << true << qint64(3000) << qint64(3000);
    QTest::newRow("streaming, long limit") << true << qint64(15000) << qint64(15000);
    // ffmpeg takes about 5 s to its first audio; a short limit must not kill every connection.
    QTest::newRow("connecting, short limit") << false << qint64(3000) << qint64(10000);
    QTest::newRow("connecting, long limit") << false << qint64(15000) << qint64(15000);
}

void StreamSessionTest::stallLimits()
{
    QFETCH(bool, delivered);
    QFETCH(qint64, limit);
    QFETCH(qint64, stallsAt);
    StreamSession s;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    if (delivered)
        s.audio(signal(0, 441), 0);
    QCOMPARE(s.watchdog(stallsAt - 1, limit).stalledMs, 0);
    QCOMPARE(s.watchdog(stallsAt, limit).stalledMs, stallsAt);
}

// Audio for 4 s, a stall of 15 s, a reconnection 1 s later: the 16 s without audio are
// silence, exactly, and the recording ends level with the clock. (A block arriving at t holds
// the 100 ms before t.)
void StreamSessionTest::silenceForStallAndReconnection()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = play(s, rec, 1000, 5000, 0); // first audio 1 s after the start
    // The time before the first audio is counted too.
    QCOMPARE(rec.silentFrames(), frames(900));
    QCOMPARE(rec.values.size(), frames(4900));

    StreamSession::Tick tick = s.watchdog(19899, 15000);
    QCOMPARE(tick.stalledMs, 0);
    rec.add(tick.blocks);
    tick = s.watchdog(19900, 15000);
    QCOMPARE(tick.stalledMs, 15000);
    rec.add(tick.blocks);
    const StreamSession::Loss loss = s.lost(19900, true);
    rec.add(loss.blocks);
    QCOMPARE(loss.delayMs, 1000);
    s.reconnectDue(20900);
    s.decoderStarted(20900);
    const int before = rec.values.size();
    next = play(s, rec, 21000, 23000, next);
    QCOMPARE(s.leadMs(22900), 0);
    const int lastOld = rec.values.lastIndexOf(int((frames(4000) - 1) % 30000 + 1), before - 1);
    const int firstNew = rec.values.indexOf(int(frames(4000) % 30000 + 1), before);
    QVERIFY(lastOld > 0 && firstNew > lastOld);
    QCOMPARE(firstNew - lastOld - 1, frames(16000)); // 2 822 400 bytes
    QCOMPARE(rec.values.mid(lastOld + 1, firstNew - lastOld - 1).count(0), frames(16000));
}

// A connect burst: ffmpeg writes nothing for 4.6 s, then 8.3 s of audio at once, then live
// audio. The oldest part of the burst lies before the start and is dropped; the rest of the
// signal follows without a gap.
void StreamSessionTest::connectBurstDoesNotRunAhead()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    rec.add(s.audio(signal(0, frames(26)), 4600).blocks);
    rec.add(s.audio(signal(frames(26), frames(8300) - frames(26)), 4800).blocks);
    QVERIFY(rec.values.isEmpty()); // held until the pace is known
    play(s, rec, 4900, 7000, frames(8300));
    QVERIFY(!s.isHolding());
    QVERIFY(qAbs(s.leadMs(6900)) <= StreamSession::kToleranceMs);
    QCOMPARE(rec.silentFrames(), 0);
    QCOMPARE(firstBreak(rec.values), -1);
    // Released at 5.6 s with 9.1 s held: the oldest 3.5 s, from before the start, went.
    QCOMPARE(rec.values.first(), int(frames(3500) % 30000 + 1));
}

// The decoder itself goes quiet for 6 s (its own reconnection, shorter than the stall limit)
// and resumes with a 2 s burst: 4 s of silence make up the difference.
void StreamSessionTest::pauseOfTheDecoderIsMadeUp()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = play(s, rec, 0, 4000, 0);
    QCOMPARE(s.watchdog(9000, 15000).stalledMs, 0);
    const qint64 before = rec.values.size();
    rec.add(s.audio(signal(next, frames(2000)), 10000).blocks);
    next += frames(2000);
    play(s, rec, 10100, 12000, next);
    QVERIFY(!s.isHolding());
    QVERIFY(qAbs(s.leadMs(11900)) <= StreamSession::kToleranceMs);
    QCOMPARE(rec.values.mid(before).count(0), frames(4000));
}

// While no decoder delivers, silence follows the clock, level with it at every tick, in blocks
// of at most a second; the connect burst of the next connection then covers the time it took
// to connect and to be held.
void StreamSessionTest::outageSilenceFollowsTheClock()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = play(s, rec, 0, 2000, 0);
    rec.add(s.lost(2000, true).blocks);
    for (qint64 t = 3000; t <= 60000; t += 1000) {
        const StreamSession::Tick tick = s.watchdog(t, 3000);
        QCOMPARE(tick.stalledMs, 0); // nothing to stall, nothing to put off
        for (const QByteArray &b : tick.blocks)
            QVERIFY(b.size() <= frames(1000) * kFrameBytes);
        rec.add(tick.blocks);
        QCOMPARE(s.leadMs(t), 0);
        QCOMPARE(s.state(), StreamSession::State::Waiting);
    }
    s.reconnectDue(60000);
    s.decoderStarted(60000);
    const qint64 silentBefore = rec.silentFrames();
    rec.add(s.audio(signal(next, frames(8000)), 61000).blocks);
    play(s, rec, 61100, 63000, next + frames(8000));
    QVERIFY(qAbs(s.leadMs(62900)) <= StreamSession::kToleranceMs);
    QVERIFY(qAbs(rec.silentFrames() - silentBefore) <= frames(100));
    QVERIFY(qAbs(rec.values.size() - frames(62900)) <= frames(StreamSession::kToleranceMs));
}

// A decoder that dies while its audio is held: the audio still reaches the recording, placed
// where it arrived.
void StreamSessionTest::heldAudioSurvivesALoss()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    rec.add(s.audio(signal(0, frames(300)), 300).blocks);
    QVERIFY(s.isHolding());
    const StreamSession::Loss loss = s.lost(2000, false);
    rec.add(loss.blocks);
    QVERIFY(!loss.reconnect);
    QCOMPARE(s.state(), StreamSession::State::Failed);
    QCOMPARE(rec.values.size() - rec.silentFrames(), frames(300));
    QVERIFY(qAbs(s.leadMs(300)) <= StreamSession::kToleranceMs);
}

void StreamSessionTest::quietFlow_data()
{
    QTest::addColumn<qint64>("lateMs"); // the audio comes this late, 0: never
    QTest::newRow("a read the event loop ran late") << qint64(700);
    QTest::newRow("a read more than a second late") << qint64(1200);
    QTest::newRow("quiet for good") << qint64(0);
}

// A tick that finds the flow behind may only be ahead of a read the event loop has not run yet:
// the audio that then arrives follows without a gap. A flow quiet for good is made up with
// silence from the next tick on, never more than a second behind the clock.
void StreamSessionTest::quietFlow()
{
    QFETCH(qint64, lateMs);
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = play(s, rec, 100, 6100, 0);
    QVERIFY(!s.isHolding());
    const qint64 before = rec.values.size();
    for (qint64 t = 6250; t <= 13000; t += 250) {
        if (lateMs > 0 && t == 6000 + lateMs + 50) {
            rec.add(s.audio(signal(next, frames(lateMs)), t - 50).blocks);
            next = play(s, rec, t + 50, 8000, next + frames(lateMs));
            break;
        }
        const StreamSession::Tick tick = s.watchdog(t, 15000);
        QCOMPARE(tick.stalledMs, 0);
        rec.add(tick.blocks);
        // Just before the tick it was at most a tick further behind.
        QVERIFY2(s.leadMs(t) - 250 >= -1000, qPrintable(QString::number(t)));
    }
    if (lateMs > 1000) {
        // Silence stood in for the second; the late audio that covers it went.
        QVERIFY(rec.values.mid(before).count(0) > 0);
        QVERIFY(qAbs(s.leadMs(7900)) <= StreamSession::kToleranceMs);
    } else if (lateMs > 0) {
        QCOMPARE(rec.values.mid(before).count(0), 0);
        QCOMPARE(firstBreak(rec.values), -1);
    } else {
        QCOMPARE(rec.values.mid(before).count(0), rec.values.size() - before);
        QVERIFY(rec.values.size() - before >= frames(6000));
    }
}

// A stream that comes a second at a time (Ogg pages) is no series of outages: once its rhythm
// is known nothing is made up or dropped. When it then ends for good, silence follows within
// twice its pause.
void StreamSessionTest::flowInPieces()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = 0;
    qint64 settledAt = 0;
    for (qint64 t = 250; t <= 30000; t += 250) {
        if (t % 1000 == 0) {
            rec.add(s.audio(signal(next, frames(1000)), t).blocks);
            next += frames(1000);
        }
        rec.add(s.watchdog(t, 15000).blocks);
        if (!settledAt && t >= 3000)
            settledAt = rec.values.size();
    }
    QVERIFY(settledAt > 0);
    QCOMPARE(rec.values.mid(settledAt).count(0), 0);
    QCOMPARE(firstBreak(rec.values, settledAt), -1);
    QCOMPARE(rec.values.size() - rec.silentFrames(), next);
    for (qint64 t = 30250; t <= 40000; t += 250) {
        rec.add(s.watchdog(t, 15000).blocks);
        QVERIFY2(s.leadMs(t) - 250 >= -2 * 1000 - 500, qPrintable(QString::number(t)));
    }
    QVERIFY(rec.silentFrames() >= frames(8000));
}

void StreamSessionTest::paceOfTheSource_data()
{
    QTest::addColumn<int>("percent"); // audio per time of the clock
    QTest::newRow("5% slow") << 95;
    QTest::newRow("5% fast") << 105;
    QTest::newRow("on time") << 100;
}

// A source whose clock is not ours: silence makes up for a slow one and the oldest audio of a
// fast one goes, so that for two minutes the recording stays within a second of the clock. One
// on time is left as it is.
void StreamSessionTest::paceOfTheSource()
{
    QFETCH(int, percent);
    StreamSession s;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = 0;
    qint64 audio = 0;
    qint64 silent = 0;
    qint64 worstBehind = 0;
    qint64 worstAhead = 0;
    const qint64 perBlock = frames(100) * percent / 100;
    for (qint64 t = 100; t <= 120'000; t += 100) {
        QList<QByteArray> blocks = s.audio(signal(next, perBlock), t).blocks;
        next += perBlock;
        if (t % 250 == 0)
            blocks += s.watchdog(t, 15000).blocks;
        for (const QByteArray &b : std::as_const(blocks)) {
            const qint64 n = b.size() / kFrameBytes;
            (qFromLittleEndian<qint16>(b.constData()) == 0 ? silent : audio) += n;
        }
        if (t >= 2000) {
            worstBehind = qMax(worstBehind, -s.leadMs(t));
            worstAhead = qMax(worstAhead, s.leadMs(t));
        }
    }
    qInfo("behind at most %lld ms, ahead at most %lld ms; %lld ms of silence, %lld ms of the "
          "source's audio dropped",
          worstBehind, worstAhead, silent * 1000 / kRate, (next - audio) * 1000 / kRate);
    QVERIFY(worstBehind <= 1000);
    QVERIFY(worstAhead <= StreamSession::kToleranceMs);
    if (percent <= 100)
        QCOMPARE(audio, next);
    if (percent >= 100)
        QCOMPARE(silent, 0);
}

// A burst that keeps coming faster than the clock is not held for more than a second; from then
// on its oldest part goes, so the recording never runs ahead.
void StreamSessionTest::holdEndsWithinASecond()
{
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 next = 0;
    qint64 releasedAt = -1;
    for (qint64 t = 1000; t < 4000; t += 100) {
        rec.add(s.audio(signal(next, frames(150)), t).blocks);
        next += frames(150);
        if (releasedAt < 0 && !s.isHolding())
            releasedAt = t;
        if (releasedAt >= 0)
            QVERIFY2(s.leadMs(t) <= StreamSession::kToleranceMs, qPrintable(QString::number(t)));
    }
    QVERIFY(releasedAt >= 1000 && releasedAt <= 1000 + StreamSession::kSettleMaxMs);
    // What goes out last is the newest audio but for less than the tolerance and a block.
    const qint64 behindNewest = ((next - 1) - (rec.values.last() - 1)) % 30000;
    QVERIFY2(behindNewest <= frames(StreamSession::kToleranceMs + 150),
             qPrintable(QString::number(behindNewest)));
}

void StreamSessionTest::finishHandsOutEverything_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("burst held") << QStringLiteral("held");
    QTest::newRow("waiting to reconnect") << QStringLiteral("waiting");
    QTest::newRow("connecting") << QStringLiteral("connecting");
    QTest::newRow("streaming") << QStringLiteral("streaming");
}

// At the stop the recording gets what is held and silence up to the clock: it ends level with
// it, with every frame of audio that belongs after the start.
void StreamSessionTest::finishHandsOutEverything()
{
    QFETCH(QString, when);
    StreamSession s;
    Recording rec;
    s.start(AudioFormat{kRate, 2}, 0);
    s.decoderStarted(0);
    qint64 audio = 0;
    qint64 stopAt = 0;
    if (when == QLatin1String("held")) {
        // 3 s arrive at once 5 s after the start, and the stop comes 200 ms later.
        rec.add(s.audio(signal(0, frames(3000)), 5000).blocks);
        QVERIFY(s.isHolding());
        audio = frames(3000);
        stopAt = 5200;
    } else {
        const qint64 next = play(s, rec, 100, 4100, 0);
        audio = next;
        stopAt = 4500; // half a second after the last block
        if (when == QLatin1String("waiting")) {
            rec.add(s.lost(4100, true).blocks);
            stopAt = 4600;
        } else if (when == QLatin1String("connecting")) {
            rec.add(s.lost(4100, true).blocks);
            s.reconnectDue(5100);
            s.decoderStarted(5100);
            stopAt = 7000;
        }
    }
    QVERIFY(rec.values.size() < frames(stopAt) - frames(100));
    rec.add(s.finish(stopAt));
    s.stop();
    QCOMPARE(rec.values.size(), frames(stopAt));
    QCOMPARE(rec.values.size() - rec.silentFrames(), audio);
    QCOMPARE(s.heldMs(), 0);
    if (when == QLatin1String("held")) // the burst ends where it arrived
        QCOMPARE(rec.values.at(frames(5000) - 1), int((frames(3000) - 1) % 30000 + 1));
}

void StreamSessionTest::partFramesWait()
{
    StreamSession s;
    s.start(AudioFormat{kRate, 2}, 0);
    const QByteArray all = signal(0, 3);
    QCOMPARE(s.takeFrames(all.left(5)), all.left(4));
    QCOMPARE(s.takeFrames(all.mid(5, 2)), QByteArray());
    QCOMPARE(s.takeFrames(all.mid(7)), all.mid(4));
    // A new decoder starts on a frame of its own.
    s.takeFrames(all.left(3));
    s.decoderStarted(0);
    QCOMPARE(s.takeFrames(all.left(4)), all.left(4));
}

QTEST_GUILESS_MAIN(StreamSessionTest)
#include "tst_streamsession.moc"
