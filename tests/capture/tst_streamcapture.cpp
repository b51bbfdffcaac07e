// The stream source with real decoders: ffmpeg against real icecast2 servers (running, frozen
// with SIGSTOP, or not there at all), and a stand-in decoder for exits, hangs and stubborn
// processes on cue. Reconnection delays run on timers the test fires itself.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <memory>

#include "app/appsettings.h"
#include "capture/pcm.h"
#include "capture/streamcapture.h"
#include "icecastfixture.h"

namespace {

constexpr int kRate = 44100;

class ManualTimer : public StreamTimer
{
public:
    explicit ManualTimer(bool repeating) : repeating(repeating) {}
    void start(int ms) override
    {
        active = true;
        ms_ = ms;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    int interval() const override { return ms_; }
    void fire()
    {
        if (!repeating)
            active = false;
        if (timeout)
            timeout();
    }

    bool repeating;
    bool active = false;
    int ms_ = 0;
    int starts = 0;
};

// Timers fired by the test, and a clock it moves (unless the real one is asked for).
struct ManualTime
{
    qint64 now = 1'000'000;
    ManualTimer *watchdog = nullptr;
    ManualTimer *reconnect = nullptr;
};

StreamCapture::Options manualOptions(const std::shared_ptr<ManualTime> &time,
                                     const QString &program, bool realClock = false)
{
    StreamCapture::Options o;
    o.program = program;
    if (!realClock)
        o.clock = [time] { return time->now; };
    o.createTimer = [time](bool repeating) -> std::unique_ptr<StreamTimer> {
        auto timer = std::make_unique<ManualTimer>(repeating);
        (repeating ? time->watchdog : time->reconnect) = timer.get();
        return timer;
    };
    return o;
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const auto &args : spy)
        list << args.at(0).toString();
    return list;
}

int countPrefix(const QSignalSpy &spy, const QString &prefix)
{
    int n = 0;
    for (const auto &args : spy)
        n += args.at(0).toString().startsWith(prefix);
    return n;
}

// Frames of the stand-in's counter (first channel) in the blocks, 0 for silence.
QVector<int> frameValues(const QSignalSpy &data, int channels)
{
    QVector<int> values;
    for (const auto &args : data) {
        const QByteArray b = args.at(0).toByteArray();
        const auto *p = reinterpret_cast<const uchar *>(b.constData());
        for (qsizetype i = 0; i + 2 * channels <= b.size(); i += 2 * channels)
            values.append(qFromLittleEndian<qint16>(p + i));
    }
    return values;
}

// First frame from `from` on that does not follow the one before it in the counter, or -1.
int firstBreak(const QVector<int> &values, int from)
{
    for (int i = qMax(from, 0) + 1; i < values.size(); ++i) {
        if (values[i] != values[i - 1] % 30000 + 1)
            return i;
    }
    return -1;
}

// Runs of the stand-in recorded in its argument file, each as its argument list.
QList<QStringList> decoderRuns(const QString &argsFile)
{
    QFile f(argsFile);
    QList<QStringList> runs;
    if (!f.open(QIODevice::ReadOnly))
        return runs;
    QStringList current;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line == "--") {
            runs << current;
            current.clear();
        } else if (!line.isEmpty()) {
            current << QString::fromUtf8(line);
        }
    }
    return runs;
}

// Thaws a frozen server whatever the test's outcome, so later tests find it running.
struct Thaw
{
    IcecastFixture &server;
    ~Thaw() { server.thawServer(); }
};

// An address that serves a web page instead of audio: every request gets a small HTML page.
class HtmlServer : public QObject
{
public:
    bool listen()
    {
        connect(&server, &QTcpServer::newConnection, this, &HtmlServer::onConnection);
        return server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &userInfo) const
    {
        return QStringLiteral("http://") + userInfo +
               QStringLiteral("127.0.0.1:%1/studio.html").arg(server.serverPort());
    }

    // Answers a request without credentials with a challenge first.
    bool askForPassword = false;
    QList<QByteArray> requests;

private:
    void onConnection()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                if (!request.contains("\r\n\r\n"))
                    return;
                requests << request;
                if (askForPassword && !request.contains("\r\nAuthorization: ")) {
                    socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic "
                                  "realm=\"studio\"\r\nContent-Length: 0\r\nConnection: "
                                  "close\r\n\r\n");
                    socket->disconnectFromHost();
                    return;
                }
                const QByteArray page = "<!DOCTYPE html>\n<html><head><title>Studio</title></head>"
                                        "<body><p>Listen live!</p></body></html>\n";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Content-Length: " +
                              QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" +
                              page);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server;
};

} // namespace

class StreamCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void refusesToStart_data();
    void refusesToStart();
    void decoderArguments_data();
    void decoderArguments();
    void deliversWholeFrames();
    void keepsTheGainOfItsStart_data();
    void keepsTheGainOfItsStart();
    void redactedUrl_data();
    void redactedUrl();
    void deviceLabel_data();
    void deviceLabel();
    void exitIsALostConnection_data();
    void exitIsALostConnection();
    void reconnectionOff_data();
    void reconnectionOff();
    void failedAttemptIsNotFatal();
    void stopEndsAStubbornDecoder();
    void stopHandsOutWhatIsHeld();
    void delaysGrowUntilAudioArrives();
    void icecastConnectsOnceAndStalls();
    void addressServingNoAudio_data();
    void addressServingNoAudio();

private:
    // A stream address that runs the stand-in with `script`.
    QString standIn(const QString &script);
    QString argsFile() const { return m_dir->filePath(QStringLiteral("args")); }

    IcecastFixture m_icecast;
    std::unique_ptr<QTemporaryDir> m_dir;
    CaptureConfig m_config; // what each test's capture is built with
};

void StreamCaptureTest::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    QVERIFY(!ffmpegprogram::path().isEmpty());
    QString error;
    QVERIFY2(m_icecast.start(&error), qPrintable(error));
}

void StreamCaptureTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = CaptureConfig();
    m_config.source = CaptureSource::Stream;
    // Unity gain without the limiter leaves every sample as the decoder wrote it.
    m_config.inputGainDb = 0.0;
    m_config.softLimit = false;
}

QString StreamCaptureTest::standIn(const QString &script)
{
    const QString mode = m_dir->filePath(QStringLiteral("mode"));
    QFile f(mode);
    if (!f.open(QIODevice::WriteOnly) || f.write(script.toUtf8()) < 0)
        return QString();
    return QStringLiteral("fake://decoder/run?mode=%1&args=%2").arg(mode, argsFile());
}

void StreamCaptureTest::refusesToStart_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    const QString decoder = QStringLiteral(STREAM_DECODER);
    const QString noUrl = QStringLiteral("No stream URL has been configured.");
    QTest::newRow("empty") << QString() << decoder << noUrl;
    QTest::newRow("blank") << QStringLiteral("  \t ") << decoder << noUrl;
    QTest::newRow("space in host")
        << QStringLiteral("http://radio example.org/live") << decoder
        << QStringLiteral("The stream URL is not valid: http://radio example.org/live");
    QTest::newRow("open bracket, trimmed")
        << QStringLiteral("  http://[::1/live ") << decoder
        << QStringLiteral("The stream URL is not valid: http://[::1/live");
    QTest::newRow("password hidden")
        << QStringLiteral("http://studio:s3cret@radio example.org/live") << decoder
        << QStringLiteral("The stream URL is not valid: http://studio:***@radio example.org/live");
    QTest::newRow("port out of range")
        << QStringLiteral("http://radio.example.org:99999/live") << decoder
        << QStringLiteral("The stream URL is not valid: http://radio.example.org:99999/live");
    QTest::newRow("no ffmpeg")
        << QStringLiteral("http://127.0.0.1:9/live") << QString()
        << QStringLiteral("Stream logging needs ffmpeg, which was not found on this system. "
                          "Install it or place ffmpeg next to Corvelle.");
    QTest::newRow("ffmpeg cannot start") << QStringLiteral("http://127.0.0.1:9/live")
                                         << QStringLiteral("/nonexistent/corvelle-test/ffmpeg")
                                         << QStringLiteral("Could not start ffmpeg: ");
}

void StreamCaptureTest::refusesToStart()
{
    QFETCH(QString, url);
    QFETCH(QString, program);
    QFETCH(QString, message);
    m_config.streamUrl = url;
    StreamCapture::Options o;
    o.program = program;
    StreamCapture capture(m_config, o);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QVERIFY(!capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(errors.count(), 1);
    if (message.endsWith(QLatin1Char(' ')))
        QVERIFY2(errors.at(0).at(0).toString().startsWith(message),
                 qPrintable(errors.at(0).at(0).toString()));
    else
        QCOMPARE(errors.at(0).at(0).toString(), message);
    QVERIFY(!capture.isRunning());
    QCOMPARE(capture.state(), StreamSession::State::Idle);
    capture.stop();
    QCOMPARE(running.count(), 0);
    QCOMPARE(warnings.count(), 0);
}

void StreamCaptureTest::decoderArguments_data()
{
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("reconnecting, stereo") << true << 44100 << 2;
    QTest::newRow("no reconnection, mono 48 kHz") << false << 48000 << 1;
}

// The decoder gets exactly the argument rows, with the address trimmed.
void StreamCaptureTest::decoderArguments()
{
    QFETCH(bool, reconnect);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const QString url = standIn(QStringLiteral("then hang"));
    m_config.streamUrl = QStringLiteral("  ") + url + QStringLiteral("\t ");
    m_config.streamReconnect = reconnect;
    StreamCapture::Options o;
    o.program = QStringLiteral(STREAM_DECODER);
    StreamCapture capture(m_config, o);
    QVERIFY(capture.start(AudioFormat{rate, channels}));
    QTRY_COMPARE(decoderRuns(argsFile()).size(), 1);

    QStringList expected{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                         QStringLiteral("error"), QStringLiteral("-user_agent"),
                         QStringLiteral("Corvelle/9.8.7")};
    if (reconnect)
        expected << QStringLiteral("-reconnect") << QStringLiteral("1")
                 << QStringLiteral("-reconnect_streamed") << QStringLiteral("1")
                 << QStringLiteral("-reconnect_delay_max") << QStringLiteral("10");
    expected << QStringLiteral("-i") << url << QStringLiteral("-vn")
             << QStringLiteral("-flush_packets") << QStringLiteral("1") << QStringLiteral("-f")
             << QStringLiteral("s16le") << QStringLiteral("-ar") << QString::number(rate)
             << QStringLiteral("-ac") << QString::number(channels) << QStringLiteral("pipe:1");
    QCOMPARE(decoderRuns(argsFile()).at(0), expected);
    QCOMPARE(capture.decoderArguments(), expected);
    capture.stop();
}

// Reads end inside frames; the recorder still gets whole frames, none lost or doubled, and
// hears of the connection once.
void StreamCaptureTest::deliversWholeFrames()
{
    m_config.streamUrl = standIn(QStringLiteral("audio 3000 then hang"));
    StreamCapture::Options o;
    o.program = QStringLiteral(STREAM_DECODER);
    StreamCapture capture(m_config, o);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(running.count(), 1);
    QVERIFY(capture.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(frameValues(data, 2).count() > kRate * 3 / 2, 10000);
    QCOMPARE(texts(warnings), QStringList{QStringLiteral("Stream connected: decoder/run")});

    for (const auto &args : data)
        QCOMPARE(args.at(0).toByteArray().size() % 4, 0);
    const QVector<int> v = frameValues(data, 2);
    const int first = int(v.indexOf(1) >= 0 ? v.indexOf(1) : v.count(0));
    QVERIFY(first < v.size());
    QCOMPARE(firstBreak(v, first), -1);
    capture.stop();
    QCOMPARE(running.count(), 2);
}

void StreamCaptureTest::keepsTheGainOfItsStart_data()
{
    QTest::addColumn<double>("gainDb");
    QTest::addColumn<bool>("softLimit");
    QTest::addColumn<bool>("overloads");
    QTest::newRow("-6 dB") << -6.0 << false << false;
    QTest::newRow("+12 dB, limited") << 12.0 << true << true;
    QTest::newRow("+12 dB, clipped") << 12.0 << false << true;
}

// Every sample of a run follows the gain of the config the capture was built with, also after
// the settings change while it runs (the window restarts the recording for that).
void StreamCaptureTest::keepsTheGainOfItsStart()
{
    QFETCH(double, gainDb);
    QFETCH(bool, softLimit);
    QFETCH(bool, overloads);
    constexpr int kFrames = kRate * 400 / 1000;
    m_config.streamUrl = standIn(QStringLiteral("audio 400 then hang"));
    m_config.inputGainDb = gainDb;
    m_config.softLimit = softLimit;
    StreamCapture::Options o;
    o.program = QStringLiteral(STREAM_DECODER);
    StreamCapture capture(m_config, o);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QSignalSpy overs(&capture, &AudioCapture::overloadDetected);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    const auto audible = [&data] {
        QVector<int> v = frameValues(data, 2);
        v.removeAll(0); // silence before the decoder's first audio
        return v;
    };
    QTRY_VERIFY_WITH_TIMEOUT(audible().size() >= kRate / 10, 10000);

    AppSettings *s = AppSettings::instance();
    const auto restore = qScopeGuard([s, db = s->inputGainDb, limit = s->softLimit] {
        s->inputGainDb = db;
        s->softLimit = limit;
    });
    s->inputGainDb = -gainDb;
    s->softLimit = !softLimit;
    QTRY_VERIFY_WITH_TIMEOUT(audible().size() >= kFrames, 10000);
    capture.stop();

    QByteArray expected(kFrames * 2, Qt::Uninitialized);
    for (int n = 0; n < kFrames; ++n)
        qToLittleEndian<qint16>(qint16(n + 1), expected.data() + 2 * n);
    pcm::GainOptions gain;
    gain.gain = m_config.inputGainLinear();
    gain.softLimit = softLimit;
    pcm::applyGainS16(expected, gain);
    const QVector<int> got = audible();
    QCOMPARE(got.size(), kFrames);
    for (int n = 0; n < kFrames; ++n) {
        const int want = qFromLittleEndian<qint16>(expected.constData() + 2 * n);
        if (got[n] != want)
            QFAIL(qPrintable(QStringLiteral("frame %1 of %2: %3, not %4")
                                 .arg(n + 1)
                                 .arg(kFrames)
                                 .arg(got[n])
                                 .arg(want)));
    }
    QCOMPARE(overs.count() > 0, overloads);
}

void StreamCaptureTest::redactedUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QStringLiteral("http://radio.example.org:8000/live?x=a:b@c")
                          << QStringLiteral("http://radio.example.org:8000/live?x=a:b@c");
    QTest::newRow("user only") << QStringLiteral("https://studio@radio.example.org/live")
                               << QStringLiteral("https://studio@radio.example.org/live");
    QTest::newRow("password") << QStringLiteral("https://studio:pa%40ss:w@radio.example.org/live")
                              << QStringLiteral("https://studio:***@radio.example.org/live");
    QTest::newRow("empty user") << QStringLiteral("icecast://:hackme@127.0.0.1:8000/live")
                                << QStringLiteral("icecast://:***@127.0.0.1:8000/live");
}

void StreamCaptureTest::redactedUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QCOMPARE(StreamCapture::redactedUrl(url), shown);
}

void StreamCaptureTest::deviceLabel_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("label");
    QTest::newRow("host and path") << QStringLiteral("http://radio.example.org/live/stream")
                                   << QStringLiteral("radio.example.org/live/stream");
    QTest::newRow("port and query left out")
        << QStringLiteral("http://radio.example.org:8000/live?sid=1")
        << QStringLiteral("radio.example.org/live");
    QTest::newRow("credentials left out")
        << QStringLiteral("https://user:secret@radio.example.org/live")
        << QStringLiteral("radio.example.org/live");
    QTest::newRow("decoded") << QStringLiteral("http://radio.example.org/caf%C3%A9%20live")
                             << QStringLiteral("radio.example.org/caf\u00e9 live");
    QTest::newRow("no path") << QStringLiteral("http://radio.example.org")
                             << QStringLiteral("radio.example.org");
    QTest::newRow("trimmed") << QStringLiteral("  http://radio.example.org/live ")
                             << QStringLiteral("radio.example.org/live");
    QTest::newRow("no host") << QStringLiteral("live/stream.mp3")
                             << QStringLiteral("live/stream.mp3");
    QTest::newRow("file") << QStringLiteral("file:///srv/live.mp3")
                          << QStringLiteral("file:///srv/live.mp3");
}

void StreamCaptureTest::deviceLabel()
{
    QFETCH(QString, url);
    QFETCH(QString, label);
    m_config.streamUrl = url;
    StreamCapture::Options o;
    o.program.clear(); // the address is taken at the start, which fails for want of ffmpeg
    StreamCapture capture(m_config, o);
    QCOMPARE(capture.deviceLabel(), QStringLiteral("(no stream URL)"));
    QVERIFY(!capture.start(AudioFormat{kRate, 2}));
    QCOMPARE(capture.deviceLabel(), label);
}

void StreamCaptureTest::exitIsALostConnection_data()
{
    QTest::addColumn<QString>("exit");
    QTest::newRow("exit code 0") << QStringLiteral("exit0");
    QTest::newRow("exit code 1") << QStringLiteral("exit1");
}

// However the decoder ends, the connection is lost: reported, and tried again.
void StreamCaptureTest::exitIsALostConnection()
{
    QFETCH(QString, exit);
    m_config.streamUrl = standIn(QStringLiteral("audio 300 then ") + exit);
    auto time = std::make_shared<ManualTime>();
    StreamCapture capture(m_config, manualOptions(time, QStringLiteral(STREAM_DECODER), true));
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_COMPARE_WITH_TIMEOUT(capture.state(), StreamSession::State::Waiting, 10000);
    QCOMPARE(texts(warnings),
             QStringList({QStringLiteral("Stream connected: decoder/run"),
                          QStringLiteral("Stream decoder exited - reconnecting")}));
    QCOMPARE(errors.count(), 0);
    QVERIFY(!capture.isRunning());
    // What it wrote before it ended is in the recording.
    const QVector<int> v = frameValues(data, 2);
    QCOMPARE(v.size() - v.count(0), kRate * 300 / 1000);
    QVERIFY(time->reconnect->active);
    QCOMPARE(time->reconnect->interval(), 1000);

    time->reconnect->fire();
    QVERIFY(capture.isRunning());
    QTRY_COMPARE(decoderRuns(argsFile()).size(), 2);
    capture.stop();
}

void StreamCaptureTest::reconnectionOff_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("lossWarning");
    QTest::newRow("exit code 0") << QStringLiteral("audio 300 then exit0")
                                 << QStringLiteral("Stream decoder exited - reconnecting");
    QTest::newRow("stall") << QStringLiteral("audio 300 then hang")
                           << QStringLiteral("Stream stalled for 4 s - reconnecting");
}

void StreamCaptureTest::reconnectionOff()
{
    QFETCH(QString, script);
    QFETCH(QString, lossWarning);
    m_config.streamUrl = standIn(script);
    m_config.streamReconnect = false;
    m_config.streamStallSeconds = 4;
    auto time = std::make_shared<ManualTime>();
    StreamCapture capture(m_config, manualOptions(time, QStringLiteral(STREAM_DECODER)));
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_COMPARE_WITH_TIMEOUT(countPrefix(warnings, QStringLiteral("Stream connected")), 1, 10000);
    if (script.endsWith(QLatin1String("hang"))) {
        time->now += 3999;
        time->watchdog->fire();
        QCOMPARE(warnings.count(), 1);
        time->now += 1;
        time->watchdog->fire();
    }
    QTRY_COMPARE_WITH_TIMEOUT(capture.state(), StreamSession::State::Failed, 10000);
    QCOMPARE(texts(warnings).last(), lossWarning);
    QCOMPARE(texts(errors),
             QStringList{QStringLiteral("The stream ended and reconnection is disabled.")});
    QVERIFY(!capture.isRunning());
    QCOMPARE(capture.decoderProcessId(), 0);
    QVERIFY(!time->reconnect->active);
    time->now += 60000;
    time->watchdog->fire();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(decoderRuns(argsFile()).size(), 1);
}

// A decoder that cannot be started on an attempt is a warning; the next attempt follows.
void StreamCaptureTest::failedAttemptIsNotFatal()
{
    const QString program = m_dir->filePath(QStringLiteral("ffmpeg"));
    QVERIFY(QFile::copy(QStringLiteral(STREAM_DECODER), program));
    m_config.streamUrl = standIn(QStringLiteral("audio 200 then exit0"));
    auto time = std::make_shared<ManualTime>();
    StreamCapture capture(m_config, manualOptions(time, program));
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_COMPARE_WITH_TIMEOUT(capture.state(), StreamSession::State::Waiting, 10000);

    QVERIFY(QFile::remove(program));
    time->now += 1000;
    time->reconnect->fire();
    QVERIFY2(texts(warnings).last().startsWith(QStringLiteral("Could not start ffmpeg: ")),
             qPrintable(texts(warnings).join('|')));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(capture.state(), StreamSession::State::Waiting);
    QVERIFY(time->reconnect->active);
    QCOMPARE(time->reconnect->interval(), 2000);

    QVERIFY(QFile::copy(QStringLiteral(STREAM_DECODER), program));
    time->now += 2000;
    time->reconnect->fire();
    QVERIFY(capture.isRunning());
    QTRY_COMPARE(decoderRuns(argsFile()).size(), 2);
    capture.stop();
}

// A decoder that ignores SIGTERM still leaves within 2 s, killed.
void StreamCaptureTest::stopEndsAStubbornDecoder()
{
    m_config.streamUrl = standIn(QStringLiteral("audio 300 then stubborn"));
    StreamCapture::Options o;
    o.program = QStringLiteral(STREAM_DECODER);
    StreamCapture capture(m_config, o);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy running(&capture, &AudioCapture::runningChanged);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 1, 10000);
    const pid_t pid = pid_t(capture.decoderProcessId());
    QVERIFY(pid > 0);

    QElapsedTimer timer;
    timer.start();
    capture.stop();
    const qint64 took = timer.elapsed();
    QVERIFY2(took < 2500, qPrintable(QString::number(took)));
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
    QVERIFY(!capture.isRunning());
    QCOMPARE(capture.state(), StreamSession::State::Idle);
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.at(1).at(0).toBool(), false);
}

// A connect burst still held when the recording stops reaches the recorder from inside stop(),
// before runningChanged(false): every frame of it, placed so that it ends where it arrived, and
// silence before it back to the start.
void StreamCaptureTest::stopHandsOutWhatIsHeld()
{
    m_config.streamUrl = standIn(QStringLiteral("delay 300 burst 3000 then hang"));
    auto time = std::make_shared<ManualTime>();
    StreamCapture capture(m_config, manualOptions(time, QStringLiteral(STREAM_DECODER)));
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    int blocksWhenStopped = -1;
    connect(&capture, &AudioCapture::runningChanged, this, [&](bool running) {
        if (!running)
            blocksWhenStopped = int(data.count());
    });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    time->now += 5000; // the burst arrives 5 s after the start
    QTRY_COMPARE_WITH_TIMEOUT(capture.heldMs(), 3000, 10000);
    QCOMPARE(data.count(), 0);

    capture.stop();
    QCOMPARE(blocksWhenStopped, int(data.count()));
    const QVector<int> v = frameValues(data, 2);
    QCOMPARE(v.size(), kRate * 5);
    QCOMPARE(v.count(0), kRate * 2);
    const int first = int(v.indexOf(1));
    QCOMPARE(first, kRate * 2);
    QCOMPARE(firstBreak(v, first), -1);
    QCOMPARE(capture.heldMs(), 0);
}

// Nothing listens: every attempt fails at once, each waiting longer (1, 2, 5, 10, 20, 30, 30 s)
// while the lost time keeps counting and the pending attempt is never put off. Once a server
// answers, its audio starts the delays again from 1 s.
void StreamCaptureTest::delaysGrowUntilAudioArrives()
{
    IcecastFixture later; // its port, with nothing on it yet
    m_config.streamUrl = later.streamUrl();
    auto time = std::make_shared<ManualTime>();
    StreamCapture capture(m_config, manualOptions(time, ffmpegprogram::path()));
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QSignalSpy data(&capture, &AudioCapture::dataReady);
    const QString exited = QStringLiteral("Stream decoder exited: ");
    QVERIFY(capture.start(AudioFormat{kRate, 2}));

    QList<int> delays;
    for (int i = 0; i < 7; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(countPrefix(warnings, exited), i + 1, 10000);
        QVERIFY(time->reconnect->active);
        const int delay = time->reconnect->interval();
        delays << delay;
        // Watchdog ticks while waiting: silence follows the clock, the attempt stays due.
        const int starts = time->reconnect->starts;
        const int blocks = data.count();
        for (int t = 1000; t < delay; t += 1000) {
            time->now += 1000;
            time->watchdog->fire();
        }
        QCOMPARE(time->reconnect->starts, starts);
        QVERIFY(time->reconnect->active);
        if (delay >= 10000)
            QVERIFY(data.count() > blocks);
        time->now += delay - (delay - 1) / 1000 * 1000;
        time->reconnect->fire();
    }
    QCOMPARE(delays, QList<int>({1000, 2000, 5000, 10000, 20000, 30000, 30000}));
    QCOMPARE(errors.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(countPrefix(warnings, exited), 8, 10000);
    // Each time in the decoder's own words.
    QCOMPARE(texts(warnings).last(), QStringLiteral("Stream decoder exited: %1: Connection "
                                                    "refused - reconnecting")
                                         .arg(later.streamUrl()));

    QString error;
    QVERIFY2(later.start(&error), qPrintable(error));
    time->now += time->reconnect->interval();
    time->reconnect->fire();
    QTRY_COMPARE_WITH_TIMEOUT(countPrefix(warnings, QStringLiteral("Stream connected: ")), 1,
                              15000);
    QCOMPARE(texts(warnings).last(), QStringLiteral("Stream connected: 127.0.0.1/live"));
    // Lost again: the delays start from the beginning.
    time->now += 15000;
    time->watchdog->fire();
    QCOMPARE(texts(warnings).last(), QStringLiteral("Stream stalled for 15 s - reconnecting"));
    QCOMPARE(time->reconnect->interval(), 1000);
    capture.stop();
}

// A real stream: one "Stream connected" however many blocks arrive; frozen, it stalls after
// max(the config's stall seconds, 3) s without audio. (Its first audio comes later than 3 s after
// the start, once the mount has a full connect burst: a decoder that has not delivered yet gets
// longer.)
void StreamCaptureTest::icecastConnectsOnceAndStalls()
{
    m_config.streamUrl = m_icecast.streamUrl();
    m_config.streamStallSeconds = 1;
    StreamCapture capture(m_config);
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QElapsedTimer sinceBlock;
    qint64 bytes = 0;
    // Silence stands in for the frozen stream as the clock runs; only audio counts here.
    connect(&capture, &AudioCapture::dataReady, this, [&](const QByteArray &b) {
        bytes += b.size();
        if (b.count('\0') != b.size())
            sinceBlock.start();
    });
    qint64 quietAtStall = -1;
    connect(&capture, &AudioCapture::warning, this, [&](const QString &text) {
        if (text.startsWith(QLatin1String("Stream stalled")))
            quietAtStall = sinceBlock.elapsed();
    });
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_COMPARE_WITH_TIMEOUT(countPrefix(warnings, QStringLiteral("Stream connected: ")), 1,
                              15000);
    QCOMPARE(texts(warnings).first(), QStringLiteral("Stream connected: 127.0.0.1/live"));
    QTRY_VERIFY_WITH_TIMEOUT(bytes > 3 * kRate * 4, 10000);
    QCOMPARE(warnings.count(), 1);

    m_icecast.freezeServer();
    Thaw thaw{m_icecast};
    QTRY_COMPARE_WITH_TIMEOUT(warnings.count(), 2, 10000);
    // The watchdog looks once a second: 3 s, or 4 s on a machine too busy to be on time.
    const QString stalled = texts(warnings).last();
    QVERIFY2(stalled == QStringLiteral("Stream stalled for 3 s - reconnecting") ||
                 stalled == QStringLiteral("Stream stalled for 4 s - reconnecting"),
             qPrintable(stalled));
    // The capture times a block before converting and handing it on, the test after: a slow
    // (instrumented) build may see a few milliseconds less here.
    QVERIFY2(quietAtStall >= 2950, qPrintable(QString::number(quietAtStall)));
    QCOMPARE(capture.state(), StreamSession::State::Waiting);
    QVERIFY(!capture.isRunning());
    QCOMPARE(errors.count(), 0);
    capture.stop();
}

void StreamCaptureTest::addressServingNoAudio_data()
{
    QTest::addColumn<QString>("userInfo");
    QTest::addColumn<bool>("reconnect");
    QTest::newRow("web page") << QString() << true;
    QTest::newRow("web page, password in the address") << QStringLiteral("user:secret@") << true;
    QTest::newRow("web page, password in the address, no reconnection")
        << QStringLiteral("user:secret@") << false;
}

// The real decoder's reason reaches the log, with the address's password hidden as everywhere.
void StreamCaptureTest::addressServingNoAudio()
{
    QFETCH(QString, userInfo);
    QFETCH(bool, reconnect);
    HtmlServer web;
    web.askForPassword = !userInfo.isEmpty();
    QVERIFY(web.listen());
    m_config.streamUrl = web.url(userInfo);
    m_config.streamReconnect = reconnect;
    auto time = std::make_shared<ManualTime>();
    StreamCapture capture(m_config, manualOptions(time, ffmpegprogram::path()));
    QSignalSpy warnings(&capture, &AudioCapture::warning);
    QSignalSpy errors(&capture, &AudioCapture::errorOccurred);
    QVERIFY(capture.start(AudioFormat{kRate, 2}));
    QTRY_COMPARE_WITH_TIMEOUT(countPrefix(warnings, QStringLiteral("Stream decoder exited")), 1,
                              10000);
    // The page was fetched, with the credentials where they were asked for.
    QVERIFY(!web.requests.isEmpty());
    if (!userInfo.isEmpty())
        QVERIFY(web.requests.last().contains("\r\nAuthorization: Basic " +
                                             QByteArray("user:secret").toBase64()));

    const QString shown = web.url(userInfo.isEmpty() ? QString() : QStringLiteral("user:***@"));
    QCOMPARE(texts(warnings),
             QStringList{QStringLiteral("Stream decoder exited: %1: Invalid data found when "
                                        "processing input - reconnecting")
                             .arg(shown)});
    QCOMPARE(texts(errors),
             reconnect
                 ? QStringList()
                 : QStringList{QStringLiteral("The stream ended and reconnection is disabled.")});
    for (const QString &line : texts(warnings) + texts(errors))
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
    capture.stop();
}

QTEST_GUILESS_MAIN(StreamCaptureTest)
#include "tst_streamcapture.moc"
