#include "archive/archivedialog.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "archive/archivemodel.h"
#include "pulsefixture.h"

#include <cmath>
#include <memory>

// Plays recordings of every format from a chosen moment through a private sound server and
// checks, on the sink's monitor, that what comes out is that moment of the file.

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 100; // 10 ms
// Second k of the test signal holds a tone of 400 + 100 k Hz.
constexpr double kBaseHz = 400;
constexpr double kStepHz = 100;
constexpr int kSeconds = 10;
constexpr qint16 kLoud = 3000; // the tone's peak is about 16000

const QStringList kSuffixes = {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("ogg"),
                               QStringLiteral("flac"), QStringLiteral("m4a")};
const QStringList kCodecs = {QStringLiteral("pcm_s16le"), QStringLiteral("libmp3lame"),
                             QStringLiteral("libvorbis"), QStringLiteral("flac"),
                             QStringLiteral("aac")};

// One recording per format, an hour apart.
QDateTime startOf(int format)
{
    return QDateTime(QDate(2024, 3, 5), QTime(10 + format, 0));
}

QString nameOf(int format)
{
    return startOf(format).toString(QStringLiteral("yyyyMMdd-HHmmss.")) + kSuffixes[format];
}

bool ffmpeg(const QStringList &args, QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                                  QStringLiteral("error"), QStringLiteral("-y")} +
                                          args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

// The tone of a 10 ms window, as the number of its second in the signal (-1: silence or no
// clean tone). The frequency comes from the span of the rising zero crossings, interpolated.
int toneOf(const qint16 *s)
{
    double energy = 0;
    for (int i = 0; i < kWindow; ++i)
        energy += double(s[i]) * s[i];
    if (std::sqrt(energy / kWindow) < kLoud)
        return -1;
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (int i = 1; i < kWindow; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = i - 1 + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3)
        return -1;
    const double hz = (crossings - 1) * kRate / (last - first);
    const double k = (hz - kBaseHz) / kStepHz;
    return std::abs(k - std::round(k)) < 0.3 ? int(std::lround(k)) : -1;
}

struct Heard
{
    int firstTone = -1;       // the tone that sounded first
    qint64 nextToneAtMs = -1; // sounding time until the next second's tone took over
    qint64 soundMs = 0;       // sounding time captured in all
};

// Follows the tones through the captured mono PCM. Silent windows (the player's start, or an
// underrun on a loaded machine) do not count as time heard.
Heard listen(const QByteArray &pcm)
{
    Heard h;
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const qint64 windows = pcm.size() / 2 / kWindow;
    // A tone counts once it holds for three windows in a row, so a click at the start or a
    // window spoilt by an underrun cannot pass for it.
    int previous = -1;
    int run = 0;
    for (qint64 w = 0; w < windows; ++w) {
        const int tone = toneOf(s + w * kWindow);
        if (tone < 0)
            continue;
        h.soundMs += 10;
        run = tone == previous ? run + 1 : 1;
        previous = tone;
        if (run != 3)
            continue;
        if (h.firstTone < 0)
            h.firstTone = tone;
        else if (h.nextToneAtMs < 0 && tone == h.firstTone + 1)
            h.nextToneAtMs = h.soundMs - 30;
    }
    return h;
}

} // namespace

class ArchivePlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsFromChosenMoment_data();
    void playsFromChosenMoment();

private:
    PulseFixture pulse;
    QTemporaryDir dir;
    std::unique_ptr<ArchiveIndex> index;
};

void ArchivePlaybackTest::initTestCase()
{
    QString error;
    QVERIFY2(pulse.start(&error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        QSKIP("ffmpeg and parec are needed");
    QVERIFY(dir.isValid());

    const QString tones = dir.filePath(QStringLiteral("tones.raw"));
    QVERIFY2(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("aevalsrc=0.5*sin(2*PI*(%1+%2*floor(t))*t):s=%3:d=%4")
                         .arg(kBaseHz)
                         .arg(kStepHz)
                         .arg(kRate)
                         .arg(kSeconds),
                     QStringLiteral("-f"), QStringLiteral("s16le"), tones},
                    &error),
             qPrintable(error));
    for (int i = 0; i < kSuffixes.size(); ++i) {
        QVERIFY2(ffmpeg({QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                         QString::number(kRate), QStringLiteral("-ac"), QStringLiteral("1"),
                         QStringLiteral("-i"), tones, QStringLiteral("-c:a"), kCodecs[i],
                         dir.filePath(nameOf(i))},
                        &error),
                 qPrintable(error));
    }
    QFile::remove(tones);
    index = std::make_unique<ArchiveIndex>();
    index->setFolder(dir.path());
    QCOMPARE(index->records().size(), kSuffixes.size());
}

void ArchivePlaybackTest::playsFromChosenMoment_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDateTime>("start");
    for (int i = 0; i < kSuffixes.size(); ++i)
        QTest::newRow(qPrintable(kSuffixes[i])) << dir.filePath(nameOf(i)) << startOf(i);
}

void ArchivePlaybackTest::playsFromChosenMoment()
{
    QFETCH(QString, file);
    QFETCH(QDateTime, start);
    constexpr qint64 offsetMs = 6500;

    QProcess monitor;
    monitor.setProcessEnvironment(pulse.environment());
    monitor.start(QStringLiteral("parec"),
                  {QStringLiteral("-d"), PulseFixture::sinkName() + QStringLiteral(".monitor"),
                   QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                   QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                   QStringLiteral("--latency-msec=20")});
    QVERIFY(monitor.waitForStarted(5000));
    QByteArray pcm;
    connect(&monitor, &QProcess::readyReadStandardOutput, this,
            [&] { pcm += monitor.readAllStandardOutput(); });
    // The monitor runs on the sink's clock even in silence: data means it listens.
    QTRY_VERIFY_WITH_TIMEOUT(pcm.size() > kRate / 10, 10000);

    ArchiveDialog dialog(index.get(), CaptureConfig());
    dialog.show();
    auto *table = dialog.findChild<QTableView *>(QStringLiteral("table"));
    auto *player = dialog.findChild<QMediaPlayer *>();
    dialog.findChild<QDateTimeEdit *>(QStringLiteral("fromEdit"))
        ->setDateTime(start.addMSecs(offsetMs));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("playFromTimeButton")),
                      Qt::LeftButton);

    QCOMPARE(player->source(), QUrl::fromLocalFile(file));
    QCOMPARE(table->currentIndex().data(ArchiveModel::PathRole).toString(), file);
    QTRY_VERIFY_WITH_TIMEOUT(listen(pcm).soundMs >= 1200, 15000);
    player->stop();
    monitor.kill();
    monitor.waitForFinished(3000);

    const Heard heard = listen(pcm);
    QCOMPARE(heard.firstTone, int(offsetMs / 1000));
    QVERIFY2(heard.nextToneAtMs >= 0, "the next second's tone never came");
    const qint64 startedAt = (offsetMs / 1000 + 1) * 1000 - heard.nextToneAtMs;
    QVERIFY2(
        std::abs(startedAt - offsetMs) <= 250,
        qPrintable(
            QStringLiteral("playback began at %1 ms, not %2 ms").arg(startedAt).arg(offsetMs)));
}

QTEST_MAIN(ArchivePlaybackTest)
#include "tst_archiveplayback.moc"
