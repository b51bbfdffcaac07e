// The recorder writing through the real ffmpeg when the program fails mid-recording: stopped
// (SIGSTOP, as a hung disk holds it), the writes fail after 5 s without piling up audio and
// the file is catalogued with what decodes from it, not with what was handed in; killed, the
// recording goes on in a new file. Stand-in sources deliver at the real rate; all recordings
// run at once.
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "archive/archiveindex.h"
#include "encodertestutil.h"
#include "encoding/ffmpegencoder.h"
#include "recording/recorder.h"
#include "standincapture.h"
#include "testhome.h"

namespace {

const AudioFormat kFormat{44100, 2};
constexpr qint64 kBytesPerSecond = 44100 * 4;
const QString kStopped = QStringLiteral("Write failed: The encoder has stopped taking audio.");

// ms of audio that ffmpeg decodes from the file. A fragmented MPEG-4 file is read in order, as
// a player fed from a stream reads it: opened from disk, ffmpeg refuses one whose last fragment
// header was cut short.
qint64 decodedMs(const QString &path)
{
    QProcess p;
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("quiet")};
    if (path.endsWith(QLatin1String(".m4a")))
        args << QStringLiteral("-seekable") << QStringLiteral("0");
    args << QStringLiteral("-i") << path << QStringLiteral("-f") << QStringLiteral("s16le")
         << QStringLiteral("-ar") << QString::number(kFormat.sampleRate) << QStringLiteral("-ac")
         << QString::number(kFormat.channels) << QStringLiteral("pipe:1");
    p.start(enctest::tool("ffmpeg"), args);
    if (!p.waitForFinished(30000))
        return -1;
    return p.readAllStandardOutput().size() * 1000 / kBytesPerSecond;
}

// Tells the test which writer the recorder is using.
class TrackedEncoder : public FfmpegEncoder
{
public:
    TrackedEncoder(const QString &codec, const QString &container, int bitrate,
                   FfmpegEncoder **current)
        : FfmpegEncoder(codec, container, bitrate, enctest::tool("ffmpeg")), m_current(current)
    {
        *m_current = this;
    }
    ~TrackedEncoder() override
    {
        if (*m_current == this)
            *m_current = nullptr;
    }

private:
    FfmpegEncoder **m_current;
};

// One recording, its source and what it reported.
struct Take
{
    QString name;
    bool kill = false; // SIGKILL instead of SIGSTOP
    QPointer<StandInCapture> source;
    FfmpegEncoder *encoder = nullptr;
    qint64 fed = 0; // bytes delivered in all
    qint64 pid = 0;
    QString faulted;           // the file whose program was stopped or killed
    qint64 fedToFaulted = 0;   // bytes delivered to it
    qint64 largestBacklog = 0; // of its writer once stopped
    qint64 backlogLimit = 0;
    QStringList started;
    QList<RecordInfo> finished;
    QStringList errors;
    qint64 errorAtMs = -1;   // after the fault
    qint64 resumedAtMs = -1; // a new file on disk, after the fault
    // Last, so it goes first: a recording still running when a check fails is stopped, and
    // reports its last file, while the lists above still exist.
    std::unique_ptr<Recorder> recorder;
};

} // namespace

class StalledEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stoppedAndKilled();

private:
    QTemporaryDir m_home;
};

void StalledEncoderTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
    QVERIFY2(!enctest::tool("ffmpeg").isEmpty(), "the real ffmpeg is needed");
}

void StalledEncoderTest::stoppedAndKilled()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordingConfig config;
    config.encoder.codec = Codec::Flac;
    config.format = kFormat;
    config.folder = folder.path();
    config.fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    config.splitMinutes = 60;
    config.alignToClock = true;
    config.silenceThresholdDb = -60.0;
    config.silenceSeconds = 600;
    ArchiveIndex index;
    index.setFolder(folder.path());

    struct Writer
    {
        const char *name;
        const char *codec;
        const char *container;
        int bitrate;
        bool kill;
    };
    const Writer writers[] = {
        {"mp3", "libmp3lame", "mp3", 128, false},
        {"ogg", "libvorbis", "ogg", 128, false},
        {"flac", "flac", "flac", 0, false},
        {"m4a", "aac", "ipod", 128, false},
        {"killed mp3", "libmp3lame", "mp3", 128, true},
    };
    QElapsedTimer since; // the fault
    std::vector<std::unique_ptr<Take>> takes;
    for (const Writer &w : writers) {
        auto t = std::make_unique<Take>();
        Take *take = t.get();
        take->name = QString::fromLatin1(w.name);
        take->kill = w.kill;
        Recorder::Options o;
        // No split while the test runs.
        o.clock = [] {
            return QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30), QTimeZone("Europe/Berlin"));
        };
        o.createCapture = [take] {
            take->source = new StandInCapture;
            return take->source.data();
        };
        const QString codec = QString::fromLatin1(w.codec);
        const QString container = QString::fromLatin1(w.container);
        const int bitrate = w.bitrate;
        o.createEncoder = [take, codec, container, bitrate](const EncoderOptions &) {
            return new TrackedEncoder(codec, container, bitrate, &take->encoder);
        };
        take->recorder = std::make_unique<Recorder>(&index, config, CaptureConfig(), o);
        connect(take->recorder.get(), &Recorder::fileStarted, this,
                [take](const QString &path) { take->started << path; });
        connect(take->recorder.get(), &Recorder::fileFinished, this,
                [take](const RecordInfo &info) { take->finished << info; });
        connect(take->recorder.get(), &Recorder::errorOccurred, this,
                [take, &since](const QString &text) {
                    take->errors << text;
                    if (take->errorAtMs < 0 && since.isValid())
                        take->errorAtMs = since.elapsed();
                });
        QVERIFY(take->recorder->start());
        takes.push_back(std::move(t));
    }

    const QByteArray pcm = enctest::sine(kFormat, kFormat.sampleRate);
    QElapsedTimer clock;
    clock.start();
    // Delivers what the real rate calls for by now, in pieces of 20 ms.
    const auto feed = [&] {
        const qint64 due = clock.elapsed() * kBytesPerSecond / 1000;
        for (const auto &t : takes) {
            while (t->source && t->fed + 3528 <= due) {
                const qint64 at = t->fed % pcm.size();
                t->source->deliver(pcm.mid(int(at), 3528));
                t->fed += 3528;
            }
        }
    };
    // ffmpeg starts its output after about 2 s of input: the files hold audio when it stops.
    while (clock.elapsed() < 3500) {
        QTest::qWait(20);
        feed();
    }
    for (const auto &t : takes) {
        QVERIFY2(t->encoder && t->started.size() == 1, qPrintable(t->name));
        QVERIFY2(QFileInfo(t->encoder->path()).size() > 0, qPrintable(t->name));
        t->pid = t->encoder->processId();
        t->faulted = t->encoder->path();
        t->backlogLimit = t->encoder->backlogLimit();
        QCOMPARE(::kill(pid_t(t->pid), t->kill ? SIGKILL : SIGSTOP), 0);
        t->fedToFaulted = t->fed;
    }
    since.start();

    const auto settled = [](const Take &t) {
        if (t.kill)
            return t.resumedAtMs >= 0;
        return !t.errors.isEmpty() && !t.finished.isEmpty();
    };
    while (!std::all_of(takes.cbegin(), takes.cend(), [&](const auto &t) { return settled(*t); })) {
        QVERIFY2(!since.hasExpired(12000), "the recordings did not all fail and resume");
        QTest::qWait(20);
        feed();
        for (const auto &t : takes) {
            if (t->encoder && t->encoder->processId() == t->pid) {
                t->largestBacklog = qMax(t->largestBacklog, t->encoder->backlogBytes());
                t->fedToFaulted = t->fed;
            }
            if (t->kill && t->resumedAtMs < 0 && t->started.size() > 1 &&
                QFileInfo(t->started.last()).size() > 0)
                t->resumedAtMs = since.elapsed();
        }
    }

    for (const auto &t : takes) {
        const QByteArray name = t->name.toLatin1();
        if (t->kill) {
            qInfo("%s: a new file on disk %lld ms after the kill", name.constData(),
                  t->resumedAtMs);
            // The recording goes on in a new file within 5 s of the kill.
            QVERIFY2(
                t->resumedAtMs <= 5000,
                qPrintable(
                    QStringLiteral("%1: resumed after %2 ms").arg(t->name).arg(t->resumedAtMs)));
            QVERIFY2(t->recorder->isWriting(), name.constData());
            QVERIFY(t->started.last() != t->faulted);
            continue;
        }
        // Reported 5 s after the program stopped (up to 9 s on a loaded machine: the writer
        // looks on its own timer), as the writer's own reason.
        QVERIFY2(t->errors.contains(kStopped),
                 qPrintable(t->name + QLatin1String(": ") + t->errors.join(QLatin1String("; "))));
        QVERIFY2(
            t->errorAtMs >= 5000 && t->errorAtMs <= 9000,
            qPrintable(QStringLiteral("%1: error after %2 ms").arg(t->name).arg(t->errorAtMs)));
        // What it held back for the program stayed within its bound.
        QVERIFY2(t->largestBacklog > 0 && t->largestBacklog <= t->backlogLimit,
                 qPrintable(QStringLiteral("%1: backlog %2").arg(t->name).arg(t->largestBacklog)));

        // The file is catalogued with no more than decodes from it, though far more was
        // handed in.
        const auto it = std::find_if(t->finished.cbegin(), t->finished.cend(),
                                     [&](const RecordInfo &r) { return r.path == t->faulted; });
        QVERIFY2(it != t->finished.cend(), name.constData());
        const qint64 decoded = decodedMs(t->faulted);
        const qint64 handedIn = t->fedToFaulted * 1000 / kBytesPerSecond;
        const QString figures =
            QStringLiteral("%1: catalogued %2 ms, decodes to %3 ms, %4 ms handed in")
                .arg(t->name)
                .arg(it->durationMs)
                .arg(decoded)
                .arg(handedIn);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(decoded > 0 && it->durationMs > 0, qPrintable(figures));
        QVERIFY2(it->durationMs <= decoded + 1, qPrintable(figures));
        QVERIFY2(handedIn - decoded >= 4000, qPrintable(figures));
        const auto record = std::find_if(index.records().cbegin(), index.records().cend(),
                                         [&](const RecordInfo &r) { return r.path == t->faulted; });
        QVERIFY2(record != index.records().cend(), name.constData());
        QCOMPARE(record->durationMs, it->durationMs);
    }
    for (const auto &t : takes)
        t->recorder->stop();
}

QTEST_GUILESS_MAIN(StalledEncoderTest)
#include "tst_stalledencoder.moc"
