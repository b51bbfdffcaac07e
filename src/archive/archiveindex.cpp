#include "archive/archiveindex.h"

#include "archive/epochconverter.h"
#include "archive/folderlisting.h"
#include "archive/mediaduration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString kIndexFile = QStringLiteral("records.json");

constexpr int kMpeg1Layer3[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kMpeg2Layer3[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};

const QRegularExpression &startPattern()
{
    static const QRegularExpression kStart(
        QStringLiteral("(\\d{4})(\\d{2})(\\d{2})\\D?(\\d{2})(\\d{2})(\\d{2})"));
    return kStart;
}

// JSON numbers are doubles; out-of-range values must not reach the integer conversion.
qint64 toInt64(const QJsonValue &v)
{
    const double d = v.toDouble(0.0);
    if (!std::isfinite(d))
        return 0;
    constexpr double kLimit = 9.2e18;
    if (d >= kLimit)
        return qint64(kLimit);
    if (d <= -kLimit)
        return -qint64(kLimit);
    return qint64(d);
}

QDateTime parseStart(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    return t.isValid() ? t.toLocalTime() : QDateTime();
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
        return std::numeric_limits<qint64>::max();
    return a + b;
}

// The catalogue is written by hand: at 100 000 records building JSON objects costs several
// times more than the text itself. The output is what a compact JSON document gives.

// Numbers go out as doubles; integral ones up to 2^53 print without exponent or fraction.
void appendJsonNumber(QByteArray &out, qint64 v)
{
    constexpr qint64 kExact = qint64(1) << 53;
    if (v >= -kExact && v <= kExact)
        out.append(QByteArray::number(v));
    else
        out.append(QByteArray::number(double(v), 'g', QLocale::FloatingPointShortest));
}

void appendJsonString(QByteArray &out, const QString &s)
{
    static const char kHex[] = "0123456789abcdef";
    out.append('"');
    const QByteArray utf8 = s.toUtf8();
    for (const char c : utf8) {
        const uchar u = uchar(c);
        if (u >= 0x20 && u != '"' && u != '\\') {
            out.append(c);
            continue;
        }
        out.append('\\');
        switch (u) {
        case '"':
            out.append('"');
            break;
        case '\\':
            out.append('\\');
            break;
        case '\b':
            out.append('b');
            break;
        case '\f':
            out.append('f');
            break;
        case '\n':
            out.append('n');
            break;
        case '\r':
            out.append('r');
            break;
        case '\t':
            out.append('t');
            break;
        default:
            out.append("u00");
            out.append(kHex[u >> 4]);
            out.append(kHex[u & 0xf]);
        }
    }
    out.append('"');
}

// yyyy-MM-ddTHH:mm:ss in local time, no zone and no milliseconds; empty when invalid.
void appendLocalIso(QByteArray &out, const QDateTime &start)
{
    if (!start.isValid())
        return;
    const QDateTime t = start.toLocalTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    if (d.year() < 0 || d.year() > 9999) {
        out.append(t.toString(Qt::ISODate).toLatin1());
        return;
    }
    char buf[20];
    const auto two = [&buf](int at, int v) {
        buf[at] = char('0' + v / 10);
        buf[at + 1] = char('0' + v % 10);
    };
    two(0, d.year() / 100);
    two(2, d.year() % 100);
    buf[4] = '-';
    two(5, d.month());
    buf[7] = '-';
    two(8, d.day());
    buf[10] = 'T';
    two(11, tm.hour());
    buf[13] = ':';
    two(14, tm.minute());
    buf[16] = ':';
    two(17, tm.second());
    out.append(buf, 19);
}

// readAt(offset, length) gives up to length bytes from offset, empty past the end; size is the
// whole file's. The same code serves a file on disk and one already in memory.
template <typename ReadAt> qint64 estimateWavMs(const ReadAt &readAt, qint64 size)
{
    const QByteArray head = readAt(0, 64);
    if (head.size() < 44 || !head.startsWith("RIFF"))
        return 0;
    const int fmt = head.indexOf("fmt ");
    if (fmt < 0 || head.size() < fmt + 20)
        return 0;
    const quint32 bytesPerSecond = qFromLittleEndian<quint32>(head.constData() + fmt + 16);
    if (bytesPerSecond == 0)
        return 0;
    return (size - 44) * 1000 / qint64(bytesPerSecond);
}

// The bytes before the first MPEG frame: an ID3v2 tag, when there is one.
template <typename ReadAt> qint64 id3v2Size(const ReadAt &readAt)
{
    const QByteArray tag = readAt(0, 10);
    if (tag.size() < 10 || !tag.startsWith("ID3"))
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(tag.constData());
    return 10 + ((qint64(b[6] & 0x7f) << 21) | (qint64(b[7] & 0x7f) << 14) |
                 (qint64(b[8] & 0x7f) << 7) | qint64(b[9] & 0x7f));
}

// The first Layer III frame header in data: its position and bit rate, or -1.
struct Mp3Frame
{
    int at = -1;
    int kbps = 0;
};

Mp3Frame firstMp3Frame(const QByteArray &data)
{
    const auto *b = reinterpret_cast<const uchar *>(data.constData());
    for (int i = 0; i <= data.size() - 4; ++i) {
        if (b[i] != 0xFF || (b[i + 1] & 0xE0) != 0xE0 || ((b[i + 1] >> 1) & 0x3) != 0x1)
            continue;
        const int index = b[i + 2] >> 4;
        if (index == 0 || index == 15)
            continue;
        const bool mpeg1 = ((b[i + 1] >> 3) & 0x3) == 0x3;
        const int kbps = mpeg1 ? kMpeg1Layer3[index] : kMpeg2Layer3[index];
        if (kbps > 0)
            return {i, kbps};
    }
    return {};
}

template <typename ReadAt> qint64 estimateMp3Ms(const ReadAt &readAt, qint64 size)
{
    const qint64 offset = id3v2Size(readAt);
    const Mp3Frame frame = firstMp3Frame(readAt(offset, 8192));
    if (frame.at < 0)
        return 0;
    // The first frame's rate stands for the file: constant bit rate is assumed.
    return ((size - offset) * 8 / (qint64(frame.kbps) * 1000)) * 1000;
}

// A WAV whose chunks end before any sample: the header a writer puts down before the first
// block, or less of it.
template <typename ReadAt> bool wavHoldsNoAudio(const ReadAt &readAt, qint64 size)
{
    const QByteArray riff = readAt(0, 12);
    if (!riff.startsWith("RIFF"))
        return false;
    if (riff.size() < 12)
        return true;
    if (riff.mid(8, 4) != "WAVE")
        return false;
    // The size fields are not trusted: a killed writer leaves them at zero.
    qint64 at = 12;
    for (int chunks = 0; chunks < 64 && at < size; ++chunks) {
        const QByteArray head = readAt(at, 8);
        if (head.size() < 8)
            return true;
        if (head.startsWith("data"))
            return size <= at + 8;
        const quint32 length = qFromLittleEndian<quint32>(head.constData() + 4);
        at += 8 + qint64(length) + (length & 1);
    }
    return at >= size;
}

// An MP3 of tags and at most one frame that carries the stream's summary (Xing, Info or VBRI)
// instead of sound: what the encoder writes before its first block, or at the close of a
// stream that never had one.
template <typename ReadAt> bool mp3HoldsNoAudio(const ReadAt &readAt, qint64 size)
{
    const qint64 offset = id3v2Size(readAt);
    if (offset > 0 && offset >= size)
        return true;
    const QByteArray head = readAt(offset, 64);
    // The frame must start right after the tag; anything else is not what the encoder wrote.
    const Mp3Frame frame = firstMp3Frame(head.left(4));
    if (frame.at != 0)
        return false;
    const auto *b = reinterpret_cast<const uchar *>(head.constData());
    const int version = (b[1] >> 3) & 0x3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int rateIndex = (b[2] >> 2) & 0x3;
    if (version == 1 || rateIndex == 3)
        return false;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const bool mpeg1 = version == 3;
    const bool mono = (b[3] >> 6) == 0x3;
    const int crc = (b[1] & 0x1) ? 0 : 2;
    const int sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const QByteArray marker = head.mid(4 + crc + sideInfo, 4);
    if (marker != "Xing" && marker != "Info" && head.mid(36, 4) != "VBRI")
        return false;
    const qint64 frameBytes =
        qint64(mpeg1 ? 144 : 72) * frame.kbps * 1000 / rate + ((b[2] >> 1) & 0x1);
    const qint64 rest = size - offset - frameBytes;
    // An ID3v1 tag may follow at the very end.
    return rest <= 0 || (rest == 128 && readAt(size - 128, 3) == "TAG");
}

template <typename ReadAt>
qint64 estimateBySuffix(const QString &ext, const ReadAt &readAt, qint64 size)
{
    return ext == QLatin1String("wav") ? estimateWavMs(readAt, size) : estimateMp3Ms(readAt, size);
}

template <typename ReadAt>
bool holdsNoAudioBySuffix(const QString &ext, const ReadAt &readAt, qint64 size)
{
    return ext == QLatin1String("wav") ? wavHoldsNoAudio(readAt, size)
                                       : mp3HoldsNoAudio(readAt, size);
}

bool hasEstimate(const QString &ext)
{
    return ext == QLatin1String("wav") || ext == QLatin1String("mp3");
}

struct Probe
{
    qint64 durationMs = 0;
    bool noAudio = false;
};

// The no-audio test and, with `measure`, the length that decodes from a file found by a scan,
// from one open of the file. Only WAV and MP3 are opened, so that a rescan of a folder of the
// other formats stays a listing; the start-up recovery measures those. listedBytes is the size
// the listing gave.
Probe probeFile(const QString &path, qint64 listedBytes, bool measure)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (!hasEstimate(ext)) {
        // A listing may give a link's own size, 0 on some systems: the file itself tells.
        return {0, listedBytes == 0 && QFileInfo(path).size() == 0};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto readAt = [&file](qint64 offset, qint64 length) {
        return file.seek(offset) ? file.read(length) : QByteArray();
    };
    const qint64 size = file.size();
    if (size == 0)
        return {0, true};
    if (holdsNoAudioBySuffix(ext, readAt, size))
        return {0, true};
    if (!measure)
        return {};
    qint64 ms = mediaDurationMs(file, ext);
    // A stream whose frames the reader cannot follow keeps what its header and size tell.
    if (ms <= 0)
        ms = estimateBySuffix(ext, readAt, size);
    return {ms, false};
}

} // namespace

ArchiveIndex::ArchiveIndex(QObject *parent, Clock clock)
    : QObject(parent), m_clock(clock ? std::move(clock) : systemClock())
{
    qRegisterMetaType<RecordInfo>();
}

void ArchiveIndex::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    load();
}

QString ArchiveIndex::indexPath() const
{
    if (m_folder.isEmpty())
        return {};
    return QDir(m_folder).filePath(kIndexFile);
}

QList<RecordInfo> ArchiveIndex::parseRecords(const QByteArray &json, const QString &folder)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    QJsonArray entries;
    if (doc.isArray())
        entries = doc.array();
    else if (doc.isObject())
        entries = doc.object().value(QStringLiteral("records")).toArray();

    const QDir dir(folder);
    QList<RecordInfo> records;
    records.reserve(entries.size());
    for (const QJsonValue &v : std::as_const(entries)) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QStringLiteral("file")).toString();
        // Anything else would reach outside the folder, or a file the recorder never made,
        // and retention deletes by these names.
        if (!isPlainFileName(name))
            continue;
        RecordInfo r;
        r.fileName = name;
        r.path = dir.filePath(name);
        r.start = parseStart(o.value(QStringLiteral("start")).toString());
        r.durationMs = toInt64(o.value(QStringLiteral("durationMs")));
        r.bytes = toInt64(o.value(QStringLiteral("bytes")));
        r.sha256 = o.value(QStringLiteral("sha256")).toString().toLower();
        records.append(r);
    }
    return records;
}

void ArchiveIndex::load()
{
    const bool hadRecords = !m_records.isEmpty();
    m_records.clear();
    invalidateTimeline();
    if (m_folder.isEmpty()) {
        // No folder, no rescan to tell listeners: say it here.
        if (hadRecords)
            emit changed();
        return;
    }

    QFile file(indexPath());
    if (file.open(QIODevice::ReadOnly))
        m_records = parseRecords(file.readAll(), m_folder);
    rescan();
}

void ArchiveIndex::rescan()
{
    if (m_folder.isEmpty())
        return;
    if (!QFileInfo(m_folder).isDir()) {
        m_records.clear();
        invalidateTimeline();
        emit changed();
        return;
    }

    std::vector<FolderEntry> entries;
    entries.reserve(size_t(m_records.size()) + 16);
    if (!listFolder(m_folder, &ArchiveIndex::isAudioName, entries))
        return; // unreadable for now: keep what is known
    // Plain code-unit order, independent of locale.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });

    // The known list is usually the previous rescan, in the same order: then one walk
    // alongside the folder's list finds each name's record without hashing every name.
    const bool knownSorted = std::is_sorted(
        m_records.cbegin(), m_records.cend(),
        [](const RecordInfo &a, const RecordInfo &b) { return a.fileName < b.fileName; });
    QHash<QString, int> known;
    if (!knownSorted) {
        // The first record of a name wins, as in the stored order.
        known.reserve(m_records.size());
        for (int i = int(m_records.size()) - 1; i >= 0; --i)
            known.insert(m_records.at(i).fileName, i);
    }
    qsizetype walk = 0;
    const auto findKnown = [&](const QString &name) -> const RecordInfo * {
        if (!knownSorted) {
            const auto it = known.constFind(name);
            return it == known.constEnd() ? nullptr : &m_records.at(it.value());
        }
        while (walk < m_records.size() && m_records.at(walk).fileName < name)
            ++walk;
        if (walk < m_records.size() && m_records.at(walk).fileName == name)
            return &m_records.at(walk); // the first of equal names
        return nullptr;
    };

    const QString prefix = QDir(m_folder).absolutePath() + QLatin1Char('/');
    QList<RecordInfo> fresh;
    fresh.reserve(qsizetype(entries.size()));
    for (FolderEntry &e : entries) {
        RecordInfo r;
        r.bytes = e.bytes;
        if (const RecordInfo *old = findKnown(e.name)) {
            r.start = old->start;
            r.durationMs = old->durationMs;
            r.sha256 = old->sha256;
            // Shares the known strings: nothing is allocated for a file seen before.
            r.fileName = old->fileName;
            if (old->path.size() == prefix.size() + e.name.size() && old->path.startsWith(prefix))
                r.path = old->path;
        }
        if (r.fileName.isEmpty())
            r.fileName = std::move(e.name);
        if (r.path.isEmpty())
            r.path = prefix + r.fileName;
        if (!r.start.isValid()) {
            // Only new files get here, so the extra file-info read is rare.
            const QFileInfo info(r.path);
            QDateTime fallback = info.birthTime();
            if (!fallback.isValid())
                fallback = info.lastModified();
            r.start = guessStartFromName(r.fileName, fallback);
        }
        if (r.durationMs <= 0) {
            // Known lengths are trusted; a file of unknown length is looked into anyway.
            const Probe probe = probeFile(r.path, e.bytes, true);
            if (probe.noAudio)
                continue; // a failed start's leftover, not a recording of 0:00:00
            r.durationMs = probe.durationMs;
        }
        fresh.append(std::move(r));
    }
    m_records = std::move(fresh);
    invalidateTimeline();
    emit changed();
}

void ArchiveIndex::save() const
{
    if (m_folder.isEmpty())
        return;
    writeIndex();
}

void ArchiveIndex::writeIndex() const
{
    QDir().mkpath(m_folder);

    QByteArray text;
    text.reserve(m_records.size() * 96 + 2);
    text.append('[');
    bool first = true;
    for (const RecordInfo &r : m_records) {
        if (r.inProgress)
            continue;
        if (!first)
            text.append(',');
        first = false;
        // Keys in alphabetical order, as a JSON object writer emits them.
        text.append("{\"bytes\":");
        appendJsonNumber(text, r.bytes);
        text.append(",\"durationMs\":");
        appendJsonNumber(text, r.durationMs);
        text.append(",\"file\":");
        appendJsonString(text, r.fileName);
        if (!r.sha256.isEmpty()) {
            text.append(",\"sha256\":");
            appendJsonString(text, r.sha256);
        }
        text.append(",\"start\":\"");
        appendLocalIso(text, r.start);
        text.append("\"}");
    }
    text.append(']');

    // Written to a temporary file that replaces records.json only on a complete commit.
    QSaveFile file(indexPath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    // A full disk can end in a short write that reports no error: never commit a partial text.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return;
    }
    // The file is flushed before the rename; the folder's entry for it is flushed here.
    if (file.commit())
        syncFolder(m_folder);
}

void ArchiveIndex::addOrUpdate(const RecordInfo &info)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const RecordInfo &r) { return r.fileName == info.fileName; });
    if (it != m_records.end()) {
        const QString sha256 = it->sha256;
        const qint64 bytes = it->bytes;
        *it = info;
        if (info.sha256.isEmpty() && info.bytes == bytes)
            it->sha256 = sha256;
    } else {
        m_records.append(info);
    }
    invalidateTimeline();
    save();
    emit changed();
}

void ArchiveIndex::remove(const QString &path)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const RecordInfo &r) { return r.path == path; });
    if (it != m_records.end())
        m_records.erase(it);
    invalidateTimeline();
    save();
    emit changed();
}

void ArchiveIndex::removeRecords(const QStringList &paths)
{
    const QSet<QString> gone(paths.cbegin(), paths.cend());
    m_records.removeIf([&](const RecordInfo &r) { return gone.contains(r.path); });
    invalidateTimeline();
    save();
    emit changed();
}

RecordInfo ArchiveIndex::findAt(const QDateTime &time) const
{
    if (!time.isValid())
        return {};
    const qint64 at = time.toMSecsSinceEpoch();

    if (!m_timelineValid) {
        m_timeline.clear();
        m_timeline.reserve(size_t(m_records.size()));
        // A conversion of its own per record asks the C library for the zone each time.
        EpochConverter epoch;
        for (int i = 0; i < m_records.size(); ++i) {
            const QDateTime &start = m_records.at(i).start;
            if (start.isValid())
                m_timeline.push_back({epoch.toEpochMs(start), i});
        }
        std::sort(m_timeline.begin(), m_timeline.end(),
                  [](const TimelineEntry &a, const TimelineEntry &b) {
                      return a.startMs != b.startMs ? a.startMs < b.startMs : a.index < b.index;
                  });
        m_timelineValid = true;
    }

    // Records of unknown start never cover anything; they are not in the timeline.
    for (size_t i = 0; i < m_timeline.size() && m_timeline[i].startMs <= at; ++i) {
        const RecordInfo &r = m_records.at(m_timeline[i].index);
        qint64 end;
        if (r.durationMs > 0)
            end = saturatingAdd(m_timeline[i].startMs, r.durationMs);
        else if (i + 1 < m_timeline.size())
            end = m_timeline[i + 1].startMs;
        else
            end = m_clock().toMSecsSinceEpoch(); // the latest of unknown length runs until now
        if (at < end)
            return r;
    }
    return {};
}

bool ArchiveIndex::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.at(0) == QLatin1Char('.'))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() == 0)
            return false;
    }
    return true;
}

bool ArchiveIndex::isAudioName(const QString &name)
{
    static const QLatin1String kSuffixes[] = {QLatin1String(".mp3"), QLatin1String(".ogg"),
                                              QLatin1String(".wav"), QLatin1String(".flac"),
                                              QLatin1String(".m4a"), QLatin1String(".opus")};
    if (!isPlainFileName(name))
        return false;
    for (const QLatin1String &suffix : kSuffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QDateTime ArchiveIndex::guessStartFromName(const QString &fileName, const QDateTime &fallback)
{
    const QRegularExpressionMatch m = startPattern().match(fileName);
    if (!m.hasMatch())
        return fallback;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return fallback;
    // A time that the clocks skipped when they went forward names no moment of this zone.
    const QDateTime start(date, time);
    if (!start.isValid() || start.time() != time)
        return fallback;
    return start;
}

qint64 ArchiveIndex::estimateDurationMs(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    // Other formats have no estimate; skipping the open keeps rescans of them cheap.
    if (!hasEstimate(ext))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto readAt = [&file](qint64 offset, qint64 length) {
        return file.seek(offset) ? file.read(length) : QByteArray();
    };
    return estimateBySuffix(ext, readAt, file.size());
}

bool ArchiveIndex::holdsNoAudio(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && probeFile(path, info.size(), false).noAudio;
}

qint64 ArchiveIndex::estimateDurationFromContent(const QByteArray &content, const QString &suffix)
{
    const QString ext = suffix.toLower();
    if (!hasEstimate(ext))
        return 0;
    const auto readAt = [&content](qint64 offset, qint64 length) {
        return offset < content.size() ? content.mid(offset, length) : QByteArray();
    };
    return estimateBySuffix(ext, readAt, content.size());
}
