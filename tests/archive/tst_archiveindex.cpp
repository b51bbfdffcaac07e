/*
 * Runs ArchiveIndex against temporary folders and checks the three things it shows outside: the
 * list from records(), the changed signal and the exact text of records.json. Most tests write
 * small files or a catalogue by hand, call setFolder to load them, change records, and then read
 * the list or the file back. Synthetic WAV and MP3 bytes with lengths worked out by hand cover the
 * duration estimates, and files made by ffmpeg check those against ffprobe. Tests that change TZ
 * or the file-size limit put the old value back before they compare, because a failed comparison
 * leaves the function at once.
 */
#include "archive/archiveindex.h"

#include "archive/recovery.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Builds a time in the zone the process has at the moment of the call, so a test that sets TZ must
// do so before calling this for any time it hands to the index.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// A 44-byte canonical WAV header followed by dataBytes of silence.
QByteArray wavFile(quint32 rate, quint16 channels, qint64 dataBytes)
{
    QByteArray h(44, '\0');
    char *p = h.data();
    memcpy(p, "RIFF", 4);
    // The RIFF size counts all that follows its own field: 44 + dataBytes - 8 = 36 + dataBytes.
    // The sizes are 32-bit, so dataBytes has to stay below 4 GiB less 36 bytes.
    qToLittleEndian<quint32>(quint32(36 + dataBytes), p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(channels, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    // Bytes per second, the divisor for a length: 44100 * 2 channels * 2 bytes = 176400, so 176400
    // bytes of data last 1000 ms.
    qToLittleEndian<quint32>(rate * channels * 2, p + 28);
    qToLittleEndian<quint16>(quint16(channels * 2), p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(dataBytes), p + 40);
    return h + QByteArray(dataBytes, '\0');
}

// An ID3v2 tag of the declared (synchsafe) size, padding inside.
QByteArray id3Tag(quint32 size)
{
    // The length is given because the text holds NUL bytes, at which a plain C string would end.
    // The size that follows is spread over four bytes of seven bits, high part first: 4086 = 31 *
    // 128 + 118 gives 0, 0, 31, 118. The ten header bytes are not part of the size, so the whole
    // tag takes size + 10.
    QByteArray t("ID3\x03\x00\x00", 6);
    t.append(char((size >> 21) & 0x7f));
    t.append(char((size >> 14) & 0x7f));
    t.append(char((size >> 7) & 0x7f));
    t.append(char(size & 0x7f));
    return t + QByteArray(size, '\0');
}

// A frame header, then zeros up to total bytes.
QByteArray mp3File(const QByteArray &prefix, const QByteArray &header, qint64 total)
{
    // The total includes the prefix, so a tag takes its bytes from the audio and not on top of it.
    // It must be at least as long as prefix and header together.
    QByteArray d = prefix + header;
    return d + QByteArray(total - d.size(), '\0');
}

// At 128 kbit/s a second takes 16000 bytes. The expected lengths of the files built on this header
// follow from that: 160000 bytes make 10 s.
const QByteArray kMpeg1At128("\xFF\xFB\x90\x64", 4);

// Gives an empty string when the program is not found in PATH; the callers test for that before
// they run it.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// True only for a program that started, ended by itself within 30 seconds and returned 0. On
// failure out keeps what it held, so its content counts only after a true result.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// Text that does not parse, or a document that is an object, gives an empty array. A size check on
// the result therefore also checks that the catalogue is a plain array.
QJsonArray storedArray(const QString &path)
{
    return QJsonDocument::fromJson(readAll(path)).array();
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the names.
QStringList names(const QList<RecordInfo> &records)
{
    QStringList out;
    for (const RecordInfo &r : records)
        out << r.fileName;
    return out;
}

} // namespace

// Qt Test calls the private slots one after the other, and one with a matching _data slot once for
// each row. The tests share no index and no folder; what they could pass on to each other is
// process-wide state, namely TZ and the file-size limit.
class ArchiveIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void recordInfoIsAMetaType();
    void guessStartFromName_data();
    void guessStartFromName();
    void estimateSynthetic_data();
    void estimateSynthetic();
    void estimateFfmpegFiles_data();
    void estimateFfmpegFiles();
    void savesCompactArray();
    void savedTextMatchesJsonWriter();
    void readsBothShapes_data();
    void readsBothShapes();
    void loadKeepsPlainNamesOnly_data();
    void loadKeepsPlainNamesOnly();
    void filesWithoutAudioNotCatalogued_data();
    void filesWithoutAudioNotCatalogued();
    void unreadableIndexRebuildsFromFolder_data();
    void unreadableIndexRebuildsFromFolder();
    void missingFolder();
    void setFolderSameOrEmpty();
    void rescanListsAudioFilesInNameOrder();
    void rescanUsesKnownRecords();
    void addOrUpdateReplacesInPlace();
    void removeAndRemoveRecords();
    void findAt_data();
    void findAt();
    void findAtUnknownLatestRunsUntilNow();
    void findAtFollowsChanges();
    void findAtAcrossClockChanges_data();
    void findAtAcrossClockChanges();
    void saveFailureLeavesIndexIntact();
    void saveFailureOnWriteLeavesIndexIntact();
};

void ArchiveIndexTest::recordInfoIsAMetaType()
{
    ArchiveIndex index;
    // A type is found by name only once something has registered it. The lookup comes before
    // QVariant::fromValue, which would register the type itself and hide that nothing had done so
    // earlier.
    QVERIFY(QMetaType::fromName("RecordInfo").isValid());
    RecordInfo r;
    r.path = QStringLiteral("/x/a.mp3");
    r.durationMs = 5;
    const QVariant v = QVariant::fromValue(r);
    QCOMPARE(v.value<RecordInfo>().path, r.path);
    QCOMPARE(v.value<RecordInfo>().durationMs, 5);
    QVERIFY(RecordInfo().path.isEmpty());
    QVERIFY(!RecordInfo().start.isValid());
}

// A name must hold eight digits, at most one separator and six digits, anywhere in it; what stands
// before and after is ignored. Anything else yields the fallback that the caller passes in.
void ArchiveIndexTest::guessStartFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("expected");

    // The same value as the fallback the test passes to guessStartFromName; the two have to be
    // changed together.
    const QDateTime fallback = local(2000, 1, 1, 0, 0);
    QTest::newRow("dash") << "20240131-235959.mp3" << local(2024, 1, 31, 23, 59, 59);
    QTest::newRow("no separator") << "20240131235959.wav" << local(2024, 1, 31, 23, 59, 59);
    QTest::newRow("prefix and underscore")
        << "news_20230704_063000_02.mp3" << local(2023, 7, 4, 6, 30);
    // Digits in the right places that make no real date or time give the fallback and are not
    // rolled over: 30 February does not become 1 March, and 24:00 does not become the next
    // midnight.
    QTest::newRow("month 13") << "20241331-120000.mp3" << fallback;
    QTest::newRow("hour 24") << "20240131-240000.mp3" << fallback;
    QTest::newRow("30 February") << "20240230-120000.mp3" << fallback;
    QTest::newRow("leap day") << "20240229-120000.mp3" << local(2024, 2, 29, 12, 0);
    QTest::newRow("no digits") << "news.mp3" << fallback;
    QTest::newRow("two separators") << "20240131--235959.mp3" << fallback;
    QTest::newRow("too few digits") << "2024013-235959.mp3" << fallback;
    QTest::newRow("first match wins")
        << "x20240131-101010-20250101-000000.mp3" << local(2024, 1, 31, 10, 10, 10);
    // The rows run in a zone whose clocks went from 02:00 to 03:00 on 31 March 2024.
    QTest::newRow("time skipped by the clock change") << "20240331-023000.mp3" << fallback;
    QTest::newRow("hour after the clock change")
        << "20240331-030000.mp3" << local(2024, 3, 31, 3, 0);
}

void ArchiveIndexTest::guessStartFromName()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, expected);
    // The old value is read before TZ is set, and put back before the comparisons, since a failed
    // QCOMPARE returns at once and would leave the later tests in the Berlin zone.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    const QDateTime start = ArchiveIndex::guessStartFromName(name, local(2000, 1, 1, 0, 0));
    // A null array means TZ was not set at all, which differs from set but empty, so the variable
    // is removed again and not set to an empty text.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    // Wall-clock fields: the expectations were made in the process's own zone.
    QCOMPARE(start.isValid(), expected.isValid());
    QCOMPARE(start.date(), expected.date());
    QCOMPARE(start.time(), expected.time());
}

// A WAV length is data bytes * 1000 / bytes per second, an MP3 length is audio bytes / bytes per
// second cut to whole seconds. Content that cannot be judged gives 0 and no error.
void ArchiveIndexTest::estimateSynthetic_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("wav one second") << "a.wav" << wavFile(44100, 2, 176400) << 1000LL;
    QTest::newRow("wav upper-case suffix") << "a.WAV" << wavFile(44100, 2, 176400) << 1000LL;
    // 40000 bytes at 8000 * 1 * 2 = 16000 bytes a second are 2500 ms. Counting the 44 header bytes
    // as audio would give 2502, so this row also shows that the header is left out.
    QTest::newRow("wav mono 8k, 2.5 s") << "b.wav" << wavFile(8000, 1, 40000) << 2500LL;
    // Overwrites the four bytes that name the format chunk. The sizes stay as they were, so a
    // reader can still walk the chunks but finds no format among them.
    QByteArray noFmt = wavFile(44100, 2, 176400);
    noFmt.replace(12, 4, "junk");
    QTest::newRow("wav without fmt") << "c.wav" << noFmt << 0LL;
    QByteArray zeroRate = wavFile(44100, 2, 176400);
    // Offset 28 holds the bytes per second. A zero there must give an unknown length, not a
    // division by zero.
    qToLittleEndian<quint32>(0, zeroRate.data() + 28);
    QTest::newRow("wav zero bytes per second") << "d.wav" << zeroRate << 0LL;
    // One byte less than the 44 of the canonical header.
    QTest::newRow("wav shorter than header") << "e.wav" << wavFile(44100, 2, 0).left(43) << 0LL;
    QByteArray notRiff = wavFile(44100, 2, 176400);
    notRiff.replace(0, 4, "RIFX");
    QTest::newRow("wav not RIFF") << "f.wav" << notRiff << 0LL;

    QTest::newRow("mp3 128k no tag") << "a.mp3" << mp3File({}, kMpeg1At128, 1440000) << 90000LL;
    // The tag takes 4086 + 10 = 4096 bytes of the total, which leaves 1440000 bytes of audio: 90 s
    // at 16000 bytes a second.
    QTest::newRow("mp3 128k with tag")
        << "b.mp3" << mp3File(id3Tag(4086), kMpeg1At128, 1444096) << 90000LL;
    // 1000 bytes are 62.5 ms, which cutting to whole seconds turns into 0, the same as an unknown
    // length.
    QTest::newRow("mp3 under a second") << "c.mp3" << mp3File({}, kMpeg1At128, 1000) << 0LL;
    // The junk has FF bytes that look like the start of a frame, the last one directly before the
    // real header. The search has to go on by a single byte after a false start, or it would step
    // over the real one.
    QTest::newRow("mp3 header after junk")
        << "d.mp3" << mp3File(QByteArray("\xFF\xFF\x00\x12\xFF", 5), kMpeg1At128, 1440000)
        << 90000LL;
    // MPEG-2, index 8: 64 kbit/s.
    QTest::newRow("mp3 mpeg-2 table")
        << "e.mp3" << mp3File({}, QByteArray("\xFF\xF3\x80\x00", 4), 80000) << 10000LL;
    // Layer I and free-format headers are skipped; the later Layer III header counts.
    QTest::newRow("mp3 skips other layers")
        << "f.mp3"
        << mp3File(QByteArray("\xFF\xFF\x90\x00\xFF\xFB\x00\x00", 8), kMpeg1At128, 160000)
        << 10000LL;
    QTest::newRow("mp3 no frame header") << "g.mp3" << QByteArray(20000, '\x55') << 0LL;
    // The tag declares 100 bytes of content but the file ends after 50 in all, so skipping the tag
    // leads past the end of the file.
    QTest::newRow("mp3 tag larger than file") << "h.mp3" << id3Tag(100).left(50) << 0LL;
    QTest::newRow("mp3 three bytes") << "i.mp3" << QByteArray("\xFF\xFB\x90", 3) << 0LL;
    // The content is the WAV that gives 1000 ms under its own suffix, so the 0 here comes from the
    // suffix. The same holds for the MP3 bytes in the next row.
    QTest::newRow("ogg has no estimate") << "a.ogg" << wavFile(44100, 2, 176400) << 0LL;
    QTest::newRow("flac has no estimate") << "a.flac" << mp3File({}, kMpeg1At128, 1440000) << 0LL;
}

void ArchiveIndexTest::estimateSynthetic()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(qint64, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, content));
    QCOMPARE(ArchiveIndex::estimateDurationMs(path), expected);
    // The estimate from bytes in memory must agree with the one from the path. It takes the suffix
    // apart from the content, since the bytes carry no name.
    QCOMPARE(ArchiveIndex::estimateDurationFromContent(content, QFileInfo(name).suffix()),
             expected);
    // The missing file keeps the row's suffix, so the 0 comes from the failed read and not from a
    // suffix that has no estimate.
    QCOMPARE(ArchiveIndex::estimateDurationMs(
                 dir.filePath(QStringLiteral("missing.") + QFileInfo(name).suffix())),
             0LL);
}

// Each row is a set of ffmpeg output options for the same tone and the difference allowed, in
// milliseconds. WAV lengths are exact but for rounding; MP3 lengths can fall almost a second short
// through the cut to whole seconds, and 1100 leaves room for the encoder's padding.
void ArchiveIndexTest::estimateFfmpegFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<qint64>("tolerance");

    const QStringList mp3{QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                          QStringLiteral("-b:a"), QStringLiteral("128k")};
    const QStringList noTag{QStringLiteral("-id3v2_version"), QStringLiteral("0")};
    const QStringList tag{QStringLiteral("-id3v2_version"), QStringLiteral("3"),
                          QStringLiteral("-metadata"), QStringLiteral("title=x")};
    // Leaves out the information frame that ffmpeg otherwise puts before the audio, so the first
    // frame found is a real one.
    const QStringList noXing{QStringLiteral("-write_xing"), QStringLiteral("0")};
    // MP3 estimates are whole seconds, truncated.
    QTest::newRow("wav stereo 48k")
        << "a.wav" << QStringList{"-ac", "2", "-ar", "48000", "-c:a", "pcm_s16le"} << 20LL;
    QTest::newRow("wav mono 8k") << "b.wav" << QStringList{"-ar", "8000", "-c:a", "pcm_s16le"}
                                 << 20LL;
    QTest::newRow("mp3 without tag") << "a.mp3" << mp3 + noTag << 1100LL;
    QTest::newRow("mp3 with ID3v2.3") << "b.mp3" << mp3 + tag << 1100LL;
    QTest::newRow("mp3 with ID3v2.4 and v1")
        << "c.mp3"
        << mp3 + QStringList{"-id3v2_version", "4", "-write_id3v1", "1", "-metadata", "title=x"}
        << 1100LL;
    QTest::newRow("mp3 no Xing, no tag") << "d.mp3" << mp3 + noTag + noXing << 1100LL;
    QTest::newRow("mp3 no Xing, tag") << "e.mp3" << mp3 + tag + noXing << 1100LL;
    QTest::newRow("mp3 mpeg-2 64k")
        << "f.mp3" << QStringList{"-ar", "22050", "-c:a", "libmp3lame", "-b:a", "64k"} + tag
        << 1100LL;
    QTest::newRow("mp3 320k stereo")
        << "g.mp3" << QStringList{"-ac", "2", "-c:a", "libmp3lame", "-b:a", "320k"} + noTag
        << 1100LL;
}

void ArchiveIndexTest::estimateFfmpegFiles()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(qint64, tolerance);

    const QString ffmpeg = tool("ffmpeg");
    const QString ffprobe = tool("ffprobe");
    // Without the two tools the test fails; it does not skip, so a machine lacking them cannot
    // pass unnoticed.
    QVERIFY2(!ffmpeg.isEmpty() && !ffprobe.isEmpty(), "ffmpeg and ffprobe are needed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // A tone of 7.5 s lies in the middle of a second, so an MP3 estimate of 7000 ms is off by
    // about half a second even when the rate was read correctly.
    QVERIFY(run(ffmpeg, QStringList{"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                    "sine=f=440:r=44100", "-t", "7.5"} +
                            options + QStringList{path}));
    QByteArray out;
    QVERIFY(run(ffprobe,
                {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path}, &out));
    // ffprobe prints seconds as a decimal number with a line end; the end has to go before the
    // conversion.
    const qint64 probed = qint64(out.trimmed().toDouble() * 1000.0);
    // An output that is no number converts to 0. Without this check such a 0 would agree with an
    // estimate of 0, and the row would pass without having tested anything.
    QVERIFY(probed > 7000);
    const qint64 estimate = ArchiveIndex::estimateDurationMs(path);
    QVERIFY2(qAbs(estimate - probed) <= tolerance,
             qPrintable(QStringLiteral("estimate %1 ms, ffprobe %2 ms").arg(estimate).arg(probed)));
}

// The text is compared byte for byte, so key order, number format and the lack of white space are
// all fixed here. Keys stand in alphabetical order, as QJsonObject keeps them.
void ArchiveIndexTest::savesCompactArray()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ArchiveIndex index;
    index.setFolder(dir.path());

    RecordInfo r;
    r.fileName = QStringLiteral("20240131-230000.mp3");
    r.path = dir.filePath(r.fileName);
    r.start = local(2024, 1, 31, 23, 0, 0, 750); // milliseconds are not stored
    r.durationMs = 3600000;
    r.bytes = 57600000;
    index.addOrUpdate(r);
    QCOMPARE(readAll(index.indexPath()),
             QByteArray(R"([{"bytes":57600000,"durationMs":3600000,"file":"20240131-230000.mp3",)"
                        R"("start":"2024-01-31T23:00:00"}])"));

    // In-progress records stay out; an invalid start is an empty string; UTC is stored as local.
    RecordInfo writing = r;
    writing.fileName = QStringLiteral("writing.wav");
    writing.inProgress = true;
    index.addOrUpdate(writing);
    RecordInfo unknown;
    unknown.fileName = QStringLiteral("unknown.ogg");
    unknown.path = dir.filePath(unknown.fileName);
    index.addOrUpdate(unknown);
    RecordInfo utc = unknown;
    utc.fileName = QStringLiteral("utc.ogg");
    // Noon local time passed on as UTC must come back as noon, whatever zone the test runs in.
    utc.start = local(2024, 6, 1, 12, 0).toUTC();
    index.addOrUpdate(utc);

    // Four records were added and three are expected: the one in progress stays in the list but
    // out of the file.
    const QJsonArray a = storedArray(index.indexPath());
    QCOMPARE(a.size(), 3);
    QCOMPARE(a.at(0)["file"].toString(), r.fileName);
    QCOMPARE(a.at(1)["file"].toString(), QStringLiteral("unknown.ogg"));
    QCOMPARE(a.at(1)["start"].toString(), QString());
    QCOMPARE(a.at(1)["durationMs"].toDouble(), 0.0);
    QCOMPARE(a.at(2)["start"].toString(), QStringLiteral("2024-06-01T12:00:00"));
    QVERIFY(!readAll(index.indexPath()).contains(' '));
    QVERIFY(!readAll(index.indexPath()).contains('\n'));
}

void ArchiveIndexTest::savedTextMatchesJsonWriter()
{
    // Awkward names, numbers past 2^53 and odd dates: the catalogue must read back exactly as
    // a JSON document writer would have written it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ArchiveIndex index;
    index.setFolder(dir.path());

    // The names cover each kind of character the writer has to treat on its own: quote and
    // backslash, control characters with and without a short escape, letters beyond ASCII, one
    // beyond 16 bits, and DEL, which JSON does not require to be escaped.
    const QStringList names{QStringLiteral("plain.mp3"),
                            QStringLiteral("quote\"back\\slash.mp3"),
                            QStringLiteral("tab\tnew\nline\r\b\f\x01\x1f.mp3"),
                            QStringLiteral("caf\u00e9 \u65e5\u672c \U0001F4FB.mp3"),
                            QStringLiteral("slash/and\x7f.mp3"),
                            QStringLiteral("e.mp3"),
                            QStringLiteral("f.mp3"),
                            QStringLiteral("g.mp3")};
    // JSON numbers pass through a double, which cannot hold each integer above 2^53: 2^53 + 1 =
    // 9007199254740993 becomes 9007199254740992. The saved text must show the rounded value, as
    // the expected objects do.
    const QList<qint64> numbers{0,
                                -1,
                                (qint64(1) << 53),
                                (qint64(1) << 53) + 1,
                                -(qint64(1) << 53) - 2,
                                1000000000000000000LL,
                                std::numeric_limits<qint64>::max(),
                                std::numeric_limits<qint64>::min()};
    // Qt::ISODate writes years up to 9999, so the start in year 10000 is expected as an empty
    // text, like the invalid one. The UTC and the fixed-offset start must both be turned into
    // local time first.
    const QList<QDateTime> starts{local(2024, 1, 31, 23, 0, 5, 999),
                                  QDateTime(),
                                  local(999, 12, 31, 1, 2, 3),
                                  local(2024, 7, 1, 12, 0).toUTC(),
                                  local(2024, 7, 1, 12, 0).toOffsetFromUtc(-3 * 3600),
                                  local(10000, 1, 1, 0, 0),
                                  local(1, 1, 1, 0, 0),
                                  local(2038, 1, 19, 3, 14, 8)};
    QJsonArray expected;
    for (int i = 0; i < names.size(); ++i) {
        RecordInfo r;
        r.fileName = names[i];
        // The path is the same for all eight records and they still stay eight: a record is told
        // from another by its file name.
        r.path = dir.filePath(QStringLiteral("x"));
        r.bytes = numbers[i];
        // Moved on by three places so that the two numbers of a record differ: the first gets 0
        // bytes and a length of 2^53 + 1. Swapped fields would show.
        r.durationMs = numbers[(i + 3) % numbers.size()];
        r.start = starts[i];
        index.addOrUpdate(r);
        QJsonObject o;
        o.insert(QStringLiteral("file"), r.fileName);
        o.insert(QStringLiteral("start"),
                 r.start.isValid() ? r.start.toLocalTime().toString(Qt::ISODate) : QString());
        o.insert(QStringLiteral("durationMs"), double(r.durationMs));
        o.insert(QStringLiteral("bytes"), double(r.bytes));
        expected.append(o);
    }
    // The names are not in sorted order and the expected array follows the order of adding, so
    // this also fixes that addOrUpdate puts a new record at the end and saves it there.
    QCOMPARE(readAll(index.indexPath()), QJsonDocument(expected).toJson(QJsonDocument::Compact));
}

void ArchiveIndexTest::readsBothShapes_data()
{
    QTest::addColumn<QByteArray>("json");

    // One good entry among those that must be passed over without losing the rest: no file name,
    // an empty name, a bare number, a file that does not exist and a second entry for a name
    // already seen.
    const QByteArray entries =
        R"([{"file":"news.ogg","start":"2024-01-31T23:00:00","durationMs":3600000,"bytes":57600000,"extra":true},)"
        R"({"start":"2024-01-01T00:00:00","durationMs":5},)"
        R"({"file":"","durationMs":5},)"
        R"({"durationMs":2.5e3,"bytes":"12","file":"talk.ogg","start":"2024-02-01T10:00:00Z"},)"
        R"({"file":"20230501-080000.ogg","start":"garbage","durationMs":-1},)"
        R"({"file":"gone.ogg","start":"2024-01-01T00:00:00","durationMs":1000},)"
        R"(7,)"
        R"({"file":"news.ogg","start":"2020-01-01T00:00:00","durationMs":1}])";
    QTest::newRow("array") << entries;
    QTest::newRow("object with records")
        << QByteArray(R"({"version":2,"records":)" + entries + "}");
}

void ArchiveIndexTest::readsBothShapes()
{
    QFETCH(QByteArray, json);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One byte each, so the sizes measured on loading differ from those in the catalogue. No file
    // is made for gone.ogg, whose entry must drop out.
    for (const char *name : {"news.ogg", "talk.ogg", "20230501-080000.ogg"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("records.json")), json));

    ArchiveIndex index;
    QSignalSpy changed(&index, &ArchiveIndex::changed);
    index.setFolder(dir.path());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(readAll(index.indexPath()), json); // loading writes nothing

    const QList<RecordInfo> &rs = index.records();
    // The catalogue lists news.ogg first; the order of the result comes from the names.
    QCOMPARE(names(rs), (QStringList{"20230501-080000.ogg", "news.ogg", "talk.ogg"}));

    // Unparsable start: derived anew from the name; negative length stays unknown.
    QCOMPARE(rs[0].start, local(2023, 5, 1, 8, 0));
    QCOMPARE(rs[0].durationMs, 0);
    // The first entry of a name wins; unknown keys are ignored.
    QCOMPARE(rs[1].start, local(2024, 1, 31, 23, 0));
    QCOMPARE(rs[1].durationMs, 3600000);
    QCOMPARE(rs[1].path, QDir(dir.path()).filePath(QStringLiteral("news.ogg")));
    QCOMPARE(rs[1].bytes, 1); // the size is measured, not taken from the file
    QVERIFY(!rs[1].inProgress);
    // Exponent notation; a zone designator is honoured.
    QCOMPARE(rs[2].durationMs, 2500);
    // The comparison is by instant, so it holds in any zone. Read as local time, the entry would
    // be off by the zone's offset.
    QCOMPARE(rs[2].start, QDateTime(QDate(2024, 2, 1), QTime(10, 0), QTimeZone::utc()));

    // The next change rewrites the file as a plain array of what is listed.
    index.remove(QStringLiteral("/nowhere"));
    const QJsonArray a = storedArray(index.indexPath());
    // Neither the entry whose file is gone nor the second news.ogg comes back in the rewritten
    // file, and the object form is replaced by an array.
    QCOMPARE(a.size(), 3);
    QVERIFY(QJsonDocument::fromJson(readAll(index.indexPath())).isArray());
}

// A name from the catalogue is joined to the folder to make a path, so one that could lead
// elsewhere is refused. Windows forms are refused on each platform, which keeps a catalogue's
// meaning the same when it is moved.
void ArchiveIndexTest::loadKeepsPlainNamesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");

    QTest::newRow("recorder's name") << "20240131-230000.mp3" << true;
    QTest::newRow("spaces, accents, no suffix") << QString::fromUtf8("Matinée 7 h") << true;
    QTest::newRow("absolute") << "/etc/outside.mp3" << false;
    QTest::newRow("parent folder") << "../outside.mp3" << false;
    QTest::newRow("subfolder") << "sub/x.mp3" << false;
    QTest::newRow("trailing slash") << "x.mp3/" << false;
    QTest::newRow("backslash") << "sub\\x.mp3" << false;
    QTest::newRow("Windows absolute") << "C:\\Users\\x.mp3" << false;
    QTest::newRow("Windows drive-relative") << "C:x.mp3" << false;
    QTest::newRow("Windows share") << "\\\\server\\share\\x.mp3" << false;
    QTest::newRow("stream of a file") << "x.mp3:hidden" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("hidden") << ".hidden.mp3" << false;
    // Put together from parts because a C string would end at the NUL, and the row would then test
    // the plain name x.mp3.
    QTest::newRow("NUL inside") << QStringLiteral("x.mp3") + QChar(0) + QStringLiteral(".txt")
                                << false;
}

void ArchiveIndexTest::loadKeepsPlainNamesOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The second entry shows that a refused name costs its own record and no other. No files are
    // written, so the result comes from the text and the folder path alone.
    const QJsonArray stored{
        QJsonObject{{"file", name}, {"start", "2020-01-01T00:00:00"}, {"durationMs", 60000.0}},
        QJsonObject{{"file", "b.mp3"}, {"start", "2020-01-02T00:00:00"}, {"durationMs", 60000.0}}};
    const QList<RecordInfo> records =
        ArchiveIndex::parseRecords(QJsonDocument(stored).toJson(), dir.path());
    QCOMPARE(names(records), kept ? (QStringList{name, "b.mp3"}) : QStringList{"b.mp3"});
    // Whatever name was kept, the folder of its path must be the one passed in.
    for (const RecordInfo &r : records)
        QCOMPARE(QFileInfo(r.path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(ArchiveIndex::isPlainFileName(name), kept);
}

// Failed starts of older versions left files with nothing but a header, and catalogued them as
// recordings of 0:00:00. Neither the start-up recovery nor the archive lists them again; the
// files stay where they are.
void ArchiveIndexTest::filesWithoutAudioNotCatalogued_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("ffmpeg"); // instead of content: ffmpeg's options to write it
    QTest::addColumn<bool>("catalogued");

    // Raw samples read from /dev/null: ffmpeg gets no audio at all, and what it writes is the
    // start of a file with nothing after it.
    const QStringList noInput{"-f", "s16le", "-ar", "44100", "-ac", "2", "-i", "/dev/null"};
    const QStringList tone{"-f", "lavfi", "-i", "sine=f=440:r=44100"};
    const QStringList mp3{"-c:a", "libmp3lame", "-f", "mp3"};
    QByteArray list = wavFile(8000, 1, 0);
    // Puts a chunk of 12 bytes between format and data, so the data chunk is no longer at offset
    // 36. The RIFF size is then set again, 56 - 8 = 48, to keep the file well formed.
    list.insert(36, QByteArray("LIST\x04\x00\x00\x00INFO", 12));
    qToLittleEndian<quint32>(quint32(list.size() - 8), list.data() + 4);
    const QByteArray header = wavFile(44100, 2, 0);

    QTest::newRow("WAV header only") << "a.wav" << header << QStringList() << false;
    QTest::newRow("WAV header with a list chunk") << "a.wav" << list << QStringList() << false;
    QTest::newRow("WAV header cut short") << "a.wav" << header.left(30) << QStringList() << false;
    // The header says 0 bytes of data but 4410 follow. The real size of the file decides, so the
    // recording is kept.
    QTest::newRow("WAV killed before its sizes were written")
        << "a.wav" << header + QByteArray(4410, '\x11') << QStringList() << true;
    QTest::newRow("WAV of one sample") << "a.wav" << wavFile(8000, 1, 2) << QStringList() << true;
    // A RIFF file of another kind is not known to be empty. In doubt a file is listed, as the row
    // with unknown content shows too.
    QTest::newRow("WAV of another kind")
        << "a.wav" << QByteArray("RIFF\x04\x00\x00\x00AVI ", 12) << QStringList() << true;
    QTest::newRow("MP3 ID3 tag only") << "a.mp3" << id3Tag(100) << QStringList() << false;
    QTest::newRow("MP3 start without audio, 64k")
        << "a.mp3" << QByteArray() << noInput + QStringList{"-b:a", "64k"} + mp3 << false;
    QTest::newRow("MP3 start without audio, 128k 48 kHz mono")
        << "a.mp3" << QByteArray()
        << QStringList{"-f", "s16le", "-ar",       "48000", "-ac",
                       "1",  "-i",    "/dev/null", "-b:a",  "128k"} +
               mp3
        << false;
    QTest::newRow("MP3 start without audio, MPEG-2 with ID3v1")
        << "a.mp3" << QByteArray()
        << noInput + QStringList{"-ar", "22050", "-b:a", "32k", "-write_id3v1", "1"} + mp3 << false;
    QTest::newRow("MP3 start without audio, no tag, no Xing")
        << "a.mp3" << QByteArray()
        << noInput + QStringList{"-id3v2_version", "0", "-write_xing", "0"} + mp3 << false;
    QTest::newRow("MP3 of a fifth of a second")
        << "a.mp3" << QByteArray() << tone + QStringList{"-t", "0.2", "-b:a", "64k"} + mp3 << true;
    QTest::newRow("MP3 of two seconds")
        << "a.mp3" << QByteArray() << tone + QStringList{"-t", "2", "-b:a", "64k"} + mp3 << true;
    // 144 * 128000 / 44100 = 417.96, so 417 bytes are one whole frame. A single frame of audio is
    // enough to be listed, while the lone information frame of an unused start is not.
    QTest::newRow("MP3 frame without Xing")
        << "a.mp3" << mp3File({}, kMpeg1At128, 417) << QStringList() << true;
    QTest::newRow("empty MP3") << "a.mp3" << QByteArray() << QStringList() << false;
    QTest::newRow("empty Ogg") << "a.ogg" << QByteArray() << QStringList() << false;
    QTest::newRow("unknown content") << "a.mp3" << QByteArray("x") << QStringList() << true;
}

void ArchiveIndexTest::filesWithoutAudioNotCatalogued()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, ffmpeg);
    QFETCH(bool, catalogued);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString candidate = QStringLiteral("20240101-000000.") + QFileInfo(name).suffix();
    // Only the suffix of the row's name is used. The dated name gives the file a start and sorts
    // it before the other recording, the order expected below.
    const QString path = dir.filePath(candidate);
    // Rows for empty files have neither content nor options and take this branch, which writes an
    // empty file.
    if (ffmpeg.isEmpty()) {
        QVERIFY(writeFile(path, content));
    } else {
        QVERIFY2(!tool("ffmpeg").isEmpty(), "ffmpeg is needed");
        QVERIFY(run(tool("ffmpeg"),
                    QStringList{"-nostdin", "-v", "error"} + ffmpeg + QStringList{path}));
        // Taken from the finished file, so that the stored size and the comparison at the end
        // refer to what ffmpeg wrote.
        content = readAll(path);
    }
    // A recording that a killed program left for the recovery to catalogue, which saves the
    // catalogue; and the candidate's record as an older version saved it.
    const QString recording = QStringLiteral("20240102-000000.wav");
    QVERIFY(writeFile(dir.filePath(recording), wavFile(8000, 1, 0) + QByteArray(16000, '\x22')));
    const QJsonArray stored{QJsonObject{{"file", candidate},
                                        {"start", "2024-01-01T00:00:00"},
                                        {"durationMs", 0.0},
                                        {"bytes", double(content.size())}}};
    QVERIFY(
        writeFile(dir.filePath(QStringLiteral("records.json")), QJsonDocument(stored).toJson()));

    // Whether or not the candidate is listed, the other recording must be, so a recovery that
    // catalogued nothing cannot pass.
    const QStringList expected =
        catalogued ? QStringList{candidate, recording} : QStringList{recording};
    // Recovery runs first, then the saved text is parsed, then an index loads the folder. Each of
    // the three steps could bring the candidate back by itself, so each result is compared.
    const recovery::Summary summary = recovery::recoverFolder(dir.path());
    // Only the presence of the other recording is checked, because recovery may also have had to
    // catalogue the candidate, as with a WAV whose sizes were not written.
    QVERIFY(names(summary.catalogued).contains(recording));
    QCOMPARE(names(ArchiveIndex::parseRecords(readAll(dir.filePath("records.json")), dir.path())),
             expected);

    ArchiveIndex index;
    index.setFolder(dir.path());
    QCOMPARE(names(index.records()), expected);
    QCOMPARE(ArchiveIndex::holdsNoAudio(path), !catalogued);
    // Checked for the files left out; a listed one may have had its header repaired by the
    // recovery and so differ from what was written.
    if (!catalogued)
        QCOMPARE(readAll(path), content);
}

void ArchiveIndexTest::unreadableIndexRebuildsFromFolder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("not json at all");
    QTest::newRow("truncated") << QByteArray(R"([{"file":"20240131-230000.wav","durationMs":)");
    QTest::newRow("number") << QByteArray("42");
    QTest::newRow("object without records") << QByteArray(R"({"recs":[]})");
    QTest::newRow("records not an array") << QByteArray(R"({"records":5})");
    // The length is given because the content starts with a NUL.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4);
}

void ArchiveIndexTest::unreadableIndexRebuildsFromFolder()
{
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 16000 bytes at 16000 bytes a second are 1 s, and the MP3's 160000 bytes at the same rate are
    // 10 s. The starts have to come from the names.
    QVERIFY(
        writeFile(dir.filePath(QStringLiteral("20240131-230000.wav")), wavFile(8000, 1, 16000)));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("20240131-231000.mp3")),
                      mp3File({}, kMpeg1At128, 160000)));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("records.json")), content));

    ArchiveIndex index;
    QSignalSpy changed(&index, &ArchiveIndex::changed);
    index.setFolder(dir.path());
    QCOMPARE(changed.count(), 1);
    // Nothing is lost: both files are catalogued from their names and headers...
    QCOMPARE(index.records().size(), 2);
    QCOMPARE(index.records()[0].start, local(2024, 1, 31, 23, 0));
    QCOMPARE(index.records()[0].durationMs, 1000);
    QCOMPARE(index.records()[1].start, local(2024, 1, 31, 23, 10));
    QCOMPARE(index.records()[1].durationMs, 10000);
    // ... and the unreadable file is left alone until the next change.
    QCOMPARE(readAll(index.indexPath()), content);
}

// A folder that does not exist is an empty archive and no error. Listeners still hear of the
// change, and the first save creates the folder with its parents.
void ArchiveIndexTest::missingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    ArchiveIndex index;
    QSignalSpy changed(&index, &ArchiveIndex::changed);
    index.setFolder(folder);
    QCOMPARE(changed.count(), 1);
    QVERIFY(index.records().isEmpty());
    QVERIFY(!QFileInfo::exists(folder)); // created only by the next save

    RecordInfo r;
    r.fileName = QStringLiteral("20240131-230000.mp3");
    r.path = QDir(folder).filePath(r.fileName);
    r.durationMs = 1000;
    index.addOrUpdate(r);
    QCOMPARE(storedArray(QDir(folder).filePath(QStringLiteral("records.json"))).size(), 1);

    // The folder vanishing under a populated index empties the list.
    QVERIFY(writeFile(r.path, "x"));
    index.rescan();
    QCOMPARE(index.records().size(), 1);
    QVERIFY(QDir(dir.filePath(QStringLiteral("a"))).removeRecursively());
    changed.clear();
    index.rescan();
    QCOMPARE(changed.count(), 1);
    QVERIFY(index.records().isEmpty());
}

void ArchiveIndexTest::setFolderSameOrEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.mp3")), "x"));
    ArchiveIndex index;
    QSignalSpy changed(&index, &ArchiveIndex::changed);
    index.setFolder(dir.path());
    QCOMPARE(changed.count(), 1);
    // Setting the same folder again is no change: no second signal. Rereading the disk takes an
    // explicit rescan.
    index.setFolder(dir.path());
    QCOMPARE(changed.count(), 1);

    // No folder: the list empties and listeners hear of it; nothing is read or written.
    index.setFolder(QString());
    QCOMPARE(changed.count(), 2);
    QVERIFY(index.records().isEmpty());
    QVERIFY(index.indexPath().isEmpty());
    index.rescan();
    index.save();
    QCOMPARE(changed.count(), 2);
    // With no folder, a path built by mere joining would point into the working directory. This
    // checks that save did not write there.
    QVERIFY(!QFileInfo::exists(QStringLiteral("records.json")));
}

void ArchiveIndexTest::rescanListsAudioFilesInNameOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Suffixes count in any case. The single byte of content says nothing about audio, and a file
    // that cannot be judged is listed.
    const QStringList audio{"B.mp3", "a.ogg", "c.FLAC", "d.wav", "e.m4a", "e.opus", "f.Mp3"};
    for (const QString &n : audio)
        QVERIFY(writeFile(dir.filePath(n), "x"));
    // Left out in turn for a hidden name, a foreign suffix, a suffix that only contains a known
    // one, and being the catalogue itself.
    for (const char *n : {".hidden.mp3", "notes.txt", "g.mp3.part", "records.json"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(n)), "x"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")));
    // A link to a recording counts as one; a link to nothing or to a folder does not.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("d.wav")), dir.filePath("g.wav")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath("h.wav")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder.mp3")), dir.filePath("i.wav")));

    ArchiveIndex index;
    index.setFolder(dir.path());
    // Plain code-unit order: upper case before lower case.
    QCOMPARE(names(index.records()), (QStringList{"B.mp3", "a.ogg", "c.FLAC", "d.wav", "e.m4a",
                                                  "e.opus", "f.Mp3", "g.wav"}));
    for (const RecordInfo &r : index.records()) {
        QCOMPARE(r.path, QFileInfo(dir.filePath(r.fileName)).absoluteFilePath());
        QCOMPARE(r.bytes, 1);
        QVERIFY(r.start.isValid()); // no date in the name: the file's own time
        QVERIFY(qAbs(r.start.secsTo(QDateTime::currentDateTime())) < 3600);
    }

    // inProgress does not survive a rescan; sizes are measured anew.
    RecordInfo writing = index.records()[3];
    writing.inProgress = true;
    // The new content would be estimated at 8000 / 16000 = 500 ms. The 777 must survive, since a
    // known positive length is not estimated again.
    writing.durationMs = 777;
    index.addOrUpdate(writing);
    QVERIFY(writeFile(writing.path, wavFile(8000, 1, 8000)));
    index.rescan();
    QCOMPARE(index.records()[3].fileName, QStringLiteral("d.wav"));
    QVERIFY(!index.records()[3].inProgress);
    QCOMPARE(index.records()[3].durationMs, 777);
    // The 44 header bytes plus 8000 of data, so the size was taken from the disk and not from the
    // record.
    QCOMPARE(index.records()[3].bytes, 8044);
}

void ArchiveIndexTest::rescanUsesKnownRecords()
{
    // Files whose header would estimate to 10 s: a known positive length must win over it.
    // Enough files that a large folder's listing is shared out over threads.
    constexpr int kFiles = 9000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray content = mp3File({}, kMpeg1At128, 160000);
    QJsonArray stored;
    for (int i = 0; i < kFiles; ++i) {
        // Five digits with leading zeros make name order equal number order, so the record at
        // position i is file i. That lets the loop below notice a list put together in the wrong
        // order.
        const QString name = QStringLiteral("rec-%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        // Empty files are not catalogued unless their length is known.
        QVERIFY(writeFile(dir.filePath(name), i % 3 == 2   ? content
                                              : i % 3 == 1 ? QByteArray("x")
                                                           : QByteArray()));
        // Every third file is unknown; its start comes from the name fallback, length from its
        // header.
        if (i % 3 == 2)
            continue;
        QJsonObject o;
        o["file"] = name;
        o["start"] = local(2024, 1, 1, 0, 0).addSecs(i * 3600).toString(Qt::ISODate);
        // Each known length is an hour plus i milliseconds, different for each file, so a record
        // matched to the wrong file shows. The group with 0 has a start but no usable length.
        o["durationMs"] = i % 3 == 0 ? 3600000.0 + i : 0.0;
        o["bytes"] = 1.0;
        stored.append(o);
    }
    // Records of files that are gone drop out.
    stored.append(QJsonObject{{"file", "gone.mp3"}, {"durationMs", 5.0}});
    QVERIFY(
        writeFile(dir.filePath(QStringLiteral("records.json")), QJsonDocument(stored).toJson()));

    ArchiveIndex index;
    index.setFolder(dir.path());
    const QList<RecordInfo> &rs = index.records();
    QCOMPARE(rs.size(), kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const RecordInfo &r = rs[i];
        QCOMPARE(r.fileName, QStringLiteral("rec-%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        if (i % 3 == 0) {
            QCOMPARE(r.durationMs, 3600000 + i);
            QCOMPARE(r.start, local(2024, 1, 1, 0, 0).addSecs(i * 3600));
        } else if (i % 3 == 1) {
            // Known start, but no positive length: estimated (an unknown content gives 0).
            QCOMPARE(r.durationMs, 0);
            QCOMPARE(r.start, local(2024, 1, 1, 0, 0).addSecs(i * 3600));
        } else {
            QCOMPARE(r.durationMs, 10000);
            QVERIFY(r.start.isValid());
        }
    }

    // A second rescan keeps what the first one learnt.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("rec-00002.mp3")), QByteArray()));
    index.rescan();
    QCOMPARE(index.records()[2].durationMs, 10000);
    QCOMPARE(index.records()[2].bytes, 0);
}

void ArchiveIndexTest::addOrUpdateReplacesInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *n : {"a.ogg", "b.ogg", "c.ogg"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(n)), "x"));
    ArchiveIndex index;
    index.setFolder(dir.path());
    // Attached after setFolder, so the signal of loading is not counted and the counts below equal
    // the number of updates.
    QSignalSpy changed(&index, &ArchiveIndex::changed);

    RecordInfo r;
    r.fileName = QStringLiteral("b.ogg");
    // A path outside the folder shows two things: the record is matched by file name, and its path
    // is replaced with the rest, as it was handed over.
    r.path = QStringLiteral("/elsewhere/b.ogg");
    r.start = local(2024, 3, 1, 10, 0);
    r.durationMs = 42000;
    r.bytes = 99;
    index.addOrUpdate(r);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(names(index.records()), (QStringList{"a.ogg", "b.ogg", "c.ogg"}));
    // Refers into the index's own list, so it is read only before the next change.
    const RecordInfo &b = index.records()[1];
    QCOMPARE(b.path, r.path);
    QCOMPARE(b.start, r.start);
    QCOMPARE(b.durationMs, 42000);
    QCOMPARE(b.bytes, 99);

    r.durationMs = 43000;
    index.addOrUpdate(r);
    QCOMPARE(index.records().size(), 3);
    QCOMPARE(index.records()[1].durationMs, 43000);

    // Keeps the path of b.ogg and changes the name alone; that is enough to make it a new record
    // at the end.
    RecordInfo d = r;
    d.fileName = QStringLiteral("d.ogg");
    index.addOrUpdate(d);
    QCOMPARE(names(index.records()), (QStringList{"a.ogg", "b.ogg", "c.ogg", "d.ogg"}));
    QCOMPARE(changed.count(), 3);

    const QJsonArray a = storedArray(index.indexPath());
    QCOMPARE(a.size(), 4);
    QCOMPARE(a.at(1)["durationMs"].toDouble(), 43000.0);
    QCOMPARE(a.at(3)["file"].toString(), QStringLiteral("d.ogg"));
}

void ArchiveIndexTest::removeAndRemoveRecords()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *n : {"a.ogg", "b.ogg", "c.ogg", "d.ogg", "e.ogg"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(n)), "x"));
    ArchiveIndex index;
    index.setFolder(dir.path());
    QSignalSpy changed(&index, &ArchiveIndex::changed);
    // Records are removed by path, so the path must be written in the absolute form that the index
    // gives its records.
    const auto pathOf = [&](const char *n) {
        return QFileInfo(dir.filePath(QString::fromLatin1(n))).absoluteFilePath();
    };

    // A path that is not listed still rewrites the catalogue and signals.
    QVERIFY(!QFileInfo::exists(index.indexPath()));
    index.remove(QStringLiteral("/not/listed.ogg"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedArray(index.indexPath()).size(), 5);

    index.remove(pathOf("b.ogg"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(names(index.records()), (QStringList{"a.ogg", "c.ogg", "d.ogg", "e.ogg"}));
    QVERIFY(QFileInfo::exists(pathOf("b.ogg"))); // the file itself is not touched

    // The whole batch gives one signal and one list without both records; the path that is not
    // listed does not stop the others from going.
    index.removeRecords({pathOf("a.ogg"), pathOf("d.ogg"), QStringLiteral("/not/listed.ogg")});
    QCOMPARE(changed.count(), 3);
    QCOMPARE(names(index.records()), (QStringList{"c.ogg", "e.ogg"}));
    const QJsonArray a = storedArray(index.indexPath());
    QCOMPARE(a.size(), 2);
    QCOMPARE(a.at(0)["file"].toString(), QStringLiteral("c.ogg"));
    QCOMPARE(a.at(1)["file"].toString(), QStringLiteral("e.ogg"));
}

// A recording covers its start but not its end, so of two that touch, the later one has the shared
// moment. An unknown length ends at the next start, or at the present for the latest recording.
void ArchiveIndexTest::findAt_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");

    // Records (see findAt): A 10:00 +1h, B 11:00 +1h, C 12:30 unknown, D 14:00 unknown (latest);
    // now is 15:00.
    QTest::newRow("before all") << local(2024, 5, 1, 9, 59, 59, 999) << "";
    QTest::newRow("start of A") << local(2024, 5, 1, 10, 0) << "A";
    QTest::newRow("last ms of A") << local(2024, 5, 1, 10, 59, 59, 999) << "A";
    QTest::newRow("end of A is start of B") << local(2024, 5, 1, 11, 0) << "B";
    QTest::newRow("end of B, gap") << local(2024, 5, 1, 12, 0) << "";
    QTest::newRow("in the gap") << local(2024, 5, 1, 12, 29, 59) << "";
    QTest::newRow("start of C") << local(2024, 5, 1, 12, 30) << "C";
    QTest::newRow("C runs until D") << local(2024, 5, 1, 13, 59, 59, 999) << "C";
    QTest::newRow("start of D") << local(2024, 5, 1, 14, 0) << "D";
    QTest::newRow("D runs until now") << local(2024, 5, 1, 14, 59, 59, 999) << "D";
    QTest::newRow("now is not covered") << local(2024, 5, 1, 15, 0) << "";
    QTest::newRow("UTC query") << local(2024, 5, 1, 10, 30).toUTC() << "A";
    QTest::newRow("invalid") << QDateTime() << "";
}

void ArchiveIndexTest::findAt()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);

    // The index takes its clock as a function. A fixed 15:00 makes the end of D, which runs until
    // now, the same on each run.
    ArchiveIndex index(nullptr, [] { return local(2024, 5, 1, 15, 0); });
    const auto add = [&](const QString &name, const QDateTime &start, qint64 duration) {
        RecordInfo r;
        r.fileName = name;
        r.path = QStringLiteral("/rec/") + name;
        r.start = start;
        r.durationMs = duration;
        index.addOrUpdate(r); // no folder: kept in memory only
    };
    // Out of time order, and with a record of unknown start that must never match.
    add(QStringLiteral("D"), local(2024, 5, 1, 14, 0), 0);
    add(QStringLiteral("B"), local(2024, 5, 1, 11, 0), 3600000);
    // Long enough to cover all the times asked for, so it would be found at once if an invalid
    // start were taken for some early date.
    add(QStringLiteral("X"), QDateTime(), 3600000 * 100);
    // A negative length means unknown, just as the 0 of D does.
    add(QStringLiteral("C"), local(2024, 5, 1, 12, 30), -1);
    add(QStringLiteral("A"), local(2024, 5, 1, 10, 0), 3600000);

    const RecordInfo found = index.findAt(time);
    QCOMPARE(found.fileName, expected);
    // Nothing found is reported as a record with an empty path, which is what callers can test
    // for.
    QCOMPARE(found.path.isEmpty(), expected.isEmpty());
}

void ArchiveIndexTest::findAtAcrossClockChanges_data()
{
    // Day, hour and minute are kept apart because a QDateTime made here would belong to the zone
    // of the process, before the test sets Berlin.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("expected");

    // Berlin: on 31 March 2024 the clocks skip 02:00-03:00, on 27 October 03:00-02:00 comes
    // twice. Each file lasts an hour of real time.
    QTest::newRow("before the spring change") << QDate(2024, 3, 31) << 1 << 30 << "S1";
    QTest::newRow("after it, same day") << QDate(2024, 3, 31) << 4 << 30 << "S2";
    // S1 starts at 01:00 and lasts one real hour, after which the clocks show 03:00. That moment
    // is its end and no longer covered, and S2 starts only at 04:00.
    QTest::newRow("an hour of real time after 01:00") << QDate(2024, 3, 31) << 3 << 0 << "";
    QTest::newRow("the day before") << QDate(2024, 3, 30) << 23 << 30 << "P";
    QTest::newRow("after the autumn change") << QDate(2024, 10, 27) << 4 << 30 << "A2";
    QTest::newRow("before it") << QDate(2024, 10, 27) << 0 << 30 << "A1";
}

void ArchiveIndexTest::findAtAcrossClockChanges()
{
    QFETCH(QDate, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, expected);
    const QByteArray zone = qgetenv("TZ");
    // Set before any record is made, since local() uses the zone in force. The clock given to the
    // index is later than all the records, so the present cuts none of them short.
    qputenv("TZ", "Europe/Berlin");
    ArchiveIndex index(nullptr, [] { return local(2025, 1, 1, 0, 0); });
    const auto add = [&](const QString &name, const QDateTime &start) {
        RecordInfo r;
        r.fileName = name;
        r.path = QStringLiteral("/rec/") + name;
        r.start = start;
        r.durationMs = 3600000;
        index.addOrUpdate(r);
    };
    add(QStringLiteral("P"), local(2024, 3, 30, 23, 0));
    add(QStringLiteral("S1"), local(2024, 3, 31, 1, 0));
    add(QStringLiteral("S2"), local(2024, 3, 31, 4, 0));
    add(QStringLiteral("A1"), local(2024, 10, 27, 0, 0));
    add(QStringLiteral("A2"), local(2024, 10, 27, 4, 0));
    // Only the name is kept, and the zone is put back before it is compared, because a failed
    // comparison would return with Berlin still set.
    const QString found = index.findAt(QDateTime(day, QTime(hour, minute))).fileName;
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    QCOMPARE(found, expected);
}

void ArchiveIndexTest::findAtUnknownLatestRunsUntilNow()
{
    // With the real clock, an unknown-length recording that began an hour ago covers now.
    ArchiveIndex index;
    RecordInfo r;
    r.fileName = QStringLiteral("live.mp3");
    r.path = QStringLiteral("/rec/live.mp3");
    r.start = QDateTime::currentDateTime().addSecs(-3600);
    index.addOrUpdate(r);
    // Asked a second before and a minute after the present, so the time the test itself takes
    // cannot move either answer.
    QCOMPARE(index.findAt(QDateTime::currentDateTime().addSecs(-1)).fileName, r.fileName);
    QVERIFY(index.findAt(QDateTime::currentDateTime().addSecs(60)).path.isEmpty());

    // A record with the same start and unknown length ends where the other begins.
    RecordInfo twin = r;
    twin.fileName = QStringLiteral("twin.mp3");
    twin.path = QStringLiteral("/rec/twin.mp3");
    // The first record now begins and ends at the same moment and covers nothing, so ten seconds
    // later the twin with its two hours is the one found.
    twin.durationMs = 7200 * 1000;
    index.addOrUpdate(twin);
    QCOMPARE(index.findAt(r.start.addSecs(10)).fileName, twin.fileName);

    // A huge stored length does not wrap around.
    RecordInfo huge = r;
    huge.fileName = QStringLiteral("huge.mp3");
    huge.start = local(2000, 1, 1, 0, 0);
    // Start plus length exceeds 64 bits. A sum that wrapped would put the end before the start,
    // and the record would never be found.
    huge.durationMs = std::numeric_limits<qint64>::max();
    ArchiveIndex other;
    other.addOrUpdate(huge);
    QCOMPARE(other.findAt(local(2001, 1, 1, 0, 0)).fileName, huge.fileName);
}

void ArchiveIndexTest::findAtFollowsChanges()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *n : {"20240501-100000.ogg", "20240501-110000.ogg"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(n)), "x"));
    ArchiveIndex index(nullptr, [] { return local(2024, 5, 1, 12, 0); });
    // Ogg files get no estimate, so both lengths are unknown: the first runs until 11:00 when the
    // second starts, the second until the clock's 12:00.
    index.setFolder(dir.path());
    const QDateTime at = local(2024, 5, 1, 10, 30);
    QCOMPARE(index.findAt(at).fileName, QStringLiteral("20240501-100000.ogg"));

    // Moving a start by addOrUpdate is seen by the next lookup.
    RecordInfo moved = index.records().at(1);
    // From 11:00 to 10:15, so 10:30 now belongs to the moved recording, while the first ends at
    // 10:15 and still covers 10:10.
    moved.start = local(2024, 5, 1, 10, 15);
    index.addOrUpdate(moved);
    QCOMPARE(index.findAt(at).fileName, moved.fileName);
    QCOMPARE(index.findAt(local(2024, 5, 1, 10, 10)).fileName,
             QStringLiteral("20240501-100000.ogg"));

    // So are removals, rescans and a new folder.
    index.remove(moved.path);
    // With the second record gone the first is the latest again, runs until now and covers 10:30.
    QCOMPARE(index.findAt(at).fileName, QStringLiteral("20240501-100000.ogg"));
    index.rescan();
    // The file was still on disk, so the rescan lists it again. Its record had been removed, so
    // the start comes from the name, 11:00, and not from the moved 10:15.
    QCOMPARE(index.findAt(local(2024, 5, 1, 11, 30)).fileName,
             QStringLiteral("20240501-110000.ogg"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("20240501-100000.ogg"))));
    index.rescan();
    // Only the recording from 11:00 on is left, and nothing covers 10:30.
    QVERIFY(index.findAt(at).path.isEmpty());
    index.removeRecords({index.records().at(0).path});
    QVERIFY(index.findAt(local(2024, 5, 1, 11, 30)).path.isEmpty());
    QTemporaryDir other;
    QVERIFY(other.isValid());
    QVERIFY(writeFile(other.filePath(QStringLiteral("20240501-101500.ogg")), "x"));
    index.setFolder(other.path());
    QCOMPARE(index.findAt(at).fileName, QStringLiteral("20240501-101500.ogg"));
}

// A failed save must not cost anything: the change stays in memory and is signalled, what was on
// disk stays as it was, and no temporary file is left behind.
void ArchiveIndexTest::saveFailureLeavesIndexIntact()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.ogg")), "x"));
    ArchiveIndex index;
    index.setFolder(dir.path());
    RecordInfo r = index.records().at(0);

    // records.json taken by a directory: the new text cannot replace it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("records.json/keep")));
    QSignalSpy changed(&index, &ArchiveIndex::changed);
    r.durationMs = 1234;
    index.addOrUpdate(r);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(index.records().at(0).durationMs, 1234);
    QVERIFY(QFileInfo(index.indexPath()).isDir());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("records.json/keep"))));
    // Hidden files are included in the listing, so a temporary file left by the failed save would
    // be seen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ogg"});

    // A folder below a regular file cannot be created: nothing is written anywhere.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, "plain file"));
    ArchiveIndex blocked;
    blocked.setFolder(blocker + QStringLiteral("/sub"));
    r.fileName = QStringLiteral("b.ogg");
    blocked.addOrUpdate(r);
    // The record is held in memory even though its folder can never be created.
    QCOMPARE(blocked.records().size(), 1);
    QCOMPARE(readAll(blocker), QByteArray("plain file"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a.ogg", "blocker"}));
}

void ArchiveIndexTest::saveFailureOnWriteLeavesIndexIntact()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Enough records to make the catalogue several times larger than the limit set below; the size
    // check before the limit confirms it.
    for (int i = 0; i < 500; ++i)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("record-%1.ogg").arg(i)), "x"));
    ArchiveIndex index;
    index.setFolder(dir.path());
    index.remove(QStringLiteral("/none")); // writes the catalogue once
    RecordInfo r = index.records().at(0);
    const QByteArray before = readAll(index.indexPath());
    QVERIFY(before.size() > 20000);

    // A file-size limit makes the write fail midway, as a full disk would; root is bound by it.
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
    // returns an error instead, which is the case to be tested.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    small.rlim_cur = 8192;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    r.fileName = QStringLiteral("one-more.ogg");
    index.addOrUpdate(r);
    // Undone before the checks: a failed comparison returns at once, and a limit left in place
    // would make later writes fail.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(index.records().size(), 501);
    QCOMPARE(readAll(index.indexPath()), before);
    // The pattern also matches names that begin with records.json, so a half-written file beside
    // the catalogue would show.
    QCOMPARE(
        QDir(dir.path()).entryList({QStringLiteral("records.json*")}, QDir::Files | QDir::Hidden),
        QStringList{"records.json"});

    // The next save that fits replaces it whole.
    index.remove(QStringLiteral("/none"));
    // 500 files plus the record whose save failed: it was kept in memory and reaches the disk with
    // this save.
    QCOMPARE(storedArray(index.indexPath()).size(), 501);
#else
    QSKIP("needs a file-size limit");
#endif
}

QTEST_GUILESS_MAIN(ArchiveIndexTest)
#include "tst_archiveindex.moc"
