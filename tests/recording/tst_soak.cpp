// The real recorder through a thousand splits: audio from a private PulseAudio server, files
// written as WAV and through ffmpeg, an injected clock that moves a split further with every
// block. Open descriptors, child processes and resident memory must not grow with the number
// of files. The figures are printed so that they can be reported.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <unistd.h>

#include <memory>

#include "app/appsettings.h"
#include "capture/audiocapture.h"
#include "pulsefixture.h"
#include "recording/recorder.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 2 ms: every file gets a whole millisecond of audio and is catalogued like a real one.
constexpr qint64 kSliceBytes = 88 * kChannels * 2;
// Writers still finishing in the background while the next files are written.
constexpr int kMaxPending = 3;

// Passes on the audio of a real source in small slices, one at a time when asked, so that a
// split per slice runs at hundreds a second while the sound server keeps its own pace.
class SlicingCapture : public AudioCapture
{
public:
    explicit SlicingCapture(AudioCapture *source) : m_source(source)
    {
        m_source->setParent(this);
        connect(m_source, &AudioCapture::dataReady, this, &SlicingCapture::take);
        connect(m_source, &AudioCapture::errorOccurred, this, &AudioCapture::errorOccurred);
        connect(m_source, &AudioCapture::runningChanged, this, &AudioCapture::runningChanged);
    }

    bool start(const AudioFormat &format) override { return m_source->start(format); }
    void stop() override { m_source->stop(); }
    bool isRunning() const override { return m_source->isRunning(); }
    QString deviceLabel() const override { return m_source->deviceLabel(); }

    bool ready() const { return m_buffer.size() - m_offset >= kSliceBytes; }

    // Emits the next slice; false while the source has not delivered enough.
    bool pump()
    {
        if (!ready())
            return false;
        const QByteArray slice = m_buffer.mid(m_offset, kSliceBytes);
        m_offset += kSliceBytes;
        emit dataReady(slice);
        return true;
    }

private:
    // Keeps a little ahead of the slices; audio beyond that is not needed (the recorder
    // takes far less than real time here) and would only grow the memory being measured.
    void take(const QByteArray &pcm)
    {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
        if (m_buffer.size() < kMaxBuffered)
            m_buffer += pcm;
    }

    static constexpr qsizetype kMaxBuffered = 64 * 1024;

    AudioCapture *m_source;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
};

int entriesIn(const char *path)
{
    DIR *dir = opendir(path);
    if (!dir)
        return -1;
    int n = 0;
    while (const dirent *e = readdir(dir)) {
        if (e->d_name[0] != '.')
            ++n;
    }
    closedir(dir);
    return n;
}

// Processes whose parent is this one, zombies included.
int childProcesses()
{
    const QString self = QString::number(getpid());
    int n = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : entries) {
        if (!pid.at(0).isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest.at(1) == self.toLatin1())
            ++n;
    }
    return n;
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct Usage
{
    int files = 0;
    int fds = 0;
    int threads = 0;
    int children = 0;
    qint64 rssKb = 0;
};

Usage usage(int files)
{
    return {files, entriesIn("/proc/self/fd"), entriesIn("/proc/self/task"), childProcesses(),
            residentKb()};
}

void report(const char *codec, const Usage &u)
{
    qInfo("soak %s after %d splits: fds %d, threads %d, children %d, VmRSS %lld kB", codec,
          u.files - 1, u.fds, u.threads, u.children, u.rssKb);
}

// More ffmpeg splits on request (each one starts a program that takes ~0.15 s of CPU).
int ffmpegSplits()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("CORVELLE_SOAK_FFMPEG_SPLITS", &ok);
    return ok && n > 0 ? n : 150;
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void splitsLeaveNothingBehind_data();
    void splitsLeaveNothingBehind();

private:
    PulseFixture m_pulse;
};

void SoakTest::initTestCase()
{
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty());
}

void SoakTest::cleanupTestCase()
{
    m_pulse.stop();
}

void SoakTest::splitsLeaveNothingBehind_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("checkpoint");
    QTest::addColumn<int>("splits");

    QTest::newRow("wav") << int(Codec::Wav) << 100 << 1000;
    const int n = ffmpegSplits();
    QTest::newRow("mp3") << int(Codec::Mp3) << std::min(100, n / 5) << n;
}

void SoakTest::splitsLeaveNothingBehind()
{
    QFETCH(int, codec);
    QFETCH(int, checkpoint);
    QFETCH(int, splits);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource::Loopback; // loopback of the fixture's sink
    s->deviceId = PulseFixture::sinkName().toUtf8();
    s->codec = Codec(codec);
    s->bitrate = 128;
    s->sampleRate = kRate;
    s->channels = kChannels;
    s->folder = dir.filePath(QStringLiteral("rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->splitMinutes = 1;
    s->alignToClock = false;
    s->silenceSeconds = 0;

    // Every slice arrives a minute after the last one: each one starts a new file.
    auto now = std::make_shared<QDateTime>(QDate(2026, 3, 2), QTime(0, 0));
    Recorder::Options options;
    options.clock = [now] { return *now; };
    // Time lapse rather than a clock being set: the steady clock flies with it.
    options.monotonicMs = [now] { return now->toMSecsSinceEpoch(); };
    SlicingCapture *source = nullptr;
    options.createCapture = [&source] {
        source = new SlicingCapture(AudioCapture::create(AppSettings::instance()->captureConfig()));
        return source;
    };
    Recorder recorder(nullptr, s->recordingConfig(), s->captureConfig(), options);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    int files = 0;
    int finished = 0;
    connect(&recorder, &Recorder::fileStarted, this, [&files] { ++files; });
    connect(&recorder, &Recorder::fileFinished, this, [&finished] { ++finished; });

    QVERIFY(recorder.start(QStringLiteral("soak")));
    QVERIFY(source);
    // Every writer finished and released, as between two ordinary files.
    const auto settled = [&recorder] {
        const bool done =
            QTest::qWaitFor([&recorder] { return recorder.pendingFiles() == 0; }, 30000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    };

    const char *name = QTest::currentDataTag();
    const Usage atStart = usage(files);
    report(name, atStart);
    Usage atCheckpoint;
    while (files - 1 < splits) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
        if (recorder.pendingFiles() >= kMaxPending)
            QTRY_VERIFY_WITH_TIMEOUT(recorder.pendingFiles() < kMaxPending, 30000);
        if (!source->ready())
            QTRY_VERIFY_WITH_TIMEOUT(source->ready(), 5000);
        *now = now->addSecs(60);
        QVERIFY(source->pump());
        if (files - 1 == checkpoint) {
            QVERIFY(settled());
            atCheckpoint = usage(files);
            report(name, atCheckpoint);
        }
    }
    QVERIFY(settled());
    const Usage atEnd = usage(files);
    report(name, atEnd);
    recorder.stop(QStringLiteral("soak"));
    QVERIFY(errors.isEmpty());
    // Every file closed with audio in it is announced. A slice arriving at the split time was
    // captured before it, so the first file holds one slice: on disk as WAV, possibly still
    // inside an MP3 writer's frame.
    QVERIFY2(finished == splits + 1 || (codec != int(Codec::Wav) && finished == splits),
             qPrintable(QString::number(finished)));
    QVERIFY(QDir(s->folder).entryList(QDir::Files).size() >= splits);

    // One writer and its program at a time, as at the start; a little slack for descriptors
    // the toolkit opens once (notifiers, the sound server's memory).
    QCOMPARE(atEnd.children, atStart.children);
    QVERIFY2(atEnd.fds <= atCheckpoint.fds + 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(atCheckpoint.fds).arg(atEnd.fds)));
    QVERIFY2(atEnd.threads <= atCheckpoint.threads + 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(atCheckpoint.threads).arg(atEnd.threads)));
    // Nine times as many files as at the checkpoint: a leak of even 1 kB a file would show.
    // Not under AddressSanitizer, whose records of every allocation and freed memory held back
    // grow the resident size by design; its leak checker counts lost memory exactly instead.
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(atEnd.rssKb <= atCheckpoint.rssKb + 2048,
             qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(atCheckpoint.rssKb).arg(atEnd.rssKb)));
#endif
}

QTEST_GUILESS_MAIN(SoakTest)
#include "tst_soak.moc"
