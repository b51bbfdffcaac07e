/*
 * Builds the picture of one local calendar day in an archive folder: its coverage segments, a
 * loudness curve and the silence and overload episodes. forFolder() gathers the ledger, the
 * catalogue and the loudness sidecars, while build() works only on data passed in and does the
 * joining. Sidecar data counts from the start of its file, so build() first finds when each file
 * began and then moves points and episodes onto the time line. toJson() and segmentAt() read the
 * finished result.
 */
#include "archive/daytimeline.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "archive/clipexporter.h"
#include "recording/loudnessmeter.h"

namespace {

// With its offset always, "+00:00" included, as the web interface writes times.
QString iso(const QDateTime &t)
{
    // The sign is written separately and the digits come from the absolute value: -12600 s is 210
    // minutes and gives "-03:30".
    const int offset = t.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime localOf(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs).toLocalTime();
}

// Every failure gives an empty object, which callers treat as "no sidecar". Reading stops at 4
// MiB; a longer file is cut short, no longer parses and counts as missing too.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.read(4 * 1024 * 1024)).object();
}

struct Span
{
    qint64 fromMs;
    qint64 toMs;
};

// Spans are half-open: a time equal to a span's end is outside it, so adjoining spans never both
// claim it.
bool inside(const QList<Span> &spans, qint64 ms)
{
    for (const Span &s : spans) {
        if (ms >= s.fromMs && ms < s.toMs)
            return true;
    }
    return false;
}

} // namespace

// Builds twice, because the files a day shows are known only once the coverage is worked out. The
// first pass has no sidecars and serves to find the names.
DayTimeline DayTimeline::forFolder(const QString &folder, const QList<RecordInfo> &records,
                                   const QDate &date, const QDateTime &now,
                                   const CoverageLedger::Options &options)
{
    const QDir dir(folder);
    const QList<LedgerEvent> events =
        CoverageLedger::readEvents(dir.filePath(QLatin1String(CoverageLedger::kFileName)));
    DayTimeline probe = build(events, records, {}, date, now, options);
    // Only the sidecars of the files the day shows are read.
    QSet<QString> files;
    for (const DayTimelineSegment &s : std::as_const(probe.m_segments)) {
        // The name is about to become part of a path, so it must pass as a plain file name,
        // whichever source it came from.
        if (!s.file.isEmpty() && ArchiveIndex::isPlainFileName(s.file))
            files.insert(s.file);
    }
    // Without files there is nothing a sidecar could add, so the first pass is already the result.
    if (files.isEmpty())
        return probe;
    QHash<QString, QJsonObject> sidecars;
    for (const QString &f : std::as_const(files)) {
        const QJsonObject o = readJson(LoudnessResult::sidecarPath(dir.filePath(f)));
        if (!o.isEmpty())
            sidecars.insert(f, o);
    }
    return build(events, records, sidecars, date, now, options);
}

DayTimeline DayTimeline::forFolder(const QString &folder, const QDate &date, const QDateTime &now,
                                   const CoverageLedger::Options &options)
{
    QFile file(QDir(folder).filePath(QStringLiteral("records.json")));
    QByteArray json;
    // An unreadable catalogue is not an error here: the parser then gets empty bytes.
    if (file.open(QIODevice::ReadOnly))
        json = file.readAll();
    return forFolder(folder, ArchiveIndex::parseRecords(json, folder), date, now, options);
}

DayTimeline DayTimeline::build(const QList<LedgerEvent> &events, const QList<RecordInfo> &records,
                               const QHash<QString, QJsonObject> &sidecars, const QDate &date,
                               const QDateTime &now, const CoverageLedger::Options &options)
{
    DayTimeline t;
    // An invalid date gives a default-constructed timeline without segments.
    if (!date.isValid())
        return t;
    t.m_date = date;
    t.m_start = QDateTime(date, QTime(0, 0));
    // The end is the next local midnight and not the start plus 24 hours: a day with a daylight
    // saving change has 23 or 25 hours.
    t.m_end = QDateTime(date.addDays(1), QTime(0, 0));
    const qint64 fromMs = t.m_start.toMSecsSinceEpoch();
    const qint64 toMs = t.m_end.toMSecsSinceEpoch();

    const QList<CoverageSegment> coverage =
        CoverageLedger::coverage(events, records, fromMs, toMs, now.toMSecsSinceEpoch(), options);

    // Where each file's first frame is: the ledger's file line, to the millisecond.
    QHash<QString, qint64> fileStartMs;
    // Runs over all events, not just this day's, so a file opened at 23:50 the day before still
    // gets its true start. If a name occurs twice, the first line wins.
    for (const LedgerEvent &e : events) {
        if (e.kind == LedgerEvent::Kind::File && !e.file.isEmpty() && !fileStartMs.contains(e.file))
            fileStartMs.insert(e.file, e.utcMs);
    }
    // The catalogue's start is only a fallback for files without a ledger line.
    for (const RecordInfo &r : records) {
        if (r.start.isValid() && !fileStartMs.contains(r.fileName))
            fileStartMs.insert(r.fileName, r.start.toMSecsSinceEpoch());
    }

    // One file can own several spans, for example when an outage splits it into recorded and
    // silence-filled parts.
    QHash<QString, QList<Span>> spansOf;
    for (const CoverageSegment &c : coverage) {
        DayTimelineSegment s;
        s.kind = c.kind;
        s.from = localOf(c.fromMs);
        s.to = localOf(c.toMs);
        s.file = c.file;
        s.reason = c.reason;
        s.text = c.text;
        if (!c.file.isEmpty()) {
            spansOf[c.file].append({c.fromMs, c.toMs});
            const QJsonValue integrated =
                sidecars.value(c.file).value(QLatin1String("integratedLufs"));
            // Without a measured number hasLoudness is not set, and toJson() writes null in place
            // of a value.
            if (integrated.isDouble()) {
                s.hasLoudness = true;
                s.integratedLufs = integrated.toDouble();
            }
        }
        t.m_segments.append(s);
    }

    // Loudness and episodes, file by file in the order the day shows them.
    QStringList order;
    for (const DayTimelineSegment &s : std::as_const(t.m_segments)) {
        if (!s.file.isEmpty() && !order.contains(s.file))
            order.append(s.file);
    }
    for (const QString &file : std::as_const(order)) {
        const QJsonObject sidecar = sidecars.value(file);
        // Without a known start, offsets within the file cannot be turned into times.
        if (sidecar.isEmpty() || !fileStartMs.contains(file))
            continue;
        const qint64 startMs = fileStartMs.value(file);
        const QList<Span> &spans = spansOf[file];
        const QJsonObject shortTerm = sidecar.value(QLatin1String("shortTerm")).toObject();
        // A missing interval counts as 10 s. The lower bound of 1 keeps a zero or negative value
        // from piling all points on one moment or running them backwards.
        const int interval = qMax(1, shortTerm.value(QLatin1String("intervalSeconds")).toInt(10));
        const QJsonArray values = shortTerm.value(QLatin1String("lufs")).toArray();
        for (int i = 0; i < values.size(); ++i) {
            const QJsonValue v = values.at(i);
            // Each value is placed at the end of its interval: with 10 s, value 0 lies 10 s after
            // the file's start and value 5 a full minute after it. The multiplication is done in
            // 64 bits.
            const qint64 at = startMs + qint64(i + 1) * interval * 1000;
            // Entries that are not numbers are skipped but still use up their interval, so later
            // points keep their place. The spans are clipped to the day, so points from the days
            // before and after drop out here as well.
            if (!v.isDouble() || !std::isfinite(v.toDouble()) || !inside(spans, at))
                continue;
            t.m_loudness.append({localOf(at), v.toDouble()});
        }
        const double rate = sidecar.value(QLatin1String("sampleRate")).toDouble();
        // A missing rate reads as 0. Episodes are counted in frames and need it as a divisor; the
        // loudness points above do not and are already added.
        if (rate <= 0)
            continue;
        // Converts frames to milliseconds: at 48000 Hz, startFrame 480000 lies 10000 ms after the
        // file's start. Missing keys lead to an empty list and so to no episodes.
        const auto episodes = [&](const char *key, DayEpisode::Kind kind) {
            const QJsonArray list = sidecar.value(QLatin1String(key))
                                        .toObject()
                                        .value(QLatin1String("episodes"))
                                        .toArray();
            for (const QJsonValue &v : list) {
                const QJsonObject o = v.toObject();
                const qint64 a =
                    startMs + qint64(std::llround(o.value(QLatin1String("startFrame")).toDouble() *
                                                  1000.0 / rate));
                const qint64 b =
                    a + qint64(std::llround(o.value(QLatin1String("frames")).toDouble() * 1000.0 /
                                            rate));
                // Episodes are checked against the day only, not against the file's spans.
                if (b <= fromMs || a >= toMs)
                    continue;
                // An episode that crosses midnight is cut at the day's edge. One that rounds to no
                // length is given 1 ms, so that it does not end where it begins.
                t.m_episodes.append(
                    {kind, localOf(qMax(a, fromMs)), localOf(qMin(qMax(b, a + 1), toMs)), file});
            }
        };
        episodes("silence", DayEpisode::Kind::Silence);
        episodes("overload", DayEpisode::Kind::Overload);
    }
    // Points were added file by file, and the spans of two files can interleave, so time order has
    // to be restored.
    std::sort(t.m_loudness.begin(), t.m_loudness.end(),
              [](const DayLoudnessPoint &a, const DayLoudnessPoint &b) { return a.time < b.time; });
    return t;
}

// The pointer leads into m_segments, so it is valid only as long as this timeline exists and is
// not changed. A time outside the day gives nullptr.
const DayTimelineSegment *DayTimeline::segmentAt(const QDateTime &time) const
{
    for (const DayTimelineSegment &s : m_segments) {
        if (time >= s.from && time < s.to)
            return &s;
    }
    return nullptr;
}

QString DayTimeline::kindKey(CoverageSegment::Kind kind)
{
    switch (kind) {
    case CoverageSegment::Kind::Recorded:
        return QStringLiteral("recorded");
    case CoverageSegment::Kind::SilenceFilled:
        return QStringLiteral("silence-filled");
    case CoverageSegment::Kind::Gap:
        break;
    }
    return QStringLiteral("gap");
}

// Segment and episode times are written to the second with their offset, while loudness points are
// plain numbers to keep a long curve small.
QJsonObject DayTimeline::toJson() const
{
    QJsonArray segments;
    for (const DayTimelineSegment &s : m_segments) {
        QJsonObject o{{QStringLiteral("kind"), kindKey(s.kind)},
                      {QStringLiteral("start"), iso(s.from)},
                      {QStringLiteral("end"), iso(s.to)},
                      {QStringLiteral("text"), s.text}};
        // A gap carries a reason as a key and as text, other segments a file and its loudness; a
        // reader should look at "kind" first.
        if (s.kind == CoverageSegment::Kind::Gap) {
            o.insert(QStringLiteral("reason"), ClipExporter::reasonKey(s.reason));
            o.insert(QStringLiteral("reasonText"), CoverageLedger::reasonText(s.reason));
        } else {
            o.insert(QStringLiteral("file"), s.file);
            o.insert(QStringLiteral("integratedLufs"),
                     s.hasLoudness ? QJsonValue(s.integratedLufs) : QJsonValue());
        }
        segments.append(o);
    }
    QJsonArray points;
    for (const DayLoudnessPoint &p : m_loudness) {
        // A pair of seconds since the day's start and the level rounded to one decimal: 3600500 ms
        // and -23.04 become [3600.5, -23.0]. Seconds are real elapsed time, so they stay even
        // across a daylight saving change.
        points.append(
            QJsonArray{double(m_start.msecsTo(p.time)) / 1000.0, std::round(p.lufs * 10.0) / 10.0});
    }
    QJsonArray episodes;
    for (const DayEpisode &e : m_episodes) {
        episodes.append(QJsonObject{{QStringLiteral("kind"), e.kind == DayEpisode::Kind::Silence
                                                                 ? QStringLiteral("silence")
                                                                 : QStringLiteral("overload")},
                                    {QStringLiteral("start"), iso(e.from)},
                                    {QStringLiteral("end"), iso(e.to)},
                                    {QStringLiteral("file"), e.file}});
    }
    return QJsonObject{
        {QStringLiteral("date"), m_date.toString(Qt::ISODate)},
        {QStringLiteral("start"), iso(m_start)},
        {QStringLiteral("end"), iso(m_end)},
        {QStringLiteral("segments"), segments},
        {QStringLiteral("loudness"),
         QJsonObject{{QStringLiteral("start"), iso(m_start)}, {QStringLiteral("points"), points}}},
        {QStringLiteral("episodes"), episodes},
    };
}
