// Rate conversion judged by what a listener hears: THD+N of a sine, from a least-squares fit of
// the tone at its known frequency (residual energy over fitted energy), and its level. Our own
// resampler directly, and the loopback of private PulseAudio sinks at a rate other than the
// recording's, where the server converts.

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <vector>

#include "capture/loopbackcapture.h"
#include "capture/pcm.h"
#include "pulsefixture.h"
#include "testsignals.h"

namespace {

constexpr double kAmplitude = 0.5 * 32767; // -6 dBFS: no filter overshoot reaches full scale
constexpr double kMaxThdN = -80.0;         // dB
constexpr double kMaxLevelError = 0.1;     // dB

struct ToneFit
{
    double thdN = 0;  // dB
    double level = 0; // fitted amplitude, in sample steps
};

// Fits a*sin + b*cos + c at hz to the left channel of frames [first, last).
ToneFit fitTone(const QByteArray &pcm, int channels, int rate, double hz, qint64 first, qint64 last)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const double w = 2 * M_PI * hz / rate;
    // Normal equations of the three basis functions.
    double m[3][3] = {};
    double v[3] = {};
    for (qint64 i = first; i < last; ++i) {
        const double basis[3] = {std::sin(w * double(i)), std::cos(w * double(i)), 1.0};
        const double x = qFromLittleEndian<qint16>(s + i * channels);
        for (int r = 0; r < 3; ++r) {
            v[r] += basis[r] * x;
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
        }
    }
    // Gaussian elimination: the system is small and well conditioned over many periods.
    for (int p = 0; p < 3; ++p) {
        for (int r = p + 1; r < 3; ++r) {
            const double f = m[r][p] / m[p][p];
            for (int c = p; c < 3; ++c)
                m[r][c] -= f * m[p][c];
            v[r] -= f * v[p];
        }
    }
    double k[3];
    for (int r = 2; r >= 0; --r) {
        double sum = v[r];
        for (int c = r + 1; c < 3; ++c)
            sum -= m[r][c] * k[c];
        k[r] = sum / m[r][r];
    }
    double fitted = 0;
    double residual = 0;
    for (qint64 i = first; i < last; ++i) {
        const double tone = k[0] * std::sin(w * double(i)) + k[1] * std::cos(w * double(i));
        const double x = qFromLittleEndian<qint16>(s + i * channels);
        fitted += tone * tone;
        residual += (x - tone - k[2]) * (x - tone - k[2]);
    }
    ToneFit fit;
    fit.thdN = 10 * std::log10(std::max(residual, 1e-12) / fitted);
    fit.level = std::hypot(k[0], k[1]);
    return fit;
}

// The tone's steady middle: from where it first reaches half its amplitude to where it last
// does, less a margin at both ends for the filters' onsets and the player's start and end.
bool steadyPart(const QByteArray &pcm, int channels, int rate, qint64 *first, qint64 *last)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const qint64 frames = pcm.size() / (2 * channels);
    qint64 a = -1;
    qint64 b = -1;
    for (qint64 i = 0; i < frames; ++i) {
        if (std::abs(qFromLittleEndian<qint16>(s + i * channels)) > kAmplitude / 2) {
            if (a < 0)
                a = i;
            b = i;
        }
    }
    const qint64 margin = rate / 10;
    *first = a + margin;
    *last = b - margin;
    return a >= 0 && *last - *first > rate / 2;
}

QString describe(const ToneFit &fit)
{
    return QStringLiteral("THD+N %1 dB, level %2 dB")
        .arg(fit.thdN, 0, 'f', 1)
        .arg(20 * std::log10(fit.level / kAmplitude), 0, 'f', 2);
}

} // namespace

class RateConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void resamplerKeepsTheToneClean_data();
    void resamplerKeepsTheToneClean();
    void loopbackAtAnotherSinkRateKeepsTheToneClean();

private:
    PulseFixture m_fixture;
    QTemporaryDir m_dir;
};

void RateConversionTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The server converts with its high-quality resampler, as a station's would be set up
    // (the daemon's own default, a fast low-order filter, stays near -72 dB). Read by the
    // daemon alone.
    const QString conf = m_dir.filePath(QStringLiteral("daemon.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("resample-method = soxr-hq\n") > 0);
    file.close();
    qputenv("PULSE_CONFIG", QFile::encodeName(conf));
    QString error;
    QVERIFY2(m_fixture.start(&error), qPrintable(error));
}

void RateConversionTest::cleanupTestCase()
{
    m_fixture.stop();
}

void RateConversionTest::resamplerKeepsTheToneClean_data()
{
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("outRate");
    QTest::addColumn<double>("hz");
    QTest::newRow("48000 to 44100, 1 kHz") << 48000 << 44100 << 1000.0;
    QTest::newRow("48000 to 44100, 10 kHz") << 48000 << 44100 << 10000.0;
    QTest::newRow("44100 to 48000, 1 kHz") << 44100 << 48000 << 1000.0;
    QTest::newRow("44100 to 48000, 10 kHz") << 44100 << 48000 << 10000.0;
}

void RateConversionTest::resamplerKeepsTheToneClean()
{
    QFETCH(int, inRate);
    QFETCH(int, outRate);
    QFETCH(double, hz);

    const QByteArray input = sineWave(inRate, inRate, hz, kAmplitude, 2);
    pcm::Resampler resampler;
    resampler.configure(2, inRate, outRate);
    // In blocks of a capture's sizes, which must not matter.
    QRandomGenerator rng(7);
    QByteArray out;
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype n = qMin<qsizetype>(input.size() - at, rng.bounded(1, 2000) * 4);
        out += resampler.process(input.mid(at, n));
        at += n;
    }
    qint64 first = 0;
    qint64 last = 0;
    QVERIFY(steadyPart(out, 2, outRate, &first, &last));
    const ToneFit fit = fitTone(out, 2, outRate, hz, first, last);
    qInfo("%s", qPrintable(describe(fit)));
    QVERIFY2(fit.thdN <= kMaxThdN, qPrintable(describe(fit)));
    QVERIFY2(std::abs(20 * std::log10(fit.level / kAmplitude)) <= kMaxLevelError,
             qPrintable(describe(fit)));
}

// All rows at once, each on a sink of its own: they wait on real time.
void RateConversionTest::loopbackAtAnotherSinkRateKeepsTheToneClean()
{
    struct Row
    {
        int sinkRate;
        int recordRate;
        double hz;
        QString sink;
        QByteArray pcm;
        std::unique_ptr<LoopbackCapture> capture;
        std::unique_ptr<QProcess> player;
        std::unique_ptr<QProcess> keeper;
    };
    std::vector<Row> rows;
    for (const int sinkRate : {48000, 44100}) {
        for (const double hz : {1000.0, 10000.0}) {
            Row row;
            row.sinkRate = sinkRate;
            row.recordRate = sinkRate == 48000 ? 44100 : 48000;
            row.hz = hz;
            row.sink = QStringLiteral("ci_rate_%1_%2").arg(sinkRate).arg(int(hz));
            rows.push_back(std::move(row));
        }
    }
    std::vector<QString> modules;
    const auto unload = qScopeGuard([&] {
        for (const QString &m : modules)
            m_fixture.unloadModule(m);
    });
    for (Row &row : rows) {
        const QString module =
            m_fixture
                .pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                        QStringLiteral("sink_name=") + row.sink,
                        QStringLiteral("rate=%1").arg(row.sinkRate), QStringLiteral("channels=2"),
                        QStringLiteral("format=s16le")})
                .trimmed();
        QVERIFY2(!module.isEmpty(), qPrintable(row.sink));
        modules.push_back(module);
        // The player's file at the sink's rate: only the recording side converts.
        const QString wav = m_dir.filePath(row.sink + QStringLiteral(".wav"));
        QVERIFY(writeWav(wav, sineWave(row.sinkRate, row.sinkRate, row.hz, kAmplitude, 2),
                         row.sinkRate, 2));
        // Silence played throughout keeps the sink busy at its rate: an idle sink would
        // switch to the rate of the record stream that comes to its monitor.
        row.keeper = std::make_unique<QProcess>();
        row.keeper->setProcessEnvironment(m_fixture.environment());
        row.keeper->start(QStringLiteral("paplay"),
                          {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                           QStringLiteral("--channels=2"),
                           QStringLiteral("--rate=%1").arg(row.sinkRate), QStringLiteral("-d"),
                           row.sink, QStringLiteral("/dev/zero")});
    }
    const auto stopKeepers = qScopeGuard([&] {
        for (Row &row : rows) {
            row.keeper->kill();
            row.keeper->waitForFinished(3000);
        }
    });
    const auto sinkInputs = [this] {
        return m_fixture
            .pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
            .count(QLatin1Char('\n'));
    };
    QTRY_COMPARE_WITH_TIMEOUT(sinkInputs(), int(rows.size()), 5000);
    for (Row &row : rows) {
        row.capture = std::make_unique<LoopbackCapture>(row.sink.toUtf8(), QString(),
                                                        LoopbackCapture::Options());
        QByteArray *pcm = &row.pcm;
        connect(row.capture.get(), &AudioCapture::dataReady, this,
                [pcm](const QByteArray &block) { *pcm += block; });
        QVERIFY(row.capture->start(AudioFormat{row.recordRate, 2}));
    }
    // The streams are up once audio (silence) comes.
    for (Row &row : rows)
        QTRY_VERIFY_WITH_TIMEOUT(!row.pcm.isEmpty(), 5000);
    // Each monitor is read in the recording's format: the server converts, not we.
    QHash<QString, QString> sourceNames; // index -> name
    for (const QString &line :
         m_fixture
             .pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")})
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() > 1)
            sourceNames.insert(f.at(0), f.at(1));
    }
    QHash<QString, QString> streamSpecs; // source name -> record stream's sample spec
    for (const QString &line : m_fixture
                                   .pactl({QStringLiteral("list"), QStringLiteral("short"),
                                           QStringLiteral("source-outputs")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() > 4)
            streamSpecs.insert(sourceNames.value(f.at(1)), f.at(4).trimmed());
    }
    // ... and the sinks still run at their own rates.
    QHash<QString, QString> sinkSpecs;
    for (const QString &line :
         m_fixture.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() > 3)
            sinkSpecs.insert(f.at(1), f.at(3).trimmed());
    }
    for (const Row &row : rows)
        QCOMPARE(sinkSpecs.value(row.sink), QStringLiteral("s16le 2ch %1Hz").arg(row.sinkRate));
    for (const Row &row : rows)
        QCOMPARE(streamSpecs.value(row.sink + QStringLiteral(".monitor")),
                 QStringLiteral("s16le 2ch %1Hz").arg(row.recordRate));
    for (Row &row : rows) {
        row.player = std::make_unique<QProcess>();
        row.player->setProcessEnvironment(m_fixture.environment());
        row.player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        row.player->start(QStringLiteral("paplay"),
                          {QStringLiteral("-d"), row.sink, QStringLiteral("--latency-msec=100"),
                           m_dir.filePath(row.sink + QStringLiteral(".wav"))});
    }
    for (Row &row : rows) {
        QTRY_COMPARE_WITH_TIMEOUT(row.player->state(), QProcess::NotRunning, 10000);
        QCOMPARE(row.player->exitCode(), 0);
    }
    // The end of the tone has reached the capture once silence follows it.
    for (Row &row : rows) {
        const qint64 tail = qint64(row.recordRate) * 4 / 5; // 0.2 s of frames, in bytes
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto *s = reinterpret_cast<const qint16 *>(row.pcm.constData());
                const qint64 frames = row.pcm.size() / 4;
                if (frames * 4 < tail * 2)
                    return false;
                for (qint64 i = frames - tail / 4; i < frames; ++i)
                    if (std::abs(qFromLittleEndian<qint16>(s + 2 * i)) > 100)
                        return false;
                // ... and the tone came at all.
                for (qint64 i = 0; i < frames; ++i)
                    if (std::abs(qFromLittleEndian<qint16>(s + 2 * i)) > kAmplitude / 2)
                        return true;
                return false;
            }(),
            5000);
    }
    for (Row &row : rows)
        row.capture->stop();

    bool allClean = true;
    QString report;
    for (Row &row : rows) {
        qint64 first = 0;
        qint64 last = 0;
        QVERIFY2(steadyPart(row.pcm, 2, row.recordRate, &first, &last), qPrintable(row.sink));
        const ToneFit fit = fitTone(row.pcm, 2, row.recordRate, row.hz, first, last);
        const QString line = QStringLiteral("sink %1 Hz recorded at %2 Hz, %3 Hz: %4")
                                 .arg(row.sinkRate)
                                 .arg(row.recordRate)
                                 .arg(row.hz)
                                 .arg(describe(fit));
        qInfo("%s", qPrintable(line));
        report += line + QLatin1Char('\n');
        allClean = allClean && fit.thdN <= kMaxThdN &&
                   std::abs(20 * std::log10(fit.level / kAmplitude)) <= kMaxLevelError;
    }
    QVERIFY2(allClean, qPrintable(report));
}

QTEST_GUILESS_MAIN(RateConversionTest)
#include "tst_rateconversion.moc"
