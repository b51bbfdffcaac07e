// The in-process writers against the real ffmpeg: files split as the recorder splits them
// decode to exactly the frames given and join back without a gap, a writer killed mid-file
// leaves a file that plays and measures up to its last second, and formats the library
// refuses are refused at open.
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <vector>

#include "archive/mediaduration.h"
#include "encodertestutil.h"
#include "encoding/encoder.h"
#include "encoding/flacencoder.h"
#include "encoding/lameencoder.h"
#include "encoding/opusencoder.h"
#include "encoding/vorbisencoder.h"

namespace {

// Each sample tells its frame number (negated on odd channels), so that a lost, doubled or
// moved frame shows.
QByteArray counter(const AudioFormat &format, qint64 frames, qint64 firstFrame)
{
    QByteArray pcm(int(frames * format.channels * 2), '\0');
    char *d = pcm.data();
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < format.channels; ++c) {
            const auto v = quint16(c % 2 ? -(firstFrame + i) : firstFrame + i);
            qToLittleEndian<quint16>(v, d);
            d += 2;
        }
    return pcm;
}

// Whether this build has the library of the codec's native writer.
bool builtIn(Codec codec)
{
    switch (codec) {
    case Codec::Mp3:
        return LameEncoder::isSupported();
    case Codec::Flac:
        return FlacEncoder::isSupported();
    case Codec::Ogg:
        return VorbisEncoder::isSupported();
    case Codec::Opus:
        return OpusEncoder::isSupported();
    default:
        return true;
    }
}

// The writer the factory picks without any ffmpeg: the native one when it is built in.
std::unique_ptr<Encoder> nativeWriter(Codec codec, int bitrate)
{
    EncoderOptions options;
    options.codec = codec;
    options.bitrate = bitrate;
    return std::unique_ptr<Encoder>(Encoder::create(options, QString()));
}

// RMS of the difference between two equally long PCM pieces, relative to the RMS of `want`.
double relativeError(const QByteArray &got, const QByteArray &want)
{
    const qint64 n = std::min(got.size(), want.size()) / 2;
    double diff = 0, ref = 0;
    for (qint64 i = 0; i < n; ++i) {
        const double a = qFromLittleEndian<qint16>(got.constData() + 2 * i);
        const double b = qFromLittleEndian<qint16>(want.constData() + 2 * i);
        diff += (a - b) * (a - b);
        ref += b * b;
    }
    return ref > 0 ? std::sqrt(diff / ref) : 1;
}

// The files decoded side by side by ffmpeg, as 16-bit PCM in `format`.
QList<QByteArray> decodeAll(const QStringList &paths, const AudioFormat &format)
{
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString &path : paths) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(enctest::tool("ffmpeg"),
                           {QStringLiteral("-nostdin"), QStringLiteral("-v"),
                            QStringLiteral("quiet"), QStringLiteral("-i"), path,
                            QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                            QString::number(format.sampleRate), QStringLiteral("-ac"),
                            QString::number(format.channels), QStringLiteral("pipe:1")});
    }
    QList<QByteArray> out;
    for (auto &run : runs) {
        run->waitForFinished(30000);
        out << run->readAllStandardOutput();
    }
    return out;
}

// STREAMINFO, rewritten at close, holds the length and the MD5 of the 16-bit audio (which is
// the MD5 of the little-endian PCM given).
void checkStreamInfo(const QString &path, qint64 frames, const QByteArray &pcm)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(42);
    QCOMPARE(head.left(4), QByteArray("fLaC"));
    QCOMPARE(head.at(4) & 0x7f, 0); // the first block is STREAMINFO
    const auto *info = reinterpret_cast<const uchar *>(head.constData()) + 8;
    const qint64 total = (qint64(info[13] & 0x0f) << 32) | qFromBigEndian<quint32>(info + 14);
    QCOMPARE(total, frames);
    QCOMPARE(head.mid(8 + 18, 16), QCryptographicHash::hash(pcm, QCryptographicHash::Md5));
}

} // namespace

class NativeWritersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splits_data();
    void splits();
    void killed_data();
    void killed();
    void refused_data();
    void refused();

private:
    void codecRows();
    QTemporaryDir m_dir;
};

void NativeWritersTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!enctest::tool("ffmpeg").isEmpty(), "ffmpeg is needed to read the files back");
}

// One row per native writer. `lossless`: the decoded audio must equal what was written;
// otherwise `maxError` bounds the decoded sine's error relative to its level, at the joins
// and over the whole.
void NativeWritersTest::codecRows()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<bool>("lossless");
    QTest::addColumn<double>("maxError");

    QTest::newRow("mp3 44.1 kHz stereo 128k")
        << int(Codec::Mp3) << 44100 << 2 << 128 << false << 0.1;
    QTest::newRow("mp3 22.05 kHz mono 64k") << int(Codec::Mp3) << 22050 << 1 << 64 << false << 0.1;
    QTest::newRow("flac 48 kHz stereo") << int(Codec::Flac) << 48000 << 2 << 0 << true << 0.0;
    QTest::newRow("flac 96 kHz 6 channels") << int(Codec::Flac) << 96000 << 6 << 0 << true << 0.0;
    QTest::newRow("vorbis 44.1 kHz stereo") << int(Codec::Ogg) << 44100 << 2 << 0 << false << 0.1;
    QTest::newRow("vorbis 22.05 kHz mono") << int(Codec::Ogg) << 22050 << 1 << 0 << false << 0.1;
    QTest::newRow("opus 48 kHz stereo 64k") << int(Codec::Opus) << 48000 << 2 << 64 << false << 0.1;
    QTest::newRow("opus 48 kHz mono 48k") << int(Codec::Opus) << 48000 << 1 << 48 << false << 0.1;
}

void NativeWritersTest::splits_data()
{
    codecRows();
}

void NativeWritersTest::splits()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(bool, lossless);
    QFETCH(double, maxError);

    const AudioFormat format{rate, channels};
    const int frameBytes = channels * 2;
    // Lengths that are no multiple of any codec's frame.
    if (!builtIn(Codec(codec)))
        QSKIP("This build has no native writer for the codec.");
    const qint64 parts[3] = {rate * 3 / 10 + 7, rate / 4 + 311, rate / 5 + 1001};
    QStringList paths;
    QByteArray pcms[3];
    qint64 first = 0;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Encoder> encoder = nativeWriter(Codec(codec), bitrate);
        QCOMPARE(encoder->fileExtension(), codecInfo(Codec(codec)).extension());
        paths << m_dir.filePath(QStringLiteral("%1-%2.%3")
                                    .arg(QTest::currentDataTag())
                                    .arg(i)
                                    .arg(encoder->fileExtension()));
        QVERIFY2(encoder->open(paths.last(), format), qPrintable(encoder->errorString()));
        const QByteArray &pcm = pcms[i] =
            lossless ? counter(format, parts[i], first) : enctest::sine(format, parts[i], first);
        // Blocks of odd sizes, some splitting a sample frame, as a capture may hand them on.
        for (int at = 0; at < pcm.size();) {
            const int n = std::min<int>(pcm.size() - at, 3001 + at % 7);
            QVERIFY2(encoder->write(pcm.mid(at, n)), qPrintable(encoder->errorString()));
            at += n;
        }
        encoder->close();
        QCOMPARE(encoder->bytesWritten(), QFileInfo(paths.last()).size());
        if (Codec(codec) == Codec::Flac)
            checkStreamInfo(paths.last(), parts[i], pcm);
        first += parts[i];
    }
    const QList<QByteArray> decoded = decodeAll(paths, format);
    QByteArray joined, written;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(decoded.at(i).size() / frameBytes, parts[i]);
        if (lossless)
            QVERIFY2(decoded.at(i) == pcms[i], "the decoded audio differs from what was written");
        joined += decoded.at(i);
        written += pcms[i];
    }
    QCOMPARE(joined.size(), written.size());
    if (lossless) {
        QVERIFY(joined == written);
        return;
    }
    // Around each join the decoded sine keeps its phase: a frame lost or doubled there would
    // put it a sample off, about 0.14 of its level at 1 kHz and 44.1 kHz.
    const qint64 window = rate / 100 * frameBytes;
    qint64 join = 0;
    for (int i = 0; i < 2; ++i) {
        join += parts[i] * frameBytes;
        const double error = relativeError(joined.mid(join - window, 2 * window),
                                           written.mid(join - window, 2 * window));
        QVERIFY2(error < maxError,
                 qPrintable(QStringLiteral("join %1: error %2").arg(i).arg(error)));
    }
    const double error = relativeError(joined, written);
    QVERIFY2(error < maxError, qPrintable(QStringLiteral("whole: error %1").arg(error)));
}

void NativeWritersTest::killed_data()
{
    codecRows();
}

void NativeWritersTest::killed()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);

    if (!builtIn(Codec(codec)))
        QSKIP("This build has no native writer for the codec.");
    const AudioFormat format{rate, channels};
    const QString path = m_dir.filePath(QStringLiteral("killed-%1.%2")
                                            .arg(QTest::currentDataTag())
                                            .arg(codecInfo(Codec(codec)).extension()));
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(NATIVE_WRITER),
                 {QString::number(codec), path, QString::number(rate), QString::number(channels),
                  QString::number(bitrate), QStringLiteral("3.3")});
    QVERIFY(writer.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    while (!writer.canReadLine() && writer.state() == QProcess::Running && !timer.hasExpired(20000))
        writer.waitForReadyRead(200);
    QVERIFY2(writer.canReadLine(), "the writer did not report what it wrote");
    const qint64 frames = writer.readLine().trimmed().toLongLong();
    QCOMPARE(frames, qint64(3.3 * rate));
    writer.kill();
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    const qint64 writtenMs = frames * 1000 / rate;
    const qint64 decodedFrames = enctest::decode(path, format).size() / (channels * 2);
    QVERIFY2(decodedFrames >= frames - rate,
             qPrintable(QStringLiteral("%1 of %2 frames decode").arg(decodedFrames).arg(frames)));
    const qint64 measured = mediaDurationMs(path);
    QVERIFY2(std::abs(measured - writtenMs) <= 1000,
             qPrintable(QStringLiteral("measured %1 ms of %2").arg(measured).arg(writtenMs)));
}

void NativeWritersTest::refused_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<QString>("named"); // what the error must name

    QTest::newRow("mp3 with 3 channels") << int(Codec::Mp3) << 44100 << 3 << 128 << "3";
    QTest::newRow("mp3 at 96 kHz") << int(Codec::Mp3) << 96000 << 2 << 128 << "96000";
    QTest::newRow("mp3 at 7 kHz") << int(Codec::Mp3) << 7000 << 1 << 32 << "7000";
    QTest::newRow("mp3 at 8 kHz and 320k") << int(Codec::Mp3) << 8000 << 1 << 320 << "320";
    QTest::newRow("flac with 9 channels") << int(Codec::Flac) << 48000 << 9 << 0 << "9";
    QTest::newRow("flac at 2 MHz") << int(Codec::Flac) << 2000000 << 2 << 0 << "2000000";
    QTest::newRow("vorbis with 3 channels") << int(Codec::Ogg) << 44100 << 3 << 0 << "3";
    QTest::newRow("vorbis at 4 kHz") << int(Codec::Ogg) << 4000 << 1 << 0 << "4000";
    QTest::newRow("opus with 3 channels") << int(Codec::Opus) << 48000 << 3 << 64 << "3";
    QTest::newRow("opus at 4 kHz") << int(Codec::Opus) << 4000 << 2 << 64 << "4000";
}

void NativeWritersTest::refused()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(QString, named);

    if (!builtIn(Codec(codec)))
        QSKIP("This build has no native writer for the codec.");
    std::unique_ptr<Encoder> encoder = nativeWriter(Codec(codec), bitrate);
    QCOMPARE(encoder->fileExtension(), codecInfo(Codec(codec)).extension());
    const QString path = m_dir.filePath(QStringLiteral("refused.") + encoder->fileExtension());
    QVERIFY(!encoder->open(path, AudioFormat{rate, channels}));
    QVERIFY(!encoder->isOpen());
    QVERIFY2(encoder->errorString().contains(named), qPrintable(encoder->errorString()));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!encoder->write(QByteArray(4096, '\0')));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(NativeWritersTest)
#include "tst_nativewriters.moc"
