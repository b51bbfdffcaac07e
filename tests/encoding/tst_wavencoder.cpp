/*
 * Writes WAV files through WavEncoder and checks the bytes on disk, both against the 44-byte
 * header that readHeader takes apart and, for finished files, by decoding with the real ffmpeg.
 * The tests follow one encoder through open, write and close, looking at the file while it is
 * still open, after a second open, and after failures. initTestCase has to run first, because the
 * tests and the failure rows build their paths in the shared temporary directory it creates.
 * FileSizeLimit makes a write fail halfway without needing a full disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

#include <memory>

#include "encodertestutil.h"
#include "encoding/wavencoder.h"

namespace {

// The defaults double as the result for a file that cannot be read. A dataSize of 0 is also what
// an unfinished file shows, so only the non-empty riff tells the two apart.
struct Header
{
    QByteArray riff, wave, fmt, data;
    quint32 riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
    quint16 formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
};

// Expects the fixed layout of a 16-byte fmt chunk followed directly by data, with numbers in
// little-endian order. A file shorter than 44 bytes gives an untouched Header, so the comparisons
// in the tests fail instead of reading past the end.
Header readHeader(const QString &path)
{
    QFile f(path);
    Header h;
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QByteArray b = f.read(44);
    if (b.size() != 44)
        return h;
    const char *d = b.constData();
    h.riff = b.mid(0, 4);
    h.riffSize = qFromLittleEndian<quint32>(d + 4);
    h.wave = b.mid(8, 4);
    h.fmt = b.mid(12, 4);
    h.fmtSize = qFromLittleEndian<quint32>(d + 16);
    h.formatTag = qFromLittleEndian<quint16>(d + 20);
    h.channels = qFromLittleEndian<quint16>(d + 22);
    h.sampleRate = qFromLittleEndian<quint32>(d + 24);
    h.byteRate = qFromLittleEndian<quint32>(d + 28);
    h.blockAlign = qFromLittleEndian<quint16>(d + 32);
    h.bits = qFromLittleEndian<quint16>(d + 34);
    h.data = b.mid(36, 4);
    h.dataSize = qFromLittleEndian<quint32>(d + 40);
    return h;
}

// Lowers the process's file-size limit for one test, so that writes past it fail (EFBIG).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process, so it must be ignored before the limit drops for
        // write to return an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        // Only the soft limit is lowered: an unprivileged process may raise that again up to the
        // hard one, which the destructor relies on.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the signal handler returns, so the default action never
        // meets the lowered limit.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class WavEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void finishedFile_data();
    void finishedFile();
    void fileBeingWritten();
    void secondOpenFinishesFirst();
    void openFailure_data();
    void openFailure();
    void writeFailure();
    void sizeLimit();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void WavEncoderTest::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY2(!enctest::tool("ffmpeg").isEmpty(), "the real ffmpeg is needed to read files back");
}

void WavEncoderTest::finishedFile_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("blocks");

    QTest::newRow("44100 stereo, 4410 frames") << 44100 << 2 << 4410 << 3;
    QTest::newRow("48000 mono, 1 s") << 48000 << 1 << 48000 << 10;
    QTest::newRow("22050 stereo, one frame") << 22050 << 2 << 1 << 1;
}

void WavEncoderTest::finishedFile()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, frames);
    QFETCH(int, blocks);
    const AudioFormat format{rate, channels};
    const QByteArray pcm = enctest::sine(format, frames);
    const QString path = m_dir->filePath(
        QStringLiteral("finished-%1-%2-%3.wav").arg(rate).arg(channels).arg(frames));

    {
        WavEncoder wav;
        QCOMPARE(wav.fileExtension(), QStringLiteral("wav"));
        QVERIFY2(wav.open(path, format), qPrintable(wav.errorString()));
        QVERIFY(wav.isOpen());
        // Rounded up to 4 bytes, which keeps frames whole in both mono and stereo. In the first
        // row 17640 bytes in 3 blocks give a step of 5880.
        const int step = (pcm.size() / blocks + 3) / 4 * 4;
        for (int at = 0; at < pcm.size(); at += step)
            QVERIFY(wav.write(pcm.mid(at, step)));
        // The count covers audio only, without the header, and it outlives close().
        QCOMPARE(wav.bytesWritten(), qint64(pcm.size()));
        wav.close();
        QVERIFY(!wav.isOpen());
        QCOMPARE(wav.bytesWritten(), qint64(pcm.size()));
    }

    const quint32 dataBytes = quint32(frames * channels * 2);
    QCOMPARE(QFileInfo(path).size(), qint64(44 + dataBytes));
    const Header h = readHeader(path);
    QCOMPARE(h.riff, QByteArray("RIFF"));
    // The RIFF size leaves out its own 8-byte chunk header, so it is the file size less 8: 17640
    // bytes of audio give 17676 in a file of 17684.
    QCOMPARE(h.riffSize, dataBytes + 36);
    QCOMPARE(h.wave, QByteArray("WAVE"));
    QCOMPARE(h.fmt, QByteArray("fmt "));
    QCOMPARE(h.fmtSize, 16u);
    QCOMPARE(h.formatTag, quint16(1));
    QCOMPARE(h.channels, quint16(channels));
    QCOMPARE(h.sampleRate, quint32(rate));
    QCOMPARE(h.byteRate, quint32(rate * channels * 2));
    QCOMPARE(h.blockAlign, quint16(channels * 2));
    QCOMPARE(h.bits, quint16(16));
    QCOMPARE(h.data, QByteArray("data"));
    QCOMPARE(h.dataSize, dataBytes);

    // A reader that trusts the header gets back exactly what went in.
    QCOMPARE(enctest::decode(path, format), pcm);
}

void WavEncoderTest::fileBeingWritten()
{
    const QString path = m_dir->filePath(QStringLiteral("open.wav"));
    const AudioFormat format;
    {
        WavEncoder wav;
        QVERIFY(wav.open(path, format));
        QVERIFY(wav.write(enctest::sine(format, 4410)));

        // Every block is on disk at once, under a header that still says nothing is there.
        QCOMPARE(QFileInfo(path).size(), qint64(44 + 4410 * 4));
        const Header h = readHeader(path);
        QCOMPARE(h.riff, QByteArray("RIFF"));
        QCOMPARE(h.dataSize, 0u);
        QCOMPARE(h.riffSize, 36u);
    }
    // close() was not called: leaving the scope destroyed the encoder, and that alone must put the
    // real length, 17640, into the header.
    QCOMPARE(readHeader(path).dataSize, quint32(4410 * 4));
}

void WavEncoderTest::secondOpenFinishesFirst()
{
    const QString first = m_dir->filePath(QStringLiteral("first.wav"));
    const QString second = m_dir->filePath(QStringLiteral("second.wav"));
    const AudioFormat format{48000, 1};
    WavEncoder wav;
    QVERIFY(wav.open(first, format));
    QVERIFY(wav.write(enctest::sine(format, 4800)));

    // Opened without closing the first file. The encoder must complete that one before it moves
    // on: 4800 mono frames are 9600 bytes, with 36 added for the RIFF size and 44 for the file.
    QVERIFY(wav.open(second, format));
    QCOMPARE(wav.path(), second);
    QCOMPARE(wav.bytesWritten(), 0);
    const Header h = readHeader(first);
    QCOMPARE(h.dataSize, 9600u);
    QCOMPARE(h.riffSize, 9636u);
    QCOMPARE(QFileInfo(first).size(), 9644);

    QVERIFY(wav.write(enctest::sine(format, 480)));
    wav.close();
    QCOMPARE(readHeader(second).dataSize, 960u);
    // Closing the second file must not touch the first one's header again.
    QCOMPARE(readHeader(first).dataSize, 9600u);
}

void WavEncoderTest::openFailure_data()
{
    QTest::addColumn<QString>("path");

    // Run as root, mode bits stop nothing: these fail for every user.
    QFile plain(m_dir->filePath(QStringLiteral("plain-file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QTest::newRow("parent is a file") << m_dir->filePath(QStringLiteral("plain-file/x.wav"));
    QTest::newRow("in /proc") << QStringLiteral("/proc/corvelle-test.wav");
    // Opens, but not even the header fits.
    const QString full = m_dir->filePath(QStringLiteral("full.wav"));
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), full));
    QTest::newRow("full device") << full;
}

void WavEncoderTest::openFailure()
{
    QFETCH(QString, path);
    WavEncoder wav;
    QVERIFY(!wav.open(path, AudioFormat()));
    QVERIFY(!wav.errorString().isEmpty());
    QVERIFY(!wav.isOpen());
    // A write without an open file fails but keeps the message from open, so the caller still sees
    // the original cause.
    const QString before = wav.errorString();
    QVERIFY(!wav.write(QByteArray(400, '\0')));
    QCOMPARE(wav.errorString(), before);
    wav.close();
}

void WavEncoderTest::writeFailure()
{
    const QString path = m_dir->filePath(QStringLiteral("too-large.wav"));
    const AudioFormat format;
    const qint64 limit = 64 * 1024;
    WavEncoder wav;
    {
        FileSizeLimit fileLimit(limit);
        QVERIFY(wav.open(path, format));
        QVERIFY(wav.write(enctest::sine(format, 4096)));
        // This one only partly fits: the part on disk is counted, the failure reported.
        QVERIFY(!wav.write(enctest::sine(format, 16384)));
        QVERIFY(!wav.errorString().isEmpty());
        QVERIFY(wav.isOpen());
        QCOMPARE(wav.bytesWritten(), limit - 44);
        // Closed while the limit still holds: the header is rewritten at the start of the file,
        // below the limit, so it can still receive the true length.
        wav.close();
    }
    QCOMPARE(QFileInfo(path).size(), limit);
    QCOMPARE(readHeader(path).dataSize, quint32(limit - 44));
}

void WavEncoderTest::sizeLimit()
{
    QCOMPARE(WavEncoder::kMaxDataBytes, Q_INT64_C(4294967256));
    QCOMPARE(WavEncoder::kMaxDataBytes % 4, 0);
    // The RIFF size is a 32-bit field holding the data plus 36. The maximum gives 4294967292, and
    // one more 4-byte frame would give 4294967296, which no longer fits.
    QVERIFY(WavEncoder::kMaxDataBytes + 36 <= Q_INT64_C(0xFFFFFFFF));
    QCOMPARE(WavEncoder().maxDataBytes(), WavEncoder::kMaxDataBytes);
    // A larger limit passed to the constructor is cut down to the maximum.
    QCOMPARE(WavEncoder(Q_INT64_C(1) << 40).maxDataBytes(), WavEncoder::kMaxDataBytes);

    const QString path = m_dir->filePath(QStringLiteral("limited.wav"));
    WavEncoder wav(1000);
    QVERIFY(wav.open(path, AudioFormat()));
    // Reaching the limit exactly is allowed; only going past it counts.
    QVERIFY(!wav.wouldExceedLimit(1000));
    QVERIFY(wav.wouldExceedLimit(1001));
    QVERIFY(wav.write(QByteArray(800, '\x01')));
    QVERIFY(!wav.wouldExceedLimit(200));
    QVERIFY(wav.wouldExceedLimit(204));

    // Refused whole: nothing of the block reaches the file.
    QVERIFY(!wav.write(QByteArray(204, '\x02')));
    QVERIFY(!wav.errorString().isEmpty());
    QCOMPARE(wav.bytesWritten(), 800);
    // The refused block neither moved the count nor stopped the encoder, so a block filling the
    // remaining 200 bytes is still accepted.
    QVERIFY(wav.write(QByteArray(200, '\x03')));
    QVERIFY(wav.wouldExceedLimit(4));
    wav.close();
    QCOMPARE(QFileInfo(path).size(), 1044);
    QCOMPARE(readHeader(path).dataSize, 1000u);
    QCOMPARE(readHeader(path).riffSize, 1036u);

    // A new file starts from nothing.
    QVERIFY(wav.open(path, AudioFormat()));
    // The same encoder reopened on the same path has its full 1000 bytes again, while the limit
    // itself stays.
    QVERIFY(!wav.wouldExceedLimit(1000));
}

QTEST_GUILESS_MAIN(WavEncoderTest)
#include "tst_wavencoder.moc"
