// The recorder end to end: a real PulseAudio source playing a known signal, real writers
// (WAV in process, FLAC through ffmpeg), and an injected clock to cross split points at will.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>

#include "app/appsettings.h"
#include "archive/archiveindex.h"
#include "capture/audiocapture.h"
#include "capture/qtaudiocapture.h"
#include "encoding/encoder.h"
#include "encoding/wavencoder.h"
#include "files.h"
#include "pulsefixture.h"
#include "recording/recorder.h"
#include "standincapture.h"

namespace {

// The tests' bare block sizes hang on this rate: 441 frames are 10 ms and 4410 frames 100 ms. A
// stereo s16 frame takes 4 bytes, so kRate * 4 is one second of PCM. Another rate would break
// expected durations such as the 200 ms in writeFailureStopsCleanly().
constexpr int kRate = 44100;

// Works for signals whose first argument is text, such as logMessage. The list is a snapshot in
// order of emission, so call it again after anything that may log.
QStringList texts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines << args.at(0).toString();
    return lines;
}

// Stereo frames n = 1..frames: left = low 16 bits of n, right = high 16 bits. Every frame is
// different and none is silent, so a lost, doubled or altered frame shows.
QByteArray counterPcm(qint64 frames)
{
    // The bytes may start uninitialized because the loop below writes all four of every frame.
    QByteArray pcm(int(frames * 4), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(pcm.data());
    // Counting starts at 1 because frame 0 would be zero on both channels and vanish in the
    // silence before the signal. Frame 70000, for example, becomes left 4464 and right 1, since
    // 70000 = 65536 + 4464.
    for (qint64 n = 1; n <= frames; ++n) {
        qToLittleEndian<quint16>(quint16(n & 0xFFFF), out);
        qToLittleEndian<quint16>(quint16(n >> 16), out + 2);
        out += 4;
    }
    return pcm;
}

// A plain 44-byte PCM header, with all numbers little-endian. One second of stereo at 44100 Hz has
// dataBytes 176400, a RIFF size of 176436, a byte rate of 176400 and a frame size of 4.
QByteArray wavHeader(qint64 dataBytes, int channels, int rate)
{
    QByteArray h(44, '\0');
    auto *p = reinterpret_cast<uchar *>(h.data());
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count along
    // with the data.
    qToLittleEndian<quint32>(quint32(dataBytes + 36), p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(quint16(channels), p + 22);
    qToLittleEndian<quint32>(quint32(rate), p + 24);
    qToLittleEndian<quint32>(quint32(rate * channels * 2), p + 28);
    qToLittleEndian<quint16>(quint16(channels * 2), p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(dataBytes), p + 40);
    return h;
}

// Decoded PCM of a recording: WAV read directly, anything else through ffmpeg.
QByteArray decode(const QString &path)
{
    // An unreadable WAV gives an empty array, which splitsAreGapless() reports with the file's
    // path.
    if (path.endsWith(QLatin1String(".wav"))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        // Drops the header by its fixed length and does not search for the data chunk, so this
        // holds only for files with a 44-byte header, as the recorder's WAV files are expected to
        // have.
        return f.readAll().mid(44);
    }
    // No rate or channel count is passed, so ffmpeg keeps those of the file and the output can be
    // compared byte for byte with the captured PCM.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
             QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    // QProcess collects the output while it waits, so a long recording cannot block ffmpeg on a
    // full pipe.
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// Index of the first frame of the counter, or -1.
qint64 firstCounterFrame(const QByteArray &pcm)
{
    // A trailing part of a frame is ignored by the division. Signedness does not matter here, as
    // samples are only compared with zero.
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const qint64 frames = pcm.size() / 4;
    for (qint64 i = 0; i < frames; ++i) {
        // One channel is enough: the counter's first frame is left 1, right 0, and the right
        // channel stays 0 until frame 65536. Asking for both would miss the start.
        if (s[2 * i] != 0 || s[2 * i + 1] != 0)
            return i;
    }
    // Reached for an empty stream too, so callers can poll with this before any audio has arrived.
    return -1;
}

// Checks that the stream holds the counter 1..expected without a gap, and silence around it.
QString counterProblem(const QByteArray &pcm, qint64 expected)
{
    // The counter's place is found from its first non-silent frame, as the delay before playback
    // is not known. Frames after the last expected one are not looked at.
    const qint64 first = firstCounterFrame(pcm);
    if (first < 0)
        return QStringLiteral("no signal");
    // Unsigned on purpose: a signed left sample of 0xFFFF would be sign-extended to 32 bits and
    // overwrite the high half taken from the right channel.
    const auto *s = reinterpret_cast<const quint16 *>(pcm.constData());
    const qint64 frames = pcm.size() / 4;
    // Checked before the loop, which would otherwise read past the end of a short stream.
    if (frames - first < expected)
        return QStringLiteral("signal cut short: %1 of %2 frames")
            .arg(frames - first)
            .arg(expected);
    for (qint64 n = 1; n <= expected; ++n) {
        const qint64 i = first + n - 1;
        // Undoes the split of counterPcm(): left 4464 and right 1 give 4464 + 65536 = 70000.
        const quint32 value = quint32(s[2 * i]) | (quint32(s[2 * i + 1]) << 16);
        if (value != quint32(n))
            return QStringLiteral("frame %1 holds %2, expected %3").arg(i).arg(value).arg(n);
    }
    // An empty string means no problem, so a QCOMPARE with QString() prints the description when
    // it fails.
    return QString();
}

// Adjustable "now" for the recorder.
struct TestClock
{
    // Tests move this while a recorder runs; the closure made by options() reads it afresh on each
    // call.
    QDateTime now;
};

// A writer that fails its n-th write.
class FailingEncoder : public WavEncoder
{
public:
    // Counted from 1: with 3, two writes succeed and the third fails.
    explicit FailingEncoder(int failAt) : m_failAt(failAt) {}
    bool write(const QByteArray &pcm) override
    {
        // With >= the encoder keeps failing once it has failed. The failing block never reaches
        // WavEncoder, so the file holds only the blocks before it.
        if (++m_writes >= m_failAt) {
            // The recorder is expected to pass this text on behind its own "Write failed: ".
            m_errorString = QStringLiteral("disk on fire");
            return false;
        }
        return WavEncoder::write(pcm);
    }

private:
    int m_failAt;
    int m_writes = 0;
};

} // namespace

// Most tests swap the audio source for a StandInCapture and push blocks into it by hand, so a
// split happens exactly when the test moves the clock and delivers again. Only splitsAreGapless()
// and wavLimitContinuesInNextFile() capture from PulseAudio. QtTest runs init() before every test
// and every data row, so a test may change the configs and the clock without affecting the next
// one.
class RecorderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fileNames_data();
    void fileNames();
    void serialWrapsAfter9999();
    void serialIsRecorderState();
    void settingsUntouchedByRecording();
    void uniqueNames();
    void splitPoints_data();
    void splitPoints();
    void noSplit();
    void elapsedToldOnWholeSeconds();
    void startAndStopAreIdempotent();
    void emptyFileRule();
    void folderFailure();
    void encoderOpenFailure();
    void captureFailureStopsCleanly();
    void writeFailureStopsCleanly();
    void splitsAreGapless_data();
    void splitsAreGapless();
    void wavLimitContinuesInNextFile();
    void fileNamedAfterTheWriterBuilt();

private:
    Recorder::Options options();
    QString signalFile(qint64 frames);
    QStringList recordedFiles() const;

    // One server serves all tests, started in initTestCase() and stopped in cleanupTestCase().
    PulseFixture m_pulse;
    // Replaced in init(), which deletes the previous test's directory with its recordings.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A template for the recorder: tests adjust it before they construct one, and later changes go
    // through setConfig().
    RecordingConfig m_config;
    CaptureConfig m_capture;
    // Shared with the closures made by options(), so a clock stays alive as long as a recorder's
    // options still hold it.
    std::shared_ptr<TestClock> m_clock;
};

void RecorderTest::initTestCase()
{
    QString error;
    // A failure here keeps QtTest from running any of the test functions.
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    // Needed for the FLAC rows, both to encode and to decode.
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty());
}

void RecorderTest::cleanupTestCase()
{
    m_pulse.stop();
}

void RecorderTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_clock = std::make_shared<TestClock>();
    // The default template turns this into 20260302-102030. With hourly splits on the clock the
    // first split point is 11:00, so each step of 3600 s (11:20:30, 12:20:30 and so on) passes
    // exactly one.
    m_clock->now = QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30));

    // Assigned afresh so that nothing a previous test set carries over.
    m_capture = CaptureConfig();
    m_capture.source = CaptureSource::InputDevice;
    m_capture.deviceId = PulseFixture::sourceName().toUtf8();
    m_capture.inputGainDb = 0.0;
    m_capture.softLimit = false; // unity gain without limiter leaves every sample as it is

    m_config = RecordingConfig();
    m_config.encoder.codec = Codec::Wav;
    m_config.encoder.bitrate = 128;
    // The same rate and channels as the file from signalFile(): a conversion on the way would
    // change samples and break the comparison with the counter.
    m_config.format = AudioFormat{kRate, 2};
    m_config.folder = m_dir->filePath(QStringLiteral("rec"));
    // Names resolve to a second, so two files started at the same clock value collide and have to
    // be told apart by a suffix.
    m_config.fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    m_config.serial = 1;
    m_config.splitMinutes = 60;
    m_config.alignToClock = true;
    // The '\1' bytes that tests deliver make samples of 257, about -42 dBFS, which is louder than
    // this threshold.
    m_config.silenceThresholdDb = -60.0;
    m_config.silenceSeconds = 10;
}

Recorder::Options RecorderTest::options()
{
    Recorder::Options o;
    // The closure gets its own copy of the pointer, not `this`. The recorder sees every later
    // change of now, and replacing m_clock does not pull the clock from under it.
    auto clock = m_clock;
    o.clock = [clock] { return clock->now; };
    // The capture, the encoder and the WAV limit stay at their defaults; tests that need others
    // set them on the returned copy.
    return o;
}

QString RecorderTest::signalFile(qint64 frames)
{
    const QString path = m_dir->filePath(QStringLiteral("counter.wav"));
    // The counter from 1 to `frames`, ready to be played. The empty string returned on a failed
    // write is for the caller to check.
    const QByteArray pcm = counterPcm(frames);
    if (!writeFile(path, wavHeader(pcm.size(), 2, kRate) + pcm))
        return QString();
    return path;
}

QStringList RecorderTest::recordedFiles() const
{
    // Sorted by name, which for the default template is also the order in time.
    return QDir(m_config.folder).entryList(QDir::Files, QDir::Name);
}

void RecorderTest::fileNames_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("serial");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");
    // The last second of a month's last day, so a name built from any other moment would differ
    // visibly.
    const QDateTime t(QDate(2024, 1, 31), QTime(23, 59, 59));
    QTest::newRow("default") << QStringLiteral("%y%m%d-%hh%mm%ss") << 1 << t
                             << QStringLiteral("20240131-235959");
    QTest::newRow("blank is default")
        << QStringLiteral("   ") << 1 << t << QStringLiteral("20240131-235959");
    QTest::newRow("trimmed") << QStringLiteral("  %hh  ") << 1 << t << QStringLiteral("23");
    // Each of the nine characters is dropped, not replaced, so the letters close up.
    QTest::newRow("removed characters")
        << QStringLiteral("a/b:c\\d*e?f\"g<h>i|j") << 1 << t << QStringLiteral("abcdefghij");
    // Both colons are removed, and the empty rest falls back to the default template.
    QTest::newRow("nothing left is default")
        << QStringLiteral("::") << 1 << t << QStringLiteral("20240131-235959");
    // Without the slash and the outer spaces, only "..." is left, which counts as no name.
    QTest::newRow("only dots is default")
        << QStringLiteral(" ./.. ") << 1 << t << QStringLiteral("20240131-235959");
    // A leading dot would hide the file from every listing, and so from retention.
    QTest::newRow("climbing out is not hidden")
        << QStringLiteral("../../x/%y...") << 1 << t << QStringLiteral("x2024...");
    QTest::newRow("leading dots and spaces dropped")
        << QStringLiteral(". .%hh") << 1 << t << QStringLiteral("23");
    // %mm has to be recognised before %m. The other way round the pattern would become "0101m"
    // instead of month 01 and minute 07.
    QTest::newRow("minutes before month")
        << QStringLiteral("%m%mm") << 1 << QDateTime(QDate(2024, 1, 5), QTime(10, 7))
        << QStringLiteral("0107");
    // Taken as %ss followed by a plain n, so the serial 42 does not appear.
    QTest::newRow("seconds before serial")
        << QStringLiteral("%ssn") << 42 << t << QStringLiteral("59n");
    // Four digits are a minimum: 7 is padded to 0007, while 12345 in the next row is not cut.
    QTest::newRow("serial padded")
        << QStringLiteral("%sn-%y") << 7 << t << QStringLiteral("0007-2024");
    QTest::newRow("serial wide") << QStringLiteral("%sn") << 12345 << t << QStringLiteral("12345");
    QTest::newRow("every occurrence")
        << QStringLiteral("%d.%m.%y %d") << 1 << t << QStringLiteral("31.01.2024 31");
    // The year is padded as well, which keeps names of equal length and in order.
    QTest::newRow("small year") << QStringLiteral("%y") << 1
                                << QDateTime(QDate(987, 6, 5), QTime(1, 2, 3))
                                << QStringLiteral("0987");
}

void RecorderTest::fileNames()
{
    QFETCH(QString, pattern);
    QFETCH(int, serial);
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);
    m_config.fileTemplate = pattern;
    m_config.serial = serial;
    // Never started, so neither an index nor a capture is needed.
    Recorder recorder(nullptr, m_config, m_capture, options());
    QCOMPARE(recorder.buildFileName(time), expected);
    // The static preview must agree with the real name; it adds the extension of the configured
    // codec, which buildFileName() leaves out.
    QCOMPARE(Recorder::previewFileName(m_config, time), expected + QStringLiteral(".wav"));
}

void RecorderTest::serialWrapsAfter9999()
{
    m_config.fileTemplate = QStringLiteral("%sn");
    m_config.serial = 9999;
    // Set by the factory below, so it is null until start() builds a capture, and points to the
    // newest one after that.
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QVERIFY(recorder.start());
    QCOMPARE(QFileInfo(recorder.currentFile()).fileName(), QStringLiteral("9999.wav"));
    // serial() is the number the next file will get. It moves on as soon as 9999 is used, and
    // wraps to 1, not to 0.
    QCOMPARE(recorder.serial(), 1);
    source->deliver(QByteArray(4410 * 4, '\1'));
    // Moving the clock does nothing by itself; the block delivered next makes the recorder notice
    // that 11:00 has passed.
    m_clock->now = m_clock->now.addSecs(3600);
    source->deliver(QByteArray(4410 * 4, '\1'));
    QCOMPARE(QFileInfo(recorder.currentFile()).fileName(), QStringLiteral("0001.wav"));
    QCOMPARE(recorder.serial(), 2);
    recorder.stop();
}

void RecorderTest::serialIsRecorderState()
{
    m_config.fileTemplate = QStringLiteral("%sn");
    m_config.serial = 41;
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy serials(&recorder, &Recorder::serialChanged);
    QSignalSpy started(&recorder, &Recorder::fileStarted);
    // The first block goes into the running file, so that it holds audio; the second arrives after
    // the split point and opens the next file.
    const auto split = [&] {
        source->deliver(QByteArray(441 * 4, '\1'));
        m_clock->now = m_clock->now.addSecs(3600);
        source->deliver(QByteArray(441 * 4, '\1'));
    };
    QVERIFY(recorder.start());
    split();
    // start() used 41 and the split used 42, with serialChanged told for each.
    QCOMPARE(recorder.serial(), 43);
    QCOMPARE(serials.size(), 2);
    QCOMPARE(serials.at(0).at(0).toInt(), 42);
    QCOMPARE(serials.at(1).at(0).toInt(), 43);

    // New settings while recording wait for the next start; the running file sequence keeps
    // its own count.
    RecordingConfig changed = m_config;
    changed.serial = 7;
    changed.folder = m_dir->filePath(QStringLiteral("other"));
    // A different serial and folder are handed over in mid-recording, so taking over either one
    // early would show in the names below.
    recorder.setConfig(changed, m_capture);
    split();
    // The split used 43 of the old sequence, not the new 7.
    QCOMPARE(recorder.serial(), 44);
    recorder.stop();
    QVERIFY(recorder.start());
    // The new settings now apply: the file is number 7 and the next would be 8.
    QCOMPARE(recorder.serial(), 8);
    recorder.stop();

    // Stopped, they apply at once.
    changed.serial = 9999;
    recorder.setConfig(changed, m_capture);
    QCOMPARE(recorder.serial(), 9999);
    QVERIFY(recorder.start());
    recorder.stop();

    // Collected from the signal, not from the folder: the last two recordings get no audio, and
    // such files are removed on stop. Paths relative to the test directory show the change of
    // folder as well.
    QStringList names;
    for (const auto &args : started)
        names << QDir(m_dir->path()).relativeFilePath(args.at(0).toString());
    QCOMPARE(names, QStringList({QStringLiteral("rec/0041.wav"), QStringLiteral("rec/0042.wav"),
                                 QStringLiteral("rec/0043.wav"), QStringLiteral("other/0007.wav"),
                                 QStringLiteral("other/9999.wav")}));
    // Starting with 9999 wrapped the count once more.
    QCOMPARE(serials.last().at(0).toInt(), 1);
}

void RecorderTest::settingsUntouchedByRecording()
{
    // The global settings hold other values than the recorder's own: none of them is used,
    // and a recording changes none of them.
    AppSettings *s = AppSettings::instance();
    // Each value would show if it were used: another folder and name, a .flac extension, and with
    // splitMinutes 0 no second file.
    s->folder = m_dir->filePath(QStringLiteral("global"));
    s->fileTemplate = QStringLiteral("global-%sn");
    s->serial = 500;
    s->codec = Codec::Flac;
    s->splitMinutes = 0;
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QVERIFY(recorder.start());
    source->deliver(QByteArray(441 * 4, '\1'));
    m_clock->now = m_clock->now.addSecs(3600);
    source->deliver(QByteArray(441 * 4, '\1'));
    recorder.stop();
    QCOMPARE(recordedFiles(), QStringList({QStringLiteral("20260302-102030.wav"),
                                           QStringLiteral("20260302-112030.wav")}));
    // The recorder did not even create the global folder.
    QVERIFY(!QFileInfo::exists(s->folder));
    QCOMPARE(s->serial, 500);
    QCOMPARE(s->codec, Codec::Flac);
    QCOMPARE(s->fileTemplate, QStringLiteral("global-%sn"));
}

void RecorderTest::uniqueNames()
{
    // Created by hand, as the names have to be taken before the recorder first opens the folder.
    QVERIFY(QDir().mkpath(m_config.folder));
    const QDir folder(m_config.folder);
    m_clock->now = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("20240131-235959.wav")), "taken"));
    QVERIFY(folder.mkdir(QStringLiteral("20240131-235959_01.wav"))); // a folder counts too
    Recorder::Options o = options();
    o.createCapture = [] { return new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QVERIFY(recorder.start());
    // The plain name is a file and _01 a directory, so _02 is the first free one.
    QCOMPARE(QFileInfo(recorder.currentFile()).fileName(),
             QStringLiteral("20240131-235959_02.wav"));
    recorder.stop();
    // The existing file must keep its content, not merely its name.
    QCOMPARE(readAll(folder.filePath(QStringLiteral("20240131-235959.wav"))), QByteArray("taken"));
}

void RecorderTest::splitPoints_data()
{
    QTest::addColumn<QDateTime>("startTime");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<QDateTime>("split");
    const QDate d(2026, 3, 2);
    // Aligned points lie on a grid counted from midnight: the hour after 10:20:30 is 11:00, which
    // makes the first file shorter than the rest.
    QTest::newRow("aligned hour") << QDateTime(d, QTime(10, 20, 30)) << 60 << true
                                  << QDateTime(d, QTime(11, 0));
    // Unaligned, the length is simply added to the start time.
    QTest::newRow("unaligned hour")
        << QDateTime(d, QTime(10, 20, 30)) << 60 << false << QDateTime(d, QTime(11, 20, 30));
    // A start exactly on the grid takes the next point; otherwise the first file would have no
    // length.
    QTest::newRow("on a grid point")
        << QDateTime(d, QTime(11, 0)) << 60 << true << QDateTime(d, QTime(12, 0));
    // The first file may be very short, here a single second.
    QTest::newRow("quarter hours")
        << QDateTime(d, QTime(10, 44, 59)) << 15 << true << QDateTime(d, QTime(10, 45));
    // 23:55 is minute 1435 = 205 * 7, itself a grid point. The next is minute 1442, or 00:02 on
    // the following day, so the grid of the starting day runs on past midnight.
    QTest::newRow("odd length over midnight")
        << QDateTime(d, QTime(23, 55)) << 7 << true << QDateTime(d.addDays(1), QTime(0, 2));
}

void RecorderTest::splitPoints()
{
    QFETCH(QDateTime, startTime);
    QFETCH(int, minutes);
    QFETCH(bool, aligned);
    QFETCH(QDateTime, split);
    m_config.splitMinutes = minutes;
    m_config.alignToClock = aligned;
    m_clock->now = startTime;
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy started(&recorder, &Recorder::fileStarted);
    QVERIFY(recorder.start());
    // The planned end of the file is already part of the first log line, which makes the computed
    // split point visible before it is reached.
    QVERIFY(log.at(0).at(0).toString().endsWith(QStringLiteral(" - ") +
                                                split.toString(QStringLiteral("HH:mm"))));

    const QByteArray block(441 * 4, '\1');
    source->deliver(block);
    // One millisecond early must not split. The check after it, five seconds late, shows that the
    // point need not be hit exactly.
    m_clock->now = split.addMSecs(-1);
    source->deliver(block);
    QCOMPARE(started.count(), 1);
    m_clock->now = split.addSecs(5);
    source->deliver(block);
    QCOMPARE(started.count(), 2);
    // The new file starts at the moment of the split, not at the grid point.
    QVERIFY(started.at(1).at(0).toString().endsWith(
        m_clock->now.toString(QStringLiteral("HHmmss")) + QStringLiteral(".wav")));
    recorder.stop();
}

void RecorderTest::noSplit()
{
    m_config.splitMinutes = 0;
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy started(&recorder, &Recorder::fileStarted);
    // The reason given here appears in brackets in the log line checked below.
    QVERIFY(recorder.start(QStringLiteral("manual")));
    for (int i = 0; i < 5; ++i) {
        source->deliver(QByteArray(441 * 4, '\1'));
        // The last block arrives four days after the start and still goes into the first file.
        m_clock->now = m_clock->now.addDays(1);
    }
    recorder.stop();
    QCOMPARE(started.count(), 1);
    QStringList lines;
    for (const auto &args : log)
        lines << args.at(0).toString();
    // Without a split there is no planned end, so the first line carries no time.
    QCOMPARE(lines, QStringList({QStringLiteral("Recording started (manual)"),
                                 QStringLiteral("Recording stopped")}));
}

// The time code shows whole seconds: the recorder wakes for it once a second, on the second,
// not five times a second.
void RecorderTest::elapsedToldOnWholeSeconds()
{
    Recorder::Options o = options();
    o.createCapture = [] { return new StandInCapture; };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy ticks(&recorder, &Recorder::elapsedChanged);
    // The injected clock stands still in this test, so the ticks show that elapsed time is not
    // measured with it.
    QVERIFY(recorder.start());
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 5000);
    // A late timer only makes these larger.
    QVERIFY2(ticks.at(0).at(0).toLongLong() >= 1000,
             qPrintable(QString::number(ticks.at(0).at(0).toLongLong())));
    QVERIFY(ticks.at(1).at(0).toLongLong() >= 2000);
    recorder.stop();
}

void RecorderTest::startAndStopAreIdempotent()
{
    Recorder::Options o = options();
    int built = 0;
    o.createCapture = [&built] {
        ++built;
        return new StandInCapture;
    };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy changed(&recorder, &Recorder::recordingChanged);
    // Stopping a recorder that was never started must stay silent, even with a reason given.
    recorder.stop(QStringLiteral("nothing to stop"));
    QCOMPARE(log.count(), 0);
    QVERIFY(recorder.start());
    const int lines = log.count();
    // A second start() reports success but neither logs again nor builds another capture.
    QVERIFY(recorder.start());
    QCOMPARE(log.count(), lines);
    QCOMPARE(built, 1);
    recorder.stop();
    recorder.stop();
    // One change to recording and one back; the second stop() adds none.
    QCOMPARE(changed.count(), 2);
    QVERIFY(!recorder.isRecording());
    QCOMPARE(recorder.elapsedMs(), 0);
}

void RecorderTest::emptyFileRule()
{
    // Declared before the recorder, which holds a pointer to it, so it is destroyed after it.
    ArchiveIndex index;
    index.setFolder(m_config.folder);
    Recorder::Options o = options();
    o.createCapture = [] { return new StandInCapture; };
    Recorder recorder(&index, m_config, m_capture, o);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    QVERIFY(recorder.start());
    // Kept while the file is still current, to look for it after the stop.
    const QString wav = recorder.currentFile();
    recorder.stop();
    // Header only: no audio, so neither catalogued nor left behind for the next start to find.
    QCOMPARE(finished.count(), 0);
    QVERIFY(!QFileInfo::exists(wav));
    QVERIFY(index.findAt(m_clock->now).path.isEmpty());

    // A file with nothing in it at all is removed.
    o.createEncoder = [](const EncoderOptions &) {
        // Unlike WavEncoder, which leaves a 44-byte header, this one creates a file of zero bytes
        // and accepts blocks without storing them.
        struct Nothing : Encoder
        {
            bool open(const QString &path, const AudioFormat &) override
            {
                m_path = path;
                QFile f(path);
                // The local QFile closes on return and leaves the empty file on disk; m_open then
                // only plays the part of an open writer.
                return m_open = f.open(QIODevice::WriteOnly);
            }
            bool write(const QByteArray &) override { return m_open; }
            void close() override { m_open = false; }
            bool isOpen() const override { return m_open; }
            QString fileExtension() const override { return QStringLiteral("raw"); }
            bool m_open = false;
        };
        return static_cast<Encoder *>(new Nothing);
    };
    Recorder second(&index, m_config, m_capture, o);
    QVERIFY(second.start());
    const QString empty = second.currentFile();
    // Shows that the file did exist, so its absence after stop() means it was removed.
    QVERIFY(QFileInfo::exists(empty));
    second.stop();
    QVERIFY(!QFileInfo::exists(empty));
}

void RecorderTest::folderFailure()
{
    const QString file = m_dir->filePath(QStringLiteral("plain"));
    // A plain file in place of a parent directory makes creation fail for every user, which mere
    // permissions would not do for root.
    QVERIFY(writeFile(file, "x"));
    m_config.folder = file + QStringLiteral("/rec");
    Recorder::Options o = options();
    int built = 0;
    o.createCapture = [&built] {
        ++built;
        return new StandInCapture;
    };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    // False only says that this attempt failed; the recorder goes on trying until stop().
    QVERIFY(!recorder.start());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("Cannot create the output folder: ") + file + QStringLiteral("/rec"));
    // Tried again until stopped; the same error is counted, not shown again.
    QVERIFY(recorder.isRetrying());
    QVERIFY(!recorder.isWriting());
    // Found by object name among the recorder's children, so renaming the timer or changing its
    // parent breaks this test.
    const auto *retry = recorder.findChild<QTimer *>(QStringLiteral("recorderRetry"));
    QVERIFY(retry);
    // The first retry comes at once and fails too, and only then is the pause one second. Waiting
    // for this state means the second failure has happened.
    QTRY_VERIFY_WITH_TIMEOUT(retry->isActive() && retry->interval() == 1000, 2000);
    QCOMPARE(errors.count(), 1);
    // Stopped within that second, before a third attempt could raise the repeat count above 1.
    recorder.stop(QStringLiteral("manual"));
    QVERIFY(!recorder.isRecording());
    QVERIFY(!retry->isActive());
    const QStringList lines = texts(log);
    QCOMPARE(lines.count(QStringLiteral("Trying to record again now")), 1);
    QCOMPARE(lines.count(QStringLiteral("The last error occurred 1 more time(s)")), 1);
    QCOMPARE(lines.last(), QStringLiteral("Recording stopped (manual)"));
    // The folder is checked first, so no audio device is touched while there is nowhere to write.
    QCOMPARE(built, 0);
}

void RecorderTest::encoderOpenFailure()
{
    m_config.folder = QStringLiteral("/proc/self"); // exists, takes no new files
    Recorder::Options o = options();
    int built = 0;
    o.createCapture = [&built] {
        ++built;
        return new StandInCapture;
    };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    // A file that cannot be opened must not use up a number.
    const int serial = recorder.serial();
    QVERIFY(!recorder.start());
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("Cannot start encoding: ")));
    // Longer than the bare prefix, so a cause from the encoder follows it, whatever its wording.
    QVERIFY(errors.at(0).at(0).toString().size() >
            QStringLiteral("Cannot start encoding: ").size());
    QCOMPARE(recorder.serial(), serial);
    // The writer is opened before the capture is built, so a failure here never starts the source.
    QCOMPARE(built, 0);
    QVERIFY(recorder.isRetrying());
    recorder.stop();
    QVERIFY(!recorder.isRecording());
}

void RecorderTest::captureFailureStopsCleanly()
{
    ArchiveIndex index;
    index.setFolder(m_config.folder);
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    Recorder recorder(&index, m_config, m_capture, o);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    QSignalSpy changed(&recorder, &Recorder::recordingChanged);
    QVERIFY(recorder.start());
    // Kept only to compare addresses later; it is not used as an object after the failure.
    StandInCapture *first = source;
    source->deliver(QByteArray(kRate * 4, '\1'));
    source->fail(QStringLiteral("device unplugged"));
    // The two states part here: nothing is being written, yet to the outside the recording goes on
    // until stop().
    QVERIFY(!recorder.isWriting());
    QVERIFY(recorder.isRecording());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("device unplugged"));
    QCOMPARE(texts(log).mid(texts(log).size() - 2),
             QStringList({QStringLiteral("Recording stopped (capture error)"),
                          QStringLiteral("Trying to record again now")}));
    QCOMPARE(finished.count(), 1);
    const RecordInfo info = finished.at(0).at(0).value<RecordInfo>();
    // 44100 frames at 44100 Hz. The size below is the 44-byte header plus 176400 bytes of data.
    QCOMPARE(info.durationMs, 1000);
    QCOMPARE(info.bytes, 44 + kRate * 4);
    QVERIFY(!info.inProgress);
    // The audio from before the fault is a regular recording and is catalogued at once, not when
    // the recorder is stopped.
    QCOMPARE(index.records().size(), 1);

    // Resumed at once, into a new file, with the gap told; the state seen by others never
    // left "recording".
    QTRY_VERIFY_WITH_TIMEOUT(recorder.isWriting(), 2000);
    // A fresh capture is built for the new attempt; the failed one is not started again.
    QVERIFY(source != first);
    QCOMPARE(changed.count(), 1);
    source->deliver(QByteArray(kRate * 4, '\1'));
    QVERIFY(texts(log).last().startsWith(QStringLiteral("Recording resumed after a gap of ")));
    // A second fault soon after climbs the ladder: a pause of a second.
    source->fail(QStringLiteral("device unplugged"));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(texts(log).last(), QStringLiteral("Trying to record again in 1 second(s)"));
    // Stopped during the pause. Both files hold audio, so both are catalogued, and only now is the
    // second change of state told.
    recorder.stop(QStringLiteral("manual"));
    QCOMPARE(index.records().size(), 2);
    QCOMPARE(changed.count(), 2);
}

void RecorderTest::writeFailureStopsCleanly()
{
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    o.createEncoder = [](const EncoderOptions &) {
        // Built anew for each file, so the file opened after the failure starts counting its
        // writes from zero.
        return static_cast<Encoder *>(new FailingEncoder(3));
    };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy errors(&recorder, &Recorder::errorOccurred);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    QVERIFY(recorder.start());
    for (int i = 0; i < 3; ++i)
        source->deliver(QByteArray(4410 * 4, '\1'));
    // Checked right after the third block, with no event loop in between: the failure is handled
    // inside deliver().
    QVERIFY(!recorder.isWriting());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Write failed: disk on fire"));
    QVERIFY(texts(log).contains(QStringLiteral("Recording stopped (write error)")));
    QCOMPARE(finished.count(), 1);
    // Two blocks of 100 ms; the refused third one is not counted.
    QCOMPARE(finished.at(0).at(0).value<RecordInfo>().durationMs, 200);
    // Starting again does need the event loop, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.isWriting(), 2000);
    recorder.stop();
}

void RecorderTest::splitsAreGapless_data()
{
    // The codec travels through the data table as an int and is cast back in the test.
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("stall");
    QTest::newRow("wav") << int(Codec::Wav) << false;
    QTest::newRow("flac") << int(Codec::Flac) << false;
    QTest::newRow("wav, GUI thread stalled") << int(Codec::Wav) << true;
    QTest::newRow("flac, GUI thread stalled") << int(Codec::Flac) << true;
}

void RecorderTest::splitsAreGapless()
{
    QFETCH(int, codec);
    QFETCH(bool, stall);
    m_config.encoder.codec = Codec(codec);
    // 220500 frames, well past 65536, so the right channel of the counter is exercised too.
    const qint64 frames = qint64(kRate) * 5;
    const QString signal = signalFile(frames);
    QVERIFY(!signal.isEmpty());

    // Collects the same blocks the recorder receives. The files are compared with these, not only
    // with the signal, so a loss in capture can be told from a loss at a split.
    QByteArray captured;
    Recorder::Options o = options();
    o.createCapture = [&captured] {
        auto *c = new QtAudioCapture(PulseFixture::sourceName().toUtf8());
        // Connected before the recorder gets the capture, so the very first block is collected
        // too.
        QObject::connect(c, &AudioCapture::dataReady,
                         [&captured](const QByteArray &b) { captured += b; });
        return static_cast<AudioCapture *>(c);
    };
    ArchiveIndex index;
    index.setFolder(m_config.folder);
    Recorder recorder(&index, m_config, m_capture, o);
    QSignalSpy started(&recorder, &Recorder::fileStarted);
    QSignalSpy finished(&recorder, &Recorder::fileFinished);
    QVERIFY(recorder.start());
    // Playback starts only once audio is arriving; otherwise the first frames of the counter could
    // be missed.
    QTRY_VERIFY_WITH_TIMEOUT(captured.size() > 0, 10000);

    std::unique_ptr<QProcess> player = m_pulse.play(signal, PulseFixture::sinkName(), 250);
    QVERIFY(player && player->state() == QProcess::Running);
    // Three splits while the signal plays, each at the next block after the clock passes a split
    // point.
    for (int split = 1; split <= 3; ++split) {
        const qint64 before = captured.size();
        QTRY_VERIFY_WITH_TIMEOUT(captured.size() >= before + kRate * 4,
                                 10000); // about a second later
        if (stall && split == 2)
            QThread::msleep(2000); // the GUI thread busy elsewhere: the point of this case
        // Each hour's step passes one aligned point, so each round adds exactly one file: started
        // is 2, 3 and then 4.
        m_clock->now = m_clock->now.addSecs(3600);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), split + 1, 10000);
    }
    QVERIFY(player->state() == QProcess::NotRunning || player->waitForFinished(20000));
    // Let the tail of the signal and some silence arrive.
    QTRY_VERIFY_WITH_TIMEOUT(firstCounterFrame(captured) >= 0 &&
                                 captured.size() / 4 >=
                                     firstCounterFrame(captured) + frames + kRate / 5,
                             10000);
    recorder.stop();
    // stop() returns only when all writers are done, so the files read below are complete.
    QCOMPARE(recorder.pendingFiles(), 0);

    // Checked first: if the capture itself lost frames, the test fails here and the splits are not
    // blamed.
    QCOMPARE(counterProblem(captured, frames), QString());
    QCOMPARE(finished.count(), 4);
    QByteArray joined;
    // The order of fileStarted is the order of the audio, which joining the files depends on.
    for (const auto &args : started) {
        const QString path = args.at(0).toString();
        QVERIFY2(path.endsWith(Codec(codec) == Codec::Wav ? QLatin1String(".wav")
                                                          : QLatin1String(".flac")),
                 qPrintable(path));
        const QByteArray pcm = decode(path);
        QVERIFY2(!pcm.isEmpty(), qPrintable(path));
        joined += pcm;
    }
    // The sizes come first, as two numbers say more in a failure than the unequal bytes checked
    // next.
    QCOMPARE(joined.size(), captured.size());
    QVERIFY(joined == captured);
    QCOMPARE(counterProblem(joined, frames), QString());
    // Every file reached the index, with its size on disk.
    QCOMPARE(index.records().size(), 4);
    for (const auto &args : finished) {
        const RecordInfo info = args.at(0).value<RecordInfo>();
        // For FLAC the size is known only after ffmpeg has finished the file, so a value taken too
        // early would differ.
        QCOMPARE(info.bytes, QFileInfo(info.path).size());
    }
}

void RecorderTest::wavLimitContinuesInNextFile()
{
    // With time splits off, only the size limit can begin a new file.
    m_config.splitMinutes = 0;
    const qint64 limit = qint64(kRate) * 4; // one second of stereo
    // 3.5 seconds, so the signal alone fills three files and part of a fourth.
    const qint64 frames = qint64(kRate) * 3 + kRate / 2;
    const QString signal = signalFile(frames);
    QByteArray captured;
    Recorder::Options o = options();
    o.wavDataLimit = limit;
    o.createCapture = [&captured] {
        auto *c = new QtAudioCapture(PulseFixture::sourceName().toUtf8());
        QObject::connect(c, &AudioCapture::dataReady,
                         [&captured](const QByteArray &b) { captured += b; });
        return static_cast<AudioCapture *>(c);
    };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy started(&recorder, &Recorder::fileStarted);
    QVERIFY(recorder.start());
    QTRY_VERIFY_WITH_TIMEOUT(captured.size() > 0, 10000);
    std::unique_ptr<QProcess> player = m_pulse.play(signal, PulseFixture::sinkName(), 250);
    QVERIFY(player->state() == QProcess::NotRunning || player->waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(firstCounterFrame(captured) >= 0 &&
                                 captured.size() / 4 >=
                                     firstCounterFrame(captured) + frames + kRate / 5,
                             10000);
    recorder.stop();

    QVERIFY(started.count() >= 4);
    QByteArray joined;
    for (int i = 0; i < started.count(); ++i) {
        const QString path = started.at(i).at(0).toString();
        const QByteArray file = readAll(path);
        // Offset 40 holds the size of the data chunk. It must match the bytes that follow, so
        // every file has a finished header, also those closed at the limit.
        const quint32 dataSize = qFromLittleEndian<quint32>(file.constData() + 40);
        QCOMPARE(qint64(dataSize), qint64(file.size()) - 44);
        // All files but the last are filled to the byte. A block that crosses the limit is
        // therefore cut in two, not moved whole into the next file.
        if (i + 1 < started.count())
            QCOMPARE(qint64(dataSize), limit);
        else
            QVERIFY(qint64(dataSize) <= limit);
        joined += file.mid(44);
    }
    // Same moment, so the later names are made unique.
    QVERIFY(started.at(1).at(0).toString().endsWith(QStringLiteral("_01.wav")));
    // No byte may be lost or doubled where a block was cut.
    QVERIFY(joined == captured);
    QCOMPARE(counterProblem(joined, frames), QString());
}

void RecorderTest::fileNamedAfterTheWriterBuilt()
{
    // MP3 is asked for but the factory below returns a WAV writer, so the extension has to come
    // from the writer and not from the codec.
    m_config.encoder.codec = Codec::Mp3;
    StandInCapture *source = nullptr;
    Recorder::Options o = options();
    o.createCapture = [&source] { return source = new StandInCapture; };
    // What the factory builds when ffmpeg is missing.
    o.createEncoder = [](const EncoderOptions &) { return static_cast<Encoder *>(new WavEncoder); };
    Recorder recorder(nullptr, m_config, m_capture, o);
    QSignalSpy log(&recorder, &Recorder::logMessage);
    QVERIFY(recorder.start());
    QVERIFY(recorder.currentFile().endsWith(QStringLiteral(".wav")));
    source->deliver(QByteArray(441 * 4, '\1'));
    m_clock->now = m_clock->now.addSecs(3600);
    source->deliver(QByteArray(441 * 4, '\1'));
    // The file after a split goes through the same naming, so it is checked as well.
    QVERIFY(recorder.currentFile().endsWith(QStringLiteral(".wav")));
    recorder.stop();
    int notices = 0;
    for (const auto &args : log)
        notices += args.at(0).toString().contains(QStringLiteral("ffmpeg was not found")) ? 1 : 0;
    // Two files were opened, but the user is told of the replacement only once.
    QCOMPARE(notices, 1);
}

// Provides the application object whose event loop the timers and the QTRY waits of these tests
// rely on.
QTEST_MAIN(RecorderTest)
#include "tst_recorder.moc"
