// A writer whose program stops taking its input (a stopped process, a hung disk): the writes
// fail with a reason instead of piling up audio, and closing ends the program at once. A
// stand-in that stops reading runs against a clock the test moves; the real ffmpeg, stopped
// with SIGSTOP, against the real one.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

#include "encodertestutil.h"
#include "encoding/ffmpegencoder.h"

namespace {

const AudioFormat kFormat{44100, 2};
constexpr qint64 kBytesPerSecond = 44100 * 4;
const QString kStopped = QStringLiteral("The encoder has stopped taking audio.");

bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

// Stands still until set, or runs at `speed` times real time from `run` on.
struct TestClock
{
    qint64 now = 1000;
    QElapsedTimer run;
    int speed = 1;

    qint64 read() const { return now + (run.isValid() ? run.elapsed() * speed : 0); }
};

std::function<qint64()> clockOf(const std::shared_ptr<TestClock> &clock)
{
    return [clock] { return clock->read(); };
}

// Writes blocks of `ms` until the program holds audio back that it does not take: the
// stand-in and its pipe are full.
bool fillUp(FfmpegEncoder &enc, int ms)
{
    const QByteArray block = enctest::sine(kFormat, kFormat.sampleRate * ms / 1000);
    for (int i = 0; i < 40; ++i) {
        if (!enc.write(block))
            return false;
        QTest::qWait(10);
        if (enc.backlogBytes() - enc.pendingBytes() > 0 && i >= 10)
            return true;
    }
    return false;
}

} // namespace

class FfmpegStallTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stoppedProgram_data();
    void stoppedProgram();
    void heldUpThreadIsNoStall();
    void stopsWhileClosing_data();
    void stopsWhileClosing();
    void stoppedProcess();

private:
    QString m_ffmpeg;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void FfmpegStallTest::initTestCase()
{
    m_ffmpeg = enctest::tool("ffmpeg");
    QVERIFY2(!m_ffmpeg.isEmpty(), "the real ffmpeg is needed");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void FfmpegStallTest::stoppedProgram_data()
{
    QTest::addColumn<bool>("overflow"); // the backlog's bound, not the stall time, is reached
    QTest::addColumn<bool>("background");
    for (const bool overflow : {false, true}) {
        for (const bool background : {false, true})
            QTest::addRow("%s, %s close", overflow ? "backlog full" : "nothing taken for 5 s",
                          background ? "background" : "blocking")
                << overflow << background;
    }
}

// The default timeouts: closing waits 15 s for a program that finishes, none for one that
// has stopped.
void FfmpegStallTest::stoppedProgram()
{
    QFETCH(bool, overflow);
    QFETCH(bool, background);
    auto clock = std::make_shared<TestClock>();
    const QString path =
        m_dir->filePath(QStringLiteral("stalled-%1-%2.mp3").arg(overflow).arg(background));
    FfmpegEncoder enc(QStringLiteral("libmp3lame"), QStringLiteral("mp3"), 128,
                      QStringLiteral(FFMPEG_STALLS), {}, clockOf(clock));
    QVERIFY(enc.open(path, kFormat));
    QCOMPARE(enc.backlogLimit(), 10 * kBytesPerSecond);
    QVERIFY(fillUp(enc, 250));
    const qint64 pid = enc.processId();
    const QByteArray block = enctest::sine(kFormat, kFormat.sampleRate / 10);

    if (overflow) {
        // Faster than real time, with the clock standing still: the bound is what stops it.
        int writes = 0;
        qint64 before = enc.backlogBytes();
        while (enc.write(block)) {
            QVERIFY(enc.backlogBytes() <= enc.backlogLimit());
            QVERIFY(++writes < 1000);
            before = enc.backlogBytes();
        }
        QVERIFY2(before + block.size() > enc.backlogLimit(), qPrintable(QString::number(before)));
    } else {
        clock->now += 4999;
        QVERIFY(enc.write(block));
        clock->now += 1;
        QVERIFY(!enc.write(block));
    }
    QCOMPARE(enc.errorString(), kStopped);
    // Nothing more is taken, and the reason stays.
    const qint64 held = enc.backlogBytes();
    QVERIFY(!enc.write(block));
    QVERIFY(enc.backlogBytes() <= held);
    QCOMPARE(enc.errorString(), kStopped);

    QElapsedTimer closing;
    closing.start();
    if (background) {
        bool done = false;
        enc.closeInBackground([&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    } else {
        enc.close();
    }
    QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
    QVERIFY(processGone(pid));
    QVERIFY(!enc.isOpen());
    QCOMPARE(enc.backlogBytes(), 0);
    QCOMPARE(enc.bytesWritten(), QFileInfo(path).size());
}

// Audio waiting because this thread ran no event loop for a while is not a stopped program:
// the pipe is tried before a stall is declared.
void FfmpegStallTest::heldUpThreadIsNoStall()
{
    auto clock = std::make_shared<TestClock>();
    const QString path = m_dir->filePath(QStringLiteral("held-up.flac"));
    FfmpegEncoder enc(QStringLiteral("flac"), QStringLiteral("flac"), 0, m_ffmpeg, {},
                      clockOf(clock));
    QVERIFY(enc.open(path, kFormat));
    const QByteArray second = enctest::sine(kFormat, kFormat.sampleRate);
    QVERIFY(enc.write(second));
    // Handed to the process but not to its pipe: that is done from the event loop.
    QVERIFY(enc.backlogBytes() > 0);
    clock->now += 6000;
    QVERIFY2(enc.write(second), qPrintable(enc.errorString()));
    enc.close();
    QCOMPARE(enctest::decode(path, kFormat), second + second);
}

void FfmpegStallTest::stopsWhileClosing_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("blocking close") << false;
    QTest::newRow("background close") << true;
}

// The program stops before a write has noticed: the close that waits for it to finish sees
// that it takes nothing and kills it instead of waiting out finishMs (15 s) and a terminate
// that it would not act on.
void FfmpegStallTest::stopsWhileClosing()
{
    QFETCH(bool, background);
    auto clock = std::make_shared<TestClock>();
    const QString path = m_dir->filePath(QStringLiteral("closing-%1.mp3").arg(background));
    FfmpegEncoder enc(QStringLiteral("libmp3lame"), QStringLiteral("mp3"), 128,
                      QStringLiteral(FFMPEG_STALLS), {}, clockOf(clock));
    QVERIFY(enc.open(path, kFormat));
    QVERIFY(fillUp(enc, 250));
    const qint64 pid = enc.processId();

    // From here the stall time passes in a quarter of a second.
    clock->speed = 20;
    clock->run.start();
    QElapsedTimer closing;
    closing.start();
    if (background) {
        bool done = false;
        enc.closeInBackground([&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    } else {
        enc.close();
    }
    QVERIFY2(closing.elapsed() < 3000, qPrintable(QString::number(closing.elapsed())));
    QVERIFY(processGone(pid));
    QCOMPARE(enc.bytesWritten(), QFileInfo(path).size());
}

// The real ffmpeg, stopped: one writer fed at the real rate fails once the program has taken
// nothing for 5 s; one fed ten times as fast fails as its backlog reaches the bound, sooner.
// Both run at once.
void FfmpegStallTest::stoppedProcess()
{
    struct Run
    {
        std::unique_ptr<FfmpegEncoder> enc;
        int speed;
        qint64 fed = 0;       // bytes handed in
        qint64 failedAt = -1; // ms after the stop
        qint64 largest = 0;   // backlog
        qint64 pid = 0;
    };
    Run runs[2];
    runs[0].speed = 1;
    runs[1].speed = 10;
    for (Run &r : runs) {
        r.enc = std::make_unique<FfmpegEncoder>(QStringLiteral("flac"), QStringLiteral("flac"), 0,
                                                m_ffmpeg);
        QVERIFY(
            r.enc->open(m_dir->filePath(QStringLiteral("stopped-%1.flac").arg(r.speed)), kFormat));
    }
    const QByteArray pcm = enctest::sine(kFormat, 3 * kFormat.sampleRate);
    // Some audio goes into the files first (ffmpeg starts its output after about 2 s of input).
    for (Run &r : runs) {
        QVERIFY(r.enc->write(pcm));
        r.fed = pcm.size();
    }
    for (Run &r : runs)
        QVERIFY(enctest::waitForDecoded(r.enc->path(), kFormat, kBytesPerSecond, 10000));

    for (Run &r : runs) {
        r.pid = r.enc->processId();
        QCOMPARE(::kill(pid_t(r.pid), SIGSTOP), 0);
    }
    QElapsedTimer since;
    since.start();
    const int block = int(kBytesPerSecond / 50) / 4 * 4;
    while (runs[0].failedAt < 0 || runs[1].failedAt < 0) {
        QVERIFY2(!since.hasExpired(9000), "no write failed");
        QTest::qWait(20);
        for (Run &r : runs) {
            // As much as the rate calls for by now.
            while (r.failedAt < 0 &&
                   r.fed < pcm.size() + since.elapsed() * r.speed * kBytesPerSecond / 1000) {
                const qint64 at = r.fed % pcm.size();
                if (!r.enc->write(pcm.mid(int(at), qMin(block, int(pcm.size() - at))))) {
                    r.failedAt = since.elapsed();
                    break;
                }
                r.fed += qMin(block, int(pcm.size() - at));
                r.largest = qMax(r.largest, r.enc->backlogBytes());
            }
        }
    }
    const QString figures =
        QStringLiteral(
            "failed after %1 ms (real rate) and %2 ms (10x); backlogs up to %3 and %4 bytes")
            .arg(runs[0].failedAt)
            .arg(runs[1].failedAt)
            .arg(runs[0].largest)
            .arg(runs[1].largest);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(runs[0].failedAt >= 5000 && runs[0].failedAt <= 7000, qPrintable(figures));
    QVERIFY2(runs[1].failedAt < 2500, qPrintable(figures));
    for (Run &r : runs) {
        QCOMPARE(r.enc->errorString(), kStopped);
        QVERIFY2(r.largest <= r.enc->backlogLimit(), qPrintable(figures));
    }

    // SIGTERM would wait for a SIGCONT; the kill does not.
    QElapsedTimer closing;
    closing.start();
    runs[0].enc->close();
    bool done = false;
    runs[1].enc->closeInBackground([&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
    for (Run &r : runs) {
        QVERIFY(processGone(r.pid));
        // What reached the file before the stop is there.
        const QByteArray decoded = enctest::decode(r.enc->path(), kFormat);
        QVERIFY2(decoded.size() >= kBytesPerSecond, qPrintable(QString::number(decoded.size())));
    }
}

QTEST_GUILESS_MAIN(FfmpegStallTest)
#include "tst_ffmpegstall.moc"
