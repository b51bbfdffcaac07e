// The recorder logging a real icecast stream to MP3 through a frozen server and a server
// restart: the files' total length must keep pace with the clock. The timeline goes to the
// test's output (run it with -v1 or ctest -V to see the departure).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/appsettings.h"
#include "capture/streamcapture.h"
#include "icecastfixture.h"
#include "recording/recorder.h"

namespace {

// Used both as the recorder's sample rate and as ffmpeg's output rate, so one bytes-to-time
// conversion fits the delivered PCM and the decoded files.
constexpr int kRate = 44100;

// Decoded length of an audio file in milliseconds, or -1.
qint64 decodedMs(const QString &path)
{
    // ffmpeg writes raw 16-bit stereo to stdout and the length comes from the byte count, so it
    // reflects the audio really decoded, not what a header claims. The -1 is returned only when
    // ffmpeg can't be started.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
             QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"),
             QStringLiteral("2"), QStringLiteral("-ar"), QString::number(kRate),
             QStringLiteral("-")});
    if (!p.waitForStarted(5000))
        return -1;
    qint64 bytes = 0;
    // Output can still be buffered after the process has exited, so the loop ends only when both
    // the process and the buffer are done.
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        p.waitForReadyRead(1000);
        bytes += p.readAllStandardOutput().size();
    }
    // Four bytes make one frame (two channels of two bytes): 1764000 bytes are 441000 frames, or
    // 10000 ms. Multiplying before dividing keeps the milliseconds in integer arithmetic.
    return bytes / 4 * 1000 / kRate;
}

int countLines(const QSignalSpy &spy, const QString &prefix)
{
    int n = 0;
    for (const auto &args : spy)
        n += args.at(0).toString().startsWith(prefix);
    return n;
}

} // namespace

// QtTest runs initTestCase() first; it fills the AppSettings singleton from which the test then
// builds its recorder and captures.
class RecorderStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsPaceThroughServerRestart();

private:
    IcecastFixture m_icecast;
    QTemporaryDir m_dir;
};

void RecorderStreamTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty());
    QString error;
    QVERIFY2(m_icecast.start(&error), qPrintable(error));

    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource::Stream;
    s->streamUrl = m_icecast.streamUrl();
    s->streamReconnect = true;
    s->streamStall = 15;
    s->codec = Codec::Mp3;
    s->bitrate = 128;
    s->sampleRate = kRate;
    s->channels = 2;
    s->inputGainDb = 0.0;
    s->softLimit = true;
    s->folder = m_dir.filePath(QStringLiteral("rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->splitMinutes = 60;
    s->alignToClock = true;
}

void RecorderStreamTest::keepsPaceThroughServerRestart()
{
    Recorder::Options o;
    o.createCapture = [] {
        StreamCapture::Options so;
        // The stall has to be noticed well within the 10 s wait that follows the freeze.
        so.stallLimitMs = 3000;
        return new StreamCapture(AppSettings::instance()->captureConfig(), so);
    };
    const AppSettings *s = AppSettings::instance();
    Recorder recorder(nullptr, s->recordingConfig(), s->captureConfig(), o);
    // Attached before start() so that no line is missed. The spy is never cleared, so the counts
    // below are running totals: connections go 1, 2, 3.
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    const QString connected = QStringLiteral("Stream connected: ");
    const QString lost = QStringLiteral("Stream ");

    QElapsedTimer wall;
    qint64 recorded = 0;
    connect(&recorder, &Recorder::audioReceived, this,
            [&recorded](qint64 bytes) { recorded += bytes; });
    connect(&recorder, &Recorder::logMessage, this, [&wall, &recorded](const QString &line) {
        qInfo("%7.3f s  recorded %7.3f s  %s", wall.elapsed() / 1000.0, recorded / 4.0 / kRate,
              qPrintable(line));
    });
    const auto note = [&](const char *what) {
        qInfo("%7.3f s  recorded %7.3f s  %s", wall.elapsed() / 1000.0, recorded / 4.0 / kRate,
              what);
    };
    // Started just before the recorder, so the time spent connecting also counts as time the files
    // must cover.
    wall.start();
    QVERIFY(recorder.start(QStringLiteral("test")));
    QTRY_COMPARE_WITH_TIMEOUT(countLines(log, connected), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(wall.elapsed() > 8000, 12000);

    // Frozen: the listener hangs until the watchdog drops it; the next attempt hangs too.
    m_icecast.freezeServer();
    note("server frozen");
    QTRY_VERIFY_WITH_TIMEOUT(countLines(log, QStringLiteral("Stream stalled")) == 1, 10000);
    // Counted from the moment the stall was seen: noticed at 11.2 s, the server stays frozen until
    // 13.7 s.
    const qint64 frozenUntil = wall.elapsed() + 2500;
    QTRY_VERIFY_WITH_TIMEOUT(wall.elapsed() > frozenUntil, 5000);
    m_icecast.thawServer();
    note("server thawed");
    QTRY_COMPARE_WITH_TIMEOUT(countLines(log, connected), 2, 25000);
    qint64 mark = wall.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(wall.elapsed() > mark + 4000, 6000);

    // Killed: down until the watchdog or the decoder's exit notices, then up again afresh.
    m_icecast.killSource();
    m_icecast.killServer();
    note("server killed");
    // Either message may announce the loss, and the stall from the freeze is already in the total.
    // With one counted here, the wait ends when the sum reaches two.
    const int losses = countLines(log, QStringLiteral("Stream stalled")) +
                       countLines(log, QStringLiteral("Stream decoder exited"));
    QTRY_VERIFY_WITH_TIMEOUT(countLines(log, QStringLiteral("Stream stalled")) +
                                     countLines(log, QStringLiteral("Stream decoder exited")) >
                                 losses,
                             15000);
    QString error;
    // The order matters: the source needs a running server, and the mount appears only once the
    // source is feeding it. A failed step skips the rest.
    QVERIFY2(m_icecast.startServer(&error) && m_icecast.startSource(&error) &&
                 m_icecast.waitForMount(),
             qPrintable(error));
    note("server restarted");
    QTRY_COMPARE_WITH_TIMEOUT(countLines(log, connected), 3, 25000);
    mark = wall.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(wall.elapsed() > mark + 4000, 6000);

    // Both figures are taken before stop(), so time spent closing down isn't held against the
    // files.
    const qint64 wallMs = wall.elapsed();
    const qint64 pcmMs = recorded / 4 * 1000 / kRate;
    recorder.stop(QStringLiteral("test"));
    // Losing the stream and reconnecting may show up in the log, but must not raise errorOccurred.
    QCOMPARE(errors.count(), 0);

    qint64 filesMs = 0;
    const QDir folder(AppSettings::instance()->folder);
    const QStringList files = folder.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    // Lengths are summed over the whole folder, so the result holds even if the recording was
    // split.
    for (const QString &f : files)
        filesMs += decodedMs(folder.filePath(f));
    // A positive departure means the files run longer than the clock, a negative one that audio is
    // missing: 29400 ms of files against 30000 ms gives -600, inside the 1000 ms allowed either
    // way. The delivered figure is only printed, to help tell where a gap arose.
    qInfo("wall %lld ms, delivered %lld ms, files %lld ms: departure %+lld ms", wallMs, pcmMs,
          filesMs, filesMs - wallMs);
    // Two reconnections, one of them into a connect burst: still level with the clock.
    QVERIFY2(qAbs(filesMs - wallMs) <= 1000,
             qPrintable(QStringLiteral("files %1 ms, clock %2 ms").arg(filesMs).arg(wallMs)));
}

QTEST_GUILESS_MAIN(RecorderStreamTest)
#include "tst_recorderstream.moc"
