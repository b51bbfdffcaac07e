// Lengths of WAV, MP3, Ogg, FLAC and MPEG-4 recordings written through the program's own
// writers (the real ffmpeg for the compressed ones): finished, cut off anywhere, and left
// behind by a writer killed mid-stream. The length told must never be more than ffmpeg can
// decode, and at most one page, frame or fragment less.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "archive/mediaduration.h"
#include "encodertestutil.h"
#include "encoding/ffmpegencoder.h"
#include "encoding/wavencoder.h"

namespace {

const AudioFormat kFormat{44100, 2};
constexpr int kSeconds = 8;
constexpr qint64 kBytesPerSecond = 44100 * 4;

qint64 decodedMs(const QString &path)
{
    return enctest::decode(path, kFormat).size() * 1000 / kBytesPerSecond;
}

// What ffmpeg decodes from each of `paths`, files [from, from + count): one ffmpeg for them
// all, as its start costs more than the decoding. It gives up on every file when one cannot be
// opened; the lot is then halved until that one stands alone. `streamed`: read front to back,
// as a player fed from a stream reads them.
void decodeEach(const QStringList &paths, bool streamed, int from, int count, QList<qint64> &ms)
{
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("quiet"),
                     QStringLiteral("-y")};
    for (int i = from; i < from + count; ++i) {
        if (streamed)
            args << QStringLiteral("-seekable") << QStringLiteral("0");
        args << QStringLiteral("-i") << paths.at(i);
    }
    for (int i = from; i < from + count; ++i) {
        args << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i - from)
             << QStringLiteral("-f") << QStringLiteral("s16le") << QStringLiteral("-ar")
             << QString::number(kFormat.sampleRate) << QStringLiteral("-ac")
             << QString::number(kFormat.channels) << paths.at(i) + QStringLiteral(".pcm");
    }
    QProcess p;
    p.start(enctest::tool("ffmpeg"), args);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && count > 1) {
        decodeEach(paths, streamed, from, count / 2, ms);
        decodeEach(paths, streamed, from + count / 2, count - count / 2, ms);
        return;
    }
    for (int i = from; i < from + count; ++i) {
        const QString pcm = paths.at(i) + QStringLiteral(".pcm");
        ms[i] = QFileInfo(pcm).size() * 1000 / kBytesPerSecond;
        QFile::remove(pcm);
    }
}

// Those that ffmpeg is expected to refuse each on their own.
QList<qint64> decodedMs(const QStringList &paths, bool streamed, const QList<bool> &alone)
{
    QList<qint64> ms(paths.size(), 0);
    QStringList batch;
    QList<int> batched;
    for (int i = 0; i < paths.size(); ++i) {
        if (alone.at(i)) {
            decodeEach(paths, streamed, i, 1, ms);
        } else {
            batch << paths.at(i);
            batched << i;
        }
    }
    QList<qint64> batchMs(batch.size(), 0);
    decodeEach(batch, streamed, 0, int(batch.size()), batchMs);
    for (int k = 0; k < batched.size(); ++k)
        ms[batched.at(k)] = batchMs.at(k);
    return ms;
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
        {QStringLiteral("mp3"), {"libmp3lame", "mp3", 128}},
        {QStringLiteral("ogg"), {"libvorbis", "ogg", 128}},
        {QStringLiteral("flac"), {"flac", "flac", 0}},
        {QStringLiteral("m4a"), {"aac", "ipod", 128}},
    };
    return kWriters;
}

// Writers fed all at once, as the ffmpeg starts cost more than the encoding. The finished
// ones close their files; the others are killed while they wait for more, as a power cut would
// leave them: they never finish their files.
class Writers
{
public:
    bool add(const QString &path, const Writer &w, const QByteArray &pcm, bool finish)
    {
        auto encoder = std::make_unique<FfmpegEncoder>(QString::fromLatin1(w.codec),
                                                       QString::fromLatin1(w.container), w.bitrate,
                                                       enctest::tool("ffmpeg"));
        if (!encoder->open(path, kFormat))
            return false;
        const QByteArray fed = finish ? pcm : pcm.left(int(5 * kBytesPerSecond));
        for (int at = 0; at < fed.size(); at += int(kBytesPerSecond / 10)) {
            // The writer holds at most 10 s for its program: it is given time to take them.
            QElapsedTimer waited;
            waited.start();
            while (encoder->backlogBytes() > 2 * kBytesPerSecond && !waited.hasExpired(10000))
                QTest::qWait(5);
            if (!encoder->write(fed.mid(at, int(kBytesPerSecond / 10))))
                return false;
        }
        if (finish) {
            ++m_closing;
            encoder->closeInBackground([this] { --m_closing; });
        }
        m_all.push_back({std::move(encoder), finish});
        return true;
    }

    bool finish()
    {
        for (const auto &[encoder, finished] : m_all) {
            if (finished)
                continue;
            if (!enctest::waitForDecoded(encoder->path(), kFormat, 3 * kBytesPerSecond, 20000))
                return false;
            ::kill(pid_t(encoder->processId()), SIGKILL);
            encoder->close();
        }
        QElapsedTimer timer;
        timer.start();
        while (m_closing > 0 && !timer.hasExpired(30000))
            QTest::qWait(20);
        bool written = m_closing == 0;
        for (const auto &entry : m_all)
            written = written && QFileInfo(entry.first->path()).size() > 0;
        return written;
    }

private:
    std::vector<std::pair<std::unique_ptr<FfmpegEncoder>, bool>> m_all;
    int m_closing = 0;
};

bool writeWav(const QString &path, const QByteArray &pcm, bool finish)
{
    // Without a refresh, an unfinished file keeps the header of its start.
    WavEncoder encoder(WavEncoder::kMaxDataBytes, finish ? WavEncoder::kHeaderRefreshSeconds : 0);
    if (!encoder.open(path, kFormat) || !encoder.write(pcm))
        return false;
    if (finish)
        encoder.close();
    return true;
}

// ffmpeg run on its own over the signal, with `output` options.
bool ffmpegFile(const QString &path, const QByteArray &pcm, const QString &raw,
                const QStringList &output)
{
    QFile f(raw);
    if (!f.open(QIODevice::WriteOnly) || f.write(pcm) != pcm.size())
        return false;
    f.close();
    const QStringList input{
        QStringLiteral("-nostdin"), QStringLiteral("-v"),    QStringLiteral("error"),
        QStringLiteral("-y"),       QStringLiteral("-f"),    QStringLiteral("s16le"),
        QStringLiteral("-ar"),      QStringLiteral("44100"), QStringLiteral("-ac"),
        QStringLiteral("2"),        QStringLiteral("-i"),    raw};
    QProcess p;
    p.start(enctest::tool("ffmpeg"), input + output + QStringList{path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

bool ffmpegPlainM4a(const QString &path, const QByteArray &pcm, const QString &raw)
{
    return ffmpegFile(path, pcm, raw,
                      {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                       QStringLiteral("128k"), QStringLiteral("-f"), QStringLiteral("ipod")});
}

} // namespace

class MediaDurationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measured_data();
    void measured();
    void cutAnywhere_data();
    void cutAnywhere();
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
    // Long enough that the MP3 frames are counted from the tail and the byte count; at a
    // variable rate they have to be walked.
    const QByteArray longer = enctest::sine(kFormat, qint64(30) * kFormat.sampleRate);
    Writers all;
    for (auto it = writers().cbegin(); it != writers().cend(); ++it) {
        const QString ext = it.key();
        QVERIFY2(all.add(m_dir->filePath(QStringLiteral("finished.") + ext), it.value(), pcm, true),
                 qPrintable(ext));
        QVERIFY2(all.add(m_dir->filePath(QStringLiteral("killed.") + ext), it.value(), pcm, false),
                 qPrintable(ext));
    }
    QVERIFY(all.add(m_dir->filePath(QStringLiteral("long.mp3")),
                    writers().value(QStringLiteral("mp3")), longer, true));
    QVERIFY(all.finish());
    QVERIFY(ffmpegPlainM4a(m_dir->filePath(QStringLiteral("plain.m4a")), pcm,
                           m_dir->filePath(QStringLiteral("signal.raw"))));
    QVERIFY(writeWav(m_dir->filePath(QStringLiteral("finished.wav")), pcm, true));
    QVERIFY(writeWav(m_dir->filePath(QStringLiteral("killed.wav")), pcm, false));
    QVERIFY(ffmpegFile(m_dir->filePath(QStringLiteral("variable.mp3")), longer,
                       m_dir->filePath(QStringLiteral("signal.raw")),
                       {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                        QStringLiteral("-q:a"), QStringLiteral("4")}));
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
    // Its header comes last; what is cut off it here is past the track's tables.
    QTest::newRow("m4a without fragments, header cut short")
        << QStringLiteral("plain.m4a") << 0.9999 << false << 100 << true;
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

    const qint64 told = mediaDurationMs(path);
    const qint64 decoded = decodedMs(path);
    const QByteArray figures =
        QStringLiteral("told %1 ms, decodes to %2 ms").arg(told).arg(decoded).toLatin1();
    QVERIFY2(decoded > 0, figures.constData());
    QVERIFY2(told <= decoded + 50, figures.constData());
    QVERIFY2(told >= decoded - shortfallMs, figures.constData());
    if (whole)
        QVERIFY2(qAbs(told - kSeconds * 1000) <= 100, figures.constData());
}

void MediaDurationTest::cutAnywhere_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("shortfallMs"); // how much less than decodes may be told
    QTest::addColumn<int>("spread");      // cuts at odd places through the file

    // A finished file cut off keeps the header its writer completed: a FLAC sample count, an
    // MP3 frame count or a WAV data size for more than the file still holds.
    // An MP3 frame is 26 ms, an Ogg page half a second, a FLAC frame about 0.1 s, an AAC frame
    // 23 ms.
    const QList<QPair<QString, int>> formats = {{QStringLiteral("wav"), 1},
                                                {QStringLiteral("mp3"), 30},
                                                {QStringLiteral("ogg"), 600},
                                                {QStringLiteral("flac"), 110},
                                                {QStringLiteral("m4a"), 50}};
    for (const auto &[ext, shortfall] : formats) {
        QTest::addRow("finished %s", qPrintable(ext))
            << QStringLiteral("finished.") + ext << shortfall << 7;
        // Where the reader goes by a header that a killed writer never filled in.
        if (ext == QLatin1String("wav") || ext == QLatin1String("mp3") ||
            ext == QLatin1String("flac"))
            QTest::addRow("killed %s", qPrintable(ext))
                << QStringLiteral("killed.") + ext << shortfall << 3;
    }
    QTest::newRow("long mp3") << QStringLiteral("long.mp3") << 30 << 7;
    QTest::newRow("variable rate mp3") << QStringLiteral("variable.mp3") << 30 << 3;
}

// What a file cut off anywhere (a failed write, a full disk) is catalogued with, as the recorder
// and the start-up pass measure it, against what ffmpeg decodes from it: never more (within
// the rounding of both to milliseconds), and at most a frame or page less.
void MediaDurationTest::cutAnywhere()
{
    QFETCH(QString, source);
    QFETCH(int, shortfallMs);
    QFETCH(int, spread);

    QFile in(m_dir->filePath(source));
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    // One byte short, at odd places all through the file, and for a finished file inside its
    // header.
    QList<qint64> cuts = {whole.size() - 1};
    if (source.startsWith(QLatin1String("finished")))
        cuts << 300;
    for (int k = 1; k <= spread; ++k)
        cuts << whole.size() * k / (spread + 1) + (k * 7919) % 997;
    // Inside the header of the last MPEG-4 fragment.
    if (source.endsWith(QLatin1String(".m4a")))
        cuts << whole.lastIndexOf("moof") + 40;

    const QString ext = QFileInfo(source).suffix();
    QStringList paths;
    QList<qint64> told;
    for (int i = 0; i < cuts.size(); ++i) {
        const QString path =
            m_dir->filePath(QStringLiteral("cut-%1-%2.%3").arg(source).arg(i).arg(ext));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(whole.left(cuts.at(i))), cuts.at(i));
        out.close();
        paths << path;
        told << mediaDurationMs(path);
    }
    // Those that decode to nothing cannot be opened, most of them.
    QList<bool> alone;
    for (const qint64 ms : std::as_const(told))
        alone << (ms == 0);
    // ffmpeg reads every fragment header of an MPEG-4 file when it opens it from disk, and
    // refuses one that ends in a header cut short; read in order, the fragments before it play.
    const QList<qint64> decoded = decodedMs(paths, ext == QLatin1String("m4a"), alone);
    for (int i = 0; i < cuts.size(); ++i) {
        const QByteArray figures =
            QStringLiteral("cut at %1 of %2 bytes: told %3 ms, decodes to %4 ms")
                .arg(cuts.at(i))
                .arg(whole.size())
                .arg(told.at(i))
                .arg(decoded.at(i))
                .toLatin1();
        QVERIFY2(told.at(i) <= decoded.at(i) + 1, figures.constData());
        QVERIFY2(told.at(i) >= decoded.at(i) - shortfallMs, figures.constData());
    }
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
    QCOMPARE(mediaDurationMs(path), qint64(0));
    QCOMPARE(mediaDurationMs(m_dir->filePath(QStringLiteral("missing.ogg"))), qint64(0));
}

QTEST_GUILESS_MAIN(MediaDurationTest)
#include "tst_mediaduration.moc"
