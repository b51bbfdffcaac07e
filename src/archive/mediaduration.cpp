#include "archive/mediaduration.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace mediaduration {

namespace {

// The tail read for the last Ogg page or FLAC frame grows up to this before giving up.
constexpr qint64 kFirstTail = 64 * 1024;
constexpr qint64 kMaxTail = 4 * 1024 * 1024;
// Boxes read whole into memory; a header box larger than this is not a recording's.
constexpr qint64 kMaxHeaderBox = 32 * 1024 * 1024;

QByteArray readAt(QIODevice &device, qint64 pos, qint64 size)
{
    if (pos < 0 || size <= 0 || !device.seek(pos))
        return {};
    return device.read(size);
}

// Bounds-checked big-endian reads from a box body; out-of-range reads give 0.
struct Bytes
{
    const uchar *data;
    qint64 size;

    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at + n <= size; }
    quint32 u32(qint64 at) const { return has(at, 4) ? qFromBigEndian<quint32>(data + at) : 0; }
    quint64 u64(qint64 at) const { return has(at, 8) ? qFromBigEndian<quint64>(data + at) : 0; }
    quint32 u24(qint64 at) const
    {
        return has(at, 3) ? (quint32(data[at]) << 16) | (quint32(data[at + 1]) << 8) | data[at + 2]
                          : 0;
    }
};

qint64 toMs(quint64 units, quint64 perSecond)
{
    if (perSecond == 0)
        return 0;
    // Split so that a long count times 1000 cannot overflow.
    return qint64((units / perSecond) * 1000 + (units % perSecond) * 1000 / perSecond);
}

// --- Ogg ---

std::array<quint32, 256> makeOggCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 r = i << 24;
        for (int k = 0; k < 8; ++k)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}

quint32 oggCrc(const uchar *page, qint64 size)
{
    static const std::array<quint32, 256> kTable = makeOggCrcTable();
    quint32 crc = 0;
    for (qint64 i = 0; i < size; ++i) {
        // The checksum field itself counts as zero.
        const uchar b = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ kTable[((crc >> 24) ^ b) & 0xFF];
    }
    return crc;
}

struct OggStream
{
    quint32 serial = 0;
    quint64 rate = 0; // granule positions per second
    quint64 preSkip = 0;
};

bool readOggStream(QIODevice &device, OggStream *stream)
{
    const QByteArray head = readAt(device, 0, 27 + 255);
    if (head.size() < 28 || !head.startsWith("OggS") || head.at(4) != 0)
        return false;
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    const int segments = h[26];
    if (head.size() < 27 + segments)
        return false;
    const QByteArray packet = readAt(device, 27 + segments, 64);
    stream->serial = qFromLittleEndian<quint32>(h + 14);
    if (packet.size() >= 16 && packet.at(0) == 1 && packet.mid(1, 6) == "vorbis") {
        stream->rate = qFromLittleEndian<quint32>(packet.constData() + 12);
        return stream->rate > 0;
    }
    if (packet.size() >= 12 && packet.startsWith("OpusHead")) {
        stream->rate = 48000; // Opus granules always count at 48 kHz
        stream->preSkip = qFromLittleEndian<quint16>(packet.constData() + 10);
        return true;
    }
    return false;
}

// --- FLAC ---

struct FlacInfo
{
    quint32 minBlock = 0;
    quint32 maxBlock = 0;
    quint32 rate = 0;
    quint32 bits = 0;
    quint64 totalSamples = 0;
    qint64 audioStart = 0;
};

bool readFlacInfo(QIODevice &device, FlacInfo *info)
{
    qint64 pos = 0;
    const QByteArray id3 = readAt(device, 0, 10);
    if (id3.size() == 10 && id3.startsWith("ID3")) {
        const auto *b = reinterpret_cast<const uchar *>(id3.constData());
        pos = 10 + ((qint64(b[6] & 0x7f) << 21) | (qint64(b[7] & 0x7f) << 14) |
                    (qint64(b[8] & 0x7f) << 7) | qint64(b[9] & 0x7f));
    }
    if (readAt(device, pos, 4) != "fLaC")
        return false;
    pos += 4;
    const qint64 size = device.size();
    bool haveInfo = false;
    for (int n = 0; n < 1024; ++n) {
        const QByteArray block = readAt(device, pos, 4);
        if (block.size() < 4)
            return false;
        const Bytes b{reinterpret_cast<const uchar *>(block.constData()), 4};
        const bool last = b.data[0] & 0x80;
        const int type = b.data[0] & 0x7f;
        const quint32 length = b.u24(1);
        if (type == 0 && length >= 34) {
            const QByteArray si = readAt(device, pos + 4, 34);
            if (si.size() < 34)
                return false;
            const auto *s = reinterpret_cast<const uchar *>(si.constData());
            info->minBlock = qFromBigEndian<quint16>(s);
            info->maxBlock = qFromBigEndian<quint16>(s + 2);
            info->rate = (quint32(s[10]) << 12) | (quint32(s[11]) << 4) | (s[12] >> 4);
            info->bits = (((s[12] & 0x01) << 4) | (s[13] >> 4)) + 1;
            info->totalSamples = (quint64(s[13] & 0x0F) << 32) | qFromBigEndian<quint32>(s + 14);
            haveInfo = true;
        }
        pos += 4 + qint64(length);
        if (pos > size)
            return false;
        if (last)
            break;
    }
    info->audioStart = pos;
    return haveInfo && info->rate > 0;
}

uchar crc8(const uchar *data, int size)
{
    uchar crc = 0;
    for (int i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80) ? uchar((crc << 1) ^ 0x07) : uchar(crc << 1);
    }
    return crc;
}

// The first sample of the frame whose header starts at p (with `avail` bytes readable), or -1
// when there is no valid header there.
qint64 flacFrameStart(const uchar *p, qint64 avail, const FlacInfo &info)
{
    constexpr quint32 kRates[12] = {0,     88200, 176400, 192000, 8000,  16000,
                                    22050, 24000, 32000,  44100,  48000, 96000};
    constexpr quint32 kBits[8] = {0, 8, 12, 0, 16, 20, 24, 32};
    if (avail < 6 || p[0] != 0xFF || (p[1] & 0xFE) != 0xF8)
        return -1;
    const bool variable = p[1] & 0x01;
    const int blockCode = p[2] >> 4;
    const int rateCode = p[2] & 0x0F;
    const int channels = p[3] >> 4;
    const int bitsCode = (p[3] >> 1) & 0x07;
    if (blockCode == 0 || rateCode == 15 || channels > 10 || bitsCode == 3 || (p[3] & 0x01))
        return -1;
    if (rateCode >= 1 && rateCode <= 11 && kRates[rateCode] != info.rate)
        return -1;
    if (bitsCode != 0 && kBits[bitsCode] != info.bits)
        return -1;

    // The frame or sample number, coded like UTF-8 (up to 7 bytes, 36 bits).
    int at = 4;
    const uchar lead = p[at];
    int extra = 0;
    quint64 number = 0;
    if (lead < 0x80) {
        number = lead;
    } else {
        int ones = 0;
        while (ones < 8 && (lead & (0x80 >> ones)))
            ++ones;
        if (ones < 2 || ones > 7)
            return -1;
        extra = ones - 1;
        number = lead & (0xFF >> (ones + 1));
    }
    if (avail < at + 1 + extra + 3)
        return -1;
    for (int i = 1; i <= extra; ++i) {
        if ((p[at + i] & 0xC0) != 0x80)
            return -1;
        number = (number << 6) | (p[at + i] & 0x3F);
    }
    at += 1 + extra;
    if (blockCode == 6)
        at += 1;
    else if (blockCode == 7)
        at += 2;
    if (rateCode == 12)
        at += 1;
    else if (rateCode == 13 || rateCode == 14)
        at += 2;
    if (avail < at + 1 || crc8(p, at) != p[at])
        return -1;
    if (variable)
        return qint64(number);
    // Fixed-size blocks: every frame but the last has the stream's block size.
    const quint32 block = info.maxBlock ? info.maxBlock : info.minBlock;
    return block ? qint64(number * block) : -1;
}

// --- MPEG-4 ---

struct Box
{
    qint64 pos = 0;
    qint64 headerSize = 0;
    qint64 size = 0;
    char type[4] = {};

    bool is(const char *t) const { return std::memcmp(type, t, 4) == 0; }
};

// The box at `pos` that must end by `end`; false when it is cut off or malformed.
bool boxAt(const Bytes &b, qint64 pos, qint64 end, Box *box)
{
    if (!b.has(pos, 8) || pos + 8 > end)
        return false;
    box->pos = pos;
    box->headerSize = 8;
    box->size = b.u32(pos);
    std::memcpy(box->type, b.data + pos + 4, 4);
    if (box->size == 1) {
        if (!b.has(pos, 16) || pos + 16 > end)
            return false;
        box->size = qint64(b.u64(pos + 8));
        box->headerSize = 16;
    } else if (box->size == 0) {
        box->size = end - pos;
    }
    return box->size >= box->headerSize && box->size <= end - pos;
}

struct Mp4State
{
    quint32 trackId = 0;        // the sound track; 0 until known
    quint64 timescale = 0;      // of the sound track
    quint64 trackDuration = 0;  // in the track's timescale
    quint64 movieTimescale = 0; // of the movie header
    quint64 movieDuration = 0;  // movie header or fragment header, in the movie's timescale
    quint32 defaultDuration = 0;
    quint64 fragmentsEnd = 0; // end of the last whole fragment, in the track's timescale
    quint64 runningEnd = 0;   // for fragments without a decode time
};

// Version 0 or 1 "full box" times: returns the timescale and duration at their offsets.
void headerTimes(const Bytes &b, qint64 body, quint64 *timescale, quint64 *duration)
{
    if (!b.has(body, 1))
        return;
    if (b.data[body] == 1) {
        *timescale = b.u32(body + 20);
        *duration = b.u64(body + 24);
    } else {
        *timescale = b.u32(body + 12);
        *duration = b.u32(body + 16);
    }
}

void parseTrak(const Bytes &b, qint64 pos, qint64 end, Mp4State *st)
{
    quint32 id = 0;
    quint64 scale = 0;
    quint64 duration = 0;
    bool sound = false;
    // trak > tkhd, mdia > mdhd, hdlr: a two-level walk is all that is needed.
    Box box;
    for (qint64 at = pos; boxAt(b, at, end, &box); at += box.size) {
        const qint64 body = box.pos + box.headerSize;
        if (box.is("tkhd"))
            id = b.has(body, 1) && b.data[body] == 1 ? b.u32(body + 20) : b.u32(body + 12);
        if (!box.is("mdia"))
            continue;
        Box inner;
        for (qint64 in = body; boxAt(b, in, box.pos + box.size, &inner); in += inner.size) {
            const qint64 ib = inner.pos + inner.headerSize;
            if (inner.is("mdhd"))
                headerTimes(b, ib, &scale, &duration);
            else if (inner.is("hdlr") && b.has(ib + 8, 4))
                sound = std::memcmp(b.data + ib + 8, "soun", 4) == 0;
        }
    }
    // The first sound track, else the first track of any kind.
    if (st->timescale == 0 || (sound && st->trackId == 0)) {
        st->trackId = sound ? id : 0;
        st->timescale = scale;
        st->trackDuration = duration;
    }
}

void parseMoov(const Bytes &b, Mp4State *st)
{
    Box box;
    for (qint64 at = 8; boxAt(b, at, b.size, &box); at += box.size) {
        const qint64 body = box.pos + box.headerSize;
        if (box.is("mvhd")) {
            headerTimes(b, body, &st->movieTimescale, &st->movieDuration);
        } else if (box.is("trak")) {
            parseTrak(b, body, box.pos + box.size, st);
        } else if (box.is("mvex")) {
            Box inner;
            for (qint64 in = body; boxAt(b, in, box.pos + box.size, &inner); in += inner.size) {
                const qint64 ib = inner.pos + inner.headerSize;
                if (inner.is("trex") && (st->trackId == 0 || b.u32(ib + 4) == st->trackId))
                    st->defaultDuration = b.u32(ib + 12);
                else if (inner.is("mehd") && b.has(ib, 1))
                    st->movieDuration = std::max<quint64>(
                        st->movieDuration, b.data[ib] == 1 ? b.u64(ib + 4) : b.u32(ib + 4));
            }
        }
    }
}

// The end time of the sound track's samples in this fragment, or -1 when it has none.
qint64 parseMoof(const Bytes &b, Mp4State *st)
{
    qint64 result = -1;
    Box traf;
    for (qint64 at = 8; boxAt(b, at, b.size, &traf); at += traf.size) {
        if (!traf.is("traf"))
            continue;
        bool ours = false;
        quint32 defaultDuration = st->defaultDuration;
        bool haveDecodeTime = false;
        quint64 decodeTime = 0;
        quint64 sum = 0;
        Box box;
        const qint64 end = traf.pos + traf.size;
        for (qint64 in = traf.pos + traf.headerSize; boxAt(b, in, end, &box); in += box.size) {
            const qint64 body = box.pos + box.headerSize;
            const quint32 flags = b.u24(body + 1);
            if (box.is("tfhd")) {
                const quint32 id = b.u32(body + 4);
                ours = st->trackId == 0 || id == st->trackId;
                qint64 f = body + 8;
                if (flags & 0x01)
                    f += 8;
                if (flags & 0x02)
                    f += 4;
                if (flags & 0x08)
                    defaultDuration = b.u32(f);
            } else if (box.is("tfdt")) {
                haveDecodeTime = true;
                decodeTime =
                    b.has(body, 1) && b.data[body] == 1 ? b.u64(body + 4) : b.u32(body + 4);
            } else if (box.is("trun")) {
                const quint32 count = b.u32(body + 4);
                qint64 s = body + 8;
                if (flags & 0x01)
                    s += 4;
                if (flags & 0x04)
                    s += 4;
                if (!(flags & 0x100)) {
                    sum += quint64(count) * defaultDuration;
                    continue;
                }
                const int stride =
                    4 * (1 + bool(flags & 0x200) + bool(flags & 0x400) + bool(flags & 0x800));
                if (!b.has(s, qint64(count) * stride))
                    return -1; // a run longer than its box: not a fragment to trust
                for (quint32 i = 0; i < count; ++i)
                    sum += b.u32(s + qint64(i) * stride);
            }
        }
        if (!ours)
            continue;
        const quint64 begin = haveDecodeTime ? decodeTime : st->runningEnd;
        st->runningEnd = begin + sum;
        result = qint64(st->runningEnd);
    }
    return result;
}

} // namespace

qint64 oggMs(QIODevice &device)
{
    OggStream stream;
    if (!readOggStream(device, &stream))
        return 0;
    const qint64 size = device.size();
    for (qint64 tail = kFirstTail;; tail *= 2) {
        const qint64 from = std::max<qint64>(0, size - tail);
        const QByteArray data = readAt(device, from, size - from);
        const auto *p = reinterpret_cast<const uchar *>(data.constData());
        const qint64 n = data.size();
        // The last whole page of the stream that ends a packet; a cut-off page is passed over.
        for (qint64 i = n - 27; i >= 0; --i) {
            if (p[i] != 'O' || std::memcmp(p + i, "OggS", 4) != 0 || p[i + 4] != 0)
                continue;
            const int segments = p[i + 26];
            if (i + 27 + segments > n)
                continue;
            qint64 body = 0;
            for (int s = 0; s < segments; ++s)
                body += p[i + 27 + s];
            const qint64 pageSize = 27 + segments + body;
            if (i + pageSize > n || qFromLittleEndian<quint32>(p + i + 14) != stream.serial)
                continue;
            const qint64 granule = qFromLittleEndian<qint64>(p + i + 6);
            if (granule < 0 || oggCrc(p + i, pageSize) != qFromLittleEndian<quint32>(p + i + 22))
                continue;
            const quint64 samples =
                quint64(granule) > stream.preSkip ? quint64(granule) - stream.preSkip : 0;
            return toMs(samples, stream.rate);
        }
        if (from == 0 || tail >= kMaxTail)
            return 0;
    }
}

qint64 flacMs(QIODevice &device)
{
    FlacInfo info;
    if (!readFlacInfo(device, &info))
        return 0;
    if (info.totalSamples > 0)
        return toMs(info.totalSamples, info.rate);
    // Left unfinished: the header never got its count. The last frame header found tells how
    // many samples came before it; that frame itself may be cut off and is not counted.
    // A header is believed only when the one before it leads up to it, so that a chance
    // pattern inside the audio data cannot pass for the last frame.
    const bool fixed = info.minBlock == info.maxBlock && info.maxBlock > 0;
    const qint64 longest = info.maxBlock ? info.maxBlock : 65535;
    const auto follows = [fixed, longest](qint64 earlier, qint64 later) {
        return fixed ? later - earlier == longest : later > earlier && later - earlier <= longest;
    };
    const qint64 size = device.size();
    for (qint64 tail = kFirstTail;; tail *= 2) {
        const qint64 from = std::max(info.audioStart, size - tail);
        const QByteArray data = readAt(device, from, size - from);
        const auto *p = reinterpret_cast<const uchar *>(data.constData());
        qint64 later = -1;
        for (qint64 i = data.size() - 6; i >= 0; --i) {
            if (p[i] != 0xFF)
                continue;
            const qint64 start = flacFrameStart(p + i, data.size() - i, info);
            if (start < 0)
                continue;
            if (later >= 0 && follows(start, later))
                return toMs(quint64(later), info.rate);
            later = start;
            // The first frame has nothing before it to vouch for it: its start is 0.
            if (from + i == info.audioStart)
                return 0;
        }
        if (from == info.audioStart || tail >= kMaxTail)
            return 0;
    }
}

qint64 mp4Ms(QIODevice &device)
{
    const qint64 size = device.size();
    Mp4State st;
    qint64 pendingEnd = -1; // a fragment whose samples have not been seen whole yet
    qint64 pos = 0;
    while (pos + 8 <= size) {
        QByteArray head = readAt(device, pos, 16);
        const Bytes h{reinterpret_cast<const uchar *>(head.constData()), head.size()};
        Box box;
        // Relative to this box: offsets 0, end = what is left of the file.
        if (!boxAt(h, 0, size - pos, &box))
            break; // cut off: what came before is all there is
        if (box.is("moov") || box.is("moof")) {
            if (box.size > kMaxHeaderBox)
                break;
            const QByteArray whole = readAt(device, pos, box.size);
            if (whole.size() != box.size)
                break;
            const Bytes b{reinterpret_cast<const uchar *>(whole.constData()), whole.size()};
            if (box.is("moov"))
                parseMoov(b, &st);
            else
                pendingEnd = parseMoof(b, &st);
        } else if (box.is("mdat") && pendingEnd >= 0) {
            // The fragment's samples are all in the file.
            st.fragmentsEnd = std::max(st.fragmentsEnd, quint64(pendingEnd));
            pendingEnd = -1;
        }
        pos += box.size;
    }
    const qint64 fromMovie = toMs(st.movieDuration, st.movieTimescale);
    const qint64 fromTrack = toMs(std::max(st.trackDuration, st.fragmentsEnd), st.timescale);
    return std::max(fromMovie, fromTrack);
}

qint64 fileMs(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    qint64 (*measure)(QIODevice &) = nullptr;
    if (ext == QLatin1String("ogg"))
        measure = oggMs;
    else if (ext == QLatin1String("flac"))
        measure = flacMs;
    else if (ext == QLatin1String("m4a"))
        measure = mp4Ms;
    if (!measure)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return measure(file);
}

} // namespace mediaduration
