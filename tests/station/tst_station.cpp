// The station without a window: the engines it builds from a settings object of the test's own
// record through a split on an injected clock, catalogue what they wrote and follow changed
// settings, with a stand-in source and the WAV writer (no sound server, no ffmpeg).
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/appsettings.h"
#include "app/credentialstore.h"
#include "archive/archiveindex.h"
#include "recording/recorder.h"
#include "standincapture.h"
#include "station/station.h"
#include "testhome.h"

namespace {

QStringList texts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines << args.at(0).toString();
    return lines;
}

QStringList catalogued(const ArchiveIndex &index)
{
    QStringList names;
    for (const RecordInfo &info : index.records())
        names << info.fileName;
    names.sort();
    return names;
}

// A tenth of a second of quiet stereo at 44.1 kHz.
QByteArray someAudio()
{
    return QByteArray(4410 * 4, '\1');
}

} // namespace

class StationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recordsThroughASplit();
    void changedSettingsContinueInANewFile();

private:
    std::unique_ptr<Station> makeStation();
    QStringList recordedFiles() const;

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::shared_ptr<QDateTime> m_now;
    StandInCapture *m_source = nullptr; // the recorder's
};

void StationTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void StationTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_now = std::make_shared<QDateTime>(QDate(2026, 3, 2), QTime(10, 20, 30));
    m_source = nullptr;

    // No credential store: nothing here is saved.
    m_settings = std::make_unique<AppSettings>(std::unique_ptr<CredentialStore>());
    AppSettings *s = m_settings.get();
    s->captureSource = CaptureSource::InputDevice;
    s->codec = Codec::Wav;
    s->sampleRate = 44100;
    s->channels = 2;
    s->folder = m_dir->filePath(QStringLiteral("rec"));
    s->fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    s->serial = 1;
    s->splitMinutes = 1;
    s->alignToClock = true;
    s->autoMode = false;
    s->checkAtStartup = false;
}

std::unique_ptr<Station> StationTest::makeStation()
{
    Station::Options options;
    options.clock = [now = m_now] { return *now; };
    options.recorder.createCapture = [this] { return m_source = new StandInCapture; };
    return std::make_unique<Station>(*m_settings, options);
}

QStringList StationTest::recordedFiles() const
{
    return QDir(m_settings->folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
}

void StationTest::recordsThroughASplit()
{
    auto station = makeStation();
    QSignalSpy log(station.get(), &Station::logMessage);
    QSignalSpy errors(station.get(), &Station::errorOccurred);
    QVERIFY(station->recorder()->start(QStringLiteral("manual")));
    QVERIFY(m_source);
    m_source->deliver(someAudio());
    // Across the minute: the next block goes into the second file.
    *m_now = m_now->addSecs(35);
    m_source->deliver(someAudio());
    m_source->deliver(someAudio());
    station->recorder()->stop(QStringLiteral("manual"));

    const QStringList files = {QStringLiteral("20260302-102030.wav"),
                               QStringLiteral("20260302-102105.wav")};
    QCOMPARE(recordedFiles(), files);
    // The file closed at the split may still be finishing in the background.
    QTRY_COMPARE_WITH_TIMEOUT(catalogued(*station->index()), files, 3000);
    for (const QString &file : files)
        QVERIFY2(texts(log).filter(QStringLiteral("Saved %1 (").arg(file)).size() == 1,
                 qPrintable(texts(log).join(QLatin1Char('\n'))));
    QVERIFY(texts(log).contains(QStringLiteral("Recording stopped (manual)")));
    QVERIFY2(errors.isEmpty(), qPrintable(texts(errors).join(QLatin1Char('\n'))));
}

void StationTest::changedSettingsContinueInANewFile()
{
    auto station = makeStation();
    QSignalSpy log(station.get(), &Station::logMessage);
    QVERIFY(station->recorder()->start(QStringLiteral("manual")));
    m_source->deliver(someAudio());

    // The first file took serial 1: the settings applied must not hand it out again.
    m_settings->fileTemplate = QStringLiteral("after-%sn");
    *m_now = m_now->addSecs(2);
    station->applySettings();

    QVERIFY(station->recorder()->isRecording());
    QCOMPARE(QFileInfo(station->recorder()->currentFile()).fileName(),
             QStringLiteral("after-0002.wav"));
    QCOMPARE(m_settings->serial, 3);
    m_source->deliver(someAudio());
    QVERIFY(texts(log).contains(QStringLiteral("Recording stopped (settings changed)")));
    QVERIFY(texts(log).contains(QStringLiteral("Recording started (settings changed)")));
    station->recorder()->stop(QStringLiteral("manual"));
    QTRY_COMPARE_WITH_TIMEOUT(
        catalogued(*station->index()),
        QStringList({QStringLiteral("20260302-102030.wav"), QStringLiteral("after-0002.wav")}),
        3000);
}

QTEST_GUILESS_MAIN(StationTest)
#include "tst_station.moc"
