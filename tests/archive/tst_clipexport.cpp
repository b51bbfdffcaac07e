// Clips cut from a real archive: three files written by the recorder's own writers (a split
// between the first two, a stop and a restart before the third), catalogued and accounted for
// in the ledger through the real classes with an injected clock. Each frame of the sources
// carries its running number, so the clip shows where every frame came from: cut to the
// frame, contiguous across the split, the gap silence of its exact length; the manifest's
// hashes against the real sha256sum.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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

#include <atomic>
#include <functional>
#include <memory>

#include "archive/archivehasher.h"
#include "archive/archiveindex.h"
#include "archive/clipexporter.h"
#include "archive/coverageledger.h"
#include "buildconfig.h"
#include "encoding/flacencoder.h"
#include "encoding/wavencoder.h"
#include "files.h"

namespace {

// The fixture plays a short recording session against a settable clock: makeArchive drives the
// ledger and the catalogue through start, split, stop and restart, and writes PCM made by counter
// at the points where a file ends. The export tests cut a range from that folder, some after
// spoiling one thing, and compare the clip, its manifest or the error with positions worked out
// here by hand. The plan test needs no files and feeds coverage straight to ClipExporter::plan. At
// 8000 Hz a millisecond is exactly 8 frames, so the positions of the real clip need no rounding.
constexpr int kRate = 8000;
// A frame is two 16-bit samples, 4 bytes; the byte offsets with a plain factor of 4 below depend
// on it.
constexpr int kChannels = 2;
const QDate kDay(2026, 5, 12); // summer time in Europe/Berlin: UTC+2

QDateTime at(int h, int m, int s, int ms = 0)
{
    return QDateTime(kDay, QTime(h, m, s, ms));
}

// Frame g of the recording: its number on the left, the same shifted by half the range on the
// right, both as 16-bit counters.
qint16 left(qint64 g)
{
    // The number repeats after 65536 frames, 8.192 s at this rate. Values above 32767 become
    // negative, so 40000 is stored as -25536.
    return qint16(quint16(g & 0xFFFF));
}
qint16 right(qint64 g)
{
    // Half the range away from the left, so the two sides are never both zero: frame 0 holds 0 and
    // -32768. A counted frame can therefore not pass for silence in firstMismatch.
    return qint16(quint16((g + 0x8000) & 0xFFFF));
}

QByteArray counter(qint64 first, qint64 frames)
{
    QByteArray pcm(qsizetype(frames * 2 * kChannels), Qt::Uninitialized);
    char *d = pcm.data();
    for (qint64 i = 0; i < frames; ++i) {
        // Interleaved and little-endian, left before right, the same layout as the s16le that
        // decode asks for.
        qToLittleEndian<qint16>(left(first + i), d + 4 * i);
        qToLittleEndian<qint16>(right(first + i), d + 4 * i + 2);
    }
    return pcm;
}

QByteArray decode(const QString &path)
{
    QProcess p;
    // The output is forced to the rate and channel count of the fixture, so the result can be
    // indexed in 4-byte frames. The -nostdin option keeps ffmpeg from reading the test's own
    // input.
    p.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
            {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
             QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("s16le"),
             QStringLiteral("-ar"), QString::number(kRate), QStringLiteral("-ac"),
             QString::number(kChannels), QStringLiteral("pipe:1")});
    // A failed or unfinished run gives an empty array, which the length checks in
    // acrossFilesAndAGap then reject.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Where the first frame of [from, from + frames) of the clip differs from the counter that
// starts at `first` (or from silence when first < 0); -1 when none does.
qint64 firstMismatch(const QByteArray &pcm, qint64 from, qint64 frames, qint64 first)
{
    // Reads without a bounds check, so the clip's length has to be compared first. The result
    // counts from the clip's start, not from the start of the piece.
    for (qint64 i = 0; i < frames; ++i) {
        const char *d = pcm.constData() + 4 * (from + i);
        const qint16 l = qFromLittleEndian<qint16>(d);
        const qint16 r = qFromLittleEndian<qint16>(d + 2);
        const bool ok =
            first < 0 ? l == 0 && r == 0 : l == left(first + i) && r == right(first + i);
        if (!ok)
            return from + i;
    }
    return -1;
}

// The archive: A from 10:00:00.250 to the split at 10:01, B to the operator's stop at 10:02,
// C from the restart at 10:02:30 to 10:03:30. A and B continue one count, C starts another.
constexpr qint64 kFramesA = 59750 * kRate / 1000;
// B's numbers run from 478000, the length of A, to 957999.
constexpr qint64 kFramesB = 60 * kRate;
constexpr qint64 kFramesC = 60 * kRate;
// Away from B's last number, 957999, and also after the wrap at 65536 (16960 against 40495), so C
// cannot look like a continuation of B.
constexpr qint64 kFirstC = 1000000;

// What the tests need to find the files again; the index and the ledger that filled the folder end
// with makeArchive, and later readers start from the disk.
struct Archive
{
    QString folder;
    QString nameA, nameB, nameC;
};

bool writeSource(const QString &path, const QString &suffix, const QByteArray &pcm)
{
    std::unique_ptr<Encoder> encoder;
    if (suffix == QLatin1String("flac"))
        encoder = std::make_unique<FlacEncoder>();
    else if (suffix == QLatin1String("mp3"))
        encoder.reset(Encoder::create(EncoderOptions{Codec::Mp3, 64, 3}));
    else
        encoder = std::make_unique<WavEncoder>();
    if (!encoder->open(path, AudioFormat{kRate, kChannels}))
        return false;
    // In blocks, as the recorder hands them over.
    const qsizetype block = kRate / 10 * 2 * kChannels;
    // Goes 3200 bytes, or 800 frames, at a time. A's 478000 frames are not a multiple of that, so
    // mid cuts its last block to 400 frames.
    for (qsizetype pos = 0; pos < pcm.size(); pos += block) {
        if (!encoder->write(pcm.mid(pos, block)))
            return false;
    }
    encoder->close();
    // Asked only after close, since finishing the file can fail too.
    return encoder->errorString().isEmpty();
}

Archive makeArchive(const QString &folder, const QString &suffix)
{
    Archive a{folder, QStringLiteral("20260512-100000.") + suffix,
              QStringLiteral("20260512-100100.") + suffix,
              QStringLiteral("20260512-100230.") + suffix};
    QDateTime now = at(9, 59, 50);
    // Index and ledger follow one clock: the index reads now through this reference, and the
    // ledger is handed the same value in its calls.
    ArchiveIndex index(nullptr, [&now] { return now; });
    index.setFolder(folder);
    CoverageLedger ledger(folder);
    const auto runTo = [&](const QDateTime &t) {
        // Ticks every ten seconds on the way, then once at t itself. From 10:00:00.250 to 10:01
        // that means 10:00:10.250 up to 10:00:50.250, and then 10:01:00. A target earlier than now
        // would set the clock back.
        while (now.addSecs(10) <= t) {
            now = now.addSecs(10);
            ledger.tick(now);
        }
        now = t;
        ledger.tick(now);
    };
    const auto catalogue = [&](const QString &name, const QDateTime &start, qint64 frames,
                               bool hashed) {
        // Size and hash are read from the disk, so the file must be written and closed before this
        // is called. The duration comes from the frames: 478000 give 59750 ms.
        RecordInfo r;
        r.fileName = name;
        r.path = QDir(folder).filePath(name);
        r.start = start;
        r.durationMs = frames * 1000 / kRate;
        r.bytes = QFileInfo(r.path).size();
        if (hashed)
            r.sha256 = archivehash::hashFile(r.path).sha256;
        index.addOrUpdate(r);
    };

    ledger.programStarted(now);
    runTo(at(10, 0, 0, 250));
    ledger.recordingStarted(now, QStringLiteral("schedule"));
    // The ledger hears of a file when it opens, while the audio is written in one go at the moment
    // the file ends.
    ledger.fileOpened(now, a.nameA);
    runTo(at(10, 1, 0));
    writeSource(QDir(folder).filePath(a.nameA), suffix, counter(0, kFramesA));
    catalogue(a.nameA, at(10, 0, 0, 250), kFramesA, true);
    // No stop comes before the second file. This makes 10:01 a split inside one recording, while
    // the stop at 10:02 leaves a gap with the operator as its reason.
    ledger.fileOpened(now, a.nameB);
    runTo(at(10, 2, 0));
    ledger.recordingStopped(now, StopCause::Operator);
    writeSource(QDir(folder).filePath(a.nameB), suffix, counter(kFramesA, kFramesB));
    catalogue(a.nameB, at(10, 1, 0), kFramesB, true);
    runTo(at(10, 2, 30));
    ledger.recordingStarted(now);
    ledger.fileOpened(now, a.nameC);
    runTo(at(10, 3, 30));
    ledger.recordingStopped(now, StopCause::Schedule);
    writeSource(QDir(folder).filePath(a.nameC), suffix, counter(kFirstC, kFramesC));
    // The last file is catalogued before its hash was taken.
    catalogue(a.nameC, at(10, 2, 30), kFramesC, false);
    return a;
}

// The range every clip below is cut from: inside A, over the split, the gap, into C.
const QDateTime kFrom = at(10, 0, 12, 345);
const QDateTime kTo = at(10, 3, 5, 678);
// Later than the last recording, so the whole range lies in the past of the export.
const QDateTime kNow = at(10, 10, 0);
// From kFrom to kTo are 173.333 s, 1386664 frames. The pieces must add up to it: 381240 from A,
// 480000 for all of B, 240000 of gap and 285424 from C.
constexpr qint64 kClipFrames = 173333 * kRate / 1000;
// Where A's piece begins inside A: the ledger's start to the millisecond, not the catalogue's
// whole second.
constexpr qint64 kStartInA = (12345 - 250) * kRate / 1000;
// From 12.345 s to the end of A at 60 s are 47655 ms, 381240 frames. Together with the 96760
// frames skipped before them this is the whole of A, 478000.
constexpr qint64 kFramesFromA = (60000 - 12345) * kRate / 1000;
constexpr qint64 kGapFrames = 30 * kRate;
// From C's start at 10:02:30 to kTo at 10:03:05.678.
constexpr qint64 kFramesFromC = 35678 * kRate / 1000;

QJsonObject readJson(const QString &path)
{
    // Text that does not parse gives an empty object, and the comparisons then fail on the values
    // it lacks.
    return QJsonDocument::fromJson(readAll(path)).object();
}

} // namespace

class ClipExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void planTouchesAtEveryRate_data();
    void planTouchesAtEveryRate();
    void acrossFilesAndAGap_data();
    void acrossFilesAndAGap();
    void errors_data();
    void errors();
    void cancelLeavesNothing();
    void runnerDeliversOnItsThread();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ClipExportTest::initTestCase()
{
    // This process only; before its first local time.
    qputenv("TZ", "Europe/Berlin");
    // 7200 s is UTC+2; the UTC and local times expected in the manifest rest on this offset.
    QCOMPARE(at(10, 0, 0).offsetFromUtc(), 7200);
    QVERIFY(!ClipExportOptions().ffmpegProgram.isEmpty());
}

void ClipExportTest::init()
{
    // A new folder for each test and row; replacing the pointer removes the old one with its
    // archive and clips.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ClipExportTest::planTouchesAtEveryRate_data()
{
    QTest::addColumn<int>("rate");
    // 8 and 48 kHz have whole frames in a millisecond, 8 and 48 of them. 11.025 and 44.1 kHz do
    // not, and there the rounding decides where a piece begins.
    QTest::newRow("8 kHz") << 8000;
    QTest::newRow("11.025 kHz") << 11025;
    QTest::newRow("44.1 kHz") << 44100;
    QTest::newRow("48 kHz") << 48000;
}

// At rates whose frames do not fall on milliseconds: the pieces touch frame to frame and add up
// to the clip; an outage recorded as silence stays in its file's take; what the coverage does
// not cover is a gap; each take starts in its file where its time says.
void ClipExportTest::planTouchesAtEveryRate()
{
    QFETCH(int, rate);
    using Kind = CoverageSegment::Kind;
    const auto seg = [](qint64 from, qint64 to, Kind kind, const QString &file,
                        GapReason reason = GapReason::None) {
        CoverageSegment s;
        s.fromMs = from;
        s.toMs = to;
        s.kind = kind;
        s.file = file;
        s.reason = reason;
        return s;
    };
    const qint64 t0 = 1'000'000'000'000;
    // The three segments of A follow one another, the second filled with silence, and must become
    // one take. The listed gap and the stretch about which nothing is said stay two pieces, each
    // with its own reason. The result is A, B, gap, gap, C.
    const QList<CoverageSegment> coverage = {
        seg(t0, t0 + 1001, Kind::Recorded, "A"),
        seg(t0 + 1001, t0 + 2003, Kind::SilenceFilled, "A"),
        seg(t0 + 2003, t0 + 3007, Kind::Recorded, "A"),
        seg(t0 + 3007, t0 + 4011, Kind::Recorded, "B"),
        seg(t0 + 4011, t0 + 5013, Kind::Gap, QString(), GapReason::CaptureError),
        // Nothing about [5013, 6017).
        seg(t0 + 6017, t0 + 9000, Kind::Recorded, "C"),
    };
    // When each file begins: A 333 ms before t0, so that its take starts inside the file; B
    // together with its segment; C 17 ms before its segment.
    const QHash<QString, qint64> starts = {{"A", t0 - 333}, {"B", t0 + 3007}, {"C", t0 + 6000}};
    const qint64 from = t0 + 17;
    const qint64 to = t0 + 8123;
    const ClipPlan plan = ClipExporter::plan(coverage, from, to, rate, starts);
    // Rounds half up to the nearest frame, counted from the clip's start. The clip's 8106 ms are
    // 89368.65 frames at 11025 Hz, so 89369. Bounds rounded this way do not pile up errors: at
    // 44100 Hz the stretch from 3994 to 4996 ms is 220324 - 176135 = 44189 frames, while its 1002
    // ms rounded alone would give 44188.
    const auto frameAt = [&](qint64 t) { return ((t - from) * rate + 500) / 1000; };
    QCOMPARE(plan.frames, frameAt(to));
    QCOMPARE(plan.pieces.size(), 5);
    qint64 next = 0;
    for (const ClipPlan::Piece &p : plan.pieces) {
        // The recorded flag decides which half of a piece holds its numbers, the take or the gap.
        const qint64 start = p.recorded ? p.take.clipStartFrame : p.gap.clipStartFrame;
        QCOMPARE(start, next);
        // Carries the end of this piece to the next round, where a hole or an overlap of a single
        // frame fails the comparison.
        next += p.recorded ? p.take.frames : p.gap.frames;
    }
    QCOMPARE(next, plan.frames);

    const ClipPlan::Piece &a = plan.pieces.at(0);
    QVERIFY(a.recorded);
    QCOMPARE(a.fileName, QStringLiteral("A"));
    QCOMPARE(a.take.toMs, t0 + 3007);
    // From A's start at t0 - 333 to the clip's start at t0 + 17 are 350 ms: 3858.75 frames at
    // 11025 Hz, rounded to 3859.
    QCOMPARE(a.take.fileStartFrame, (350 * qint64(rate) + 500) / 1000);
    QCOMPARE(plan.pieces.at(1).fileName, QStringLiteral("B"));
    QCOMPARE(plan.pieces.at(1).take.fileStartFrame, qint64(0));
    QCOMPARE(plan.pieces.at(2).gap.reason, GapReason::CaptureError);
    QCOMPARE(plan.pieces.at(3).gap.reason, GapReason::NoRecord);
    QCOMPARE(plan.pieces.at(3).gap.fromMs, t0 + 5013);
    QCOMPARE(plan.pieces.at(3).gap.toMs, t0 + 6017);
    QCOMPARE(plan.pieces.at(4).fileName, QStringLiteral("C"));
    // C's take begins at t0 + 6017, 17 ms into the file: 749.7 frames at 44100 Hz, rounded to 750.
    QCOMPARE(plan.pieces.at(4).take.fileStartFrame, (17 * qint64(rate) + 500) / 1000);
    // The clip ends inside C, whose segment runs on to t0 + 9000, so the take is cut at the clip's
    // end.
    QCOMPARE(plan.pieces.at(4).take.toMs, to);
}

void ClipExportTest::acrossFilesAndAGap_data()
{
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("out");
    // Lossless both ways: every frame's count checked. A lossy source: every frame against
    // ffmpeg's own decoding of it. A lossy clip: its length.
    QTest::newRow("wav to wav") << QStringLiteral("wav") << QStringLiteral("clip.wav");
    QTest::newRow("wav to flac") << QStringLiteral("wav") << QStringLiteral("clip.flac");
    QTest::newRow("flac to flac") << QStringLiteral("flac") << QStringLiteral("clip.flac");
    QTest::newRow("flac to wav") << QStringLiteral("flac") << QStringLiteral("clip.wav");
    QTest::newRow("mp3 to wav") << QStringLiteral("mp3") << QStringLiteral("clip.wav");
    QTest::newRow("wav to mp3") << QStringLiteral("wav") << QStringLiteral("clip.mp3");
}

void ClipExportTest::acrossFilesAndAGap()
{
    QFETCH(QString, sources);
    QFETCH(QString, out);
    if (sources == QLatin1String("flac") || out.endsWith(QLatin1String(".flac"))) {
        if (!FlacEncoder::isSupported())
            QSKIP("built without libFLAC");
    }
    // The archive is a subfolder, so the clip and its manifests are written beside it and not
    // among its files.
    const QString folder = m_dir->filePath(QStringLiteral("archive"));
    QVERIFY(QDir().mkpath(folder));
    const Archive a = makeArchive(folder, sources);
    const QString outPath = m_dir->filePath(out);

    const ClipExportResult r =
        exportClip(folder, QStringLiteral("Radio Test 99.1"), kFrom, kTo, outPath, {}, kNow);
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    QCOMPARE(r.frames, kClipFrames);
    QCOMPARE(r.sampleRate, kRate);
    QCOMPARE(r.channels, kChannels);

    const QByteArray pcm = decode(outPath);
    const qint64 frames = pcm.size() / (2 * kChannels);
    // A lossy clip keeps its length to the frame through the encoder's gapless tag.
    QCOMPARE(frames, kClipFrames);
    if (out.endsWith(QLatin1String(".flac"))) {
        // STREAMINFO, rewritten once the rest is written: the length and the MD5 of the samples
        // (for 16 bits, of the decoded PCM's bytes), which decoders check the file against.
        QFile file(outPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The marker takes 4 bytes and the block header another 4; the 34 bytes of STREAMINFO
        // follow.
        const QByteArray head = file.read(8 + 34);
        QVERIFY(head.startsWith("fLaC"));
        const auto *info = reinterpret_cast<const uchar *>(head.constData()) + 8;
        // The total is a 36-bit big-endian number: the low half of byte 13, then bytes 14 to 17.
        // The expected 1386664 is 0x1528A8, so the last three bytes are 15 28 A8 and the higher
        // bits are zero.
        qint64 total = info[13] & 0x0F;
        for (int i = 14; i < 18; ++i)
            total = (total << 8) | info[i];
        QCOMPARE(total, kClipFrames);
        // The MD5 fills the last 16 bytes of the block, from byte 18 on.
        QCOMPARE(head.mid(8 + 18, 16).toHex(),
                 QCryptographicHash::hash(pcm, QCryptographicHash::Md5).toHex());
    }
    // The pieces begin in the clip at 0 for A, 381240 for B, 861240 for the gap and 1101240 for C.
    const qint64 startB = kFramesFromA;
    const qint64 startGap = startB + kFramesB;
    const qint64 startC = startGap + kGapFrames;
    QCOMPARE(startC + kFramesFromC, kClipFrames);
    if (sources == QLatin1String("mp3")) {
        // Decodes the whole source first and cuts afterwards, at 4 bytes a frame, so that the
        // lossy stream is decoded from its start and not from somewhere in the middle.
        const auto piece = [&](const QString &name, qint64 from, qint64 frames) {
            return decode(QDir(folder).filePath(name)).mid(from * 4, frames * 4);
        };
        const QByteArray expected = piece(a.nameA, kStartInA, kFramesFromA) +
                                    piece(a.nameB, 0, kFramesB) + QByteArray(kGapFrames * 4, 0) +
                                    piece(a.nameC, 0, kFramesFromC);
        QCOMPARE(expected.size(), pcm.size());
        QVERIFY(pcm == expected);
    } else if (!out.endsWith(QLatin1String(".mp3"))) {
        // The clip's first frame must carry the number 96760, which A holds 12.095 s after its own
        // start.
        QCOMPARE(firstMismatch(pcm, 0, kFramesFromA, kStartInA), qint64(-1));
        // Over the split the count goes on.
        QCOMPARE(firstMismatch(pcm, startB, kFramesB, kFramesA), qint64(-1));
        // The negative start asks firstMismatch for silence in place of a count.
        QCOMPARE(firstMismatch(pcm, startGap, kGapFrames, -1), qint64(-1));
        QCOMPARE(firstMismatch(pcm, startC, kFramesFromC, kFirstC), qint64(-1));
    }

    // The manifest lies in the clip's folder and takes its name, with the extension replaced.
    QCOMPARE(r.manifestJsonPath, m_dir->filePath(QStringLiteral("clip.manifest.json")));
    const QJsonObject m = readJson(r.manifestJsonPath);
    QCOMPARE(m.value("station").toString(), QStringLiteral("Radio Test 99.1"));
    QCOMPARE(m.value("program").toObject().value("version").toString(),
             QString::fromLatin1(buildconfig::kVersion));
    QCOMPARE(m.value("from").toObject().value("utc").toString(),
             QStringLiteral("2026-05-12T08:00:12.345Z"));
    QCOMPARE(m.value("from").toObject().value("local").toString(),
             QStringLiteral("2026-05-12T10:00:12.345+02:00"));
    QCOMPARE(m.value("to").toObject().value("utc").toString(),
             QStringLiteral("2026-05-12T08:03:05.678Z"));
    const QJsonObject clip = m.value("clip").toObject();
    // The clip is hashed again from the disk, so the manifest must describe the finished file,
    // after any header was rewritten.
    QCOMPARE(clip.value("sha256").toString(), sha256sum(outPath));
    QCOMPARE(clip.value("format").toString(), QFileInfo(out).suffix());
    QCOMPARE(clip.value("frames").toInteger(), kClipFrames);
    QCOMPARE(clip.value("sampleRate").toInt(), kRate);
    QCOMPARE(clip.value("channels").toInt(), kChannels);

    struct Expected
    {
        QString name;
        QString hashSource;
        qint64 fileStart, frames, clipStart;
    };
    // A and B were catalogued with a hash and C without, so the export has to compute C's itself.
    // The last number is where the piece starts in the clip: 0, then 381240, then 1101240 once B
    // and the gap are counted in.
    const QList<Expected> expected = {
        {a.nameA, "catalogue", kStartInA, kFramesFromA, 0},
        {a.nameB, "catalogue", 0, kFramesB, kFramesFromA},
        {a.nameC, "computed", 0, kFramesFromC, kFramesFromA + kFramesB + kGapFrames},
    };
    const QJsonArray sourceList = m.value("sources").toArray();
    QCOMPARE(sourceList.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject s = sourceList.at(i).toObject();
        const Expected &e = expected.at(i);
        QCOMPARE(s.value("file").toString(), e.name);
        QCOMPARE(s.value("sha256").toString(), sha256sum(QDir(folder).filePath(e.name)));
        QCOMPARE(s.value("sha256Source").toString(), e.hashSource);
        QCOMPARE(s.value("changed").toBool(), false);
        const QJsonArray takes = s.value("takes").toArray();
        QCOMPARE(takes.size(), 1);
        const QJsonObject t = takes.at(0).toObject();
        QCOMPARE(t.value("fileStartFrame").toInteger(), e.fileStart);
        // The same position in milliseconds: A's 96760 frames are 12095 ms.
        QCOMPARE(t.value("fileStartMs").toDouble(), e.fileStart * 1000.0 / kRate);
        QCOMPARE(t.value("frames").toInteger(), e.frames);
        QCOMPARE(t.value("clipStartFrame").toInteger(), e.clipStart);
        QCOMPARE(t.value("shortFrames").toInteger(), qint64(0));
    }
    const QJsonArray gaps = m.value("gaps").toArray();
    // The split between A and B must not be listed as a gap; only the operator's half minute is
    // one.
    QCOMPARE(gaps.size(), 1);
    const QJsonObject g = gaps.at(0).toObject();
    QCOMPARE(g.value("reason").toString(), QStringLiteral("operator"));
    QCOMPARE(g.value("reasonText").toString(), CoverageLedger::reasonText(GapReason::Operator));
    QCOMPARE(g.value("frames").toInteger(), kGapFrames);
    QCOMPARE(g.value("clipStartFrame").toInteger(), kFramesFromA + kFramesB);
    QCOMPARE(g.value("from").toObject().value("local").toString(),
             QStringLiteral("2026-05-12T10:02:00.000+02:00"));
    QVERIFY(m.value("warnings").toArray().isEmpty());

    const QString text = QString::fromUtf8(readAll(r.manifestTextPath));
    QCOMPARE(r.manifestTextPath, m_dir->filePath(QStringLiteral("clip.manifest.txt")));
    QVERIFY2(text.contains(clip.value("sha256").toString()), qPrintable(text));
    QVERIFY(text.contains(sha256sum(QDir(folder).filePath(a.nameC))));
    QVERIFY(text.contains(CoverageLedger::reasonText(GapReason::Operator)));
    QVERIFY(text.contains(QStringLiteral("Radio Test 99.1")));
}

// Each row holds a function that changes the archive, the request or the options, then the error
// expected and a text to look for. The function runs after the archive and a valid request have
// been made, so a row needs to state only its own departure from a good export.
void ClipExportTest::errors_data()
{
    using Error = ClipExportResult::Error;
    using Setup = std::function<void(const Archive &, ClipExportRequest &, ClipExportOptions &)>;
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Error>("error");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("end before start")
        << Setup([](const Archive &, ClipExportRequest &rq, ClipExportOptions &) {
               std::swap(rq.from, rq.to);
           })
        << Error::EndNotAfterStart << QString();
    QTest::newRow("end at start") << Setup([](const Archive &, ClipExportRequest &rq,
                                              ClipExportOptions &) { rq.to = rq.from; })
                                  << Error::EndNotAfterStart << QString();
    // The whole range lies in the half minute between the operator's stop and the restart.
    QTest::newRow("nothing recorded in the range")
        << Setup([](const Archive &a, ClipExportRequest &rq, ClipExportOptions &) {
               rq = ClipExporter::requestForFolder(a.folder, rq.station, at(10, 2, 5),
                                                   at(10, 2, 25), rq.outPath, kNow);
           })
        << Error::NothingRecorded << QStringLiteral("10:02:05");
    QTest::newRow("out in a folder that cannot be") // its parent is a file
        << Setup([](const Archive &a, ClipExportRequest &rq, ClipExportOptions &) {
               rq.outPath = QDir(a.folder).filePath(QStringLiteral("records.json/clip.wav"));
           })
        << Error::OutputUnwritable << QStringLiteral("records.json");
    // The file made here counts in the listing that errors takes after the setup, so it must still
    // be there once the export has refused.
    QTest::newRow("out exists") << Setup([](const Archive &, ClipExportRequest &rq,
                                            ClipExportOptions &) { writeFile(rq.outPath, "mine"); })
                                << Error::OutputExists << QStringLiteral("clip.wav");
    // The clip's own name is free here; a manifest in the way is enough for a refusal.
    QTest::newRow("manifest exists")
        << Setup([](const Archive &, ClipExportRequest &rq, ClipExportOptions &) {
               writeFile(ClipExporter::manifestJsonPath(rq.outPath), "mine");
           })
        << Error::OutputExists << QStringLiteral("clip.manifest.json");
    // Cuts off .wav and leaves a name from which no format can be read.
    QTest::newRow("no extension") << Setup([](const Archive &, ClipExportRequest &rq,
                                              ClipExportOptions &) { rq.outPath.chop(4); })
                                  << Error::UnknownFormat << QString();
    // The expected text is ffmpeg's own wording, so its message has to reach the caller.
    QTest::newRow("a format ffmpeg does not write")
        << Setup([](const Archive &, ClipExportRequest &rq, ClipExportOptions &) {
               rq.outPath.replace(QStringLiteral(".wav"), QStringLiteral(".xyz"));
           })
        << Error::EncodeFailed << QStringLiteral("suitable output format");
    QTest::newRow("no ffmpeg") << Setup([](const Archive &, ClipExportRequest &,
                                           ClipExportOptions &o) { o.ffmpegProgram.clear(); })
                               << Error::NoFfmpeg << QStringLiteral("ffmpeg");
    QTest::newRow("source missing")
        << Setup([](const Archive &a, ClipExportRequest &, ClipExportOptions &) {
               QFile::remove(QDir(a.folder).filePath(a.nameB));
           })
        << Error::SourceMissing << QStringLiteral("20260512-100100.wav");
    QTest::newRow("source changed")
        << Setup([](const Archive &a, ClipExportRequest &, ClipExportOptions &) {
               QFile f(QDir(a.folder).filePath(a.nameA));
               QVERIFY(f.open(QIODevice::ReadWrite));
               // One byte is overwritten in place and the size stays, so the size cannot tell. The
               // byte lies within A's first 96760 frames, 387040 bytes of audio, which the clip
               // skips: the check covers the whole file and not just the part that is used.
               f.seek(100000);
               f.write("\x7f");
           })
        << Error::SourceChanged << QStringLiteral("20260512-100000.wav");
    QTest::newRow("source changed, allowed")
        << Setup([](const Archive &a, ClipExportRequest &, ClipExportOptions &o) {
               QFile f(QDir(a.folder).filePath(a.nameA));
               QVERIFY(f.open(QIODevice::ReadWrite));
               f.seek(100000);
               f.write("\x7f");
               // The same damage, now accepted: the export succeeds, and the text column names the
               // source that must be marked as changed.
               o.allowChangedSources = true;
           })
        << Error::None << QStringLiteral("20260512-100000.wav");
    QTest::newRow("source not audio")
        << Setup([](const Archive &a, ClipExportRequest &, ClipExportOptions &) {
               // C was catalogued without a hash, so there is none to compare its new content
               // with; the failure has to come from reading it.
               writeFile(QDir(a.folder).filePath(a.nameC), QByteArray(5000, 'x'));
           })
        << Error::SourceUnreadable << QStringLiteral("20260512-100230.wav");
}

// Each fails before anything is written, says what is wrong, and leaves no file behind; a
// changed source used on purpose is marked in the manifest.
void ClipExportTest::errors()
{
    using Setup = std::function<void(const Archive &, ClipExportRequest &, ClipExportOptions &)>;
    QFETCH(Setup, setup);
    QFETCH(ClipExportResult::Error, error);
    QFETCH(QString, mentions);
    const QString folder = m_dir->filePath(QStringLiteral("archive"));
    QVERIFY(QDir().mkpath(folder));
    const Archive a = makeArchive(folder, QStringLiteral("wav"));
    ClipExportRequest rq = ClipExporter::requestForFolder(
        folder, QStringLiteral("Radio Test"), kFrom, kTo, m_dir->filePath("clip.wav"), kNow);
    ClipExportOptions options;
    setup(a, rq, options);
    const bool outExisted = QFileInfo::exists(rq.outPath);
    // Taken after the setup, so files it made belong to the state that must not change. Only the
    // clip's folder is listed, not the archive below it.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);

    const ClipExportResult r = ClipExporter(rq, options).run();
    QCOMPARE(r.error, error);
    // The one row that succeeds is judged by its manifest. A is the first source in the clip; it
    // must show the hash of its bytes as they are now beside the different one from the catalogue,
    // and cause one warning.
    if (error == ClipExportResult::Error::None) {
        const QJsonArray sources = readJson(r.manifestJsonPath).value("sources").toArray();
        const QJsonObject s = sources.at(0).toObject();
        QCOMPARE(s.value("file").toString(), mentions);
        QVERIFY(s.value("changed").toBool());
        QCOMPARE(s.value("sha256").toString(), sha256sum(QDir(folder).filePath(a.nameA)));
        QVERIFY(s.value("catalogueSha256").toString() != s.value("sha256").toString());
        QCOMPARE(readJson(r.manifestJsonPath).value("warnings").toArray().size(), 1);
        return;
    }
    QVERIFY(!r.errorString.isEmpty());
    // Rows with a default text only need some message, since every string contains the empty one.
    QVERIFY2(r.errorString.contains(mentions), qPrintable(r.errorString));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
    QCOMPARE(QFileInfo::exists(rq.outPath), outExisted);
}

void ClipExportTest::cancelLeavesNothing()
{
    const QString folder = m_dir->filePath(QStringLiteral("archive"));
    QVERIFY(QDir().mkpath(folder));
    makeArchive(folder, QStringLiteral("wav"));
    const QString out = m_dir->filePath(QStringLiteral("clip.wav"));
    std::atomic_bool cancel(false);
    // Below zero, so that a first report of 0 frames does not count as a step back.
    qint64 lastDone = -1;
    bool backwards = false;
    ClipExporter exporter(ClipExporter::requestForFolder(folder, QString(), kFrom, kTo, out, kNow));
    const ClipExportResult r = exporter.run(
        [&](const ClipExportProgress &p) {
            // One step back is remembered to the end and checked after run; a QVERIFY in here
            // would only leave the callback.
            backwards = backwards || p.framesDone < lastDone;
            lastDone = p.framesDone;
            // Halfway through the clip.
            if (p.framesDone > kClipFrames / 2)
                cancel = true;
        },
        &cancel);
    QCOMPARE(r.error, ClipExportResult::Error::Cancelled);
    QVERIFY(!backwards);
    // The flag goes up at the first report past frame 693332. The last report must still lie short
    // of the end, which shows that the export stopped on the way and did not merely discard a
    // complete clip.
    QVERIFY(lastDone < kClipFrames);
    QVERIFY(!QFileInfo::exists(out));
    QVERIFY(!QFileInfo::exists(ClipExporter::manifestJsonPath(out)));
}

// Off the caller's thread; progress and the result come back on it, and the hash the export
// took of the unhashed file goes into the catalogue.
void ClipExportTest::runnerDeliversOnItsThread()
{
    const QString folder = m_dir->filePath(QStringLiteral("archive"));
    QVERIFY(QDir().mkpath(folder));
    const Archive a = makeArchive(folder, QStringLiteral("wav"));
    ArchiveIndex index;
    index.setFolder(folder);
    ClipExportRunner runner(&index);
    QList<double> fractions;
    QThread *progressThread = nullptr;
    QThread *resultThread = nullptr;
    ClipExportResult result;
    // With this as the context both handlers run on the test's thread, so the locals they fill
    // need no lock.
    connect(&runner, &ClipExportRunner::progress, this, [&](const ClipExportProgress &p) {
        fractions << p.fraction();
        progressThread = QThread::currentThread();
    });
    connect(&runner, &ClipExportRunner::finished, this, [&](const ClipExportResult &r) {
        result = r;
        // Set last, as it also tells the waiting test that result is filled in.
        resultThread = QThread::currentThread();
    });
    const QString out = m_dir->filePath(QStringLiteral("clip.flac"));
    QVERIFY(runner.start(ClipExporter::requestForFolder(folder, QString(), kFrom, kTo, out, kNow)));
    QVERIFY(runner.isRunning());
    // A second start is refused while one export is under way, and the first must still finish, as
    // the checks that follow show.
    QVERIFY(!runner.start(ClipExportRequest()));
    // Turns the event loop until the result arrives, for up to thirty seconds.
    QTRY_VERIFY_WITH_TIMEOUT(resultThread != nullptr, 30000);
    QCOMPARE(resultThread, QThread::currentThread());
    QVERIFY(!runner.isRunning());
    QVERIFY2(result.ok(), qPrintable(result.errorString));
    QCOMPARE(result.sha256, sha256sum(out));
    for (int i = 1; i < fractions.size(); ++i)
        QVERIFY(fractions.at(i) >= fractions.at(i - 1));
    // The test does not insist on a report of progress; its thread is looked at only if one came.
    if (!fractions.isEmpty())
        QCOMPARE(progressThread, QThread::currentThread());
    const auto c = std::find_if(index.records().cbegin(), index.records().cend(),
                                [&](const RecordInfo &r) { return r.fileName == a.nameC; });
    // Must come before the iterator is used: a name that is not in the catalogue gives the end.
    QVERIFY(c != index.records().cend());
    // makeArchive catalogued C without a hash, so this value was added since, and it must equal
    // what the tool finds on the disk.
    QCOMPARE(c->sha256, sha256sum(QDir(folder).filePath(a.nameC)));
}

QTEST_GUILESS_MAIN(ClipExportTest)
#include "tst_clipexport.moc"
