// The stream source against real icecast2 servers and ffmpeg on the real clock, with sources
// that play a timecode: how far the recording is behind the clock while a stream flows (also
// from a source whose clock runs slow), through an outage of the server, and what a stop hands
// out. The runs go side by side, each against a server of its own but two, in initTestCase
// (about 40 s); the test functions then check what each of them recorded. Run with -v1 or
// ctest -V for the measured figures.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <memory>

#include "capture/streamcapture.h"
#include "icecastfixture.h"

namespace {

constexpr int kRate = 44100;
constexpr qint64 kMaxLagMs = 1000;
constexpr qint64 kSteadyMs = 30000;
constexpr qint64 kOutageMs = 20000;
constexpr double kSlowPace = 0.95;

// Each second of the source's own time starts with a 60 ms tone whose pitch tells the second
// within 16: 400 Hz + 100 Hz x (second mod 16). Pitch survives MP3 and a cut tone alike. A
// quiet hum under it tells the programme from silence the capture made up.
const QString kTimecode =
    QStringLiteral("aevalsrc=exprs='0.5*sin(2*PI*(400+100*mod(floor(t),16))*t)*lt(mod(t,1),0.06)"
                   "+0.02*sin(2*PI*100*t)':s=44100:c=stereo");
// Digital silence at least this long was made up by the capture.
constexpr qint64 kSilentRun = kRate / 100;

qint64 steadyNow()
{
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

struct Onset
{
    qint64 frame; // where the tone starts
    int code;     // the source's second, mod 16
};

// The timecode's tones in one channel of the recording.
QVector<Onset> findOnsets(const QVector<qint16> &v)
{
    constexpr int kLoud = 4000;
    constexpr qint64 kQuiet = kRate / 5; // before a tone
    constexpr qint64 kGap = kRate / 50;  // ends a tone
    QVector<Onset> out;
    qint64 lastLoud = -kQuiet - 1;
    for (qint64 i = 0; i < v.size(); ++i) {
        if (qAbs(int(v[i])) <= kLoud)
            continue;
        qint64 end = i;
        for (qint64 j = i; j < v.size() && j - end < kGap; ++j) {
            if (qAbs(int(v[j])) > kLoud)
                end = j;
        }
        if (i - lastLoud > kQuiet) {
            double first = -1;
            double last = -1;
            int crossings = 0;
            for (qint64 j = i; j < end; ++j) {
                if ((v[j] < 0) != (v[j + 1] < 0)) {
                    last = j + double(v[j]) / (double(v[j]) - double(v[j + 1]));
                    if (first < 0)
                        first = last;
                    ++crossings;
                }
            }
            if (crossings >= 4) {
                const double hz = (crossings - 1) / 2.0 * kRate / (last - first);
                const int code = qRound((hz - 400) / 100);
                if (code >= 0 && code < 16 && qAbs(hz - (400 + 100 * code)) < 30)
                    out.append({i, code});
            }
        }
        lastLoud = end;
        i = end;
    }
    return out;
}

// A stream at `url` that reconnects and stalls after 15 s, its samples as the server sent them
// (unity gain, no limiter).
CaptureConfig streamConfig(const QString &url)
{
    CaptureConfig config;
    config.source = CaptureSource::Stream;
    config.streamUrl = url;
    config.streamReconnect = true;
    config.streamStallSeconds = 15;
    config.inputGainDb = 0.0;
    config.softLimit = false;
    return config;
}

struct Sample
{
    qint64 at;     // steady ms
    qint64 lagMs;  // clock since start minus audio handed out
    qint64 heldMs; // what the capture holds back
    StreamSession::State state;
};

// A tone placed in the recording: where it is (steady ms of its place in the recording) and how
// much later than the source played it.
struct Tone
{
    qint64 at;
    qint64 lagMs;
};

// One capture and everything it handed out, timed on the steady clock. Its script runs every
// 100 ms until it is done.
class Run : public QObject
{
public:
    explicit Run(const QString &url, StreamCapture::Options options = {})
        : capture(streamConfig(url), std::move(options))
    {
        connect(&capture, &AudioCapture::dataReady, this, [this](const QByteArray &b) {
            const auto *p = reinterpret_cast<const qint16 *>(b.constData());
            for (qsizetype i = 0; i + 1 < b.size() / 2; i += 2)
                left.append(qFromLittleEndian(p[i]));
        });
        connect(&capture, &AudioCapture::warning, this, [this](const QString &text) {
            if (text.startsWith(QLatin1String("Stream connected")))
                connects.append(steadyNow());
        });
    }

    bool start()
    {
        startedAt = steadyNow();
        return capture.start(AudioFormat{kRate, 2});
    }
    void stop()
    {
        heldAtStop = capture.heldMs();
        stoppedAt = steadyNow();
        capture.stop();
        stopTookMs = steadyNow() - stoppedAt;
        lagAfterStop = lagAt(stoppedAt);
        done = true;
    }
    qint64 lagAt(qint64 at) const { return at - startedAt - qint64(left.size()) * 1000 / kRate; }
    qint64 placeOf(qint64 frame) const { return startedAt + frame * 1000 / kRate; }
    // Made-up silence between two places (steady ms), in ms.
    qint64 silentMs(qint64 from, qint64 to) const
    {
        qint64 silent = 0;
        qint64 run = 0;
        for (qint64 i = 0; i <= left.size(); ++i) {
            if (i < left.size() && left[i] == 0 && placeOf(i) >= from && placeOf(i) < to) {
                ++run;
                continue;
            }
            if (run >= kSilentRun)
                silent += run;
            run = 0;
        }
        return silent * 1000 / kRate;
    }
    // Place of the last programme audio (steady ms).
    qint64 lastAudioAt() const
    {
        for (qint64 i = left.size() - 1; i >= 0; --i) {
            if (left[i] != 0)
                return placeOf(i);
        }
        return 0;
    }
    void tick()
    {
        if (done)
            return;
        const qint64 now = steadyNow();
        samples.append({now, lagAt(now), capture.heldMs(), capture.state()});
        if (script)
            script(now);
    }
    // Tones placed between `from` and `to` (steady ms), against a source started at
    // `sourceStart` and sending at `pace`.
    QVector<Tone> tones(qint64 from, qint64 to, qint64 sourceStart, double pace = 1.0) const
    {
        QVector<Tone> out;
        for (const Onset &o : findOnsets(left)) {
            const qint64 at = placeOf(o.frame);
            if (at < from || at >= to)
                continue;
            // The second of the source within 16 s: the one that leaves a lag in [-4 s, 12 s).
            qint64 played = sourceStart + qint64(o.code * 1000 / pace);
            while (at - played >= 12000)
                played += qint64(16000 / pace);
            out.append({at, at - played});
        }
        return out;
    }

    StreamCapture capture;
    qint64 startedAt = 0;
    qint64 stoppedAt = 0;
    qint64 heldAtStop = 0;
    qint64 lagAfterStop = 0;
    qint64 stopTookMs = 0;
    QVector<qint16> left;   // first channel of what was handed out
    QList<qint64> connects; // each "Stream connected", steady ms
    QVector<Sample> samples;
    std::function<void(qint64 now)> script;
    bool done = false;
};

qint64 worstLag(const QVector<Tone> &tones)
{
    qint64 worst = 0;
    for (const Tone &t : tones)
        worst = qMax(worst, qAbs(t.lagMs));
    return worst;
}

QString lagRange(const QVector<Tone> &tones)
{
    if (tones.isEmpty())
        return QStringLiteral("no tones");
    const auto [lo, hi] = std::minmax_element(
        tones.begin(), tones.end(), [](const Tone &a, const Tone &b) { return a.lagMs < b.lagMs; });
    return QStringLiteral("%1 tones %2..%3 ms late")
        .arg(tones.size())
        .arg(lo->lagMs)
        .arg(hi->lagMs);
}

} // namespace

class StreamLagTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void steadyStreaming_data();
    void steadyStreaming();
    void outageIsMadeUp();
    void stopHandsOutEverything_data();
    void stopHandsOutEverything();

private:
    IcecastFixture m_onTime;
    IcecastFixture m_slow;
    IcecastFixture m_outage;
    IcecastFixture m_dying;
    std::unique_ptr<Run> m_steadyRun;
    std::unique_ptr<Run> m_slowRun;
    std::unique_ptr<Run> m_heldRun;
    std::unique_ptr<Run> m_outageRun;
    std::unique_ptr<Run> m_dyingRun;
    qint64 m_slowSource = 0;
    qint64 m_oldSource = 0; // the outage's source before and after
    qint64 m_newSource = 0;
    qint64 m_killedAt = 0; // the outage
    int m_restarts = 0;    // of the outage's server after it came back
    qint64 m_backAt = 0;
    qint64 m_dyingKilledAt = 0;
};

void StreamLagTest::initTestCase()
{
    QElapsedTimer wall;
    wall.start();
    QString error;
    for (IcecastFixture *server : {&m_onTime, &m_slow, &m_outage, &m_dying}) {
        server->setSourceSignal(kTimecode);
        if (server == &m_slow)
            server->setSourcePace(kSlowPace);
        QVERIFY2(server->start(&error), qPrintable(error));
    }
    m_steadyRun = std::make_unique<Run>(m_onTime.streamUrl());
    m_steadyRun->script = [this](qint64 now) {
        if (now - m_steadyRun->startedAt >= kSteadyMs)
            m_steadyRun->stop();
    };
    m_slowRun = std::make_unique<Run>(m_slow.streamUrl());
    m_slowRun->script = [this](qint64 now) {
        if (now - m_slowRun->startedAt >= kSteadyMs)
            m_slowRun->stop();
    };
    // Stopped as soon as its first audio, a connect burst, is being held.
    m_heldRun = std::make_unique<Run>(m_onTime.streamUrl());
    connect(&m_heldRun->capture, &AudioCapture::warning, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_heldRun->done)
                m_heldRun->stop();
        });
    });
    // Connected for 5 s, then server and source gone for 20 s; done 5 s after it is back.
    StreamCapture::Options quick;
    quick.stallLimitMs = 3000;
    m_outageRun = std::make_unique<Run>(m_outage.streamUrl(), quick);
    m_outageRun->script = [this](qint64 now) {
        Run &run = *m_outageRun;
        if (!m_killedAt) {
            if (!run.connects.isEmpty() && now >= run.connects.first() + 5000) {
                m_oldSource = m_outage.sourceStartedAt();
                m_outage.killSource();
                m_outage.killServer();
                m_killedAt = steadyNow();
            }
        } else if (!m_backAt) {
            if (now >= m_killedAt + kOutageMs) {
                QString why;
                QVERIFY2(m_outage.startServer(&why) && m_outage.startSource(&why), qPrintable(why));
                m_backAt = steadyNow();
            }
        } else if (run.connects.size() < 2) {
            // A server that is not serving 10 s after its restart (seen now and then on a
            // loaded machine: ended, or not listening) is started again, so that the run
            // measures the capture and not the peer; said for the record.
            if (steadyNow() - m_backAt > 10000 * (m_restarts + 1)) {
                ++m_restarts;
                qInfo("the outage's server was started again (running: %d): %s",
                      int(m_outage.isServerRunning()), qPrintable(m_outage.serverLog()));
                m_outage.killSource();
                m_outage.killServer();
                m_outage.startServer();
            }
            // A source the server turned away while it was starting tries again.
            if (m_outage.sourcePid() == 0)
                m_outage.startSource();
        } else if (now >= run.connects.at(1) + 5000) {
            m_newSource = m_outage.sourceStartedAt();
            run.stop();
        }
    };
    // Connected for 3 s, then the server is gone; stopped 3 s later.
    m_dyingRun = std::make_unique<Run>(m_dying.streamUrl());
    m_dyingRun->script = [this](qint64 now) {
        Run &run = *m_dyingRun;
        if (!m_dyingKilledAt) {
            if (!run.connects.isEmpty() && now >= run.connects.first() + 3000) {
                m_dying.killSource();
                m_dying.killServer();
                m_dyingKilledAt = steadyNow();
            }
        } else if (now >= m_dyingKilledAt + 3000) {
            run.stop();
        }
    };

    m_slowSource = m_slow.sourceStartedAt();
    const std::vector<Run *> runs{m_steadyRun.get(), m_slowRun.get(), m_heldRun.get(),
                                  m_outageRun.get(), m_dyingRun.get()};
    for (Run *run : runs)
        QVERIFY(run->start());
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, [&runs] {
        for (Run *run : runs)
            run->tick();
    });
    ticks.start(100);
    const auto allDone = [&runs] {
        return std::all_of(runs.begin(), runs.end(), [](const Run *r) { return r->done; });
    };
    // Well inside the program's time limit, so that a run that never ends says where it is.
    const auto where = [this, &runs] {
        QStringList open;
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (!runs[i]->done)
                open << QStringLiteral("run %1 (%2 connects)").arg(i).arg(runs[i]->connects.size());
        return open.join(QLatin1String(", ")) +
               QStringLiteral("; outage server running: %1, back: %2; its log: %3")
                   .arg(m_outage.isServerRunning())
                   .arg(m_backAt != 0)
                   .arg(m_outage.serverLog());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(allDone(), qPrintable(where()), 80000);
    qInfo("the runs took %lld ms", wall.elapsed());
}

void StreamLagTest::steadyStreaming_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("source on time") << 0;
    QTest::newRow("source 5% slow") << 1;
}

// After 30 s the recording is less than a second behind the clock, nothing is held back, and
// every tone sits less than a second from the time the source played it. A source on time
// loses nothing and gains no silence once it flows.
void StreamLagTest::steadyStreaming()
{
    QFETCH(int, which);
    const Run &run = which == 0 ? *m_steadyRun : *m_slowRun;
    const qint64 source = which == 0 ? m_onTime.sourceStartedAt() : m_slowSource;
    const double pace = which == 0 ? 1.0 : kSlowPace;
    QVERIFY(!run.connects.isEmpty());
    QVERIFY(!run.samples.isEmpty());
    const qint64 flowing = run.connects.first() + 2000;
    qint64 worst = 0;
    qint64 held = 0;
    for (const Sample &s : run.samples) {
        if (s.at >= flowing) {
            worst = qMax(worst, qAbs(s.lagMs));
            held = qMax(held, s.heldMs);
        }
    }
    const Sample &last = run.samples.last();
    const QVector<Tone> tones =
        run.tones(run.startedAt + 10000, run.stoppedAt - 1000, source, pace);
    qInfo("behind the clock at %lld s: %lld ms (at most %lld ms once flowing), held at most "
          "%lld ms; %s",
          (last.at - run.startedAt) / 1000, last.lagMs, worst, held, qPrintable(lagRange(tones)));
    QVERIFY(last.at - run.startedAt >= kSteadyMs - 200);
    QVERIFY2(last.lagMs <= kMaxLagMs && last.lagMs >= -StreamSession::kToleranceMs,
             qPrintable(QString::number(last.lagMs)));
    QVERIFY2(worst <= kMaxLagMs, qPrintable(QString::number(worst)));
    QVERIFY2(held <= kMaxLagMs, qPrintable(QString::number(held)));
    QVERIFY(tones.size() >= 15);
    QVERIFY2(worstLag(tones) <= kMaxLagMs, qPrintable(lagRange(tones)));
    if (pace == 1.0) {
        // (The stop itself makes up the last few ms.)
        const qint64 madeUp = run.silentMs(flowing, run.stoppedAt - StreamSession::kToleranceMs);
        QVERIFY2(madeUp == 0, qPrintable(QString::number(madeUp)));
        const QVector<Tone> all = run.tones(flowing, run.stoppedAt, source);
        for (int i = 1; i < all.size(); ++i)
            QVERIFY2(qAbs(all[i].at - all[i - 1].at - 1000) <= 5,
                     qPrintable(QStringLiteral("tone %1: %2 ms after the one before")
                                    .arg(i)
                                    .arg(all[i].at - all[i - 1].at)));
    }
}

// Server and source gone for 20 s: while the capture waits, silence keeps the recording less
// than a second behind the clock; once it is back, so is the programme, each tone less than a
// second from when it was played; the gap between the last tone before and the first after is
// the time that really passed, within a second.
void StreamLagTest::outageIsMadeUp()
{
    const Run &run = *m_outageRun;
    QVERIFY(m_killedAt > 0 && m_backAt > 0);
    QVERIFY(run.connects.size() >= 2);
    const qint64 reconnected = run.connects.at(1);
    QVERIFY(reconnected > m_backAt);
    qint64 outage = 0;
    qint64 after = 0;
    qint64 held = 0;
    for (const Sample &s : run.samples) {
        // A decoder that is connecting may wait a few seconds for its connect burst.
        if (s.at >= m_killedAt + 1500 && s.at < reconnected &&
            s.state != StreamSession::State::Connecting)
            outage = qMax(outage, s.lagMs);
        if (s.at >= reconnected + 2000) {
            after = qMax(after, qAbs(s.lagMs));
            held = qMax(held, s.heldMs);
        }
    }
    const QVector<Tone> before = run.tones(run.startedAt, m_killedAt, m_oldSource);
    const QVector<Tone> back = run.tones(reconnected + 1500, run.stoppedAt, m_newSource);
    qInfo("back %lld ms after the server; behind the clock while out at most %lld ms, after it "
          "%lld ms, held at most %lld ms; before: %s; after: %s",
          reconnected - m_backAt, outage, after, held, qPrintable(lagRange(before)),
          qPrintable(lagRange(back)));
    QVERIFY2(outage <= kMaxLagMs, qPrintable(QString::number(outage)));
    QVERIFY2(after <= kMaxLagMs, qPrintable(QString::number(after)));
    QVERIFY2(held <= kMaxLagMs, qPrintable(QString::number(held)));
    QVERIFY(before.size() >= 3 && back.size() >= 3);
    QVERIFY2(worstLag(back) <= kMaxLagMs, qPrintable(lagRange(back)));
    QVERIFY2(qAbs(back.first().lagMs - before.last().lagMs) <= kMaxLagMs,
             qPrintable(QStringLiteral("last tone before %1 ms late, first after %2 ms")
                            .arg(before.last().lagMs)
                            .arg(back.first().lagMs)));
}

void StreamLagTest::stopHandsOutEverything_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("connect burst held") << 0;
    QTest::newRow("server gone") << 1;
}

// Whatever the capture holds, and the time since the last audio, reaches the recorder before
// stop() returns: the recording runs up to the moment stop() was called.
void StreamLagTest::stopHandsOutEverything()
{
    QFETCH(int, which);
    const Run &run = which == 0 ? *m_heldRun : *m_dyingRun;
    QVERIFY(run.done);
    const qint64 audio = run.stoppedAt - run.startedAt - run.silentMs(run.startedAt, run.stoppedAt);
    qInfo("stopped %lld ms after the start holding %lld ms, in %lld ms: %lld ms of programme, "
          "%lld ms short of the clock",
          run.stoppedAt - run.startedAt, run.heldAtStop, run.stopTookMs, audio, run.lagAfterStop);
    QVERIFY2(run.lagAfterStop <= 100 && run.lagAfterStop >= -StreamSession::kToleranceMs,
             qPrintable(QString::number(run.lagAfterStop)));
    if (which == 0) {
        // A connect burst was held, and it is in the recording (but what lies before the start).
        QVERIFY(run.heldAtStop > 0);
        QVERIFY2(audio >= qMin(run.heldAtStop, run.stoppedAt - run.startedAt) - 50,
                 qPrintable(QString::number(audio)));
    } else {
        // A decoder waiting to reconnect does not hold up the stop for its 2 s.
        QVERIFY2(run.stopTookMs < 1000, qPrintable(QString::number(run.stopTookMs)));
        // The programme up to the loss, silence after it.
        QVERIFY2(qAbs(run.lastAudioAt() - m_dyingKilledAt) <= 1500,
                 qPrintable(QString::number(m_dyingKilledAt - run.lastAudioAt())));
        QVERIFY(run.silentMs(run.lastAudioAt(), run.stoppedAt) >=
                run.stoppedAt - run.lastAudioAt() - 100);
    }
}

QTEST_GUILESS_MAIN(StreamLagTest)
#include "tst_streamlag.moc"
