// Lengths of Ogg, FLAC and MPEG-4 recordings written by the real ffmpeg through the program's
// own writer: finished, cut off part-way, and left behind by a writer killed mid-stream. The
// length told must never be more than ffmpeg can decode, and at most one page, frame or
// fragment less.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/types.h>
#include <unistd.h>

#include "archive/mediaduration.h"
#include "encodertestutil.h"
#include "encoding/ffmpegencoder.h"

namespace {

const AudioFormat kFormat{44100, 2};
constexpr int kSeconds = 8;
constexpr qint64 kBytesPerSecond = 44100 * 4;

qint64 decodedMs(const QString &path)
{
    return enctest::decode(path, kFormat).size() * 1000 / kBytesPerSecond;
}

struct Writer
{
    const char *codec;
    const char *container;
    int bitrate;
};

const QHash<QString, Writer> &writers()
{
    static const QHash<QString, Writer> kWriters = {
        {QStringLiteral("ogg"), {"libvorbis", "ogg", 128}},
        {QStringLiteral("flac"), {"flac", "flac", 0}},
        {QStringLiteral("m4a"), {"aac", "ipod", 128}},
    };
    return kWriters;
}

bool writeWhole(const QString &path, const Writer &w, const QByteArray &pcm)
{
    FfmpegEncoder encoder(QString::fromLatin1(w.codec), QString::fromLatin1(w.container), w.bitrate,
                          enctest::tool("ffmpeg"));
    if (!encoder.open(path, kFormat))
        return false;
    for (int at = 0; at < pcm.size(); at += int(kBytesPerSecond / 10)) {
        if (!encoder.write(pcm.mid(at, int(kBytesPerSecond / 10))))
            return false;
    }
    encoder.close();
    return QFileInfo(path).size() > 0;
}

// The writer is fed part of the signal and killed while it waits for more, as a power cut
// would leave it: it never finishes its file.
bool writeKilled(const QString &path, const Writer &w, const QByteArray &pcm)
{
    FfmpegEncoder encoder(QString::fromLatin1(w.codec), QString::fromLatin1(w.container), w.bitrate,
                          enctest::tool("ffmpeg"));
    if (!encoder.open(path, kFormat) || !encoder.write(pcm.left(int(5 * kBytesPerSecond))))
        return false;
    if (!enctest::waitForDecoded(path, kFormat, 3 * kBytesPerSecond, 20000))
        return false;
    ::kill(pid_t(encoder.processId()), SIGKILL);
    encoder.close();
    return true;
}

bool ffmpegPlainM4a(const QString &path, const QByteArray &pcm, const QString &raw)
{
    QFile f(raw);
    if (!f.open(QIODevice::WriteOnly) || f.write(pcm) != pcm.size())
        return false;
    f.close();
    QProcess p;
    p.start(enctest::tool("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("s16le"),
             QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-ac"),
             QStringLiteral("2"), QStringLiteral("-i"), raw, QStringLiteral("-c:a"),
             QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k"),
             QStringLiteral("-f"), QStringLiteral("ipod"), path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

} // namespace

class MediaDurationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measured_data();
    void measured();
    void unknownFiles_data();
    void unknownFiles();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void MediaDurationTest::initTestCase()
{
    QVERIFY2(!enctest::tool("ffmpeg").isEmpty(), "the real ffmpeg is needed");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QByteArray pcm = enctest::sine(kFormat, qint64(kSeconds) * kFormat.sampleRate);
    for (auto it = writers().cbegin(); it != writers().cend(); ++it) {
        const QString ext = it.key();
        QVERIFY2(writeWhole(m_dir->filePath(QStringLiteral("finished.") + ext), it.value(), pcm),
                 qPrintable(ext));
        QVERIFY2(writeKilled(m_dir->filePath(QStringLiteral("killed.") + ext), it.value(), pcm),
                 qPrintable(ext));
    }
    QVERIFY(ffmpegPlainM4a(m_dir->filePath(QStringLiteral("plain.m4a")), pcm,
                           m_dir->filePath(QStringLiteral("signal.raw"))));
}

void MediaDurationTest::measured_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("keep");     // share of the file kept; 1 = whole
    QTest::addColumn<bool>("clearCount"); // FLAC: the header's sample count never written
    QTest::addColumn<int>("shortfallMs"); // how much less than decodes may be told
    QTest::addColumn<bool>("whole");      // the full signal is in the file

    // A page is half a second, a frame about 0.1 s, a fragment about a second.
    const QList<QPair<QString, int>> formats = {
        {QStringLiteral("ogg"), 600}, {QStringLiteral("flac"), 250}, {QStringLiteral("m4a"), 1100}};
    for (const auto &[ext, shortfall] : formats) {
        const QString finished = QStringLiteral("finished.") + ext;
        const QByteArray name = ext.toLatin1();
        QTest::newRow(name + ", finished") << finished << 1.0 << false << shortfall << true;
        QTest::newRow(name + ", cut at 40 %")
            << finished << 0.4 << (ext == QLatin1String("flac")) << shortfall << false;
        QTest::newRow(name + ", cut at 85 %")
            << finished << 0.85 << (ext == QLatin1String("flac")) << shortfall << false;
        QTest::newRow(name + ", writer killed")
            << QStringLiteral("killed.") + ext << 1.0 << false << shortfall << false;
    }
    QTest::newRow("flac, finished, count never written")
        << QStringLiteral("finished.flac") << 1.0 << true << 250 << false;
    QTest::newRow("m4a without fragments")
        << QStringLiteral("plain.m4a") << 1.0 << false << 100 << true;
}

void MediaDurationTest::measured()
{
    QFETCH(QString, source);
    QFETCH(double, keep);
    QFETCH(bool, clearCount);
    QFETCH(int, shortfallMs);
    QFETCH(bool, whole);

    QFile in(m_dir->filePath(source));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes.truncate(int(bytes.size() * keep));
    if (clearCount) {
        // The 36-bit sample count: the low half of byte 21 and bytes 22 to 25.
        QVERIFY(bytes.startsWith("fLaC"));
        bytes[21] = char(bytes[21] & 0xF0);
        bytes.replace(22, 4, QByteArray(4, '\0'));
    }
    const QString path = m_dir->filePath(QStringLiteral("case.") + QFileInfo(source).suffix());
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(bytes), qint64(bytes.size()));
    out.close();

    const qint64 told = mediaduration::fileMs(path);
    const qint64 decoded = decodedMs(path);
    const QByteArray figures =
        QStringLiteral("told %1 ms, decodes to %2 ms").arg(told).arg(decoded).toLatin1();
    QVERIFY2(decoded > 0, figures.constData());
    QVERIFY2(told <= decoded + 50, figures.constData());
    QVERIFY2(told >= decoded - shortfallMs, figures.constData());
    if (whole)
        QVERIFY2(qAbs(told - kSeconds * 1000) <= 100, figures.constData());
}

void MediaDurationTest::unknownFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");

    QByteArray noise(20000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + i / 3) & 0xFF);
    QTest::newRow("empty ogg") << QStringLiteral("a.ogg") << QByteArray();
    QTest::newRow("noise as ogg") << QStringLiteral("b.ogg") << noise;
    QTest::newRow("ogg page of another codec")
        << QStringLiteral("c.ogg") << QByteArray("OggS\0\x02", 6) + QByteArray(22, '\0') + noise;
    QTest::newRow("noise as flac") << QStringLiteral("d.flac") << noise;
    QTest::newRow("flac marker only") << QStringLiteral("e.flac") << QByteArray("fLaC");
    QTest::newRow("noise as m4a") << QStringLiteral("f.m4a") << noise;
    QTest::newRow("m4a box larger than the file")
        << QStringLiteral("g.m4a") << QByteArray("\x7f\0\0\0moov", 8) + noise;
    QTest::newRow("other suffix") << QStringLiteral("h.opus") << noise;
}

void MediaDurationTest::unknownFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = m_dir->filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QCOMPARE(mediaduration::fileMs(path), qint64(0));
    QCOMPARE(mediaduration::fileMs(m_dir->filePath(QStringLiteral("missing.ogg"))), qint64(0));
}

QTEST_GUILESS_MAIN(MediaDurationTest)
#include "tst_mediaduration.moc"
