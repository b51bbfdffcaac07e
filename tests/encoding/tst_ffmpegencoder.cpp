#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>

#include "encodertestutil.h"
#include "encoding/ffmpegencoder.h"

namespace {

struct CodecCase
{
    const char *audioCodec;
    const char *container;
    const char *extension;
    // In kbit/s; 0 leaves the bit rate out, as for lossless FLAC.
    int bitrate;
};

// Tests carry an index into this table as their data, and the extension serves as row name, so
// extensions must stay distinct.
const CodecCase kCodecs[] = {
    {"libmp3lame", "mp3", "mp3", 128},
    {"libvorbis", "ogg", "ogg", 96},
    {"flac", "flac", "flac", 0},
    {"aac", "ipod", "m4a", 96},
};

// Signal 0 delivers nothing and only checks that the process exists. An ended child that has not
// been waited for still exists, so true also proves that it was reaped. The check for pid > 0
// matters because kill() takes 0 and negative numbers as process groups.
bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

// Short escalation so that the stand-ins are dealt with in a fraction of a second.
constexpr FfmpegEncoder::Timeouts kQuick{5000, 200, 500};

} // namespace

class FfmpegEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arguments_data();
    void arguments();
    void roundTrip_data();
    void roundTrip();
    void survivesKill_data();
    void survivesKill();
    void secondOpenFinishesFirst();
    void programExitsAtOnce();
    void stubbornProgram_data();
    void stubbornProgram();
    void deletedDuringBackgroundClose();
    void startFailures_data();
    void startFailures();
    void backgroundCloseWithNothingOpen();
    void blocksGoOutInBatches_data();
    void blocksGoOutInBatches();

private:
    void addCodecRows();
    QString m_ffmpeg;
    // Created in initTestCase(), which runs before any data function; startFailures_data() relies
    // on that. The directory is removed along with the test object.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A failure here stops the whole run, so the other tests may take both programs and the directory
// for granted.
void FfmpegEncoderTest::initTestCase()
{
    m_ffmpeg = enctest::tool("ffmpeg");
    QVERIFY2(!m_ffmpeg.isEmpty(), "the real ffmpeg is needed");
    QVERIFY2(!enctest::tool("ffprobe").isEmpty(), "the real ffprobe is needed");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void FfmpegEncoderTest::arguments_data()
{
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("container");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QStringList>("tail"); // after "-c:a", codec

    const QStringList head;
    // The space shows that the path travels as one argument, without quoting.
    const QString out = QStringLiteral("/rec/a b.x");
    QTest::newRow("mp3 128k") << "libmp3lame"
                              << "mp3" << 128 << 44100 << 2
                              << QStringList{"-b:a", "128k", "-flush_packets", "1", "-f",
                                             "mp3",  out};
    QTest::newRow("mp3 without bit rate")
        << "libmp3lame"
        << "mp3" << 0 << 44100 << 2 << QStringList{"-flush_packets", "1", "-f", "mp3", out};
    // The page duration is in microseconds: an Ogg page goes out at least about every half second,
    // which bounds what is lost if ffmpeg dies.
    QTest::newRow("ogg 96k mono 48000")
        << "libvorbis"
        << "ogg" << 96 << 48000 << 1
        << QStringList{"-b:a", "96k", "-page_duration", "500000", "-flush_packets", "1", "-f",
                       "ogg",  out};
    // The encoder is given 256 here, yet no "-b:a" may appear.
    QTest::newRow("flac ignores its bit rate")
        << "flac"
        << "flac" << 256 << 44100 << 2 << QStringList{"-flush_packets", "1", "-f", "flac", out};
    // A plain MP4 gets its index when it is finished and is unreadable if cut off before. These
    // flags write an empty index first and then fragments of 1000000 microseconds, one second
    // each, that can be read on their own.
    QTest::newRow("aac fragmented") << "aac"
                                    << "ipod" << 64 << 32000 << 2
                                    << QStringList{"-b:a",
                                                   "64k",
                                                   "-movflags",
                                                   "+frag_keyframe+empty_moov+default_base_moof",
                                                   "-frag_duration",
                                                   "1000000",
                                                   "-flush_packets",
                                                   "1",
                                                   "-f",
                                                   "ipod",
                                                   out};
}

// The whole list is compared, because order carries meaning for ffmpeg: format, rate and channels
// before "-i" describe the raw input, options after it the output. The encoder is const and never
// opened, so the arguments must not depend on a running process.
void FfmpegEncoderTest::arguments()
{
    QFETCH(QString, audioCodec);
    QFETCH(QString, container);
    QFETCH(int, bitrate);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QStringList, tail);

    const FfmpegEncoder enc(audioCodec, container, bitrate, m_ffmpeg);
    const QStringList expected = QStringList{"-hide_banner", "-loglevel",
                                             "error",        "-y",
                                             "-f",           "s16le",
                                             "-ar",          QString::number(rate),
                                             "-ac",          QString::number(channels),
                                             "-i",           "pipe:0",
                                             "-c:a",         audioCodec} +
                                 tail;
    QCOMPARE(enc.arguments(QStringLiteral("/rec/a b.x"), AudioFormat{rate, channels}), expected);
}

void FfmpegEncoderTest::addCodecRows()
{
    QTest::addColumn<int>("codec");
    for (int i = 0; i < int(std::size(kCodecs)); ++i)
        QTest::newRow(kCodecs[i].extension) << i;
}

void FfmpegEncoderTest::roundTrip_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("background");
    for (bool background : {false, true})
        for (int i = 0; i < int(std::size(kCodecs)); ++i)
            QTest::addRow("%s, %s close", kCodecs[i].extension,
                          background ? "background" : "blocking")
                << i << background;
}

// Encodes a little over two seconds, closes in one of the two ways and checks the file by content,
// loudness and duration.
void FfmpegEncoderTest::roundTrip()
{
    QFETCH(int, codec);
    QFETCH(bool, background);
    const CodecCase &c = kCodecs[codec];
    const AudioFormat format;
    // The odd 1234 frames keep the length from being a whole number of blocks or codec frames, so
    // a lost tail shows up.
    const qint64 frames = 2 * format.sampleRate + 1234;
    const QByteArray pcm = enctest::sine(format, frames);
    const QString path = m_dir->filePath(
        QStringLiteral("round-%1-%2.%3").arg(codec).arg(background).arg(c.extension));

    FfmpegEncoder enc(c.audioCodec, c.container, c.bitrate, m_ffmpeg);
    QCOMPARE(enc.fileExtension(), QString::fromLatin1(c.extension));
    QVERIFY2(enc.open(path, format), qPrintable(enc.errorString()));
    QVERIFY(enc.isOpen());
    const int block = 4410 * 4;
    for (int at = 0; at < pcm.size(); at += block)
        QVERIFY(enc.write(pcm.mid(at, block)));
    // While open, this counts the PCM bytes accepted; after closing, it is the size of the
    // finished file, as checked further down.
    QCOMPARE(enc.bytesWritten(), qint64(pcm.size()));

    if (background) {
        int done = 0;
        bool returned = false;
        // Records whether closeInBackground() had already returned when the callback ran.
        // `returned` is set right after the call, so a callback from inside it would leave this
        // false.
        bool returnedFirst = false;
        enc.closeInBackground([&] {
            ++done;
            returnedFirst = returned;
        });
        returned = true;
        // Closed to callers at once, although ffmpeg may still be finishing the file; a late block
        // must be refused, not added.
        QVERIFY(!enc.isOpen());
        QVERIFY(!enc.write(pcm.left(block)));
        QTRY_COMPARE_WITH_TIMEOUT(done, 1, 20000);
        QVERIFY(returnedFirst);
        // Gives a wrong second callback the chance to arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(done, 1);
    } else {
        enc.close();
    }
    QVERIFY(!enc.isOpen());
    QCOMPARE(enc.bytesWritten(), QFileInfo(path).size());
    QVERIFY(enc.bytesWritten() > 0);

    const QByteArray decoded = enctest::decode(path, format);
    const qint64 decodedFrames = decoded.size() / 4;
    if (QByteArray(c.audioCodec) == "flac") {
        QCOMPARE(decoded, pcm);
    } else {
        // Lossy codecs add their encoder delay and pad to whole frames.
        QVERIFY2(
            decodedFrames >= frames - 64 && decodedFrames <= frames + 3000,
            qPrintable(
                QStringLiteral("%1 frames decoded, %2 written").arg(decodedFrames).arg(frames)));
        // Compares loudness, as lossy samples cannot match one by one. The half-scale sine has an
        // RMS of about 11585, so roughly 9850 to 13320 passes; silence or noise from swapped bytes
        // would not.
        const double ratio = enctest::rms(decoded) / enctest::rms(pcm);
        QVERIFY2(ratio > 0.85 && ratio < 1.15, qPrintable(QString::number(ratio)));
    }
    // Read from the container, not from the decoded samples, so it also covers what a player would
    // show. At 44100 Hz, 89434 frames are 2.03 s.
    const double seconds = enctest::probeDuration(path);
    QVERIFY2(qAbs(seconds - double(frames) / format.sampleRate) < 0.1,
             qPrintable(QString::number(seconds)));
}

void FfmpegEncoderTest::survivesKill_data()
{
    addCodecRows();
}

// Kills the real ffmpeg in mid-recording and checks that what had reached the file stays readable.
void FfmpegEncoderTest::survivesKill()
{
    QFETCH(int, codec);
    const CodecCase &c = kCodecs[codec];
    const AudioFormat format;
    const QByteArray pcm = enctest::sine(format, 5 * format.sampleRate);
    const QString path =
        m_dir->filePath(QStringLiteral("killed-%1.%2").arg(codec).arg(c.extension));
    // Three seconds of 4-byte frames out of the five written. The two seconds between leave room
    // for audio still held in the encoder or in ffmpeg.
    const qint64 wanted = 3 * format.sampleRate * 4;

    FfmpegEncoder enc(c.audioCodec, c.container, c.bitrate, m_ffmpeg);
    QVERIFY2(enc.open(path, format), qPrintable(enc.errorString()));
    const int block = 4410 * 4;
    for (int at = 0; at < pcm.size(); at += block)
        QVERIFY(enc.write(pcm.mid(at, block)));
    // ffmpeg runs on with its input open, as during a recording, until the file holds 3 s...
    QVERIFY(enctest::waitForDecoded(path, format, wanted, 20000));
    // Taken while the process runs; the encoder must still be open here, or the kill would not hit
    // a live recording.
    const qint64 pid = enc.processId();
    QVERIFY(pid > 0);
    QVERIFY(enc.isOpen());

    // ...and is then cut off without any chance to finish the file.
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    // The end of the process is noticed through the event loop, which this macro keeps running
    // while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(!enc.isOpen(), 10000);
    QVERIFY(!enc.write(pcm.left(block)));
    QVERIFY(!enc.errorString().isEmpty());

    const QByteArray decoded = enctest::decode(path, format);
    QVERIFY2(decoded.size() >= wanted, qPrintable(QString::number(decoded.size())));
    // The end may be missing, but what is there must match the input sample for sample.
    if (QByteArray(c.audioCodec) == "flac")
        QCOMPARE(decoded, pcm.left(decoded.size()));
    // Closing after the process has died must still work and switch the byte count to the size of
    // the file left behind.
    enc.close();
    QCOMPARE(enc.bytesWritten(), QFileInfo(path).size());
}

void FfmpegEncoderTest::secondOpenFinishesFirst()
{
    const AudioFormat format{48000, 1};
    const QByteArray pcm = enctest::sine(format, 48000);
    const QString first = m_dir->filePath(QStringLiteral("first.flac"));
    const QString second = m_dir->filePath(QStringLiteral("second.flac"));
    FfmpegEncoder enc(QStringLiteral("flac"), QStringLiteral("flac"), 0, m_ffmpeg);
    QVERIFY(enc.open(first, format));
    QVERIFY(enc.write(pcm));
    // Opened again without a close: the encoder has to finish the first file itself, and wait for
    // it, before it starts the second.
    QVERIFY(enc.open(second, format));
    QCOMPARE(enc.bytesWritten(), 0);
    // The first file is complete before the second one starts.
    QCOMPARE(enctest::decode(first, format), pcm);
    // 9600 bytes are 4800 mono frames, a tenth of a second, so even a very short second file must
    // come out whole.
    QVERIFY(enc.write(pcm.left(9600)));
    enc.close();
    QCOMPARE(enctest::decode(second, format), pcm.left(9600));
}

void FfmpegEncoderTest::programExitsAtOnce()
{
    const QString path = m_dir->filePath(QStringLiteral("never.mp3"));
    FfmpegEncoder enc(QStringLiteral("libmp3lame"), QStringLiteral("mp3"), 128,
                      QStringLiteral(FFMPEG_EXITS), kQuick);
    // Starting succeeds because the program does exist; that it gives up straight away can only
    // show later.
    QVERIFY(enc.open(path, AudioFormat()));
    const QByteArray block = enctest::sine(AudioFormat(), 4410);
    // The exit is noticed as the event loop runs; from then on every write fails, with a reason.
    QTRY_VERIFY_WITH_TIMEOUT(!enc.write(block), 10000);
    QVERIFY(!enc.isOpen());
    // Its own words, not only that it ended.
    QCOMPARE(enc.errorString(),
             QStringLiteral("ffmpeg has stopped unexpectedly: ffmpeg stand-in: unknown encoder"));
    QVERIFY(!enc.write(block));
    enc.close();
    QCOMPARE(enc.bytesWritten(), 0);
}

void FfmpegEncoderTest::stubbornProgram_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("blocking close") << false;
    QTest::newRow("background close") << true;
}

// Closes on a program that ignores both the end of its input and SIGTERM, so the encoder must go
// through every stage: wait, terminate, kill.
void FfmpegEncoderTest::stubbornProgram()
{
    QFETCH(bool, background);
    const QString path = m_dir->filePath(QStringLiteral("stubborn-%1.mp3").arg(background));
    FfmpegEncoder enc(QStringLiteral("libmp3lame"), QStringLiteral("mp3"), 128,
                      QStringLiteral(FFMPEG_STUBBORN), kQuick);
    QVERIFY(enc.open(path, AudioFormat()));
    QVERIFY(enc.write(enctest::sine(AudioFormat(), 44100)));
    QTRY_VERIFY(QFileInfo(path).size() > 0);
    // Remembered now, because the process will be gone when it is checked.
    const qint64 pid = enc.processId();
    QVERIFY(pid > 0);

    if (background) {
        int done = 0;
        bool returned = false;
        bool returnedFirst = false;
        enc.closeInBackground([&] {
            ++done;
            returnedFirst = returned;
        });
        returned = true;
        QCOMPARE(done, 0);
        QTRY_COMPARE_WITH_TIMEOUT(done, 1, 10000);
        QVERIFY(returnedFirst);
        // Past every timer of the escalation: nothing fires twice.
        QTest::qWait(kQuick.finishMs + kQuick.terminateMs + 100);
        QCOMPARE(done, 1);
    } else {
        enc.close();
    }
    // No event loop runs in the blocking case, so close() itself must have waited for the killed
    // process.
    QVERIFY(processGone(pid));
    QVERIFY(!enc.isOpen());

    // It was asked to terminate before it was killed.
    QFile out(path);
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Exactly one "T": SIGTERM was sent once, then the kill followed. The file is 9 bytes long,
    // which is also what bytesWritten() must report.
    QCOMPARE(out.readAll(), QByteArray("started\nT"));
    QCOMPARE(enc.bytesWritten(), QFileInfo(path).size());
}

// Destroying the encoder while it closes in the background must end the process before the
// destructor returns and drop the callback, whose captures may no longer exist by then.
void FfmpegEncoderTest::deletedDuringBackgroundClose()
{
    const QString path = m_dir->filePath(QStringLiteral("deleted.mp3"));
    auto enc = std::make_unique<FfmpegEncoder>(QStringLiteral("libmp3lame"), QStringLiteral("mp3"),
                                               128, QStringLiteral(FFMPEG_STUBBORN), kQuick);
    QVERIFY(enc->open(path, AudioFormat()));
    QTRY_VERIFY(QFileInfo(path).size() > 0);
    const qint64 pid = enc->processId();
    int done = 0;
    enc->closeInBackground([&] { ++done; });
    enc.reset();
    QVERIFY(processGone(pid));
    // Runs the event loop past the close timers, so that a callback left behind would be caught.
    QTest::qWait(kQuick.finishMs + kQuick.terminateMs + 100);
    QCOMPARE(done, 0);
}

void FfmpegEncoderTest::startFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    QTest::newRow("no ffmpeg") << QString() << "ffmpeg was not found on this system.";
    // A message ending in ": " is a prefix, and the test then demands a reason after it; the other
    // row's message stands alone. The program path lies in the fresh temporary directory, so
    // nothing can be there.
    QTest::newRow("missing program")
        << m_dir->filePath(QStringLiteral("no-such-ffmpeg")) << "ffmpeg could not be started: ";
}

void FfmpegEncoderTest::startFailures()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    FfmpegEncoder enc(QStringLiteral("flac"), QStringLiteral("flac"), 0, program);
    const QString path = m_dir->filePath(QStringLiteral("start-failure.flac"));
    QVERIFY(!enc.open(path, AudioFormat()));
    QVERIFY(!enc.isOpen());
    // No process was started, so the id is 0, not that of a failed attempt.
    QCOMPARE(enc.processId(), 0);
    QVERIFY2(enc.errorString().startsWith(message), qPrintable(enc.errorString()));
    // The process's own reason follows the prefix.
    if (message.endsWith(QLatin1String(": ")))
        QVERIFY(enc.errorString().size() > message.size());
    QVERIFY(!enc.write(QByteArray(4, '\0')));
    QVERIFY(!QFile::exists(path));
}

void FfmpegEncoderTest::backgroundCloseWithNothingOpen()
{
    FfmpegEncoder enc(QStringLiteral("flac"), QStringLiteral("flac"), 0, m_ffmpeg);
    int done = 0;
    enc.closeInBackground([&] { ++done; });
    // With nothing to finish, the callback runs inside the call itself, without the event loop.
    // Callers must therefore cope with both cases: before the return here, after it when a process
    // was running.
    QCOMPARE(done, 1);
}

void FfmpegEncoderTest::blocksGoOutInBatches_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("blocking close") << false;
    QTest::newRow("background close") << true;
}

// Watches the pending bytes after each write to see when a batch leaves. A block holds 3528 bytes:
// 12 make 42336, still below 44100, and the 13th brings 45864 and sends them all.
void FfmpegEncoderTest::blocksGoOutInBatches()
{
    QFETCH(bool, background);
    const AudioFormat format{44100, 2};
    // 44433 frames are 177732 bytes: 50 full blocks and a last one of 333 frames.
    const QByteArray pcm = enctest::sine(format, 44100 + 333);
    const QString path = m_dir->filePath(QStringLiteral("batches-%1.flac").arg(background));
    FfmpegEncoder enc(QStringLiteral("flac"), QStringLiteral("flac"), 0, m_ffmpeg);
    QVERIFY(enc.open(path, format));
    // 20 ms blocks: a quarter of a second (44100 bytes) is collected before it goes out.
    const int block = 882 * 4;
    qint64 largest = 0;
    int batches = 0;
    for (int at = 0; at < pcm.size(); at += block) {
        const qint64 before = enc.pendingBytes();
        QVERIFY(enc.write(pcm.mid(at, block)));
        largest = qMax(largest, enc.pendingBytes());
        // Pending bytes only fall when a batch has gone out, so each drop counts as one.
        if (enc.pendingBytes() < before)
            ++batches;
    }
    QVERIFY2(largest < 44100, qPrintable(QString::number(largest)));
    QCOMPARE(batches, 3); // of 13 blocks each, the rest waiting
    // 39 of the 51 blocks have left; the other 12, the short one included, hold 40140 bytes.
    QVERIFY(enc.pendingBytes() > 0);
    // Accepted bytes count in full, whether they have gone out or still wait.
    QCOMPARE(enc.bytesWritten(), qint64(pcm.size()));

    // Closing hands over the rest: the file holds every frame.
    if (background) {
        bool done = false;
        enc.closeInBackground([&done] { done = true; });
        // The rest is handed over before the call returns; only ffmpeg's own finishing is left to
        // the background.
        QCOMPARE(enc.pendingBytes(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    } else {
        enc.close();
    }
    QCOMPARE(enctest::decode(path, format), pcm);
}

QTEST_GUILESS_MAIN(FfmpegEncoderTest)
#include "tst_ffmpegencoder.moc"
