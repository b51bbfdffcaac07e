// The real ffmpeg writing where it cannot: a recordings folder on a volume that went read-only,
// a folder that is gone, a volume that fills up. The writer's error names ffmpeg's own reason,
// and so does the line the recorder logs.
//
// The volumes are tmpfs mounts in a mount namespace of this test process alone (entered in
// main() before any thread exists: a private mount namespace as root, otherwise an unprivileged
// user namespace with one); they end with the process. Where namespaces are not allowed, the
// rows that need a volume are skipped.
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "app/appsettings.h"
#include "encodertestutil.h"
#include "encoding/ffmpegencoder.h"
#include "privatemounts.h"
#include "recording/recorder.h"
#include "standincapture.h"

namespace {

using privatemounts::errnoText;

enum class Trouble { ReadOnly, Gone, Full };

const AudioFormat kFormat{44100, 2};

} // namespace

class FfmpegFailuresTest : public QObject
{
    Q_OBJECT

public:
    explicit FfmpegFailuresTest(const QString &namespaceProblem)
        : m_namespaceProblem(namespaceProblem)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writerNamesTheCause_data();
    void writerNamesTheCause();
    void recorderLogsTheCause();

private:
    // A recordings folder `rec` on a volume of `bytes`, made read-only when asked.
    bool prepareVolume(qint64 bytes, bool readOnly);

    QString m_namespaceProblem;
    QString m_problem;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_volume; // mount point while mounted
    QString m_ffmpeg;
};

void FfmpegFailuresTest::initTestCase()
{
    m_ffmpeg = enctest::tool("ffmpeg");
    QVERIFY2(!m_ffmpeg.isEmpty(), "the real ffmpeg is needed");
}

void FfmpegFailuresTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void FfmpegFailuresTest::cleanup()
{
    if (!m_volume.isEmpty())
        umount2(QFile::encodeName(m_volume).constData(), MNT_DETACH);
    m_volume.clear();
    m_dir.reset();
}

bool FfmpegFailuresTest::prepareVolume(qint64 bytes, bool readOnly)
{
    m_problem = m_namespaceProblem;
    if (!m_problem.isEmpty())
        return false;
    const QString at = m_dir->filePath(QStringLiteral("disk"));
    const QByteArray where = QFile::encodeName(at);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (!QDir().mkpath(at) || mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                                    options.constData()) != 0) {
        m_problem = errnoText("mount -t tmpfs");
        return false;
    }
    m_volume = at;
    // The folder was there before the volume went read-only, as on a drive the kernel
    // remounted after an error.
    if (!QDir(at).mkpath(QStringLiteral("rec"))) {
        m_problem = QStringLiteral("cannot make the folder");
        return false;
    }
    if (readOnly && mount(nullptr, where.constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
        m_problem = errnoText("mount -o remount,ro");
        return false;
    }
    return true;
}

void FfmpegFailuresTest::writerNamesTheCause_data()
{
    QTest::addColumn<int>("trouble");
    QTest::addColumn<QString>("cause"); // what the system says, after the path
    QTest::newRow("read-only volume")
        << int(Trouble::ReadOnly) << QStringLiteral("Read-only file system");
    QTest::newRow("folder gone") << int(Trouble::Gone)
                                 << QStringLiteral("No such file or directory");
    QTest::newRow("volume full") << int(Trouble::Full) << QStringLiteral("No space left on device");
}

void FfmpegFailuresTest::writerNamesTheCause()
{
    QFETCH(int, trouble);
    QFETCH(QString, cause);
    QString folder = m_dir->filePath(QStringLiteral("gone"));
    if (Trouble(trouble) != Trouble::Gone) {
        // Full: a few seconds of MP3 fill it.
        if (!prepareVolume(Trouble(trouble) == Trouble::Full ? 64 * 1024 : 1024 * 1024,
                           Trouble(trouble) == Trouble::ReadOnly))
            QSKIP(qPrintable(m_problem));
        folder = QDir(m_volume).filePath(QStringLiteral("rec"));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("20260302-100000.mp3"));

    FfmpegEncoder enc(QStringLiteral("libmp3lame"), QStringLiteral("mp3"), 128, m_ffmpeg);
    QVERIFY2(enc.open(path, kFormat), qPrintable(enc.errorString()));
    // Fed at about five times the real rate, until a write fails.
    const QByteArray block = enctest::sine(kFormat, kFormat.sampleRate / 4);
    QTRY_VERIFY_WITH_TIMEOUT(!enc.write(block), 20000);
    const QString text = enc.errorString();
    QVERIFY2(text.startsWith(QLatin1String("ffmpeg has stopped unexpectedly: ")), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String(": ") + cause), qPrintable(text));
    enc.close();
}

// What the window's log shows for a recording into a folder that went read-only.
void FfmpegFailuresTest::recorderLogsTheCause()
{
    if (!prepareVolume(8 * 1024 * 1024, true))
        QSKIP(qPrintable(m_problem));
    AppSettings *s = AppSettings::instance();
    // A codec that still goes through ffmpeg: the built-in writers fail at open instead.
    s->codec = Codec::M4a;
    s->sampleRate = kFormat.sampleRate;
    s->channels = kFormat.channels;
    s->bitrate = 128;
    s->folder = QDir(m_volume).filePath(QStringLiteral("rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->splitMinutes = 60;
    s->autoMode = false;

    StandInCapture *source = nullptr;
    Recorder::Options o;
    o.clock = [] { return QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30)); };
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, s->recordingConfig(), s->captureConfig(), o);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    QVERIFY(recorder.start());
    const QString path = recorder.currentFile();
    const QByteArray block = enctest::sine(kFormat, kFormat.sampleRate / 4);
    QTRY_VERIFY_WITH_TIMEOUT(
        (recorder.isWriting() ? source->deliver(block) : void(), !recorder.isWriting()), 20000);
    recorder.stop();
    QVERIFY(!errors.isEmpty());
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Write failed: ffmpeg has stopped unexpectedly: %1: Read-only file "
                            "system")
                 .arg(QDir::toNativeSeparators(path)));
}

int main(int argc, char **argv)
{
    // Before the application object: a user namespace takes only a single-threaded process.
    const QString namespaceProblem = privatemounts::enter();
    QCoreApplication app(argc, argv);
    FfmpegFailuresTest test(namespaceProblem);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ffmpegfailures.moc"
