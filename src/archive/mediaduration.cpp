#include "archive/mediaduration.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "archive/wavrepair.h"

namespace mediaduration {

namespace {

// The tail read for the last Ogg page, FLAC frame or MP3 frames grows up to this before
// giving up.
constexpr qint64 kFirstTail = 64 * 1024;
constexpr qint64 kMaxTail = 4 * 1024 * 1024;
// Boxes read whole into memory; a header box larger than this is not a recording's.
constexpr qint64 kMaxHeaderBox = 32 * 1024 * 1024;
// Pieces in which a file is read front to back.
constexpr qint64 kScanChunk = 1024 * 1024;

QByteArray readAt(QIODevice &device, qint64 pos, qint64 size)
{
    if (pos < 0 || size <= 0 || !device.seek(pos))
        return {};
    return device.read(size);
}

// Reads a device in large pieces for a walk from front to back.
class Scanner
{
public:
    explicit Scanner(QIODevice &device) : m_device(device), m_size(device.size()) {}

    qint64 size() const { return m_size; }

    // `n` bytes at `pos`, or null when the file ends before them.
    const uchar *at(qint64 pos, qint64 n)
    {
        if (pos < 0 || n <= 0 || pos + n > m_size)
            return nullptr;
        if (pos < m_start || pos + n > m_start + m_data.size()) {
            m_start = pos;
            m_data = readAt(m_device, pos, std::max(n, kScanChunk));
            if (m_data.size() < n)
                return nullptr;
        }
        return reinterpret_cast<const uchar *>(m_data.constData()) + (pos - m_start);
    }

private:
    QIODevice &m_device;
    qint64 m_size;
    qint64 m_start = 0;
    QByteArray m_data;
};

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
    // Split so that a long count times 1000 cannot overflow; a count beyond any recording's
    // (a header of nonsense) stays a positive length.
    constexpr quint64 kMaxSeconds = quint64(std::numeric_limits<qint64>::max()) / 1000 - 1;
    const quint64 seconds = units / perSecond;
    if (seconds > kMaxSeconds)
        return qint64(kMaxSeconds) * 1000;
    return qint64(seconds * 1000 + (units % perSecond) * 1000 / perSecond);
}

// Bytes of the ID3v2 tag that starts with these 10 bytes, 0 when they start none.
qint64 id3Size(const uchar *b)
{
    if (std::memcmp(b, "ID3", 3) != 0)
        return 0;
    const qint64 footer = (b[5] & 0x10) ? 10 : 0;
    return 10 + footer +
           ((qint64(b[6] & 0x7f) << 21) | (qint64(b[7] & 0x7f) << 14) | (qint64(b[8] & 0x7f) << 7) |
            qint64(b[9] & 0x7f));
}

// --- MP3 ---

constexpr int kMpeg1Layer3[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kMpeg2Layer3[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// What the decoder holds back at the start on top of the encoder's delay: the two together
// are what a gapless tag tells a player to drop.
constexpr qint64 kMp3DecoderDelay = 528 + 1;

struct Mp3Header
{
    int bytes = 0;      // the whole frame, header included
    int samples = 0;    // per channel
    int rate = 0;       // Hz
    int kbps = 0;       // kbit/s
    int sideInfo = 0;   // bytes between the header and the frame's data
    quint32 stream = 0; // the fields that stay the same through a stream
};

// Layer III only: what every recording's writer produces.
bool mp3Header(const uchar *p, Mp3Header *h)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;   // 1: III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const bool mono = (p[3] >> 6) == 3;
    h->rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    h->kbps = mpeg1 ? kMpeg1Layer3[bitrateIndex] : kMpeg2Layer3[bitrateIndex];
    h->samples = mpeg1 ? 1152 : 576;
    h->sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    h->bytes = h->samples / 8 * h->kbps * 1000 / h->rate + ((p[2] >> 1) & 1);
    h->stream = (quint32(p[1]) << 8) | (quint32(p[2]) & 0x0C) | (mono ? 1 : 0);
    return true;
}

struct Mp3Walk
{
    qint64 frames = 0;
    qint64 end = 0;       // just past the last whole frame
    bool constant = true; // every frame at the first one's bit rate
};

// The whole frames of the stream from `pos` on, up to the first bytes that are not one.
Mp3Walk walkMp3(Scanner &s, qint64 pos, const Mp3Header &first)
{
    Mp3Walk w;
    w.end = pos;
    Mp3Header h;
    for (;;) {
        const uchar *p = s.at(pos, 4);
        if (!p || !mp3Header(p, &h) || h.stream != first.stream || pos + h.bytes > s.size())
            break;
        pos += h.bytes;
        ++w.frames;
        w.end = pos;
        w.constant = w.constant && h.kbps == first.kbps;
    }
    return w;
}

// A frame header at `pos` that the next frame follows (or the file ends with).
bool mp3FrameAt(Scanner &s, qint64 pos, Mp3Header *h, const Mp3Header *stream = nullptr)
{
    const uchar *p = s.at(pos, 4);
    if (!p || !mp3Header(p, h) || (stream && h->stream != stream->stream))
        return false;
    const qint64 next = pos + h->bytes;
    if (next == s.size())
        return true;
    Mp3Header after;
    const uchar *q = s.at(next, 4);
    return q && mp3Header(q, &after) && after.stream == h->stream;
}

// The frame a writer puts first to describe the stream; a decoder plays nothing of it.
struct Mp3Tag
{
    bool present = false;
    bool gapless = false; // the decoder drops the declared delay and padding
    qint64 frames = 0;    // audio frames of the finished stream; 0 when never filled in
    int startPad = 0;
    int endPad = 0;
};

Mp3Tag mp3Tag(Scanner &s, qint64 pos, const Mp3Header &h)
{
    Mp3Tag tag;
    const uchar *f = s.at(pos, h.bytes);
    if (!f)
        return tag;
    const Bytes b{f, h.bytes};
    const qint64 at = 4 + h.sideInfo;
    if (b.has(36, 4) && std::memcmp(f + 36, "VBRI", 4) == 0) {
        tag.present = true;
        return tag;
    }
    if (!b.has(at, 8) || (std::memcmp(f + at, "Xing", 4) != 0 && std::memcmp(f + at, "Info", 4)))
        return tag;
    tag.present = true;
    const quint32 flags = b.u32(at + 4);
    qint64 field = at + 8;
    if (flags & 0x1) {
        tag.frames = b.u32(field);
        field += 4;
    }
    if (flags & 0x2)
        field += 4;
    if (flags & 0x4)
        field += 100;
    if (flags & 0x8)
        field += 4;
    // Encoder version, then after 12 bytes of other fields the two 12-bit delays.
    if (!b.has(field, 24))
        return tag;
    const char *version = reinterpret_cast<const char *>(f + field);
    tag.gapless = std::memcmp(version, "LAME", 4) == 0 || std::memcmp(version, "Lavf", 4) == 0 ||
                  std::memcmp(version, "Lavc", 4) == 0;
    const quint32 delays = b.u24(field + 21);
    tag.startPad = int(delays >> 12);
    tag.endPad = int(delays & 0xFFF);
    return tag;
}

// Frames of a constant bit rate stream from `audioStart` to the end, told from the last frames
// and the byte count, so that an hour of audio is not read to count them; -1 when the stream
// does not keep to one rate.
qint64 constantRateFrames(Scanner &s, qint64 audioStart, const Mp3Header &first)
{
    const double average = double(first.samples) / 8 * first.kbps * 1000 / first.rate;
    const qint64 from = s.size() - kFirstTail;
    // A frame boundary in the tail: the frames from it reach the end.
    for (qint64 q = from; q < from + 4 * first.bytes; ++q) {
        Mp3Header h;
        if (!mp3FrameAt(s, q, &h, &first))
            continue;
        const Mp3Walk tail = walkMp3(s, q, first);
        if (tail.frames < 3 || s.size() - tail.end >= 2 * first.bytes)
            continue;
        if (!tail.constant)
            return -1;
        // Padding keeps each frame's start within a byte of its share of the stream: the tail's
        // first frame, and one half-way, are where a single rate puts them.
        const auto frameNear = [&](qint64 frame) {
            const qint64 at = audioStart + qint64(std::floor(double(frame) * average));
            Mp3Header m;
            for (qint64 p = at - 1; p <= at + 2; ++p) {
                if (mp3FrameAt(s, p, &m, &first) && m.kbps == first.kbps)
                    return true;
            }
            return false;
        };
        const qint64 before = std::llround(double(q - audioStart) / average);
        if (std::abs(double(q - audioStart) - double(before) * average) > 1.5 ||
            !frameNear(before / 2))
            return -1;
        return before + tail.frames;
    }
    return -1;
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
    const QByteArray id3 = readAt(device, 0, 10);
    qint64 pos = id3.size() == 10 ? id3Size(reinterpret_cast<const uchar *>(id3.constData())) : 0;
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

std::array<quint16, 256> makeCrc16Table()
{
    std::array<quint16, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 r = i << 8;
        for (int k = 0; k < 8; ++k)
            r = (r & 0x8000) ? (r << 1) ^ 0x8005 : r << 1;
        table[i] = quint16(r);
    }
    return table;
}

// The frame checksum over a whole frame, its own last two bytes included: 0 when it is intact.
quint16 crc16(const uchar *data, qint64 size)
{
    static const std::array<quint16, 256> kTable = makeCrc16Table();
    quint16 crc = 0;
    for (qint64 i = 0; i < size; ++i)
        crc = quint16((crc << 8) ^ kTable[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

struct FlacFrame
{
    qint64 first = 0;   // its first sample
    qint64 samples = 0; // how many it holds
};

// The frame whose header starts at p (with `avail` bytes readable); false when there is no
// valid header there.
bool flacFrame(const uchar *p, qint64 avail, const FlacInfo &info, FlacFrame *frame)
{
    constexpr quint32 kRates[12] = {0,     88200, 176400, 192000, 8000,  16000,
                                    22050, 24000, 32000,  44100,  48000, 96000};
    constexpr quint32 kBits[8] = {0, 8, 12, 0, 16, 20, 24, 32};
    if (avail < 6 || p[0] != 0xFF || (p[1] & 0xFE) != 0xF8)
        return false;
    const bool variable = p[1] & 0x01;
    const int blockCode = p[2] >> 4;
    const int rateCode = p[2] & 0x0F;
    const int channels = p[3] >> 4;
    const int bitsCode = (p[3] >> 1) & 0x07;
    if (blockCode == 0 || rateCode == 15 || channels > 10 || bitsCode == 3 || (p[3] & 0x01))
        return false;
    if (rateCode >= 1 && rateCode <= 11 && kRates[rateCode] != info.rate)
        return false;
    if (bitsCode != 0 && kBits[bitsCode] != info.bits)
        return false;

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
            return false;
        extra = ones - 1;
        number = lead & (0xFF >> (ones + 1));
    }
    if (avail < at + 1 + extra + 3)
        return false;
    for (int i = 1; i <= extra; ++i) {
        if ((p[at + i] & 0xC0) != 0x80)
            return false;
        number = (number << 6) | (p[at + i] & 0x3F);
    }
    at += 1 + extra;
    qint64 samples = 0;
    if (blockCode == 1)
        samples = 192;
    else if (blockCode <= 5)
        samples = qint64(576) << (blockCode - 2);
    else if (blockCode == 6)
        samples = qint64(p[at++]) + 1;
    else if (blockCode == 7) {
        samples = ((qint64(p[at]) << 8) | p[at + 1]) + 1;
        at += 2;
    } else
        samples = qint64(256) << (blockCode - 8);
    if (rateCode == 12)
        at += 1;
    else if (rateCode == 13 || rateCode == 14)
        at += 2;
    if (avail < at + 1 || crc8(p, at) != p[at])
        return false;
    frame->samples = samples;
    if (variable) {
        frame->first = qint64(number);
        return true;
    }
    // Fixed-size blocks: every frame but the last has the stream's block size.
    const quint32 block = info.maxBlock ? info.maxBlock : info.minBlock;
    frame->first = qint64(number * block);
    return block > 0;
}

// --- MPEG-4 ---

struct Box
{
    qint64 pos = 0;
    qint64 headerSize = 0;
    qint64 size = 0;
    char type[4] = {};

    bool is(const char *t) const { return std::memcmp(type, t, 4) == 0; }
    qint64 body() const { return pos + headerSize; }
    qint64 end() const { return pos + size; }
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

// The first box of `type` among those from `pos` to `end`.
bool findBox(const Bytes &b, qint64 pos, qint64 end, const char *type, Box *found)
{
    Box box;
    for (qint64 at = pos; boxAt(b, at, end, &box); at += box.size) {
        if (box.is(type)) {
            *found = box;
            return true;
        }
    }
    return false;
}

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

struct Mp4State
{
    qint64 fileSize = 0;
    quint32 trackId = 0;        // the sound track; 0 until known
    quint64 timescale = 0;      // of the sound track
    quint64 movieTimescale = 0; // of the movie header
    quint32 defaultDuration = 0;
    quint32 defaultSize = 0;
    quint64 editSkip = 0;     // media time where the first edit starts, in the track's timescale
    quint64 editLength = 0;   // of all edits, in the movie's timescale; 0: no edit list
    bool haveSamples = false; // sample table or fragments of the sound track seen
    quint64 samplesEnd = 0;   // end of the last sample whose bytes are all in the file
    quint64 runningEnd = 0;   // for fragments without a decode time
};

struct Track
{
    quint32 id = 0;
    quint64 timescale = 0;
    bool sound = false;
    bool haveSamples = false;
    quint64 samplesEnd = 0;
    quint64 editSkip = 0;
    quint64 editLength = 0;
};

void parseEdits(const Bytes &b, const Box &edts, Track *t)
{
    Box elst;
    if (!findBox(b, edts.body(), edts.end(), "elst", &elst))
        return;
    const qint64 body = elst.body();
    const bool wide = b.has(body, 1) && b.data[body] == 1;
    const quint32 count = b.u32(body + 4);
    const qint64 entry = wide ? 20 : 12;
    bool skipped = false;
    for (quint32 i = 0; i < count && b.has(body + 8 + qint64(i) * entry, entry); ++i) {
        const qint64 e = body + 8 + qint64(i) * entry;
        t->editLength += wide ? b.u64(e) : b.u32(e);
        const qint64 mediaTime = wide ? qint64(b.u64(e + 8)) : qint32(b.u32(e + 4));
        // An empty edit (-1) delays the start; the first real one says where decoding begins.
        if (!skipped && mediaTime >= 0) {
            t->editSkip = quint64(mediaTime);
            skipped = true;
        }
    }
}

// The samples of a whole-file sample table whose bytes are in the file, in file order.
void parseSampleTable(const Bytes &b, const Box &stbl, qint64 fileSize, Track *t)
{
    Box stts, stsz, stsc, stco;
    bool wide = false;
    if (!findBox(b, stbl.body(), stbl.end(), "stts", &stts) ||
        !findBox(b, stbl.body(), stbl.end(), "stsz", &stsz) ||
        !findBox(b, stbl.body(), stbl.end(), "stsc", &stsc))
        return;
    if (!findBox(b, stbl.body(), stbl.end(), "stco", &stco)) {
        if (!findBox(b, stbl.body(), stbl.end(), "co64", &stco))
            return;
        wide = true;
    }
    const qint64 sizes = stsz.body() + 12;
    const quint32 uniformSize = b.u32(stsz.body() + 4);
    const quint32 sampleCount = b.u32(stsz.body() + 8);
    if (uniformSize == 0 && !b.has(sizes, qint64(sampleCount) * 4))
        return;
    const quint32 chunkCount = b.u32(stco.body() + 4);
    const qint64 offsets = stco.body() + 8;
    if (!b.has(offsets, qint64(chunkCount) * (wide ? 8 : 4)))
        return;
    const quint32 runs = b.u32(stsc.body() + 4);
    const qint64 runTable = stsc.body() + 8;
    if (!b.has(runTable, qint64(runs) * 12))
        return;
    const quint32 timeRuns = b.u32(stts.body() + 4);
    const qint64 timeTable = stts.body() + 8;
    if (!b.has(timeTable, qint64(timeRuns) * 8))
        return;

    t->haveSamples = sampleCount > 0;
    quint32 sample = 0;
    quint32 timeRun = 0;
    quint32 leftInTimeRun = timeRuns > 0 ? b.u32(timeTable) : 0;
    quint32 run = 0;
    quint64 time = 0;
    for (quint32 chunk = 1; chunk <= chunkCount && sample < sampleCount; ++chunk) {
        while (run + 1 < runs && b.u32(runTable + qint64(run + 1) * 12) <= chunk)
            ++run;
        const quint32 perChunk = runs > 0 ? b.u32(runTable + qint64(run) * 12 + 4) : 0;
        quint64 pos =
            wide ? b.u64(offsets + qint64(chunk - 1) * 8) : b.u32(offsets + qint64(chunk - 1) * 4);
        for (quint32 k = 0; k < perChunk && sample < sampleCount; ++k, ++sample) {
            pos += uniformSize ? uniformSize : b.u32(sizes + qint64(sample) * 4);
            if (pos > quint64(fileSize))
                return; // a reader stops at the first sample it cannot read whole
            while (leftInTimeRun == 0 && timeRun + 1 < timeRuns)
                leftInTimeRun = b.u32(timeTable + qint64(++timeRun) * 8);
            if (leftInTimeRun == 0)
                return;
            --leftInTimeRun;
            time += b.u32(timeTable + qint64(timeRun) * 8 + 4);
            t->samplesEnd = time;
        }
    }
}

void parseTrak(const Bytes &b, const Box &trak, Mp4State *st)
{
    Track t;
    Box stbl;
    Box box;
    for (qint64 at = trak.body(); boxAt(b, at, trak.end(), &box); at += box.size) {
        const qint64 body = box.body();
        if (box.is("tkhd")) {
            t.id = b.has(body, 1) && b.data[body] == 1 ? b.u32(body + 20) : b.u32(body + 12);
        } else if (box.is("edts")) {
            parseEdits(b, box, &t);
        } else if (box.is("mdia")) {
            Box inner;
            for (qint64 in = body; boxAt(b, in, box.end(), &inner); in += inner.size) {
                const qint64 ib = inner.body();
                quint64 unused = 0;
                if (inner.is("mdhd"))
                    headerTimes(b, ib, &t.timescale, &unused);
                else if (inner.is("hdlr") && b.has(ib + 8, 4))
                    t.sound = std::memcmp(b.data + ib + 8, "soun", 4) == 0;
                else if (inner.is("minf") && findBox(b, ib, inner.end(), "stbl", &stbl))
                    parseSampleTable(b, stbl, st->fileSize, &t);
            }
        }
    }
    // The first sound track, else the first track of any kind.
    if (st->timescale == 0 || (t.sound && st->trackId == 0)) {
        st->trackId = t.sound ? t.id : 0;
        st->timescale = t.timescale;
        st->haveSamples = t.haveSamples;
        st->samplesEnd = t.samplesEnd;
        st->editSkip = t.editSkip;
        st->editLength = t.editLength;
    }
}

void parseMoov(const Bytes &b, Mp4State *st)
{
    Box box;
    for (qint64 at = 8; boxAt(b, at, b.size, &box); at += box.size) {
        const qint64 body = box.body();
        if (box.is("mvhd")) {
            quint64 unused = 0;
            headerTimes(b, body, &st->movieTimescale, &unused);
        } else if (box.is("trak")) {
            parseTrak(b, box, st);
        } else if (box.is("mvex")) {
            Box inner;
            for (qint64 in = body; boxAt(b, in, box.end(), &inner); in += inner.size) {
                const qint64 ib = inner.body();
                if (inner.is("trex") && (st->trackId == 0 || b.u32(ib + 4) == st->trackId)) {
                    st->defaultDuration = b.u32(ib + 12);
                    st->defaultSize = b.u32(ib + 16);
                }
            }
        }
    }
}

// The sound track's samples in the fragment whose moof box starts at `moofPos` in the file.
// Returns the fragment's end time when where its samples lie is not told (they count once the
// media data box after it is whole), else -1 with the samples in the file counted.
qint64 parseMoof(const Bytes &b, qint64 moofPos, Mp4State *st)
{
    qint64 unplaced = -1;
    Box traf;
    for (qint64 at = 8; boxAt(b, at, b.size, &traf); at += traf.size) {
        if (!traf.is("traf"))
            continue;
        bool ours = false;
        quint32 defaultDuration = st->defaultDuration;
        quint32 defaultSize = st->defaultSize;
        qint64 base = moofPos;
        bool explicitBase = false;
        bool haveDecodeTime = false;
        quint64 decodeTime = 0;
        Box box;
        // First pass: the fragment's header and start time.
        for (qint64 in = traf.body(); boxAt(b, in, traf.end(), &box); in += box.size) {
            const qint64 body = box.body();
            const quint32 flags = b.u24(body + 1);
            if (box.is("tfhd")) {
                ours = st->trackId == 0 || b.u32(body + 4) == st->trackId;
                qint64 f = body + 8;
                if (flags & 0x01) {
                    base = qint64(b.u64(f));
                    explicitBase = true;
                    f += 8;
                }
                if (flags & 0x02)
                    f += 4;
                if (flags & 0x08) {
                    defaultDuration = b.u32(f);
                    f += 4;
                }
                if (flags & 0x10)
                    defaultSize = b.u32(f);
            } else if (box.is("tfdt")) {
                haveDecodeTime = true;
                decodeTime =
                    b.has(body, 1) && b.data[body] == 1 ? b.u64(body + 4) : b.u32(body + 4);
            }
        }
        if (!ours)
            continue;
        st->haveSamples = true;
        quint64 time = haveDecodeTime ? decodeTime : st->runningEnd;
        bool placed = true;
        bool stopped = false; // a sample not in the file: none after it counts
        // Where the next run's data starts when it does not say.
        qint64 next = explicitBase ? base : -1;
        for (qint64 in = traf.body(); boxAt(b, in, traf.end(), &box); in += box.size) {
            if (!box.is("trun"))
                continue;
            const qint64 body = box.body();
            const quint32 flags = b.u24(body + 1);
            const quint32 count = b.u32(body + 4);
            qint64 s = body + 8;
            qint64 pos = next;
            if (flags & 0x01) {
                pos = base + qint32(b.u32(s));
                s += 4;
            }
            if (flags & 0x04)
                s += 4;
            const int stride = 4 * (bool(flags & 0x100) + bool(flags & 0x200) +
                                    bool(flags & 0x400) + bool(flags & 0x800));
            if (!b.has(s, qint64(count) * stride))
                return -1; // a run longer than its box: not a fragment to trust
            placed = placed && pos >= 0 && ((flags & 0x200) || defaultSize > 0);
            if (stride == 0) {
                // All alike: counted at once, as a run can claim billions of samples.
                if (placed && !stopped) {
                    const qint64 room = std::max<qint64>(st->fileSize - pos, 0);
                    const quint64 inFile = std::min<quint64>(count, quint64(room) / defaultSize);
                    if (inFile > 0)
                        st->samplesEnd = std::max(st->samplesEnd, time + inFile * defaultDuration);
                    stopped = inFile < count;
                    pos += qint64(inFile) * defaultSize;
                }
                time += quint64(count) * defaultDuration;
                next = placed ? pos : -1;
                continue;
            }
            for (quint32 i = 0; i < count; ++i) {
                const qint64 e = s + qint64(i) * stride;
                const quint32 duration = (flags & 0x100) ? b.u32(e) : defaultDuration;
                const qint64 size =
                    (flags & 0x200) ? b.u32(e + ((flags & 0x100) ? 4 : 0)) : defaultSize;
                time += duration;
                if (!placed || stopped)
                    continue;
                pos += size;
                if (pos > st->fileSize)
                    stopped = true;
                else
                    st->samplesEnd = std::max(st->samplesEnd, time);
            }
            next = placed ? pos : -1;
        }
        st->runningEnd = time;
        if (!placed)
            unplaced = qint64(time);
    }
    return unplaced;
}

} // namespace

qint64 wavMs(QIODevice &device)
{
    const wavrepair::Report r = wavrepair::examine(device);
    if (r.dataOffset <= 0 || r.byteRate == 0)
        return 0;
    qint64 bytes = r.dataBytes;
    // A data size below what the file holds is where a reader stops; 0 and the streaming
    // value tell nothing.
    if (r.oldDataSize > 0 && r.oldDataSize != 0xFFFFFFFFu)
        bytes = std::min<qint64>(bytes, r.oldDataSize);
    return bytes * 1000 / r.byteRate;
}

qint64 mp3Ms(QIODevice &device)
{
    Scanner s(device);
    qint64 pos = 0;
    for (int n = 0; n < 16; ++n) {
        const uchar *p = s.at(pos, 10);
        const qint64 tag = p ? id3Size(p) : 0;
        if (tag == 0)
            break;
        pos += tag;
    }
    Mp3Header first;
    qint64 start = -1;
    for (qint64 p = pos; p < pos + kFirstTail && p + 4 <= s.size(); ++p) {
        if (mp3FrameAt(s, p, &first)) {
            start = p;
            break;
        }
    }
    if (start < 0)
        return 0;
    const Mp3Tag tag = mp3Tag(s, start, first);
    qint64 audioStart = start;
    Mp3Header audio = first;
    if (tag.present) {
        audioStart = start + first.bytes;
        if (!mp3FrameAt(s, audioStart, &audio))
            return 0;
    }
    qint64 frames = -1;
    if (s.size() - audioStart > 2 * kFirstTail)
        frames = constantRateFrames(s, audioStart, audio);
    if (frames < 0)
        frames = walkMp3(s, audioStart, audio).frames;

    const qint64 perFrame = audio.samples;
    qint64 samples = frames * perFrame;
    if (tag.gapless) {
        samples -= tag.startPad + kMp3DecoderDelay;
        // The padding is dropped only at the end the tag counts to, if the file gets there.
        if (tag.frames > 0) {
            const qint64 from = tag.frames * perFrame - tag.endPad + kMp3DecoderDelay;
            const qint64 to = std::min(tag.frames, frames) * perFrame;
            if (to > from)
                samples -= to - std::max<qint64>(from, 0);
        }
    }
    return samples > 0 ? toMs(quint64(samples), quint64(audio.rate)) : 0;
}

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
    // The header's count is written last, by a writer that may have lost frames before it, or
    // never: the frames tell. The last frame header found tells how many samples came before
    // it; the frame itself counts when its checksum shows it whole. A header is believed only
    // when the one before it leads up to it, so that a chance pattern inside the audio data
    // cannot pass for the last frame.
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
        const qint64 n = data.size();
        const auto measured = [&](qint64 at, const FlacFrame &frame) {
            const bool whole = crc16(p + at, n - at) == 0;
            quint64 end = quint64(frame.first + (whole ? frame.samples : 0));
            if (info.totalSamples > 0)
                end = std::min(end, info.totalSamples);
            return toMs(end, info.rate);
        };
        qint64 lastAt = -1;
        FlacFrame last;
        for (qint64 i = n - 6; i >= 0; --i) {
            FlacFrame frame;
            if (p[i] != 0xFF || !flacFrame(p + i, n - i, info, &frame))
                continue;
            if (lastAt >= 0 && follows(frame.first, last.first))
                return measured(lastAt, last);
            lastAt = i;
            last = frame;
            // The first frame has nothing before it to vouch for it but its place.
            if (from + i == info.audioStart)
                return frame.first == 0 ? measured(i, frame) : 0;
        }
        if (from == info.audioStart || tail >= kMaxTail)
            return 0;
    }
}

qint64 mp4Ms(QIODevice &device)
{
    const qint64 size = device.size();
    Mp4State st;
    st.fileSize = size;
    qint64 pendingEnd = -1; // a fragment whose samples count once its media data is whole
    qint64 pos = 0;
    while (pos + 8 <= size) {
        QByteArray head = readAt(device, pos, 16);
        const Bytes h{reinterpret_cast<const uchar *>(head.constData()), head.size()};
        Box box;
        // Relative to this box: offsets 0, end = what is left of the file.
        if (!boxAt(h, 0, size - pos, &box)) {
            // Cut off: what came before is all there is. A movie header written last and cut
            // short still has its tracks in it unless the cut reached them.
            Box cut;
            if (boxAt(h, 0, std::numeric_limits<qint64>::max(), &cut) && cut.is("moov") &&
                size - pos <= kMaxHeaderBox) {
                const QByteArray part = readAt(device, pos, size - pos);
                parseMoov(Bytes{reinterpret_cast<const uchar *>(part.constData()), part.size()},
                          &st);
            }
            break;
        }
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
                pendingEnd = parseMoof(b, pos, &st);
        } else if (box.is("mdat") && pendingEnd >= 0) {
            st.samplesEnd = std::max(st.samplesEnd, quint64(pendingEnd));
            pendingEnd = -1;
        }
        pos += box.size;
    }
    // The header's durations are left aside: a writer fills them in at the end, also after it
    // lost samples to a failed write.
    if (!st.haveSamples)
        return 0;
    const quint64 units = st.samplesEnd > st.editSkip ? st.samplesEnd - st.editSkip : 0;
    qint64 ms = toMs(units, st.timescale);
    if (st.editLength > 0 && st.movieTimescale > 0)
        ms = std::min(ms, toMs(st.editLength, st.movieTimescale));
    return ms;
}

} // namespace mediaduration

namespace {

using Measure = qint64 (*)(QIODevice &);

Measure measureFor(const QString &suffix)
{
    using namespace mediaduration;
    const QString ext = suffix.toLower();
    Measure measure = nullptr;
    if (ext == QLatin1String("wav"))
        measure = wavMs;
    else if (ext == QLatin1String("mp3"))
        measure = mp3Ms;
    else if (ext == QLatin1String("ogg") || ext == QLatin1String("opus"))
        measure = oggMs;
    else if (ext == QLatin1String("flac"))
        measure = flacMs;
    else if (ext == QLatin1String("m4a"))
        measure = mp4Ms;
    return measure;
}

} // namespace

qint64 mediaDurationMs(QIODevice &device, const QString &suffix)
{
    const Measure measure = measureFor(suffix);
    return measure ? measure(device) : 0;
}

qint64 mediaDurationMs(const QString &path)
{
    const Measure measure = measureFor(QFileInfo(path).suffix());
    if (!measure)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return measure(file);
}
