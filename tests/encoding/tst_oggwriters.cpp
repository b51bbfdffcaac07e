// What the Ogg writers (Vorbis, Opus) promise beyond the native writers' common test: the
// stream ends on a page marked as its end whose position is the audio given (also through
// Opus's resampling from 44.1 kHz, whose files still join at the sample), a writer cut off at
// any time leaves a file that plays to within half a second of what it was given, and Opus
// keeps to its bit rate.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include "archive/mediaduration.h"
#include "encodertestutil.h"
#include "encoding/opusencoder.h"
#include "encoding/vorbisencoder.h"

namespace {

std::unique_ptr<Encoder> makeWriter(Codec codec, int bitrate, int quality)
{
    if (codec == Codec::Opus)
        return std::make_unique<OpusEncoder>(bitrate);
    return std::make_unique<VorbisEncoder>(quality);
}

// A 1 kHz sine with a slow 50 Hz one under it, so that a shift by whole frames shows.
QByteArray signal(const AudioFormat &format, qint64 frames, qint64 firstFrame)
{
    QByteArray pcm = enctest::sine(format, frames, firstFrame);
    auto *d = reinterpret_cast<uchar *>(pcm.data());
    for (qint64 i = 0; i < frames * format.channels; ++i) {
        const double t = double(firstFrame + i / format.channels) / format.sampleRate;
        const int v = qFromLittleEndian<qint16>(d + 2 * i) / 2 +
                      int(std::lround(8000.0 * std::sin(2 * M_PI * 50.0 * t)));
        qToLittleEndian<qint16>(qint16(v), d + 2 * i);
    }
    return pcm;
}

// Frames of `b` (mono mix) from `from` best matching `a` at lags -range..range.
int bestLag(const QByteArray &a, const QByteArray &b, int channels, int range)
{
    const qint64 frames = std::min(a.size(), b.size()) / (2 * channels);
    int best = 0;
    double bestScore = -1e300;
    for (int lag = -range; lag <= range; ++lag) {
        double score = 0;
        for (qint64 i = range; i + range < frames; i += 3) {
            const qint64 j = i + lag;
            score += double(qFromLittleEndian<qint16>(a.constData() + 2 * i * channels)) *
                     qFromLittleEndian<qint16>(b.constData() + 2 * j * channels);
        }
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

// The files decoded by ffmpeg as 16-bit PCM in `format`, all at once (each decode is mostly
// the program's start), through files so that no decoder waits on a full pipe.
QList<QByteArray> decodeAll(const QStringList &paths, const AudioFormat &format)
{
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString &path : paths) {
        auto p = std::make_unique<QProcess>();
        p->start(enctest::tool("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("quiet"),
                  QStringLiteral("-y"), QStringLiteral("-i"), path, QStringLiteral("-f"),
                  QStringLiteral("s16le"), QStringLiteral("-ar"),
                  QString::number(format.sampleRate), QStringLiteral("-ac"),
                  QString::number(format.channels), path + QStringLiteral(".pcm")});
        runs.push_back(std::move(p));
    }
    QList<QByteArray> out;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        runs[size_t(i)]->waitForFinished(30000);
        QFile pcm(paths[i] + QStringLiteral(".pcm"));
        out.append(pcm.open(QIODevice::ReadOnly) ? pcm.readAll() : QByteArray());
    }
    return out;
}

struct LastPage
{
    qint64 granule = -1;
    bool endOfStream = false;
};

LastPage lastPage(const QString &path)
{
    QFile f(path);
    LastPage page;
    if (!f.open(QIODevice::ReadOnly))
        return page;
    const QByteArray all = f.readAll();
    const qsizetype at = all.lastIndexOf("OggS");
    if (at < 0 || all.size() < at + 27)
        return page;
    page.endOfStream = (uchar(all.at(at + 5)) & 0x04) != 0;
    page.granule = qFromLittleEndian<qint64>(all.constData() + at + 6);
    return page;
}

quint16 opusPreSkip(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(4096);
    const qsizetype at = head.indexOf("OpusHead");
    return at < 0 ? 0 : qFromLittleEndian<quint16>(head.constData() + at + 10);
}

} // namespace

class OggWritersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joins_data();
    void joins();
    void cutOff_data();
    void cutOff();
    void bitrate_data();
    void bitrate();

private:
    QTemporaryDir m_dir;
};

void OggWritersTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(!enctest::tool("ffmpeg").isEmpty());
    QVERIFY(VorbisEncoder::isSupported());
    QVERIFY(OpusEncoder::isSupported());
}

void OggWritersTest::joins_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("vorbis 44.1 kHz stereo") << int(Codec::Ogg) << 44100 << 2;
    QTest::newRow("opus 16 kHz mono") << int(Codec::Opus) << 16000 << 1;
    // Resampled inside the library.
    QTest::newRow("opus 44.1 kHz stereo") << int(Codec::Opus) << 44100 << 2;
}

void OggWritersTest::joins()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const AudioFormat format{rate, channels};
    const bool opus = Codec(codec) == Codec::Opus;
    // Lengths that end mid-block and mid-Opus-frame.
    const qint64 lengths[] = {rate * 7 / 10 + 13, rate / 2 + 301, rate * 6 / 10 + 7};
    QByteArray original;
    QStringList paths;
    qint64 first = 0;
    for (int i = 0; i < 3; ++i) {
        const QString path = m_dir.filePath(
            QStringLiteral("join-%1-%2-%3-%4.ogg").arg(codec).arg(rate).arg(channels).arg(i));
        auto writer = makeWriter(Codec(codec), 64, 3);
        QVERIFY2(writer->open(path, format), qPrintable(writer->errorString()));
        const QByteArray pcm = signal(format, lengths[i], first);
        // In recorder-sized blocks.
        for (qint64 at = 0; at < pcm.size(); at += 4410 * 2 * channels)
            QVERIFY(writer->write(pcm.mid(at, 4410 * 2 * channels)));
        writer->close();
        QCOMPARE(writer->bytesWritten(), QFileInfo(path).size());
        original += pcm;
        first += lengths[i];
        paths.append(path);

        const LastPage last = lastPage(path);
        QVERIFY(last.endOfStream);
        // Opus counts at 48 kHz after its pre-skip, whatever the input rate.
        const qint64 granule =
            opus ? opusPreSkip(path) + (lengths[i] * 48000 + rate / 2) / rate : lengths[i];
        // At a rate Opus does not code, the count is converted: within a sample at 48 kHz.
        if (!opus || 48000 % rate == 0)
            QCOMPARE(last.granule, granule);
        else
            QVERIFY2(std::abs(last.granule - granule) <= 1,
                     qPrintable(QString::number(last.granule - granule)));
        QCOMPARE(mediaDurationMs(path), lengths[i] * 1000 / rate);
    }
    const QList<QByteArray> decoded = decodeAll(paths, format);
    QByteArray joined;
    for (int i = 0; i < 3; ++i) {
        const qint64 bytes = lengths[i] * 2 * channels;
        if (!opus || rate == 48000)
            QCOMPARE(decoded[i].size(), bytes);
        else // through ffmpeg's resampler from 48 kHz: within a frame
            QVERIFY2(std::abs(decoded[i].size() - bytes) <= 2 * channels,
                     qPrintable(QString::number(decoded[i].size() - bytes)));
        joined += decoded[i].left(bytes);
    }
    // Each boundary: the audio after it lines up with the source.
    qint64 at = 0;
    for (int i = 0; i < 3; ++i) {
        const qint64 bytes = lengths[i] * 2 * channels;
        QCOMPARE(bestLag(original.mid(at, bytes), joined.mid(at, bytes), channels, 40), 0);
        at += bytes;
    }
}

void OggWritersTest::cutOff_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("quality");
    // Low rates, where the library alone would gather seconds into one page.
    QTest::newRow("vorbis q0 mono") << int(Codec::Ogg) << 22050 << 1 << 0 << 0;
    QTest::newRow("vorbis q3 stereo") << int(Codec::Ogg) << 44100 << 2 << 0 << 3;
    QTest::newRow("opus 24 kbps mono") << int(Codec::Opus) << 48000 << 1 << 24 << 0;
    QTest::newRow("opus 64 kbps 44.1 kHz") << int(Codec::Opus) << 44100 << 2 << 64 << 0;
}

void OggWritersTest::cutOff()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(int, quality);
    const AudioFormat format{rate, channels};
    const QString suffix =
        Codec(codec) == Codec::Opus ? QStringLiteral("opus") : QStringLiteral("ogg");
    const QString path =
        m_dir.filePath(QStringLiteral("cut-%1.%2").arg(QTest::currentDataTag()).arg(suffix));
    auto writer = makeWriter(Codec(codec), bitrate, quality);
    QVERIFY2(writer->open(path, format), qPrintable(writer->errorString()));
    // The files are unbuffered: what is on disk at any moment is what a killed writer leaves.
    // Looked at after each of several lengths, so that no lucky page boundary passes.
    const qint64 block = rate / 10;
    qint64 written = 0;
    QStringList copies;
    QList<qint64> writtenMs;
    for (int step = 1; step <= 17; ++step) {
        QVERIFY(writer->write(signal(format, block, written)));
        written += block;
        if (step != 3 && step != 10 && step != 17)
            continue;
        const QString copy = path + QStringLiteral(".%1.").arg(step) + suffix;
        QVERIFY(QFile::copy(path, copy));
        copies.append(copy);
        writtenMs.append(written * 1000 / rate);
    }
    writer->close();
    const QList<QByteArray> decoded = decodeAll(copies, format);
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const qint64 decodedMs = decoded[i].size() / (2 * channels) * 1000 / rate;
        QVERIFY2(decodedMs >= writtenMs[i] - VorbisEncoder::kFlushMs && decodedMs <= writtenMs[i],
                 qPrintable(QStringLiteral("%1 ms of %2").arg(decodedMs).arg(writtenMs[i])));
        // The recovery measures what plays.
        const qint64 measured = mediaDurationMs(copies[i]);
        QVERIFY2(std::abs(measured - decodedMs) <= 100,
                 qPrintable(QStringLiteral("%1 ms, plays %2").arg(measured).arg(decodedMs)));
    }
}

void OggWritersTest::bitrate_data()
{
    QTest::addColumn<int>("kbps");
    QTest::addColumn<int>("channels");
    QTest::newRow("24 mono") << 24 << 1;
    QTest::newRow("64 stereo") << 64 << 2;
}

void OggWritersTest::bitrate()
{
    QFETCH(int, kbps);
    QFETCH(int, channels);
    const AudioFormat format{44100, channels};
    const QString path = m_dir.filePath(QStringLiteral("rate-%1.opus").arg(kbps));
    OpusEncoder writer(kbps);
    QVERIFY(writer.open(path, format));
    // Noise over the tones, so that the coder has something to spend its bits on.
    QByteArray pcm = signal(format, 3 * 44100, 0);
    quint32 seed = 1;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        seed = seed * 1664525u + 1013904223u;
        const int v = qFromLittleEndian<qint16>(pcm.constData() + i) / 2 + int(seed >> 20) - 2048;
        qToLittleEndian<qint16>(qint16(v), pcm.data() + i);
    }
    QVERIFY(writer.write(pcm));
    writer.close();
    const double kbpsWritten = double(writer.bytesWritten()) * 8 / 3 / 1000;
    QVERIFY2(kbpsWritten > kbps * 0.8 && kbpsWritten < kbps * 1.25,
             qPrintable(QString::number(kbpsWritten)));
}

QTEST_GUILESS_MAIN(OggWritersTest)
#include "tst_oggwriters.moc"
