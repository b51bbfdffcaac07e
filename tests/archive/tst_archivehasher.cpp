// File hashes against the real sha256sum: read in chunks, taken off the caller's thread and
// delivered back on it, kept in records.json, and taken by the start-up recovery for what it
// repairs.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

#include "archive/archivehasher.h"
#include "archive/archiveindex.h"
#include "archive/recovery.h"
#include "encoding/wavencoder.h"
#include "files.h"

namespace {

QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(gen.generate() & 0xFF);
    return bytes;
}

QJsonObject storedRecord(const QString &folder, const QString &name)
{
    const QJsonArray records =
        QJsonDocument::fromJson(readAll(QDir(folder).filePath(QStringLiteral("records.json"))))
            .array();
    for (const QJsonValue &v : records) {
        if (v.toObject().value(QLatin1String("file")).toString() == name)
            return v.toObject();
    }
    return {};
}

} // namespace

class ArchiveHasherTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matchesSha256sum_data();
    void matchesSha256sum();
    void storedInTheCatalogue();
    void waitingRunsNothingElse();
    void recoveryHashesWhatItRepairs();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ArchiveHasherTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ArchiveHasherTest::matchesSha256sum_data()
{
    QTest::addColumn<qint64>("size");
    constexpr qint64 kChunk = archivehash::kChunkBytes;
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("one chunk") << kChunk;
    QTest::newRow("one chunk and a byte") << kChunk + 1;
    QTest::newRow("three and a half chunks") << kChunk * 7 / 2;
}

// The hash is the one the standard tool gives, whether taken in place or by the hasher on its
// thread, which delivers it on the caller's.
void ArchiveHasherTest::matchesSha256sum()
{
    QFETCH(qint64, size);
    const QString path = m_dir->filePath(QStringLiteral("a.mp3"));
    QVERIFY(writeFile(path, randomBytes(size, quint32(size))));
    const QString expected = sha256sum(path);
    QCOMPARE(expected.size(), 64);

    const archivehash::Result direct = archivehash::hashFile(path);
    QCOMPARE(direct.sha256, expected);
    QCOMPARE(direct.bytes, size);

    ArchiveHasher hasher;
    QThread *deliveredOn = nullptr;
    QString delivered;
    connect(&hasher, &ArchiveHasher::hashed, this,
            [&](const QString &p, const QString &sha256, qint64 bytes) {
                deliveredOn = QThread::currentThread();
                QCOMPARE(p, path);
                QCOMPARE(bytes, size);
                delivered = sha256;
            });
    hasher.hash(path);
    QTRY_COMPARE(delivered, expected);
    QCOMPARE(deliveredOn, QThread::currentThread());
    QCOMPARE(hasher.pending(), 0);
}

// The hash goes into the file's record and survives the catalogue's rescans and saves; an
// older reader's record (no key) stays readable, a file gone while hashed is reported.
void ArchiveHasherTest::storedInTheCatalogue()
{
    const QString folder = m_dir->path();
    QVERIFY(writeFile(
        QDir(folder).filePath(QStringLiteral("records.json")),
        R"([{"bytes":300000,"durationMs":60000,"file":"a.mp3","start":"2026-05-01T10:00:00"},)"
        R"({"bytes":200000,"durationMs":60000,"file":"b.mp3","start":"2026-05-01T10:01:00"}])"));
    QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("a.mp3")), randomBytes(300000, 1)));
    QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("b.mp3")), randomBytes(200000, 2)));
    ArchiveIndex index;
    index.setFolder(folder);
    QCOMPARE(index.records().size(), 2);
    QVERIFY(index.records().at(0).sha256.isEmpty());

    ArchiveHasher hasher(&index);
    QSignalSpy failed(&hasher, &ArchiveHasher::failed);
    hasher.hash(QDir(folder).filePath(QStringLiteral("a.mp3")));
    hasher.hash(QDir(folder).filePath(QStringLiteral("gone.mp3")));
    QVERIFY(hasher.waitForIdle(10000));
    QCOMPARE(failed.size(), 1);
    const QString expected = sha256sum(QDir(folder).filePath(QStringLiteral("a.mp3")));
    QCOMPARE(
        storedRecord(folder, QStringLiteral("a.mp3")).value(QLatin1String("sha256")).toString(),
        expected);
    QVERIFY(!storedRecord(folder, QStringLiteral("b.mp3")).contains(QLatin1String("sha256")));

    // A rescan and a save of another change keep it; a fresh load reads it.
    index.rescan();
    RecordInfo b = index.records().at(1);
    b.durationMs = 61000;
    index.addOrUpdate(b);
    RecordInfo a = index.records().at(0);
    a.sha256.clear(); // what the recorder hands over: it knows no hash
    a.durationMs = 60500;
    index.addOrUpdate(a);
    ArchiveIndex reloaded;
    reloaded.setFolder(folder);
    QCOMPARE(reloaded.records().at(0).sha256, expected);
    QCOMPARE(reloaded.records().at(0).durationMs, qint64(60500));
    QVERIFY(reloaded.records().at(1).sha256.isEmpty());
}

// A WAV a killed writer left is repaired and catalogued at start-up, with the hash of what it
// holds after the repair.
// The program waits for the last file's hash as it ends: a schedule or a trigger that decided
// meanwhile would start a recording again while the program is ending.
void ArchiveHasherTest::waitingRunsNothingElse()
{
    const QString path = m_dir->filePath(QStringLiteral("a.mp3"));
    QVERIFY(writeFile(path, randomBytes(300000, 3)));
    ArchiveHasher hasher;
    QSignalSpy hashed(&hasher, &ArchiveHasher::hashed);
    bool otherRan = false;
    QTimer::singleShot(0, this, [&otherRan] { otherRan = true; });
    hasher.hash(path);
    QVERIFY(hasher.waitForIdle(10000));
    QCOMPARE(hashed.size(), 1);
    QVERIFY(!otherRan);
    QTRY_VERIFY(otherRan);
}

void ArchiveHasherTest::recoveryHashesWhatItRepairs()
{
    const QString folder = m_dir->path();
    const QString path = QDir(folder).filePath(QStringLiteral("20260501-100000.wav"));
    const AudioFormat format{44100, 2};
    QVERIFY(writeFile(path, WavEncoder::header(format, 0) + randomBytes(44100 * 4 * 2, 3)));
    const recovery::Summary summary = recovery::recoverFolder(folder);
    QCOMPARE(summary.repaired, QStringList{QStringLiteral("20260501-100000.wav")});
    QCOMPARE(summary.catalogued.size(), 1);
    const QString expected = sha256sum(path);
    QCOMPARE(expected.size(), 64);
    QCOMPARE(storedRecord(folder, QStringLiteral("20260501-100000.wav"))
                 .value(QLatin1String("sha256"))
                 .toString(),
             expected);
}

QTEST_GUILESS_MAIN(ArchiveHasherTest)
#include "tst_archivehasher.moc"
