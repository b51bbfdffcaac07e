// The start-up pass over a real recordings folder: what it repairs and catalogues, and what it
// leaves as it is.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include "archive/archiveindex.h"
#include "archive/recovery.h"
#include "encoding/wavencoder.h"
#include "files.h"

namespace {

// Runs recovery::recoverFolder over a temporary folder holding real audio files and checks both
// the summary it returns and what ends up on disk. The audio is either a WAV built in memory under
// a zero-length header or a tone encoded by ffmpeg. A hand-written records.json sets what is known
// before the pass, and recordOf parses that file again afterwards, so the checks see what was
// saved. init and cleanup give each test function and data row a folder of its own.
const AudioFormat kFormat{44100, 2};
// Two channels of 16-bit samples make a 4-byte frame, so a second takes 176400 bytes.
constexpr qint64 kBytesPerSecond = 44100 * 4;

// What a killed WAV writer leaves: its opening header and every block after it.
QByteArray unfinishedWav(qint64 ms)
{
    // Multiplying before dividing keeps fractions of a second: 2500 ms gives 2500 * 176400 / 1000
    // = 441000 bytes, a whole number of 4-byte frames.
    QByteArray pcm(int(ms * kBytesPerSecond / 1000), Qt::Uninitialized);
    for (int i = 0; i < pcm.size(); ++i)
        pcm[i] = char((i * 29 + i / 5) & 0xFF);
    return WavEncoder::header(kFormat, 0) + pcm;
}

bool ffmpegTone(const QString &path, int seconds, const char *codec)
{
    QProcess p;
    // ffmpeg picks the container from the extension of path, so the name must end in the real
    // type, such as .ogg or .mp3. At 128 kbit/s an MP3 takes about 16000 bytes a second.
    p.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
            {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
             QStringLiteral("-i"), QStringLiteral("sine=f=440:r=44100:d=%1").arg(seconds),
             QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
             QString::fromLatin1(codec), QStringLiteral("-b:a"), QStringLiteral("128k"), path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

QString recordJson(const QString &file, const QString &start, qint64 durationMs, qint64 bytes)
{
    // The strings go in unescaped, so file must hold no quote or backslash. The last arg call
    // fills both at once, so a percent sign in the name cannot be taken for a placeholder.
    return QStringLiteral(R"({"bytes":%1,"durationMs":%2,"file":"%3","start":"%4"})")
        .arg(bytes)
        .arg(durationMs)
        .arg(file, start);
}

RecordInfo recordOf(const QString &folder, const QString &name)
{
    const QList<RecordInfo> records = ArchiveIndex::parseRecords(
        readAll(QDir(folder).filePath(QStringLiteral("records.json"))), folder);
    for (const RecordInfo &r : records) {
        if (r.fileName == name)
            return r;
    }
    // A name missing from the catalogue gives a default-constructed record, not a test failure;
    // the caller's comparison has to notice it.
    return {};
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unfinishedFilesAreCatalogued();
    void newestFilesFirst();
    void nothingToDo_data();
    void nothingToDo();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void RecoveryTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so a missing ffmpeg shows up once with
    // its reason.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
             "the real ffmpeg is needed to make recordings");
}

void RecoveryTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void RecoveryTest::cleanup()
{
    m_dir.reset();
}

void RecoveryTest::unfinishedFilesAreCatalogued()
{
    const QString wav = QStringLiteral("20240305-100000.wav");
    const QString ogg = QStringLiteral("20240305-110000.ogg");
    const QString done = QStringLiteral("20240305-080000.mp3");
    const QString stale = QStringLiteral("20240305-090000.mp3");
    const QString broken = QStringLiteral("20240305-120000.flac");
    QVERIFY(writeFile(path(wav), unfinishedWav(2500)));
    QVERIFY(ffmpegTone(path(ogg), 4, "libvorbis"));
    QVERIFY(ffmpegTone(path(done), 3, "libmp3lame"));
    QVERIFY(ffmpegTone(path(stale), 3, "libmp3lame"));
    // The right FLAC marker followed by filler: it has a recording's name and first bytes, but no
    // readable length.
    QVERIFY(writeFile(path(broken), QByteArray("fLaC") + QByteArray(3000, '\x55')));

    // The finished file is known at its size; the other one was caught by a rescan 1 s into
    // its recording, and that length was saved with the next change.
    const qint64 doneBytes = QFileInfo(path(done)).size();
    const QString json = QLatin1Char('[') +
                         recordJson(done, QStringLiteral("2024-03-05T08:00:00"), 3000, doneBytes) +
                         QLatin1Char(',') +
                         recordJson(stale, QStringLiteral("2024-03-05T09:00:00"), 1000, 16000) +
                         QLatin1Char(']');
    // Only the two MP3 files are listed, so the WAV, the Ogg and the broken FLAC are new to the
    // catalogue.
    QVERIFY(writeFile(path(QStringLiteral("records.json")), json.toUtf8()));

    const recovery::Summary summary = recovery::recoverFolder(m_dir->path());
    // The WAV is the one file whose bytes needed mending; the other files must not appear here,
    // and the broken one does not count as failed either.
    QCOMPARE(summary.repaired, QStringList{wav});
    QVERIFY(summary.failed.isEmpty());
    QStringList catalogued;
    for (const RecordInfo &r : summary.catalogued)
        catalogued << r.fileName;
    // Sorting takes the order of the summary out of the comparison; these names sort by time,
    // 09:00, 10:00, 11:00.
    catalogued.sort();
    QCOMPARE(catalogued, (QStringList{stale, wav, ogg}));

    // The WAV header now tells its length.
    const QByteArray head = readAll(path(wav)).left(44);
    // The data size sits at offset 40 of the 44-byte header, and must now read 441000 instead of
    // 0.
    QCOMPARE(qFromLittleEndian<quint32>(head.constData() + 40),
             quint32(2500 * kBytesPerSecond / 1000));

    const RecordInfo w = recordOf(m_dir->path(), wav);
    QCOMPARE(w.durationMs, qint64(2500));
    QCOMPARE(w.bytes, QFileInfo(path(wav)).size());
    // No record gave this file a start, so 10:00 can only come from its name.
    QCOMPARE(w.start, QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    const RecordInfo o = recordOf(m_dir->path(), ogg);
    // The encoded length is allowed to differ from the requested 4 s by up to 100 ms.
    QVERIFY2(qAbs(o.durationMs - 4000) <= 100, qPrintable(QString::number(o.durationMs)));
    QCOMPARE(o.start, QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
    const RecordInfo s = recordOf(m_dir->path(), stale);
    // The saved 1000 ms and 16000 bytes give way to the real length and size, while the start
    // stays.
    QCOMPARE(s.durationMs, qint64(3000));
    QCOMPARE(s.bytes, QFileInfo(path(stale)).size());
    QCOMPARE(s.start, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));

    // The finished file's record is as it was; a file whose length cannot be told is listed
    // as the archive lists it, of unknown length.
    const RecordInfo d = recordOf(m_dir->path(), done);
    QCOMPARE(d.durationMs, qint64(3000));
    QCOMPARE(d.bytes, doneBytes);
    QCOMPARE(recordOf(m_dir->path(), broken).durationMs, qint64(0));

    // A second start finds nothing more to do.
    const QByteArray catalogue = readAll(path(QStringLiteral("records.json")));
    const recovery::Summary again = recovery::recoverFolder(m_dir->path());
    QVERIFY(again.repaired.isEmpty());
    QVERIFY(again.catalogued.isEmpty());
    // Compared byte for byte, so even a rewrite with other formatting or order would fail.
    QCOMPARE(readAll(path(QStringLiteral("records.json"))), catalogue);
}

void RecoveryTest::newestFilesFirst()
{
    // Ogg: lengths that only the pass can tell (the archive's rescan leaves them unknown).
    const QString source = path(QStringLiteral("source.ogg.part"));
    // Encoded under .ogg so that ffmpeg knows the container, then renamed to .part so that the
    // pass does not take the source for a recording. Otherwise it would use up one of the counted
    // places.
    QVERIFY(ffmpegTone(path(QStringLiteral("source.ogg")), 1, "libvorbis"));
    QVERIFY(QFile::rename(path(QStringLiteral("source.ogg")), source));
    // Three more than one pass may take, so that the limit is reached and a known remainder is
    // left.
    const int count = recovery::kMaxCatalogued + 3;
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const auto nameOf = [](int i) {
        return QStringLiteral("take%1.ogg").arg(i, 2, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < count; ++i) {
        QVERIFY(QFile::copy(source, path(nameOf(i))));
        QFile f(path(nameOf(i)));
        // A file must be open for its time to be set, and ReadWrite does not truncate the copy.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Newer as the number falls, so that neither name nor creation order decides.
        QVERIFY(f.setFileTime(base.addSecs(-60 * i), QFileDevice::FileModificationTime));
    }
    const recovery::Summary summary = recovery::recoverFolder(m_dir->path());
    QCOMPARE(summary.catalogued.size(), recovery::kMaxCatalogued);
    // take00 is the newest and each higher number is a minute older, so exactly the numbers below
    // the limit must have a length by now.
    for (int i = 0; i < count; ++i)
        QCOMPARE(recordOf(m_dir->path(), nameOf(i)).durationMs > 0, i < recovery::kMaxCatalogued);
    // The next start takes the rest.
    QCOMPARE(recovery::recoverFolder(m_dir->path()).catalogued.size(), 3);
    for (int i = 0; i < count; ++i)
        QVERIFY(recordOf(m_dir->path(), nameOf(i)).durationMs > 0);
}

void RecoveryTest::nothingToDo_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("no folder set") << QString();
    QTest::newRow("folder missing") << QStringLiteral("missing");
    QTest::newRow("a file, not a folder") << QStringLiteral("plain");
    QTest::newRow("empty folder") << QStringLiteral("empty");
}

void RecoveryTest::nothingToDo()
{
    QFETCH(QString, folder);
    QVERIFY(writeFile(path(QStringLiteral("plain")), "x"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("empty")));
    // path() with an empty name would give the temporary folder itself, so the row without a
    // folder passes an empty string on directly.
    const QString where = folder.isEmpty() ? QString() : path(folder);
    const recovery::Summary summary = recovery::recoverFolder(where);
    QVERIFY(summary.repaired.isEmpty());
    QVERIFY(summary.catalogued.isEmpty());
    // The pass must not create a folder that is missing, nor start a catalogue in one that has no
    // recordings.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("empty/records.json"))));
}

QTEST_GUILESS_MAIN(RecoveryTest)
#include "tst_recovery.moc"
