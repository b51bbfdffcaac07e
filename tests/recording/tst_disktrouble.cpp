// The recorder and automatic mode when the disk fills up or the recordings folder goes away.
//
// The full disk is real: a small tmpfs mounted in a mount namespace that belongs to this test
// process alone (entered in main() before any thread exists: a private mount namespace when
// running as root, otherwise an unprivileged user namespace with one). The host's mounts are
// untouched and the volume ends with the process. A file-size limit (RLIMIT_FSIZE) is not used:
// it refuses writes without making the volume full, so it shows neither what a full volume does
// to the catalogue nor the free-space checks. Where namespaces are not allowed, the tests that
// need the volume are skipped.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "app/appsettings.h"
#include "archive/archiveindex.h"
#include "files.h"
#include "privatemounts.h"
#include "recording/recorder.h"
#include "scheduling/schedule.h"
#include "scheduling/schedulecontroller.h"
#include "standincapture.h"

namespace {

constexpr int kRate = 44100;
constexpr qint64 kVolumeBytes = 8 * 1024 * 1024;

using privatemounts::errnoText;

// Stereo frames numbered from `first`: left = low 16 bits, right = high 16 bits, so a lost,
// doubled or altered frame shows.
QByteArray counterPcm(qint64 first, qint64 frames)
{
    QByteArray pcm(int(frames * 4), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(pcm.data());
    for (qint64 n = first; n < first + frames; ++n) {
        qToLittleEndian<quint16>(quint16(n & 0xFFFF), out);
        qToLittleEndian<quint16>(quint16(n >> 16), out + 2);
        out += 4;
    }
    return pcm;
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines << args.at(0).toString();
    return lines;
}

// Hands the recorder's current source consecutive stretches of the counter.
struct Feeder
{
    StandInCapture *source = nullptr;
    qint64 next = 1;
    void deliver(qint64 frames)
    {
        source->deliver(counterPcm(next, frames));
        next += frames;
    }
};

qint64 freeBytes(const QString &path)
{
    return QStorageInfo(path).bytesAvailable();
}

// Grows `path` until the volume has at most `leave` bytes free, or until it is full.
bool fillVolume(const QString &path, qint64 leave)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QString volume = QFileInfo(path).absolutePath();
    const QByteArray chunk(64 * 1024, '\x55');
    while (freeBytes(volume) > leave) {
        const qint64 room = freeBytes(volume) - leave;
        if (f.write(chunk.constData(), std::min<qint64>(room, chunk.size())) <= 0)
            return leave == 0;
    }
    return true;
}

// "file" → "durationMs" of the records.json in `folder`.
QMap<QString, qint64> catalogued(const QString &folder)
{
    QMap<QString, qint64> records;
    const QJsonArray array =
        QJsonDocument::fromJson(readAll(QDir(folder).filePath(QStringLiteral("records.json"))))
            .array();
    for (const QJsonValue &v : array)
        records.insert(v[QStringLiteral("file")].toString(),
                       qint64(v[QStringLiteral("durationMs")].toDouble()));
    return records;
}

// Every line the main window would show, in order.
struct Lines
{
    QStringList all;
    QObject context; // the connections end with this object
    void follow(Recorder *recorder)
    {
        QObject::connect(recorder, &Recorder::logMessage, &context,
                         [this](const QString &t) { all << t; });
        QObject::connect(recorder, &Recorder::errorOccurred, &context,
                         [this](const QString &t) { all << t; });
    }
    void follow(ScheduleController *controller)
    {
        QObject::connect(controller, &ScheduleController::logMessage, &context,
                         [this](const QString &t) { all << t; });
    }
    QStringList take()
    {
        const QStringList lines = all;
        all.clear();
        return lines;
    }
};

// Monday 2 March 2026.
QDateTime monday(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second));
}

} // namespace

class DiskTroubleTest : public QObject
{
    Q_OBJECT

public:
    explicit DiskTroubleTest(const QString &namespaceProblem) : m_namespaceProblem(namespaceProblem)
    {
    }

private slots:
    void init();
    void cleanup();

    void fullDisk_data();
    void fullDisk();
    void autoModeResumesOnceSpaceIsBack();
    void manualModeResumesOnceSpaceIsBack();
    void vanishedFolder_data();
    void vanishedFolder();

private:
    bool mountVolume(const QString &at);
    std::unique_ptr<Recorder> makeRecorder(ArchiveIndex *index);
    Clock clock() const
    {
        auto now = m_now;
        return [now] { return *now; };
    }
    // Leaves room for a start and `more` bytes beyond it.
    bool leaveRoomFor(qint64 more) const;
    void feedUntilOnDisk(const QString &path, qint64 bytes = 1);
    void failOnFullDisk(Recorder *recorder);
    void checkPlayable(const RecordInfo &info, int codec);

    QString m_namespaceProblem;
    QString m_mountProblem;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_volume; // mount point while mounted
    std::shared_ptr<QDateTime> m_now;
    Feeder m_feeder;
};

void DiskTroubleTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_now = std::make_shared<QDateTime>(monday(10, 20, 30));
    m_feeder = Feeder();

    AppSettings *s = AppSettings::instance();
    s->codec = Codec::Wav;
    s->sampleRate = kRate;
    s->channels = 2;
    s->bitrate = 128;
    s->inputGainDb = 0.0;
    s->softLimit = false;
    s->folder = m_dir->filePath(QStringLiteral("disk/rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->serial = 1;
    s->splitMinutes = 60;
    s->alignToClock = true;
    s->thresholdDb = -60.0;
    s->silenceSeconds = 10;
    s->autoMode = false;
    Schedule schedule;
    schedule.setMarked(0, 10, true);
    schedule.setMarked(0, 11, true);
    s->schedule = schedule;
}

void DiskTroubleTest::cleanup()
{
    if (!m_volume.isEmpty())
        umount2(QFile::encodeName(m_volume).constData(), MNT_DETACH);
    m_volume.clear();
    m_dir.reset();
}

bool DiskTroubleTest::mountVolume(const QString &at)
{
    m_mountProblem = m_namespaceProblem;
    if (!m_mountProblem.isEmpty())
        return false;
    if (!QDir().mkpath(at)) {
        m_mountProblem = QStringLiteral("cannot make ") + at;
        return false;
    }
    const QByteArray options = "size=" + QByteArray::number(kVolumeBytes) + ",mode=0755";
    if (mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
        m_mountProblem = errnoText("mount -t tmpfs");
        return false;
    }
    m_volume = at;
    return true;
}

std::unique_ptr<Recorder> DiskTroubleTest::makeRecorder(ArchiveIndex *index)
{
    Recorder::Options o;
    o.clock = clock();
    o.createCapture = [this] { return m_feeder.source = new StandInCapture; };
    const AppSettings *s = AppSettings::instance();
    return std::make_unique<Recorder>(index, s->recordingConfig(), s->captureConfig(), o);
}

bool DiskTroubleTest::leaveRoomFor(qint64 more) const
{
    const qint64 start = Recorder::kReserveBytes +
                         Recorder::kStartSeconds *
                             AppSettings::instance()->recordingConfig().estimatedBytesPerSecond();
    return fillVolume(QDir(m_volume).filePath(QStringLiteral("ballast")), start + more);
}

// ffmpeg reads a few seconds of its input before it writes anything.
void DiskTroubleTest::feedUntilOnDisk(const QString &path, qint64 bytes)
{
    m_feeder.deliver(kRate);
    QTRY_VERIFY_WITH_TIMEOUT(
        (QFileInfo(path).size() >= bytes ? void() : m_feeder.deliver(kRate / 2),
         QFileInfo(path).size() >= bytes),
        10000);
}

// Another writer takes the last byte of the volume; the recording goes on until a write fails
// (for WAV the very next one).
void DiskTroubleTest::failOnFullDisk(Recorder *recorder)
{
    QVERIFY(recorder->isWriting());
    QVERIFY(fillVolume(QDir(m_volume).filePath(QStringLiteral("ballast2")), 0));
    QCOMPARE(freeBytes(m_volume), 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        (recorder->isWriting() ? m_feeder.deliver(kRate / 10) : void(), !recorder->isWriting()),
        10000);
}

void DiskTroubleTest::checkPlayable(const RecordInfo &info, int codec)
{
    if (Codec(codec) == Codec::Wav) {
        const QByteArray bytes = readAll(info.path);
        QVERIFY(bytes.size() > 44);
        const qint64 data = bytes.size() - 44;
        QCOMPARE(qint64(qFromLittleEndian<quint32>(bytes.constData() + 40)), data);
        QCOMPARE(qint64(qFromLittleEndian<quint32>(bytes.constData() + 4)), data + 36);
        QCOMPARE(data % 4, 0);
        // Everything up to the cut, exactly as delivered.
        QVERIFY(bytes.mid(44) == counterPcm(1, data / 4));
        QCOMPARE(info.durationMs, data / 4 * 1000 / kRate);
        return;
    }
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), info.path,
                  QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                  QString::number(kRate), QStringLiteral("-ac"), QStringLiteral("2"),
                  QStringLiteral("-")});
    QVERIFY(ffmpeg.waitForFinished(30000));
    QCOMPARE(ffmpeg.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ffmpeg.exitCode(), 0);
    const qint64 decodedMs = ffmpeg.readAllStandardOutput().size() / 4 * 1000 / kRate;
    QVERIFY2(decodedMs >= 1000, qPrintable(QString::number(decodedMs)));
    // The catalogue never claims more than the file holds.
    QVERIFY2(info.durationMs <= decodedMs + 100,
             qPrintable(QStringLiteral("%1 ms catalogued, %2 ms in the file")
                            .arg(info.durationMs)
                            .arg(decodedMs)));
    QVERIFY2(info.durationMs >= decodedMs - 1100,
             qPrintable(QStringLiteral("%1 ms catalogued, %2 ms in the file")
                            .arg(info.durationMs)
                            .arg(decodedMs)));
}

void DiskTroubleTest::fullDisk_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("filledByOthers");
    QTest::addColumn<bool>("atSplit");  // the next block is due in a new file
    QTest::addColumn<QString>("error"); // ending in ": ", the start of the text
    QTest::addColumn<QString>("stopped");

    const int wav = int(Codec::Wav);
    const int mp3 = int(Codec::Mp3);
    const QString nearlyFull =
        QStringLiteral("Write failed: not enough free space left on the disk");
    const QString writeError = QStringLiteral("Recording stopped (write error)");
    QTest::newRow("wav, filled by the recording")
        << wav << false << false << nearlyFull << writeError;
    QTest::newRow("wav, filled by another writer")
        << wav << true << false << QStringLiteral("Write failed: No space left on device")
        << writeError;
    // Only the message: the WAV writer loses the reason of a failed header (its seek back
    // clears the file's error).
    QTest::newRow("wav, full at a split")
        << wav << true << true << QStringLiteral("Cannot start encoding: ")
        << QStringLiteral("Recording stopped (split failed)");
    QTest::newRow("mp3, filled by the recording")
        << mp3 << false << false << nearlyFull << writeError;
    // ffmpeg's own failure or the free-space check, whichever is noticed first.
    QTest::newRow("mp3, filled by another writer")
        << mp3 << true << false << QStringLiteral("Write failed: ") << writeError;
}

void DiskTroubleTest::fullDisk()
{
    QFETCH(int, codec);
    QFETCH(bool, filledByOthers);
    QFETCH(bool, atSplit);
    QFETCH(QString, error);
    QFETCH(QString, stopped);

    AppSettings *s = AppSettings::instance();
    s->codec = Codec(codec);
    if (!mountVolume(m_dir->filePath(QStringLiteral("disk"))))
        QSKIP(qPrintable(m_mountProblem));
    QVERIFY(leaveRoomFor(256 * 1024));

    ArchiveIndex index;
    index.setFolder(s->folder);
    auto recorder = makeRecorder(&index);
    QSignalSpy errors(recorder.get(), &Recorder::errorOccurred);
    QSignalSpy log(recorder.get(), &Recorder::logMessage);
    QSignalSpy finished(recorder.get(), &Recorder::fileFinished);
    QVERIFY(recorder->start());
    const QString path = recorder->currentFile();

    if (filledByOthers) {
        // Some seconds in the file, so that its length can be read back from it.
        feedUntilOnDisk(path, 3 * s->recordingConfig().estimatedBytesPerSecond());
        if (atSplit)
            *m_now = monday(11, 0, 1); // the next block holds audio of the new hour
        failOnFullDisk(recorder.get());
    } else {
        // Faster than real time, with the event loop running between blocks as in the program,
        // and never more than a few seconds ahead of the writer (ffmpeg on a busy machine).
        const qint64 block = Codec(codec) == Codec::Wav ? kRate / 2 : kRate * 2;
        const qint64 bytesPerSecond = s->recordingConfig().estimatedBytesPerSecond();
        const auto feed = [&] {
            const qint64 ahead = m_feeder.next / kRate - QFileInfo(path).size() / bytesPerSecond;
            if (recorder->isWriting() && ahead < 5)
                m_feeder.deliver(block);
        };
        QTRY_VERIFY_WITH_TIMEOUT((feed(), !recorder->isWriting()), 30000);
    }
    // The recorder would try again until stopped; a retry that came first found no room.
    QVERIFY(recorder->isRetrying());
    recorder->stop();

    QVERIFY(!errors.isEmpty());
    for (int i = 1; i < errors.count(); ++i)
        QCOMPARE(errors.at(i).at(0).toString(),
                 QStringLiteral("Not enough free space in the output folder: ") + s->folder);
    const QString text = errors.at(0).at(0).toString();
    if (error.endsWith(QLatin1String(": ")))
        QVERIFY2(text.startsWith(error) && text.size() > error.size(), qPrintable(text));
    else
        QCOMPARE(text, error);
    QVERIFY(texts(log).contains(stopped));

    QCOMPARE(finished.count(), 1);
    const RecordInfo info = finished.at(0).at(0).value<RecordInfo>();
    QCOMPARE(info.path, path);
    QCOMPARE(info.bytes, QFileInfo(path).size());
    QVERIFY(info.durationMs > 0);
    checkPlayable(info, codec);
    QCOMPARE(index.records().size(), 1);
    QCOMPARE(index.records().at(0).durationMs, info.durationMs);
    // A file that could not be begun is not left behind.
    QCOMPARE(
        QDir(s->folder).entryList({QStringLiteral("*.wav"), QStringLiteral("*.mp3")}, QDir::Files),
        QStringList{info.fileName});
    if (!filledByOthers) {
        // The recorder kept room for the catalogue.
        QCOMPARE(catalogued(s->folder), (QMap<QString, qint64>{{info.fileName, info.durationMs}}));
    }

    // Space is back: the next file brings the catalogue on disk up to date, cut file included.
    QVERIFY(QFile::remove(QDir(m_volume).filePath(QStringLiteral("ballast"))));
    QFile::remove(QDir(m_volume).filePath(QStringLiteral("ballast2")));
    *m_now = m_now->addSecs(60);
    QVERIFY(recorder->start());
    m_feeder.deliver(kRate);
    recorder->stop();
    QCOMPARE(finished.count(), 2);
    const RecordInfo next = finished.at(1).at(0).value<RecordInfo>();
    QCOMPARE(catalogued(s->folder), (QMap<QString, qint64>{{info.fileName, info.durationMs},
                                                           {next.fileName, next.durationMs}}));
}

void DiskTroubleTest::autoModeResumesOnceSpaceIsBack()
{
    AppSettings *s = AppSettings::instance();
    s->autoMode = true;
    if (!mountVolume(m_dir->filePath(QStringLiteral("disk"))))
        QSKIP(qPrintable(m_mountProblem));
    QVERIFY(leaveRoomFor(256 * 1024));

    ArchiveIndex index;
    index.setFolder(s->folder);
    *m_now = monday(10, 0, 2);
    auto recorder = makeRecorder(&index);
    ScheduleController controller(recorder.get(), s->scheduleConfig(), nullptr, clock());
    Lines lines;
    lines.follow(recorder.get());
    lines.follow(&controller);
    QSignalSpy finished(recorder.get(), &Recorder::fileFinished);

    controller.evaluate();
    QVERIFY(recorder->isWriting());
    m_feeder.deliver(kRate);
    failOnFullDisk(recorder.get());
    QCOMPARE(lines.take(), QStringList({QStringLiteral("Scheduled block 10:00 - 12:00"),
                                        QStringLiteral("Recording 10:00 - 11:00"),
                                        QStringLiteral("Recording started (scheduler)"),
                                        QStringLiteral("Write failed: No space left on device"),
                                        QStringLiteral("Recording stopped (write error)"),
                                        QStringLiteral("Trying to record again now")}));
    QCOMPARE(finished.count(), 1);
    const RecordInfo cut = finished.at(0).at(0).value<RecordInfo>();
    const auto *retry = recorder->findChild<QTimer *>(QStringLiteral("recorderRetry"));
    QVERIFY(retry);

    const auto tick = [&](const QDateTime &at) {
        *m_now = at;
        controller.evaluate();
    };
    // The retry at once finds the disk full: said once, with the next pause.
    const QString refused =
        QStringLiteral("Not enough free space in the output folder: ") + s->folder;
    QTRY_VERIFY_WITH_TIMEOUT(retry->isActive() && retry->interval() == 1000, 5000);
    QCOMPARE(lines.take(),
             QStringList({refused, QStringLiteral("Trying to record again in 1 second(s)")}));
    // The polls leave the retries to the recorder; the same failure again is only counted.
    tick(monday(10, 0, 7));
    QTRY_VERIFY_WITH_TIMEOUT(retry->isActive() && retry->interval() == 2000, 5000);
    tick(monday(10, 0, 12));
    QVERIFY(lines.all.isEmpty());
    QVERIFY(recorder->isRetrying());

    QVERIFY(QFile::remove(QDir(m_volume).filePath(QStringLiteral("ballast2"))));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isWriting(), 5000);
    // Told with the first audio of the new file.
    QVERIFY(lines.all.isEmpty());
    m_feeder.deliver(kRate / 10);
    const QStringList resumed = lines.take();
    QCOMPARE(resumed.size(), 2);
    QCOMPARE(resumed.at(0), QStringLiteral("The last error occurred 1 more time(s)"));
    QVERIFY2(resumed.at(1).startsWith(QStringLiteral("Recording resumed after a gap of ")),
             qPrintable(resumed.at(1)));
    // Retries left no empty files behind.
    QCOMPARE(QDir(s->folder).entryList({QStringLiteral("*.wav")}, QDir::Files),
             QStringList({cut.fileName, QFileInfo(recorder->currentFile()).fileName()}));

    m_feeder.deliver(kRate - kRate / 10);
    tick(monday(12, 0, 3));
    QVERIFY(!recorder->isRecording());
    QCOMPARE(finished.count(), 2);
    const RecordInfo again = finished.at(1).at(0).value<RecordInfo>();
    QCOMPARE(again.durationMs, 1000);
    QCOMPARE(catalogued(s->folder),
             (QMap<QString, qint64>{{cut.fileName, cut.durationMs}, {again.fileName, 1000}}));
}

void DiskTroubleTest::manualModeResumesOnceSpaceIsBack()
{
    AppSettings *s = AppSettings::instance();
    if (!mountVolume(m_dir->filePath(QStringLiteral("disk"))))
        QSKIP(qPrintable(m_mountProblem));
    QVERIFY(leaveRoomFor(256 * 1024));

    *m_now = monday(10, 0, 2);
    auto recorder = makeRecorder(nullptr);
    ScheduleController controller(recorder.get(), s->scheduleConfig(), nullptr, clock());
    QVERIFY(!controller.autoMode());

    QVERIFY(recorder->start(QStringLiteral("manual")));
    m_feeder.deliver(kRate);
    failOnFullDisk(recorder.get());
    QVERIFY(recorder->isRetrying());

    QVERIFY(QFile::remove(QDir(m_volume).filePath(QStringLiteral("ballast2"))));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isWriting(), 5000);
    m_feeder.deliver(kRate);
    recorder->stop(QStringLiteral("manual"));
    QCOMPARE(QDir(s->folder).entryList({QStringLiteral("*.wav")}, QDir::Files).size(), 2);
}

void DiskTroubleTest::vanishedFolder_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("unmount"); // else the folder is removed with its parent
    QTest::addColumn<bool>("atSplit"); // the loss shows at a split rather than on the timer
    QTest::addColumn<bool>("blocked"); // a plain file takes the parent's place

    QTest::newRow("wav, folder removed") << int(Codec::Wav) << false << false << false;
    QTest::newRow("mp3, folder removed") << int(Codec::Mp3) << false << false << false;
    QTest::newRow("wav, drive unmounted") << int(Codec::Wav) << true << false << false;
    QTest::newRow("wav, folder removed before a split")
        << int(Codec::Wav) << false << true << false;
    QTest::newRow("wav, folder cannot be made again") << int(Codec::Wav) << false << false << true;
}

void DiskTroubleTest::vanishedFolder()
{
    QFETCH(int, codec);
    QFETCH(bool, unmount);
    QFETCH(bool, atSplit);
    QFETCH(bool, blocked);

    AppSettings *s = AppSettings::instance();
    s->codec = Codec(codec);
    const QString drive = m_dir->filePath(QStringLiteral("disk"));
    if (unmount && !mountVolume(drive))
        QSKIP(qPrintable(m_mountProblem));

    ArchiveIndex index;
    index.setFolder(s->folder);
    auto recorder = makeRecorder(&index);
    QSignalSpy errors(recorder.get(), &Recorder::errorOccurred);
    QSignalSpy log(recorder.get(), &Recorder::logMessage);
    QSignalSpy finished(recorder.get(), &Recorder::fileFinished);
    QVERIFY(recorder->start());
    const QString path = recorder->currentFile();
    feedUntilOnDisk(path);

    if (unmount) {
        QCOMPARE(umount2(QFile::encodeName(drive).constData(), MNT_DETACH), 0);
        m_volume.clear();
    } else {
        QVERIFY(QDir(drive).removeRecursively());
    }
    if (blocked)
        QVERIFY(writeFile(drive, "not a folder"));

    if (atSplit) {
        *m_now = monday(11, 0, 1); // the next block holds audio of the new hour
        m_feeder.deliver(kRate / 10);
        QVERIFY(!recorder->isWriting());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 5000);
    }
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Write failed: %1 is no longer on disk")
                                                .arg(QDir::toNativeSeparators(path)));
    QVERIFY(texts(log).contains(QStringLiteral("Recording stopped (write error)")));
    // Nothing catalogued: the file is gone.
    QCOMPARE(finished.count(), 0);
    QVERIFY(index.records().isEmpty());

    if (blocked) {
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 2, 5000);
        QCOMPARE(errors.at(1).at(0).toString(),
                 QStringLiteral("Cannot create the output folder: ") + s->folder);
        QVERIFY(recorder->isRetrying());
        recorder->stop();
        return;
    }
    // The retry makes the folder again and records on.
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isWriting(), 5000);
    QVERIFY(QFileInfo(s->folder).isDir());
    m_feeder.deliver(kRate);
    recorder->stop();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(finished.count(), 1);
    const RecordInfo info = finished.at(0).at(0).value<RecordInfo>();
    QCOMPARE(catalogued(s->folder), (QMap<QString, qint64>{{info.fileName, info.durationMs}}));
}

int main(int argc, char **argv)
{
    // Before the application object: a user namespace takes only a single-threaded process.
    const QString namespaceProblem = privatemounts::enter();
    QCoreApplication app(argc, argv);
    DiskTroubleTest test(namespaceProblem);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disktrouble.moc"
