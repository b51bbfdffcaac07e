#include "recording/loudnessmeter.h"
#include "recording/loudnessworker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "archive/archiveindex.h"
#include "files.h"

namespace {

// Pieces of a test signal, and stretches found in it: {seconds, level} and {start, length}.
using Spans = QList<QPair<double, double>>;
using Pieces = QList<QPair<char, double>>;

// Interleaved s16 of one format, built piece by piece.
struct Signal
{
    AudioFormat format{48000, 2};
    std::vector<qint16> samples;

    qint64 frames() const { return qint64(samples.size()) / format.channels; }
    qint64 at(double seconds) const { return qint64(std::llround(seconds * format.sampleRate)); }

    void silence(double seconds)
    {
        samples.resize(samples.size() + size_t(at(seconds) * format.channels), 0);
    }

    // A sine on every channel, `peak` of full scale (above 1: clipped), from `phase`; faded in
    // and out over `fade` seconds, so that no step at its ends rings in an oversampler.
    void sine(double seconds, double hz, double peak, double phase = 0, double fade = 0)
    {
        const qint64 n = at(seconds);
        const qint64 ramp = at(fade);
        const int channels = format.channels;
        const size_t first = samples.size();
        samples.resize(first + size_t(n * channels));
        qint16 *out = samples.data() + first;
        for (qint64 i = 0; i < n; ++i) {
            const qint64 edge = std::min(i, n - 1 - i);
            const double gain = edge < ramp ? 0.5 - 0.5 * std::cos(M_PI * double(edge) / ramp) : 1;
            const double v = gain * peak * 32768.0 *
                             std::sin(2 * M_PI * hz * double(i) / format.sampleRate + phase);
            const auto q = qint16(std::clamp(std::lround(v), -32768L, 32767L));
            for (int c = 0; c < channels; ++c)
                *out++ = q;
        }
    }

    // Pink noise (white noise through a -3 dB/octave filter), independent per channel, at
    // `rmsDb` dBFS RMS. Plain arrays and a small xorshift: quick to make, also in a sanitizer
    // build.
    void pink(double seconds, double rmsDb, unsigned seed = 1)
    {
        const qint64 n = at(seconds) * format.channels;
        const int channels = format.channels;
        quint32 x = 2463534242u ^ seed;
        double b[8][7] = {};
        std::vector<double> out(static_cast<size_t>(n));
        double sum = 0;
        for (qint64 i = 0; i < n; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Uniform, of unit variance.
            const double w = (double(x) / 4294967296.0 - 0.5) * 3.4641016;
            double *f = b[i % channels];
            f[0] = 0.99886 * f[0] + w * 0.0555179;
            f[1] = 0.99332 * f[1] + w * 0.0750759;
            f[2] = 0.96900 * f[2] + w * 0.1538520;
            f[3] = 0.86650 * f[3] + w * 0.3104856;
            f[4] = 0.55000 * f[4] + w * 0.5329522;
            f[5] = -0.7616 * f[5] - w * 0.0168980;
            const double v = f[0] + f[1] + f[2] + f[3] + f[4] + f[5] + f[6] + w * 0.5362;
            f[6] = w * 0.115926;
            out[size_t(i)] = v;
            sum += v * v;
        }
        const double gain = 32768.0 * std::pow(10.0, rmsDb / 20.0) / std::sqrt(sum / double(n));
        const size_t first = samples.size();
        samples.resize(first + size_t(n));
        for (qint64 i = 0; i < n; ++i)
            samples[first + size_t(i)] =
                qint16(std::clamp(std::lround(out[size_t(i)] * gain), -32768L, 32767L));
    }

    QByteArray bytes(qint64 firstFrame, qint64 count) const
    {
        return QByteArray(
            reinterpret_cast<const char *>(samples.data() + firstFrame * format.channels),
            count * format.channels * 2);
    }
};

bool writeWav(const QString &path, const Signal &s)
{
    const QByteArray data = s.bytes(0, s.frames());
    QByteArray h(44, '\0');
    char *p = h.data();
    const auto u32 = [](char *at, quint32 v) { qToLittleEndian<quint32>(v, at); };
    const auto u16 = [](char *at, quint16 v) { qToLittleEndian<quint16>(v, at); };
    memcpy(p, "RIFF", 4);
    u32(p + 4, quint32(36 + data.size()));
    memcpy(p + 8, "WAVEfmt ", 8);
    u32(p + 16, 16);
    u16(p + 20, 1);
    u16(p + 22, quint16(s.format.channels));
    u32(p + 24, quint32(s.format.sampleRate));
    u32(p + 28, quint32(s.format.sampleRate * s.format.channels * 2));
    u16(p + 32, quint16(s.format.channels * 2));
    u16(p + 34, 16);
    memcpy(p + 36, "data", 4);
    u32(p + 40, quint32(data.size()));
    return writeFile(path, h + data);
}

// ffmpeg's loudness of a WAV file: the values after its last 100 ms, and the short-term
// loudness at the end of each 100 ms.
struct Reference
{
    double integrated = NAN;
    double range = NAN;
    double truePeakDb = NAN;
    std::map<qint64, double> shortTerm; // by the tenth of a second it ends at
    QString error;
};

// Starts ffmpeg's measurement of a WAV file; readReference() takes its values.
std::unique_ptr<QProcess> startFfmpeg(const QString &wav, int sampleRate)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
             {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
              QStringLiteral("-nostats"), QStringLiteral("-i"), wav, QStringLiteral("-af"),
              QStringLiteral("asetnsamples=n=%1,ebur128=peak=true:metadata=1,"
                             "ametadata=mode=print:file=%2")
                  .arg(sampleRate / 10)
                  .arg(wav + QStringLiteral(".txt")),
              QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    return p;
}

Reference readReference(QProcess &p, const QString &wav)
{
    Reference ref;
    const QString out = wav + QStringLiteral(".txt");
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ref.error = QString::fromLocal8Bit(p.readAllStandardError());
        return ref;
    }
    qint64 tenth = -1;
    for (const QByteArray &line : readAll(out).split('\n')) {
        if (line.startsWith("frame:")) {
            const qsizetype at = line.indexOf("pts_time:");
            // Each frame's values are those at its end.
            tenth = std::llround(line.mid(at + 9).toDouble() * 10) + 1;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const double value = line.mid(eq + 1).toDouble();
        if (key == "lavfi.r128.I")
            ref.integrated = value;
        else if (key == "lavfi.r128.LRA")
            ref.range = value;
        else if (key == "lavfi.r128.true_peak")
            ref.truePeakDb = 20 * std::log10(value);
        else if (key == "lavfi.r128.S")
            ref.shortTerm[tenth] = value;
    }
    return ref;
}

// Feeds the signal in blocks of uneven length, as a capture delivers them.
LoudnessResult measure(const Signal &s, LoudnessMeter::Options options = {})
{
    LoudnessMeter meter(options);
    if (!meter.begin(s.format))
        return {};
    std::mt19937 gen(7);
    std::uniform_int_distribution<qint64> length(1, s.format.sampleRate / 20);
    for (qint64 at = 0; at < s.frames();) {
        const qint64 n = std::min(length(gen), s.frames() - at);
        meter.addFrames(s.samples.data() + at * s.format.channels, n, at);
        at += n;
    }
    return meter.finish();
}

// Signals measured by both; pieces are sines (seconds, dBFS peak) or pink noise (seconds,
// dBFS RMS).
struct FfmpegCase
{
    const char *name;
    AudioFormat format;
    Spans sine;
    Spans pink;
    double expected; // a known integrated value, or NaN
    bool libraryPeak;
    double hz = 1000;
    double phase = 0;
    double leadSilence = 0; // seconds of digital silence before the pieces
};

const std::vector<FfmpegCase> &ffmpegCases()
{
    static const std::vector<FfmpegCase> cases = {
        {"1 kHz at -23 dBFS, stereo 48 kHz", {48000, 2}, {{20, -23}}, {}, -23.0, false},
        {"pink noise, stereo 48 kHz", {48000, 2}, {}, {{20, -18}}, NAN, false},
        // A quarter of the rate at 45 degrees: the samples are 3 dB below the true peak.
        {"12 kHz between the samples", {48000, 2}, {{10, -6}}, {}, NAN, false, 12000, M_PI / 4},
        {"the same, the library's true peak",
         {48000, 2},
         {{10, -6}},
         {},
         NAN,
         true,
         12000,
         M_PI / 4},
        {"pink noise, mono 44.1 kHz", {44100, 1}, {}, {{20, -18}}, NAN, false},
        {"pink noise, 6 channels 48 kHz", {48000, 6}, {}, {{20, -20}}, NAN, false},
        // A quiet then a loud stretch: a wide range, and short-term values across the step.
        {"quiet and loud halves", {48000, 2}, {}, {{9, -30}, {21, -18}}, NAN, false},
        // The K-weighting designed for other rates, and the surrounds of five channels that
        // count 1.41 times.
        {"pink noise, stereo 96 kHz", {96000, 2}, {}, {{12, -20}, {10, -32}}, NAN, false},
        {"pink noise, 5 channels 32 kHz", {32000, 5}, {}, {{20, -20}}, NAN, false},
        // Zeros long enough for the filters' states to decay to nothing, which the gate
        // leaves out; the programme after it long enough that the blocks across the step stay
        // out of the range's percentiles.
        {"silence, then noise", {48000, 2}, {}, {{40, -20}}, NAN, false, 1000, 0, 8.5},
    };
    return cases;
}

} // namespace

class LoudnessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesFfmpeg_data();
    void matchesFfmpeg();
    void episodes_data();
    void episodes();
    void sidecarOfSilence();
    void workerSplitsFiles();

private:
    QTemporaryDir m_dir;
    // Per ffmpeg case: its signal, WAV file and the ffmpeg measuring it, all started at once.
    std::vector<Signal> m_signals;
    QStringList m_wavs;
    std::vector<std::unique_ptr<QProcess>> m_ffmpeg;
};

void LoudnessTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(LoudnessMeter::isSupported(), "built without the loudness library");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(), "no ffmpeg");
    for (const FfmpegCase &c : ffmpegCases()) {
        Signal s;
        s.format = c.format;
        s.silence(c.leadSilence);
        for (const auto &[seconds, db] : c.sine)
            s.sine(seconds, c.hz, std::pow(10.0, db / 20.0), c.phase, 0.05);
        unsigned seed = 1;
        for (const auto &[seconds, db] : c.pink)
            s.pink(seconds, db, seed++);
        // A name without the characters of a filter graph.
        const QString wav = m_dir.filePath(QStringLiteral("signal%1.wav").arg(m_wavs.size()));
        QVERIFY(writeWav(wav, s));
        m_ffmpeg.push_back(startFfmpeg(wav, s.format.sampleRate));
        m_signals.push_back(std::move(s));
        m_wavs.append(wav);
    }
}

void LoudnessTest::matchesFfmpeg_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < ffmpegCases().size(); ++i)
        QTest::newRow(ffmpegCases()[i].name) << int(i);
}

void LoudnessTest::matchesFfmpeg()
{
    QFETCH(int, index);
    const FfmpegCase &c = ffmpegCases()[size_t(index)];
    const Signal &s = m_signals[size_t(index)];
    const Reference ref = readReference(*m_ffmpeg[size_t(index)], m_wavs[index]);
    QVERIFY2(ref.error.isEmpty(), qPrintable(ref.error));
    const double expected = c.expected;
    const int rate = s.format.sampleRate;

    LoudnessMeter::Options options;
    options.libraryTruePeak = c.libraryPeak;
    const LoudnessResult r = measure(s, options);
    QVERIFY(r.valid);
    QCOMPARE(r.frames, s.frames());
    const QString values = QStringLiteral("I %1 / %2, LRA %3 / %4, TP %5 / %6")
                               .arg(r.integratedLufs)
                               .arg(ref.integrated)
                               .arg(r.rangeLu)
                               .arg(ref.range)
                               .arg(r.truePeakDbtp)
                               .arg(ref.truePeakDb);
    QVERIFY2(std::abs(r.integratedLufs - ref.integrated) <= 0.1, qPrintable(values));
    QVERIFY2(std::abs(r.rangeLu - ref.range) <= 0.5, qPrintable(values));
    QVERIFY2(std::abs(r.truePeakDbtp - ref.truePeakDb) <= 0.2, qPrintable(values));
    if (!std::isnan(expected))
        QVERIFY2(std::abs(r.integratedLufs - expected) <= 0.1, qPrintable(values));

    // Short-term loudness at each 10 s mark of the file, and none past its end.
    const qint64 marks = s.frames() / (10 * rate);
    QCOMPARE(qint64(r.shortTermLufs.size()), marks);
    for (qint64 i = 0; i < marks; ++i) {
        const auto it = ref.shortTerm.find((i + 1) * 100);
        QVERIFY(it != ref.shortTerm.end());
        QVERIFY2(std::abs(r.shortTermLufs[size_t(i)] - it->second) <= 0.1,
                 qPrintable(QStringLiteral("at %1 s: %2 / %3")
                                .arg((i + 1) * 10)
                                .arg(r.shortTermLufs[size_t(i)])
                                .arg(it->second)));
    }
}

void LoudnessTest::episodes_data()
{
    // Pieces: 'p' pink noise at -20 dBFS RMS, 'z' digital silence, 'c' a sine clipped at full
    // scale, 't' a sine whose samples stay at -3 dBFS while its peaks between them reach full
    // scale; then the episodes as {start, length} in seconds.
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<Spans>("silences");
    QTest::addColumn<Spans>("overloads");

    QTest::newRow("silence, then clipping")
        << Pieces{{'p', 5}, {'z', 12}, {'p', 3}, {'c', 2}, {'p', 8}} << Spans{{5, 12}}
        << Spans{{20, 2}};
    QTest::newRow("silence at both ends")
        << Pieces{{'z', 11}, {'p', 5}, {'z', 10.5}} << Spans{{0, 11}, {16, 10.5}} << Spans{};
    QTest::newRow("too short a silence")
        << Pieces{{'p', 3}, {'z', 9.5}, {'p', 3}} << Spans{} << Spans{};
    QTest::newRow("peaks between the samples")
        << Pieces{{'p', 4}, {'t', 1.5}, {'p', 4}, {'c', 0.5}, {'p', 2}} << Spans{}
        << Spans{{4, 1.5}, {9.5, 0.5}};
}

void LoudnessTest::episodes()
{
    QFETCH(Pieces, pieces);
    QFETCH(Spans, silences);
    QFETCH(Spans, overloads);

    Signal s;
    unsigned seed = 1;
    for (const auto &[kind, seconds] : pieces) {
        switch (kind) {
        case 'p':
            s.pink(seconds, -20, seed++);
            break;
        case 'z':
            s.silence(seconds);
            break;
        case 'c':
            s.sine(seconds, 1000, 1.5);
            break;
        case 't':
            // A quarter of the rate at 45 degrees: every sample at 0.707 of the peak.
            s.sine(seconds, s.format.sampleRate / 4.0, 0.999, M_PI / 4);
            break;
        }
    }
    const LoudnessResult r = measure(s);
    QVERIFY(r.valid);

    // Silence is placed to the frame (the noise's first samples are above its level); overs
    // begin within the sine's first millisecond and end within its last.
    const auto check = [&s](const std::vector<LoudnessEpisode> &found, const Spans &expected,
                            qint64 slack) {
        QString text;
        for (const LoudnessEpisode &e : found)
            text += QStringLiteral("{%1, %2} ").arg(e.startFrame).arg(e.frames);
        if (found.size() != size_t(expected.size()))
            return QStringLiteral("found %1").arg(text);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const qint64 start = s.at(expected[i].first);
            const qint64 end = s.at(expected[i].first + expected[i].second);
            const LoudnessEpisode &e = found[size_t(i)];
            if (std::abs(e.startFrame - start) > slack ||
                std::abs(e.startFrame + e.frames - end) > slack)
                return QStringLiteral("found %1").arg(text);
        }
        return QString();
    };
    const QString silenceError = check(r.silences, silences, 2);
    QVERIFY2(silenceError.isEmpty(), qPrintable(silenceError));
    const QString overloadError = check(r.overloads, overloads, s.format.sampleRate / 1000);
    QVERIFY2(overloadError.isEmpty(), qPrintable(overloadError));
}

void LoudnessTest::sidecarOfSilence()
{
    // Digital silence has no loudness: the sidecar says null, not a number JSON cannot hold.
    Signal s;
    s.silence(12);
    const LoudnessResult r = measure(s);
    QVERIFY(r.valid);
    const QString recording = m_dir.filePath(QStringLiteral("silence.mp3"));
    QString error;
    QVERIFY2(LoudnessResult::writeSidecar(recording, r, &error), qPrintable(error));
    const QString sidecar = LoudnessResult::sidecarPath(recording);
    // Never taken for a recording by the catalogue (nor by the retention that goes by it).
    QVERIFY(!ArchiveIndex::isAudioName(QFileInfo(sidecar).fileName()));

    QJsonParseError parse;
    const QJsonObject o = QJsonDocument::fromJson(readAll(sidecar), &parse).object();
    QCOMPARE(parse.error, QJsonParseError::NoError);
    QCOMPARE(o.value(QStringLiteral("recording")).toString(), QStringLiteral("silence.mp3"));
    QCOMPARE(o.value(QStringLiteral("frames")).toInteger(), s.frames());
    QVERIFY(o.value(QStringLiteral("integratedLufs")).isNull());
    QVERIFY(o.value(QStringLiteral("truePeakDbtp")).isNull());
    const QJsonArray shortTerm =
        o.value(QStringLiteral("shortTerm")).toObject().value(QStringLiteral("lufs")).toArray();
    QCOMPARE(shortTerm.size(), 1);
    QVERIFY(shortTerm.at(0).isNull());
    const QJsonArray silences =
        o.value(QStringLiteral("silence")).toObject().value(QStringLiteral("episodes")).toArray();
    QCOMPARE(silences.size(), 1);
    QCOMPARE(silences.at(0).toObject().value(QStringLiteral("frames")).toInteger(), s.frames());
}

void LoudnessTest::workerSplitsFiles()
{
    // Two files of a recording, quiet then loud, split inside a block as the recorder cuts it:
    // the first file gets the block's head, the second the whole block with its frame number.
    Signal s;
    s.pink(12, -30, 1);
    s.pink(10, -12, 2);
    const qint64 split = s.at(9.5) + 1234;
    const qint64 block = 4000;
    QVERIFY(split % block != 0);

    std::mutex mutex;
    QList<QThread *> writers;
    LoudnessWorker::Options options;
    options.writeSidecar = [&](const QString &path, const LoudnessResult &r, QString *error) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            writers.append(QThread::currentThread());
        }
        return LoudnessResult::writeSidecar(path, r, error);
    };
    LoudnessWorker worker(options);
    QSignalSpy finished(&worker, &LoudnessWorker::finished);
    const QString first = m_dir.filePath(QStringLiteral("first.mp3"));
    const QString second = m_dir.filePath(QStringLiteral("second.mp3"));

    worker.beginFile(first, s.format, 0);
    for (qint64 at = 0; at < s.frames(); at += block) {
        const qint64 n = std::min(block, s.frames() - at);
        const QByteArray pcm = s.bytes(at, n);
        if (at <= split && split < at + n) {
            worker.addBlock(pcm.left((split - at) * s.format.channels * 2), at);
            worker.endFile();
            worker.beginFile(second, s.format, split);
        }
        worker.addBlock(pcm, at);
    }
    worker.endFile();
    QCOMPARE(worker.pendingFiles(), 2);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(worker.pendingFiles(), 0);

    // Each file measured alone, from its own frames only.
    Signal head = s;
    head.samples.resize(size_t(split * s.format.channels));
    Signal tail = s;
    tail.samples.erase(tail.samples.begin(), tail.samples.begin() + split * s.format.channels);
    const QList<QPair<QString, LoudnessResult>> expected = {{first, measure(head)},
                                                            {second, measure(tail)}};
    QVERIFY(expected[1].second.integratedLufs - expected[0].second.integratedLufs > 10);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(finished.at(i).at(0).toString(), expected[i].first);
        const auto got = finished.at(i).at(1).value<LoudnessResult>();
        QCOMPARE(got.frames, expected[i].second.frames);
        QCOMPARE(got.integratedLufs, expected[i].second.integratedLufs);
        QCOMPARE(got.truePeakDbtp, expected[i].second.truePeakDbtp);
        const QJsonObject o =
            QJsonDocument::fromJson(readAll(LoudnessResult::sidecarPath(expected[i].first)))
                .object();
        QCOMPARE(o, expected[i].second.toJson(QFileInfo(expected[i].first).fileName()));
    }
    const std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(writers.size(), 2);
    for (QThread *t : std::as_const(writers))
        QVERIFY(t != QThread::currentThread());
}

QTEST_GUILESS_MAIN(LoudnessTest)
#include "tst_loudness.moc"
