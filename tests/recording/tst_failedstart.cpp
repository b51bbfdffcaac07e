// Starts that cannot succeed, with the program's own sources: no sound server to reach, no
// stream address. Every retry fails the same way, and none of them may leave a file behind
// for the next start to catalogue.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "archive/archiveindex.h"
#include "recording/recorder.h"

class FailedStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leavesNoFile_data();
    void leavesNoFile();

private:
    QTemporaryDir m_dir;
};

void FailedStartTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // No sound server: a socket nobody listens on, and no daemon started on demand.
    qputenv("PULSE_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("no-server"))));
    qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("pulse"))));
    qputenv("PULSE_NO_AUTOSPAWN", "1");
}

void FailedStartTest::leavesNoFile_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<int>("codec");
    QTest::newRow("loopback, no sound server, wav") << 0 << int(Codec::Wav);
    QTest::newRow("loopback, no sound server, mp3") << 0 << int(Codec::Mp3);
    QTest::newRow("input device, no sound server, wav") << 1 << int(Codec::Wav);
    QTest::newRow("stream, no address, wav") << 2 << int(Codec::Wav);
    QTest::newRow("stream, no address, flac") << 2 << int(Codec::Flac);
}

void FailedStartTest::leavesNoFile()
{
    QFETCH(int, backend);
    QFETCH(int, codec);
    const QString folder = m_dir.filePath(QStringLiteral("rec-%1").arg(QTest::currentDataTag()));
    RecordingConfig recording;
    recording.folder = folder;
    recording.encoder.codec = Codec(codec);
    recording.splitMinutes = 60;
    CaptureConfig capture; // the default device, no stream address
    capture.source = CaptureSource(backend);

    ArchiveIndex index;
    index.setFolder(folder);
    Recorder recorder(&index, recording, capture);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    recorder.start(QStringLiteral("manual"));
    // The first attempt and the retry at once.
    const auto *retry = recorder.findChild<QTimer *>(QStringLiteral("recorderRetry"));
    QVERIFY(retry);
    QTRY_VERIFY_WITH_TIMEOUT(
        !recorder.isWriting() && retry->isActive() && retry->interval() >= 1000, 10000);
    QVERIFY(!errors.isEmpty());
    // Shown once however often it is tried.
    QVERIFY2(errors.count() == 1, qPrintable(errors.constLast().at(0).toString()));
    recorder.stop(QStringLiteral("manual"));

    QCOMPARE(finished.count(), 0);
    QVERIFY(index.records().isEmpty());
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("records.json")},
             qPrintable(left.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(FailedStartTest)
#include "tst_failedstart.moc"
