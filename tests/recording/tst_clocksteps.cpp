// The recorder while its wall clock is stepped (NTP, an operator): a stand-in source delivers a
// second of audio as both clocks have moved a second, and the wall clock jumps in between.
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include "recording/recorder.h"
#include "standincapture.h"
#include "testhome.h"

namespace {

constexpr int kRate = 8000;

struct Clocks
{
    QDateTime wall;
    qint64 monotonicMs = 0;
};

QStringList texts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines << args.at(0).toString();
    return lines;
}

} // namespace

class ClockStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepped_data();
    void stepped();

private:
    QTemporaryDir m_home;
};

void ClockStepsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void ClockStepsTest::stepped_data()
{
    QTest::addColumn<int>("stepAt");     // seconds of audio before the step
    QTest::addColumn<int>("stepBy");     // seconds the wall clock jumps
    QTest::addColumn<int>("seconds");    // of audio in all
    QTest::addColumn<QString>("logged"); // empty: not a step
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<int>>("lengths"); // seconds of audio in each file
    QTest::addColumn<bool>("aligned");

    // From 10:20:30, one-minute splits on the clock.
    QTest::newRow("back 1 h") << 15 << -3600 << 100
                              << QStringLiteral("The system clock changed by -1:00:00")
                              << QStringList{QStringLiteral("20260302-102030.wav"),
                                             QStringLiteral("20260302-092100.wav"),
                                             QStringLiteral("20260302-092200.wav")}
                              << QList<int>{30, 60, 10} << true;
    // A split the clock jumped over is taken with the next block, named when it arrives.
    QTest::newRow("forward 1 h") << 15 << 3600 << 100
                                 << QStringLiteral("The system clock changed by +1:00:00")
                                 << QStringList{QStringLiteral("20260302-102030.wav"),
                                                QStringLiteral("20260302-112046.wav"),
                                                QStringLiteral("20260302-112100.wav"),
                                                QStringLiteral("20260302-112200.wav")}
                                 << QList<int>{15, 15, 60, 10} << true;
    // Back over a grid point: the clock shows 10:21:00 again, and that is a split again.
    QTest::newRow("back 10 s") << 35 << -10 << 105
                               << QStringLiteral("The system clock changed by -0:00:10")
                               << QStringList{QStringLiteral("20260302-102030.wav"),
                                              QStringLiteral("20260302-102100.wav"),
                                              QStringLiteral("20260302-102100_01.wav"),
                                              QStringLiteral("20260302-102200.wav")}
                               << QList<int>{30, 10, 60, 5} << true;
    QTest::newRow("forward 10 s") << 25 << 10 << 100
                                  << QStringLiteral("The system clock changed by +0:00:10")
                                  << QStringList{QStringLiteral("20260302-102030.wav"),
                                                 QStringLiteral("20260302-102106.wav"),
                                                 QStringLiteral("20260302-102200.wav")}
                                  << QList<int>{25, 55, 20} << true;
    // A correction within the threshold is no step: the plan stands.
    QTest::newRow("back 2 s") << 35 << -2 << 100 << QString()
                              << QStringList{QStringLiteral("20260302-102030.wav"),
                                             QStringLiteral("20260302-102100.wav"),
                                             QStringLiteral("20260302-102200.wav")}
                              << QList<int>{30, 62, 8} << true;
    // Unaligned splits keep a minute of real time between them, whatever the clock shows.
    QTest::newRow("unaligned, back 1 h")
        << 15 << -3600 << 100 << QStringLiteral("The system clock changed by -1:00:00")
        << QStringList{QStringLiteral("20260302-102030.wav"), QStringLiteral("20260302-092130.wav")}
        << QList<int>{60, 40} << false;
    QTest::newRow("unaligned, forward 10 s")
        << 25 << 10 << 100 << QStringLiteral("The system clock changed by +0:00:10")
        << QStringList{QStringLiteral("20260302-102030.wav"), QStringLiteral("20260302-102140.wav")}
        << QList<int>{60, 40} << false;
}

void ClockStepsTest::stepped()
{
    QFETCH(int, stepAt);
    QFETCH(int, stepBy);
    QFETCH(int, seconds);
    QFETCH(QString, logged);
    QFETCH(QStringList, files);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, aligned);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordingConfig config;
    config.encoder.codec = Codec::Wav;
    config.format = AudioFormat{kRate, 1};
    config.folder = folder.path();
    config.fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    config.splitMinutes = 1;
    config.alignToClock = aligned;

    auto clocks = std::make_shared<Clocks>();
    clocks->wall = QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30), QTimeZone("Europe/Berlin"));
    clocks->monotonicMs = 5000;
    StandInCapture *source = nullptr;
    Recorder::Options o;
    o.clock = [clocks] { return clocks->wall; };
    o.monotonicMs = [clocks] { return clocks->monotonicMs; };
    o.createCapture = [&source] { return source = new StandInCapture; };
    o.tickMs = 200; // the rows wait for ticks
    Recorder recorder(nullptr, config, CaptureConfig(), o);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy ticks(&recorder, &Recorder::elapsedChanged);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    QVERIFY(recorder.start());
    QVERIFY(source);

    const QByteArray second(kRate * 2, '\1');
    const QString changed = QStringLiteral("The system clock changed by");
    for (int t = 0; t < seconds; ++t) {
        if (t == stepAt) {
            // The recorder reads both clocks on its tick: one before the step, one after.
            const int before = int(ticks.count());
            QTRY_VERIFY(ticks.count() > before);
            clocks->wall = clocks->wall.addSecs(stepBy);
            const int after = int(ticks.count());
            if (logged.isEmpty()) {
                QTRY_VERIFY(ticks.count() > after + 1);
                QVERIFY(texts(log).filter(changed).isEmpty());
            } else {
                QTRY_VERIFY2(texts(log).contains(logged), qPrintable(texts(log).join('\n')));
            }
        }
        // A block arrives once its second has been captured.
        clocks->wall = clocks->wall.addSecs(1);
        clocks->monotonicMs += 1000;
        source->deliver(second);
    }
    recorder.stop();

    QStringList names;
    QList<int> audio;
    for (const auto &args : finished) {
        const auto info = args.at(0).value<RecordInfo>();
        names << info.fileName;
        audio << int((info.durationMs + 500) / 1000);
    }
    QCOMPARE(names, files);
    QCOMPARE(audio, lengths);
    QCOMPARE(texts(log).filter(changed).size(), logged.isEmpty() ? 0 : 1);
}

QTEST_GUILESS_MAIN(ClockStepsTest)
#include "tst_clocksteps.moc"
