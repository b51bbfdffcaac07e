#include "archive/wavrepair.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace wavrepair {

namespace {

constexpr qint64 kMaxRiffSize = 0xFFFFFFFFLL;
// Enough for every chunk a writer puts before its samples; a longer list is not a WAV header.
constexpr int kMaxChunks = 256;
constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
// The PCM sub-format of an extensible format chunk, after its first two bytes.
constexpr char kPcmGuidTail[14] = {0x00, 0x00, 0x00,       0x00, 0x10, 0x00,       char(0x80),
                                   0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};

quint32 u32At(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 u16At(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

// Reads through the device, but from the file's first bytes, read once, wherever they cover
// the request: a usual header costs one read instead of one per chunk.
class Reader
{
public:
    explicit Reader(QIODevice &device) : m_device(device)
    {
        if (device.seek(0))
            m_head = device.read(kHeadBytes);
    }

    bool readAt(qint64 pos, char *out, qint64 size)
    {
        if (pos >= 0 && pos + size <= m_head.size()) {
            std::memcpy(out, m_head.constData() + pos, size_t(size));
            return true;
        }
        return m_device.seek(pos) && m_device.read(out, size) == size;
    }

private:
    static constexpr qint64 kHeadBytes = 512;
    QIODevice &m_device;
    QByteArray m_head;
};

bool isChunkId(const char *id)
{
    for (int i = 0; i < 4; ++i) {
        if (uchar(id[i]) < 0x20 || uchar(id[i]) > 0x7E)
            return false;
    }
    return true;
}

// Whether well-formed chunks run from `pos` exactly to the end of the file (a last pad byte may
// be missing). Samples almost never pass for such a chain, so this tells a finished file with
// chunks after its data from one whose data size is stale.
bool chunksReachEnd(Reader &reader, qint64 pos, qint64 fileSize)
{
    for (int n = 0; n < kMaxChunks && pos + 8 <= fileSize; ++n) {
        char head[8];
        if (!reader.readAt(pos, head, 8) || !isChunkId(head))
            return false;
        const quint32 size = u32At(head + 4);
        pos += 8 + qint64(size);
        if (pos == fileSize)
            return true;
        pos += size & 1;
    }
    return pos == fileSize;
}

// Integer PCM with a block alignment that matches channels and sample width.
bool isPcmFormat(const char *fmt, quint32 size, quint32 *byteRate, quint16 *blockAlign)
{
    const quint16 tag = u16At(fmt);
    const quint16 channels = u16At(fmt + 2);
    const quint32 rate = u32At(fmt + 4);
    const quint16 align = u16At(fmt + 12);
    const quint16 bits = u16At(fmt + 14);
    if (tag == kFormatExtensible) {
        if (size < 40 || u16At(fmt + 24) != kFormatPcm ||
            std::memcmp(fmt + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
            return false;
    } else if (tag != kFormatPcm) {
        return false;
    }
    if (channels == 0 || rate == 0 || bits == 0 || bits > 32 || bits % 8 != 0)
        return false;
    if (align != channels * (bits / 8))
        return false;
    *byteRate = rate * align;
    *blockAlign = align;
    return true;
}

} // namespace

Report examine(QIODevice &device)
{
    Report r;
    if (!device.isOpen() || !device.isReadable() || device.isSequential()) {
        r.outcome = Outcome::Failed;
        r.errorString = device.errorString();
        return r;
    }
    r.fileSize = device.size();
    Reader reader(device);

    char riff[12];
    if (!reader.readAt(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return r;
    r.oldRiffSize = u32At(riff + 4);

    // The chunks are walked by their own sizes: the RIFF size is one of the fields in doubt.
    qint64 pos = 12;
    bool haveFormat = false;
    quint16 blockAlign = 0;
    for (int n = 0;; ++n) {
        char head[8];
        if (n == kMaxChunks || !reader.readAt(pos, head, 8))
            return r; // truncated header, or no data chunk
        const quint32 size = u32At(head + 4);
        if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return r;
            r.dataOffset = pos + 8;
            r.oldDataSize = size;
            break;
        }
        if (std::memcmp(head, "fmt ", 4) == 0) {
            char fmt[40] = {};
            if (size < 16 || !reader.readAt(pos + 8, fmt, qMin<qint64>(size, 40)) ||
                !isPcmFormat(fmt, size, &r.byteRate, &blockAlign))
                return r;
            haveFormat = true;
        }
        pos += 8 + qint64(size) + (size & 1);
        if (pos > r.fileSize)
            return r;
    }

    const qint64 available = r.fileSize - r.dataOffset;
    r.trailingBytes = available % blockAlign;
    r.dataBytes = available - r.trailingBytes;

    // A data chunk that ends inside the file and is followed by chunks up to its end belongs to
    // a finished file with more after its samples: not a layout this repairs.
    if (r.oldDataSize < r.dataBytes &&
        chunksReachEnd(reader, r.dataOffset + r.oldDataSize + (r.oldDataSize & 1), r.fileSize)) {
        r.dataBytes = r.oldDataSize;
        r.trailingBytes = 0;
        return r;
    }

    // A pad byte follows an odd data chunk when the file has one to give.
    const qint64 pad = (r.dataBytes & 1) && r.trailingBytes > 0 ? 1 : 0;
    const qint64 riffSize = r.dataOffset - 8 + r.dataBytes + pad;
    if (riffSize > kMaxRiffSize)
        return r; // more than the fields can describe
    if (r.oldDataSize == r.dataBytes && r.oldRiffSize == riffSize)
        r.outcome = Outcome::Intact;
    else
        r.outcome = Outcome::NeedsRepair;
    return r;
}

Report repair(QIODevice &device)
{
    Report r = examine(device);
    if (r.outcome != Outcome::NeedsRepair)
        return r;
    if (!device.isWritable()) {
        r.outcome = Outcome::Failed;
        r.errorString = QStringLiteral("not open for writing");
        return r;
    }
    const qint64 pad = (r.dataBytes & 1) && r.trailingBytes > 0 ? 1 : 0;
    char riffSize[4];
    char dataSize[4];
    qToLittleEndian<quint32>(quint32(r.dataOffset - 8 + r.dataBytes + pad), riffSize);
    qToLittleEndian<quint32>(quint32(r.dataBytes), dataSize);
    // The data size first: a crash between the two writes leaves a file that reads right.
    if (!device.seek(r.dataOffset - 4) || device.write(dataSize, 4) != 4 || !device.seek(4) ||
        device.write(riffSize, 4) != 4) {
        r.outcome = Outcome::Failed;
        r.errorString = device.errorString();
        return r;
    }
    r.outcome = Outcome::Repaired;
    return r;
}

Report repairFile(const QString &path)
{
    QFile file(path);
    // Unbuffered: a buffered read would fetch a whole buffer for a header of a few dozen bytes.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Report r;
        r.outcome = Outcome::Failed;
        r.errorString = file.errorString();
        return r;
    }
    const Report seen = examine(file);
    file.close();
    if (seen.outcome != Outcome::NeedsRepair)
        return seen;
    // ReadWrite neither truncates nor appends; the file is examined again as now opened.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        Report r = seen;
        r.outcome = Outcome::Failed;
        r.errorString = file.errorString();
        return r;
    }
    return repair(file);
}

} // namespace wavrepair
