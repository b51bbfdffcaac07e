/*
 * Records what a recorder does as one JSON line per event, and turns those lines back into a
 * gapless list of recorded, silence-filled and missing spans. Calls that report a start, file,
 * fault, outage, stop, clock step or due heartbeat build a LedgerEvent and hand it to append(),
 * which encodes and writes it. Reading goes the other way: parseEvents() yields events in file
 * order, and coverage() replays them as a state machine that paints spans on a Canvas, over those
 * from the catalogue. Replay follows file order, not sorted times, because the clock can be set
 * back. pruneBefore() shortens the file but keeps older lines that describe the state at the
 * cutoff.
 */
#include "archive/coverageledger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "archive/folderlisting.h"

namespace {

using Kind = LedgerEvent::Kind;

struct KindName
{
    Kind kind;
    const char *name;
};

// Both directions use this one table. The names are stored in ledgers on disk: rename one and
// parseEvents() skips the old lines that carry it.
constexpr KindName kKindNames[] = {
    {Kind::Start, "start"},
    {Kind::Stop, "stop"},
    {Kind::Heartbeat, "heartbeat"},
    {Kind::File, "file"},
    {Kind::OutageBegin, "outage-begin"},
    {Kind::OutageEnd, "outage-end"},
    {Kind::Error, "error"},
    {Kind::ClockStep, "clock-step"},
    {Kind::ProgramStart, "program-start"},
};

const char *kindName(Kind kind)
{
    for (const KindName &k : kKindNames) {
        if (k.kind == kind)
            return k.name;
    }
    // Reached only by a kind that the table lacks; a heartbeat changes nothing in the replay
    // except the last sign of life.
    return "heartbeat";
}

// Leaves *kind untouched and returns false for an unknown name, so the caller can skip that line.
bool kindFromName(const QString &name, Kind *kind)
{
    for (const KindName &k : kKindNames) {
        if (name == QLatin1String(k.name)) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

// These words are stored in the stop line's "reason" and read back by stopReason(), so the two
// functions must change together.
QString stopName(StopCause cause)
{
    switch (cause) {
    case StopCause::Schedule:
        return QStringLiteral("schedule");
    case StopCause::Trigger:
        return QStringLiteral("trigger");
    case StopCause::Operator:
        return QStringLiteral("operator");
    case StopCause::Shutdown:
        break;
    }
    return QStringLiteral("shutdown");
}

// Any word that is not one of the three, an empty one included, reads as Shutdown. That choice
// matters in coverage(): a Shutdown gap gives way to NotRecording at the next program start, while
// the other stop causes stay.
GapReason stopReason(const QString &name)
{
    if (name == QLatin1String("schedule"))
        return GapReason::Schedule;
    if (name == QLatin1String("trigger"))
        return GapReason::Trigger;
    if (name == QLatin1String("operator"))
        return GapReason::Operator;
    return GapReason::Shutdown;
}

QString utcText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Local time with its offset, as the station's clock showed it.
QString localText(const QDateTime &t)
{
    const QDateTime local = t.toLocalTime();
    // Qt prints no offset for a plain local time, so the value is first converted to one with a
    // fixed offset, such as "+02:00".
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

qint64 parseUtc(const QJsonValue &v, bool *ok)
{
    // A missing or non-string value gives empty text, which does not parse: *ok becomes false and
    // the result 0.
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    *ok = t.isValid();
    return *ok ? t.toMSecsSinceEpoch() : 0;
}

// Disjoint spans keyed by their start; a later paint replaces what it overlaps.
class Canvas
{
public:
    Canvas(qint64 from, qint64 to) : m_from(from), m_to(to) {}

    // Clips the span to the canvas, cuts away whatever it overlaps and inserts it. Painting B over
    // [40, 60) when A holds [0, 100) leaves A on [0, 40), B on [40, 60) and A on [60, 100). A span
    // that is empty or reversed after clipping paints nothing, and coverage() relies on that
    // instead of checking its bounds.
    void paint(qint64 a, qint64 b, const CoverageSegment &s)
    {
        a = std::max(a, m_from);
        b = std::min(b, m_to);
        if (a >= b)
            return;
        // lower_bound finds the first span that starts at or after a. As spans are disjoint, only
        // the one just before it can still reach past a, so one step back is enough.
        auto it = m_spans.lower_bound(a);
        if (it != m_spans.begin() && std::prev(it)->second.toMs > a)
            --it;
        // One old span can leave two pieces, a left and a right one, when the new span falls
        // inside it.
        std::vector<CoverageSegment> pieces;
        while (it != m_spans.end() && it->first < b) {
            const CoverageSegment old = it->second;
            it = m_spans.erase(it);
            if (old.fromMs < a) {
                CoverageSegment left = old;
                left.toMs = a;
                pieces.push_back(left);
            }
            if (old.toMs > b) {
                CoverageSegment right = old;
                right.fromMs = b;
                pieces.push_back(right);
            }
        }
        for (const CoverageSegment &p : pieces)
            m_spans.emplace(p.fromMs, p);
        // The times in s are ignored; the caller's segment serves as a template for kind, file,
        // reason and text.
        CoverageSegment seg = s;
        seg.fromMs = a;
        seg.toMs = b;
        m_spans.emplace(a, seg);
    }

    // The spans in order, holes filled with "no record", neighbours that say the same merged.
    QList<CoverageSegment> result(const QSet<QString> &catalogued) const
    {
        QList<CoverageSegment> out;
        CoverageSegment none;
        none.reason = GapReason::NoRecord;
        const auto add = [&out](CoverageSegment s) {
            if (!out.isEmpty()) {
                CoverageSegment &last = out.last();
                // The catalogued flag is not compared, as it follows from kind and file, which
                // are. Spans split by a repaint with the same content, say [0, 60) and [60, 90) of
                // one file, come out as [0, 90).
                if (last.toMs == s.fromMs && last.kind == s.kind && last.file == s.file &&
                    last.reason == s.reason && last.text == s.text) {
                    last.toMs = s.toMs;
                    return;
                }
            }
            out.append(std::move(s));
        };
        // Everything before `at` has been emitted; a span that starts later than `at` has a hole
        // in front of it.
        qint64 at = m_from;
        for (const auto &[start, span] : m_spans) {
            if (start > at) {
                none.fromMs = at;
                none.toMs = start;
                add(none);
            }
            CoverageSegment s = span;
            // Decided here and not while painting, so spans from ledger lines and from catalogue
            // records get the flag in the same way.
            s.catalogued = s.kind != CoverageSegment::Kind::Gap && catalogued.contains(s.file);
            add(s);
            at = span.toMs;
        }
        // Also covers an empty canvas, where the whole range becomes one "no record" span.
        if (at < m_to) {
            none.fromMs = at;
            none.toMs = m_to;
            add(none);
        }
        return out;
    }

private:
    qint64 m_from;
    qint64 m_to;
    std::map<qint64, CoverageSegment> m_spans;
};

CoverageSegment gap(GapReason reason, const QString &text = QString())
{
    CoverageSegment s;
    s.kind = CoverageSegment::Kind::Gap;
    s.reason = reason;
    s.text = text;
    return s;
}

// Outside an outage the text is left empty, so an old outage message cannot stick to a recorded
// span or keep it from merging with its neighbour.
CoverageSegment recorded(const QString &file, bool outage, const QString &outageText)
{
    CoverageSegment s;
    s.kind = outage ? CoverageSegment::Kind::SilenceFilled : CoverageSegment::Kind::Recorded;
    s.file = file;
    s.text = outage ? outageText : QString();
    return s;
}

// Whether a ledger ending on this line had a recording running.
bool leavesRecording(Kind kind)
{
    return kind != Kind::Stop && kind != Kind::ProgramStart;
}

// Drops the sign and the part below a second: 3725000 ms gives "1:02:05". Hours are not wrapped at
// 24.
QString durationText(qint64 ms)
{
    const qint64 s = std::abs(ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Compares every field, times included, unlike the merge test in Canvas::result(), which has to
// ignore the times.
bool CoverageSegment::operator==(const CoverageSegment &o) const
{
    return fromMs == o.fromMs && toMs == o.toMs && kind == o.kind && file == o.file &&
           catalogued == o.catalogued && reason == o.reason && text == o.text;
}

CoverageLedger::CoverageLedger(const QString &folder, Options options)
    : m_folder(folder), m_options(options)
{
}

// The recording flag and the time of the last line carry over, so a running recording goes on
// beating in the new folder.
void CoverageLedger::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    // The file in the new folder may itself end in a torn line, so the next append has to look
    // again.
    m_checkedTail = false;
}

QString CoverageLedger::path() const
{
    if (m_folder.isEmpty())
        return {};
    return QDir(m_folder).filePath(QLatin1String(kFileName));
}

// Builds one line ending in a newline. QJsonObject sorts its keys, so the three leading fields are
// written by hand and the optional ones are added after them.
QByteArray CoverageLedger::encodeEvent(const LedgerEvent &event, const QDateTime &localTime)
{
    // utc, local and event lead, in that order, so that a line reads at a glance.
    QJsonObject rest;
    if (!event.reason.isEmpty())
        rest.insert(QStringLiteral("reason"), event.reason);
    if (!event.text.isEmpty())
        rest.insert(QStringLiteral("text"), event.text);
    if (!event.file.isEmpty())
        rest.insert(QStringLiteral("file"), event.file);
    if (event.kind == Kind::ClockStep) {
        const QDateTime old = QDateTime::fromMSecsSinceEpoch(event.fromUtcMs, Qt::UTC);
        rest.insert(QStringLiteral("fromUtc"), utcText(event.fromUtcMs));
        rest.insert(QStringLiteral("fromLocal"), localText(old));
    }
    // A zero fromUtcMs means that no interrupted recording was found, and the field is left out.
    if (event.kind == Kind::ProgramStart && event.fromUtcMs > 0)
        rest.insert(QStringLiteral("lastSeen"), utcText(event.fromUtcMs));
    QByteArray line = "{\"utc\":\"" + utcText(event.utcMs).toLatin1() + "\",\"local\":\"" +
                      localText(localTime).toLatin1() + "\",\"event\":\"" + kindName(event.kind) +
                      '"';
    if (!rest.isEmpty()) {
        // Free text goes through QJsonDocument, which escapes quotes and line breaks, so an event
        // stays on one line. The outer braces are cut off to splice the fields in: {"file":"a"}
        // becomes ,"file":"a" behind the event name.
        const QByteArray more = QJsonDocument(rest).toJson(QJsonDocument::Compact);
        line += ',' + more.mid(1, more.size() - 2);
    }
    line += "}\n";
    return line;
}

// The time comes from `at`, whatever the caller left in event.utcMs. Every event method ends here.
void CoverageLedger::append(LedgerEvent event, const QDateTime &at)
{
    event.utcMs = at.toMSecsSinceEpoch();
    // Any line counts as a sign of life, so tick() measures from the latest line of any kind. It
    // is set before the early returns, so a failing or absent ledger file does not make each tick
    // retry.
    m_lastHeartbeatMs = event.utcMs;
    if (m_folder.isEmpty())
        return;
    QByteArray line = encodeEvent(event, at);
    QFile file(path());
    // ReadWrite creates a missing file and, unlike WriteOnly, does not truncate an existing one;
    // reading is needed for the check of the last byte.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return;
    if (!m_checkedTail) {
        // A power cut can tear the last line; the next one must not be glued to it.
        const qint64 size = file.size();
        // The newline goes in front of the new line in the same write. The torn text then stands
        // alone on its line, where parseEvents() skips it if it is not valid JSON.
        if (size > 0 && file.seek(size - 1) && file.read(1) != "\n")
            line.prepend('\n');
        m_checkedTail = true;
    }
    // The tail check may have moved the position, so the end is sought again before writing.
    if (!file.seek(file.size()))
        return;
    // One write, straight to the kernel: a crash after it keeps the whole line.
    file.write(line);
}

// Reads the old tail before it appends its own line, because a program-start as last line would
// hide the interrupted recording.
QDateTime CoverageLedger::programStarted(const QDateTime &now)
{
    QDateTime lastSeen;
    QFile file(path());
    if (!m_folder.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // Lines are short: the tail holds the last complete ones.
        constexpr qint64 kTail = 64 * 1024;
        // A ledger of up to 65536 bytes is read whole, and its first line is then complete and
        // must be kept.
        const bool cut = file.size() > kTail;
        if (cut)
            file.seek(file.size() - kTail);
        QByteArray tail = file.readAll();
        if (cut)
            tail = tail.mid(tail.indexOf('\n') + 1); // the seek may land inside a line
        // Lines that do not parse are skipped, so a torn last line does not hide the last good one
        // before it.
        const QList<LedgerEvent> events = parseEvents(tail);
        if (!events.isEmpty() && leavesRecording(events.last().kind))
            lastSeen = QDateTime::fromMSecsSinceEpoch(events.last().utcMs, Qt::UTC);
    }
    LedgerEvent e;
    e.kind = Kind::ProgramStart;
    if (lastSeen.isValid())
        e.fromUtcMs = lastSeen.toMSecsSinceEpoch();
    // A new run has no recording yet; tick() stays silent until recordingStarted() or fileOpened()
    // is called.
    m_recording = false;
    append(e, now);
    return lastSeen;
}

// Turns the heartbeat on, but opens no span in the replay: until a file line follows, the gap
// before it goes on.
void CoverageLedger::recordingStarted(const QDateTime &now, const QString &reason)
{
    LedgerEvent e;
    e.kind = Kind::Start;
    e.text = reason;
    m_recording = true;
    append(e, now);
}

void CoverageLedger::fileOpened(const QDateTime &now, const QString &fileName)
{
    LedgerEvent e;
    e.kind = Kind::File;
    // Only the last path component is stored, which is also the form in which coverage() matches
    // files with catalogue records.
    e.file = QFileInfo(fileName).fileName();
    m_recording = true;
    append(e, now);
}

// Turns the heartbeat off. The replay needs none after a stop, since that gap runs on to "now"
// without signs of life.
void CoverageLedger::recordingStopped(const QDateTime &now, StopCause cause)
{
    LedgerEvent e;
    e.kind = Kind::Stop;
    e.reason = stopName(cause);
    m_recording = false;
    append(e, now);
}

// Leaves m_recording alone: heartbeats continue through the retries, so the gap keeps the error as
// its reason and does not turn into "not running".
void CoverageLedger::fault(const QDateTime &now, FaultSource source, const QString &text)
{
    LedgerEvent e;
    e.kind = Kind::Error;
    e.reason =
        source == FaultSource::Capture ? QStringLiteral("capture") : QStringLiteral("encoder");
    e.text = text;
    append(e, now);
}

// The recording flag is untouched and no new file line is needed: the replay splits the span of
// the current file at this time.
void CoverageLedger::outageBegan(const QDateTime &now, const QString &text)
{
    LedgerEvent e;
    e.kind = Kind::OutageBegin;
    e.text = text;
    append(e, now);
}

void CoverageLedger::outageEnded(const QDateTime &now)
{
    LedgerEvent e;
    e.kind = Kind::OutageEnd;
    append(e, now);
}

// The line is stamped with the new time and carries the old one. append() thereby also moves the
// heartbeat's reference to the new clock.
void CoverageLedger::clockStepped(const QDateTime &oldTime, const QDateTime &newTime)
{
    LedgerEvent e;
    e.kind = Kind::ClockStep;
    e.fromUtcMs = oldTime.toMSecsSinceEpoch();
    append(e, newTime);
}

// Meant to be called more often than the heartbeat interval; it writes only when one is due. With
// 60000 ms and a last line at 12:00:00, a call at 12:00:59 writes nothing and one at 12:01:00
// does.
void CoverageLedger::tick(const QDateTime &now)
{
    if (!m_recording)
        return;
    const qint64 ms = now.toMSecsSinceEpoch();
    // A clock set back makes the last line lie ahead: beat at once rather than wait for it.
    if (ms - m_lastHeartbeatMs < m_options.heartbeatMs && ms >= m_lastHeartbeatMs)
        return;
    LedgerEvent e;
    e.kind = Kind::Heartbeat;
    append(e, now);
}

// Accepts text with or without a final newline. Each line is parsed on its own, so a bad one costs
// only itself. pruneBefore() also passes single lines through here, so both judge a line alike.
QList<LedgerEvent> CoverageLedger::parseEvents(const QByteArray &text)
{
    QList<LedgerEvent> events;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(at, end - at).trimmed();
        at = end + 1;
        if (line.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (!doc.isObject())
            continue;
        const QJsonObject o = doc.object();
        LedgerEvent e;
        bool ok = false;
        e.utcMs = parseUtc(o.value(QLatin1String("utc")), &ok);
        // Without a valid time and a known kind a line cannot be placed in the replay.
        if (!ok || !kindFromName(o.value(QLatin1String("event")).toString(), &e.kind))
            continue;
        e.reason = o.value(QLatin1String("reason")).toString();
        e.text = o.value(QLatin1String("text")).toString();
        e.file = o.value(QLatin1String("file")).toString();
        if (e.kind == Kind::File && !ArchiveIndex::isPlainFileName(e.file))
            continue;
        // A clock step needs its old time, since the replay ends the running span there. An
        // unreadable lastSeen does not void a program start: fromUtcMs is then 0, and coverage()
        // works from its own lastAlive.
        if (e.kind == Kind::ClockStep) {
            e.fromUtcMs = parseUtc(o.value(QLatin1String("fromUtc")), &ok);
            if (!ok)
                continue;
        } else if (e.kind == Kind::ProgramStart && o.contains(QLatin1String("lastSeen"))) {
            e.fromUtcMs = parseUtc(o.value(QLatin1String("lastSeen")), &ok);
        }
        events.append(std::move(e));
    }
    return events;
}

// A file that cannot be opened gives the same empty list as an empty one.
QList<LedgerEvent> CoverageLedger::readEvents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseEvents(file.readAll());
}

// Pass the ledger's events from its beginning, not only those in the range: what holds at fromMs
// is often set by an earlier line, and the canvas clips what lies outside.
QList<CoverageSegment> CoverageLedger::coverage(const QList<LedgerEvent> &events,
                                                const QList<RecordInfo> &records, qint64 fromMs,
                                                qint64 toMs, qint64 nowMs, Options options)
{
    if (toMs <= fromMs)
        return {};
    Canvas canvas(fromMs, toMs);
    QSet<QString> catalogued;
    // The catalogue speaks for what the ledger does not: it is painted over by every line.
    for (const RecordInfo &r : records) {
        catalogued.insert(r.fileName);
        // A record without a start or length cannot be painted, but its file still counts as
        // catalogued.
        if (r.start.isValid() && r.durationMs > 0) {
            const qint64 start = r.start.toMSecsSinceEpoch();
            canvas.paint(start, start + r.durationMs, recorded(r.fileName, false, QString()));
        }
    }

    bool active = false; // started and not stopped
    bool open = false;   // `current` runs from `since`
    bool outage = false;
    QString outageText;
    CoverageSegment current;
    qint64 since = 0;
    qint64 lastAlive = 0;
    // Closes the running span at t and opens the next one there. Nothing is painted for the new
    // one until a later event, or the code after the loop, fixes its end.
    const auto moveTo = [&](qint64 t, const CoverageSegment &next) {
        if (open)
            canvas.paint(since, t, current);
        current = next;
        since = t;
        open = true;
    };

    for (const LedgerEvent &e : events) {
        const qint64 t = e.utcMs;
        switch (e.kind) {
        case Kind::ProgramStart:
            if (active) {
                // No stop: the program ended without one at its last sign of life.
                if (open)
                    canvas.paint(since, std::min(std::max(lastAlive, since), t), current);
                canvas.paint(lastAlive, t, gap(GapReason::NotRunning));
                // The old span is already painted up to its real end. Left open, moveTo() would
                // paint it again up to t, over the gap just made.
                open = false;
                moveTo(t, gap(GapReason::NotRecording));
            } else if (!open || current.reason == GapReason::Shutdown) {
                // After a stop for a cause (the schedule, a trigger) that cause still holds.
                moveTo(t, gap(GapReason::NotRecording));
            }
            active = false;
            outage = false;
            break;
        case Kind::Start:
            // The gap before it runs on until a file line shows that something is being written;
            // from here on, though, silence in the ledger counts as a cut-off.
            active = true;
            break;
        case Kind::File:
            active = true;
            // An outage can outlast a split: a file opened during one starts as silence-filled,
            // with the text of that outage.
            moveTo(t, recorded(e.file, outage, outageText));
            break;
        case Kind::Heartbeat:
            break;
        case Kind::Error:
            // `active` stays true because the recording is retried; the gap lasts until the next
            // file line.
            moveTo(t, gap(e.reason == QLatin1String("encoder") ? GapReason::EncoderError
                                                               : GapReason::CaptureError,
                          e.text));
            break;
        case Kind::Stop:
            moveTo(t, gap(stopReason(e.reason)));
            active = false;
            outage = false;
            break;
        case Kind::OutageBegin:
            outage = true;
            outageText = e.text;
            // Only a recorded span is split. During a gap the outage is just remembered for the
            // next file.
            if (open && current.kind == CoverageSegment::Kind::Recorded)
                moveTo(t, recorded(current.file, true, outageText));
            break;
        case Kind::OutageEnd:
            outage = false;
            if (open && current.kind == CoverageSegment::Kind::SilenceFilled)
                moveTo(t, recorded(current.file, false, QString()));
            break;
        case Kind::ClockStep:
            // The running state goes on across the step, cut out of the time line between the two
            // clock readings. For a step from 12:00 to 12:10, the file is painted up to 12:00, the
            // gap takes ten minutes, and the same file resumes at 12:10.
            if (open) {
                canvas.paint(since, e.fromUtcMs, current);
                since = t;
            }
            if (t > e.fromUtcMs) {
                canvas.paint(e.fromUtcMs, t,
                             gap(GapReason::ClockStep,
                                 tr("Clock set forward by %1").arg(durationText(t - e.fromUtcMs))));
            }
            // Set back: the span is lived twice; the second pass is painted over the first.
            break;
        }
        // Every kind of line counts, heartbeats included; after a clock step it is the new time.
        lastAlive = t;
    }

    if (open) {
        // With the defaults, a last line up to 150 s old still counts as live, which leaves room
        // for two missed 60 s beats. Without an active recording no beats are expected, so a stop
        // gap runs to now however old its line is.
        if (active && nowMs - lastAlive > options.liveSlackMs) {
            // The ledger stopped hearing from a recording: cut off at its last line.
            canvas.paint(since, std::max(since, lastAlive), current);
            canvas.paint(lastAlive, nowMs, gap(GapReason::NotRunning));
        } else {
            canvas.paint(since, nowMs, current);
        }
    }
    return canvas.result(catalogued);
}

// Reads both files afresh on each call and keeps nothing, so the result reflects what is on disk.
// A missing catalogue leaves the record list empty.
QList<CoverageSegment> CoverageLedger::coverage(const QDateTime &from, const QDateTime &to,
                                                const QDateTime &now) const
{
    QList<RecordInfo> records;
    QFile index(QDir(m_folder).filePath(QStringLiteral("records.json")));
    if (!m_folder.isEmpty() && index.open(QIODevice::ReadOnly))
        records = ArchiveIndex::parseRecords(index.readAll(), m_folder);
    return coverage(readEvents(path()), records, from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(),
                    now.toMSecsSinceEpoch(), m_options);
}

bool CoverageLedger::pruneBefore(const QDateTime &cutoff)
{
    if (m_folder.isEmpty())
        return false;
    QFile file(path());
    // Nothing to prune counts as success.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    file.close();
    const qint64 cutoffMs = cutoff.toMSecsSinceEpoch();

    // What the older lines leave standing at the cutoff, as the reader would replay it.
    struct Kept
    {
        Kind kind;
        QByteArray line;
    };
    // Lines before the cutoff that still matter, in file order. Each new one first removes those
    // it replaces.
    std::vector<Kept> state;
    // Removes the kept lines of the given kinds and leaves the order of the rest alone.
    const auto drop = [&state](std::initializer_list<Kind> kinds) {
        state.erase(std::remove_if(state.begin(), state.end(),
                                   [&](const Kept &k) {
                                       return std::find(kinds.begin(), kinds.end(), k.kind) !=
                                              kinds.end();
                                   }),
                    state.end());
    };
    QByteArray newer;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(at, end - at).trimmed();
        at = end + 1;
        const QList<LedgerEvent> parsed = parseEvents(line);
        // Blank and malformed lines are not carried into the rewritten file.
        if (parsed.size() != 1)
            continue;
        const LedgerEvent &e = parsed.first();
        // Judged by each line's own time, not its position, as times can run backwards after a
        // clock step. Newer lines are copied as they are.
        if (e.utcMs >= cutoffMs) {
            newer += line + '\n';
            continue;
        }
        switch (e.kind) {
        case Kind::Start:
        case Kind::Stop:
        case Kind::ProgramStart:
            // These lines begin a new state, so nothing kept so far is needed; the line itself is
            // added below the switch.
            state.clear();
            break;
        case Kind::File:
        case Kind::Error:
            // A new file or error ends the span before it, but a running outage is kept, because
            // it also applies to the new file.
            drop({Kind::File, Kind::Error, Kind::Heartbeat, Kind::ClockStep});
            break;
        case Kind::OutageBegin:
        case Kind::OutageEnd:
            // A begin replaces an earlier begin, and an end cancels it; the file line stays, as
            // the file is still being written.
            drop({Kind::OutageBegin, Kind::Heartbeat, Kind::ClockStep});
            break;
        case Kind::Heartbeat:
        case Kind::ClockStep:
            drop({Kind::Heartbeat, Kind::ClockStep});
            break;
        }
        // An outage end leaves no state of its own. It is kept under the heartbeat kind, so that
        // the next sign of life replaces it, and only if there is other state for it to follow.
        if (e.kind != Kind::OutageEnd)
            state.push_back({e.kind, line});
        else if (!state.empty())
            state.push_back({Kind::Heartbeat, line}); // still a sign of life
    }
    QByteArray out;
    for (const Kept &k : state)
        out += k.line + '\n';
    out += newer;

    // QSaveFile writes to a temporary file and replaces the ledger only on commit(), so each
    // failure before that leaves the old file as it was.
    QSaveFile save(path());
    if (!save.open(QIODevice::WriteOnly))
        return false;
    if (save.write(out) != out.size()) {
        save.cancelWriting();
        return false;
    }
    if (!save.commit())
        return false;
    syncFolder(m_folder);
    // The path now leads to a different file, so the next append checks its last byte again.
    m_checkedTail = false;
    return true;
}

// The switch has no default, so a compiler can warn when a new reason lacks its text. A value
// outside the enum gives an empty string.
QString CoverageLedger::reasonText(GapReason reason)
{
    switch (reason) {
    case GapReason::None:
        return tr("Recorded");
    case GapReason::NoRecord:
        return tr("No record");
    case GapReason::Schedule:
        return tr("Stopped by the schedule");
    case GapReason::Trigger:
        return tr("Stopped by a trigger");
    case GapReason::Operator:
        return tr("Stopped by the operator");
    case GapReason::Shutdown:
        return tr("The program was closed");
    case GapReason::NotRecording:
        return tr("Not recording");
    case GapReason::CaptureError:
        return tr("Capture error");
    case GapReason::EncoderError:
        return tr("Encoder error");
    case GapReason::NotRunning:
        return tr("The program was not running");
    case GapReason::ClockStep:
        return tr("Clock change");
    }
    return {};
}

// Times are shown in local time to the second; the milliseconds are dropped.
QString CoverageLedger::describe(const CoverageSegment &segment)
{
    const QString from = segment.from().toLocalTime().toString(Qt::ISODate);
    const QString to = segment.to().toLocalTime().toString(Qt::ISODate);
    QString what;
    switch (segment.kind) {
    case CoverageSegment::Kind::Recorded:
        what = tr("recorded in %1").arg(segment.file);
        break;
    case CoverageSegment::Kind::SilenceFilled:
        what = tr("stream out, silence recorded in %1").arg(segment.file);
        break;
    case CoverageSegment::Kind::Gap:
        what = reasonText(segment.reason);
        break;
    }
    if (!segment.text.isEmpty())
        what += QStringLiteral(": ") + segment.text;
    // The three-argument arg() fills all places in one pass, so a "%1" inside an error text or
    // file name is not taken for a placeholder.
    return QStringLiteral("%1 – %2 %3").arg(from, to, what);
}
