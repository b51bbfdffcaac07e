// WAV size fields put right on real files: what a killed writer leaves, and what must be left
// alone.
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include "archive/archiveindex.h"
#include "archive/wavrepair.h"
#include "encoding/wavencoder.h"

// Feeds wavrepair byte arrays assembled chunk by chunk, so that each header can claim sizes that
// differ from what the file holds. repairFile_data pairs such contents with an expected outcome,
// and repairFile writes them to disk, runs the repair and compares every byte. Two further tests
// cover a device opened without write access and a file cut off from a live WavEncoder.
// Registering the outcome enum as a metatype lets it travel through the data table.
Q_DECLARE_METATYPE(wavrepair::Outcome)

namespace {

constexpr int kRate = 44100;
constexpr int kStereoFrame = 4;
// 44100 * 4 = 176400 bytes, the data size expected in most repaired rows.
constexpr qint64 kSecond = qint64(kRate) * kStereoFrame;

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, b.data());
    return b;
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    // The size field counts the body without its pad byte. A 99-byte body is stored as 8 + 99 + 1
    // = 108 bytes with a size of 99, which keeps the next chunk on an even offset. The id must
    // have four characters.
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        c.append('\0');
    return c;
}

QByteArray pcmFormat(quint16 tag = 1, quint16 channels = 2, quint16 bits = 16)
{
    // Bytes per frame: 2 channels of 16 bits give 4, and one channel of 8 bits gives 1. The byte
    // rate follows from it, so the defaults describe 176400 bytes a second in a 16-byte body.
    const quint16 align = quint16(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(kRate) + le32(kRate * align) + le16(align) +
           le16(bits);
}

// An extensible format chunk whose sub-format is integer PCM.
QByteArray extensiblePcmFormat()
{
    static const char kGuidTail[14] = {0x00, 0x00, 0x00,       0x00, 0x10, 0x00,       char(0x80),
                                       0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};
    // The 22 counts the bytes after it: 2 for the valid bits, 4 for the channel mask and 16 for
    // the sub-format, whose first two bytes are the PCM tag 1. The whole body comes to 16 + 2 + 22
    // = 40 bytes.
    return pcmFormat(0xFFFE) + le16(22) + le16(16) + le32(3) + le16(1) + QByteArray(kGuidTail, 14);
}

// Programme-like bytes: a sawtooth, never silence, so no run of them looks like a header.
QByteArray samples(qint64 bytes)
{
    QByteArray s(int(bytes), Qt::Uninitialized);
    for (int i = 0; i < s.size(); ++i)
        s[i] = char((i * 37 + i / 7) & 0xFF);
    return s;
}

// RIFF/WAVE with the given sizes, the chunks before data, and `pcm` after the data header.
QByteArray wav(quint32 riffSize, const QByteArray &before, quint32 dataSize, const QByteArray &pcm)
{
    // Both sizes are written as given and never checked against pcm, which is what lets a row
    // describe a wrong header. The samples start at 12 + before.size() + 8.
    return QByteArray("RIFF") + le32(riffSize) + QByteArray("WAVE") + before + QByteArray("data") +
           le32(dataSize) + pcm;
}

quint32 u32At(const QByteArray &b, qint64 at)
{
    // There is no bounds check: four bytes must exist from at onwards.
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

class WavRepairTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void repairFile_data();
    void repairFile();
    void readOnlyDeviceIsNotWritten();
    void writerCutOffAfterItsLastRefresh();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void WavRepairTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void WavRepairTest::cleanup()
{
    m_dir.reset();
}

void WavRepairTest::repairFile_data()
{
    using wavrepair::Outcome;
    // Rows that expect Skipped carry zeros in the three number columns; repairFile does not
    // compare those.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<qint64>("dataOffset");
    QTest::addColumn<qint64>("dataBytes"); // expected data size afterwards
    QTest::addColumn<qint64>("trailing");

    const QByteArray fmt = chunk("fmt ", pcmFormat());
    const QByteArray second = samples(kSecond);
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data header.
    const qint64 plainOffset = 44;

    // The RIFF size leaves out its own first 8 bytes, so a header without samples says 44 - 8 =
    // 36.
    QTest::newRow("header 0/0, as the writer leaves it")
        << wav(36, fmt, 0, second) << Outcome::Repaired << plainOffset << kSecond << qint64(0);
    QTest::newRow("header larger than the file")
        << wav(36 + 10 * kSecond, fmt, 10 * kSecond, second) << Outcome::Repaired << plainOffset
        << kSecond << qint64(0);
    QTest::newRow("header of unknown length (all ones)")
        << wav(0xFFFFFFFF, fmt, 0xFFFFFFFF, second) << Outcome::Repaired << plainOffset << kSecond
        << qint64(0);
    // The header accounts for 88200 bytes and the file holds 176400. What follows the claimed end
    // is more samples, not a chunk, so the data is extended to the end of the file.
    QTest::newRow("header of an earlier refresh")
        << wav(36 + kSecond / 2, fmt, kSecond / 2, second) << Outcome::Repaired << plainOffset
        << kSecond << qint64(0);
    // Three bytes do not fill a 4-byte frame: they stay in the file but are reported as trailing
    // and left out of the data size.
    QTest::newRow("partial last frame") << wav(36, fmt, 0, second + samples(3)) << Outcome::Repaired
                                        << plainOffset << kSecond << qint64(3);
    // The body is 4 + 4 + 4 + 8 = 20 bytes, so the chunk takes 28 and the samples start at 72
    // instead of 44.
    const QByteArray list = chunk("LIST", QByteArray("INFOISFT") + le32(8) + "Corvelle");
    QTest::newRow("LIST chunk between fmt and data")
        << wav(0, fmt + list, 0, second) << Outcome::Repaired << plainOffset + list.size()
        << kSecond << qint64(0);
    QTest::newRow("extensible format, PCM")
        << wav(0, chunk("fmt ", extensiblePcmFormat()), 0, second) << Outcome::Repaired
        << qint64(12 + 8 + 40 + 8) << kSecond << qint64(0);
    // With 1-byte frames an odd length is still whole frames, so all 1001 bytes are data and
    // nothing trails.
    QTest::newRow("mono, 8-bit, odd length")
        << wav(0, chunk("fmt ", pcmFormat(1, 1, 8)), 0, samples(1001)) << Outcome::Repaired
        << plainOffset << qint64(1001) << qint64(0);

    QTest::newRow("right already") << wav(36 + kSecond, fmt, kSecond, second) << Outcome::Intact
                                   << plainOffset << kSecond << qint64(0);
    // The same header as in the first row, but here no samples follow, so a data size of 0 is
    // correct.
    QTest::newRow("right already, header only")
        << wav(36, fmt, 0, {}) << Outcome::Intact << plainOffset << qint64(0) << qint64(0);
    // The data size already covers the whole frames, so two stray bytes after it are no reason to
    // write.
    QTest::newRow("right already, partial frame outside the data")
        << wav(36 + kSecond, fmt, kSecond, second + samples(2)) << Outcome::Intact << plainOffset
        << kSecond << qint64(2);

    // Left alone: nothing here is a PCM WAV file this understands.
    QTest::newRow("not a WAV") << samples(4096) << Outcome::Skipped << qint64(0) << qint64(0)
                               << qint64(0);
    QTest::newRow("an MP3 under a .wav name")
        << QByteArray("ID3\x04\0\0\0\0\0\0\xFF\xFB\x90\x64", 14) + samples(4000) << Outcome::Skipped
        << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("floating-point samples")
        << wav(0, chunk("fmt ", pcmFormat(3, 2, 32)), 0, second) << Outcome::Skipped << qint64(0)
        << qint64(0) << qint64(0);
    QTest::newRow("compressed (ADPCM)")
        << wav(0, chunk("fmt ", pcmFormat(2, 2, 4) + le16(2) + le16(500)), 0, second)
        << Outcome::Skipped << qint64(0) << qint64(0) << qint64(0);
    // Two channels of 16 bits need 4 bytes a frame, but the chunk says 3, so frames cannot be
    // counted reliably.
    QTest::newRow("block alignment that does not match")
        << wav(0,
               chunk("fmt ",
                     le16(1) + le16(2) + le32(kRate) + le32(kRate * 4) + le16(3) + le16(16)),
               0, second)
        << Outcome::Skipped << qint64(0) << qint64(0) << qint64(0);
    // 30 bytes end in the middle of the format body, which starts at offset 20.
    QTest::newRow("truncated header") << wav(36, fmt, 0, second).left(30) << Outcome::Skipped
                                      << qint64(0) << qint64(0) << qint64(0);
    // The data comes up before the frame size is known.
    QTest::newRow("data before the format")
        << QByteArray("RIFF") + le32(0) + "WAVE" + chunk("data", second) + fmt << Outcome::Skipped
        << qint64(0) << qint64(0) << qint64(0);
    // The chunk claims 1 GiB, so stepping over it would land far past the end and the data header
    // is never reached.
    QTest::newRow("chunk size beyond the file")
        << wav(0, fmt + QByteArray("LIST") + le32(1 << 30), 0, second) << Outcome::Skipped
        << qint64(0) << qint64(0) << qint64(0);
    // The RIFF size of 0 is wrong here too, yet the file must stay as it is: real chunks follow
    // the data, and extending the data to the end of the file would turn them into noise.
    QTest::newRow("finished, with a chunk after the data")
        << wav(0, fmt, quint32(kSecond), second + chunk("LIST", QByteArray("INFO"))) +
               chunk("id3 ", samples(99))
        << Outcome::Skipped << qint64(0) << qint64(0) << qint64(0);
}

void WavRepairTest::repairFile()
{
    QFETCH(QByteArray, content);
    QFETCH(wavrepair::Outcome, outcome);
    QFETCH(qint64, dataOffset);
    QFETCH(qint64, dataBytes);
    QFETCH(qint64, trailing);

    const QString path = m_dir->filePath(QStringLiteral("20240131-120000.wav"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
    }
    // An old time, so that any write at all shows.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        // Set in a second step, after the writing handle has closed, so that the write itself
        // cannot renew the time.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Read back from the file system, which may store the time more coarsely than it was given.
    const QDateTime before = QFileInfo(path).lastModified();

    const wavrepair::Report report = wavrepair::repairFile(path);
    QCOMPARE(report.outcome, outcome);
    QCOMPARE(report.fileSize, qint64(content.size()));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    // Never longer or shorter, whatever happened.
    QCOMPARE(after.size(), content.size());

    if (outcome != wavrepair::Outcome::Repaired) {
        QCOMPARE(after, content);
        QCOMPARE(QFileInfo(path).lastModified(), before);
        // An intact file still has its data measured, so these numbers must be right without a
        // repair.
        if (outcome == wavrepair::Outcome::Intact) {
            QCOMPARE(report.dataBytes, dataBytes);
            QCOMPARE(report.trailingBytes, trailing);
        }
        return;
    }

    QCOMPARE(report.dataOffset, dataOffset);
    QCOMPARE(report.dataBytes, dataBytes);
    QCOMPARE(report.trailingBytes, trailing);
    // The size field is the last 4 bytes before the samples; the report must keep the value it had
    // before the repair.
    QCOMPARE(report.oldDataSize, u32At(content, dataOffset - 4));
    QCOMPARE(qint64(u32At(after, dataOffset - 4)), dataBytes);
    // A pad byte after odd data counts towards the RIFF size only if the file has a byte there.
    // The 1001-byte row has none, so its RIFF size is 44 - 8 + 1001 = 1037.
    const qint64 pad = (dataBytes & 1) && trailing > 0 ? 1 : 0;
    QCOMPARE(qint64(u32At(after, 4)), dataOffset - 8 + dataBytes + pad);
    // The two size fields are the only bytes that changed.
    QByteArray expected = content;
    // Both size fields are copied from the result, as their values were checked above; the
    // comparison then covers the remaining bytes.
    expected.replace(4, 4, after.mid(4, 4));
    expected.replace(int(dataOffset - 4), 4, after.mid(int(dataOffset - 4), 4));
    QCOMPARE(after, expected);

    // Put right once is right: a second pass writes nothing.
    QCOMPARE(wavrepair::repairFile(path).outcome, wavrepair::Outcome::Intact);
}

void WavRepairTest::readOnlyDeviceIsNotWritten()
{
    QByteArray content = wav(36, chunk("fmt ", pcmFormat()), 0, samples(kSecond));
    const QByteArray original = content;
    // The buffer works on content itself, so any write would show there directly.
    QBuffer buffer(&content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Examining only reads, so it can still tell that a repair is due; the repair then has to
    // report failure and leave the bytes alone.
    QCOMPARE(wavrepair::examine(buffer).outcome, wavrepair::Outcome::NeedsRepair);
    QCOMPARE(wavrepair::repair(buffer).outcome, wavrepair::Outcome::Failed);
    QCOMPARE(content, original);

    // The open mode can only change after closing. The same repair now succeeds, which shows that
    // the missing write access was the one obstacle.
    buffer.close();
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    const wavrepair::Report r = wavrepair::repair(buffer);
    QCOMPARE(r.outcome, wavrepair::Outcome::Repaired);
    QCOMPARE(qint64(u32At(content, 40)), kSecond);
    QCOMPARE(content.size(), original.size());
}

// The writer refreshes its header every few seconds: a file cut off after its last refresh has
// a header that is too short, and the repair gives it back the rest.
void WavRepairTest::writerCutOffAfterItsLastRefresh()
{
    const AudioFormat format{8000, 1};
    const qint64 perSecond = 8000 * 2;
    // 16000 / 50 = 320 bytes a block.
    const QByteArray block = samples(perSecond / 50); // 20 ms, as a capture delivers
    const QString path = m_dir->filePath(QStringLiteral("recording.wav"));
    const QString cutOff = m_dir->filePath(QStringLiteral("cut-off.wav"));
    const int seconds = WavEncoder::kHeaderRefreshSeconds;

    WavEncoder writer;
    QVERIFY(writer.open(path, format));
    // Fifty blocks make a second, so writing stops half a second after the last refresh: 25
    // blocks, or 8000 bytes, that the header does not know of.
    for (int i = 0; i < 50 * seconds + 25; ++i)
        QVERIFY(writer.write(block));

    // What a kill leaves on disk: every block, under the header of the last refresh.
    QVERIFY(QFile::copy(path, cutOff));
    QFile f(cutOff);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(44);
    f.close();
    QCOMPARE(qint64(u32At(head, 40)), seconds * perSecond);
    QCOMPARE(qint64(u32At(head, 4)), seconds * perSecond + 36);
    QCOMPARE(QFileInfo(cutOff).size(), 44 + seconds * perSecond + 25 * block.size());

    const wavrepair::Report r = wavrepair::repairFile(cutOff);
    QCOMPARE(r.outcome, wavrepair::Outcome::Repaired);
    QCOMPARE(r.dataBytes, seconds * perSecond + 25 * block.size());
    // The 8000 recovered bytes at 16000 a second add the 500 ms.
    QCOMPARE(ArchiveIndex::estimateDurationMs(cutOff), seconds * 1000 + 500);

    writer.close();
    // A recording closed normally already has the right sizes and must not be touched.
    QCOMPARE(wavrepair::repairFile(path).outcome, wavrepair::Outcome::Intact);
}

QTEST_GUILESS_MAIN(WavRepairTest)
#include "tst_wavrepair.moc"
