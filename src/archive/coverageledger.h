#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include "archive/archiveindex.h"

// Why a moment of the day is not in a recording.
enum class GapReason {
    None,         // not a gap
    NoRecord,     // before the ledger's first line, or after "now"
    Schedule,     // stopped by the schedule
    Trigger,      // stopped by a trigger
    Operator,     // stopped by the operator
    Shutdown,     // the program was closed
    NotRecording, // the program ran and nothing had started a recording
    CaptureError, // the source failed (text: its message)
    EncoderError, // the writer failed (text: its message)
    NotRunning,   // the program was not running: from its last sign of life to its next start
    ClockStep,    // the wall clock was set forward over this span
};

// What a recording was stopped by; the gap after the stop carries it as its reason.
enum class StopCause { Schedule, Trigger, Operator, Shutdown };
// Where a fault came from; the recording is retried, the gap until then carries the text.
enum class FaultSource { Capture, Encoder };

// One line of events.jsonl.
struct LedgerEvent
{
    enum class Kind {
        Start,
        Stop,
        Heartbeat,
        File,
        OutageBegin,
        OutageEnd,
        Error,
        ClockStep,
        ProgramStart
    };
    Kind kind = Kind::Heartbeat;
    qint64 utcMs = 0;     // when; for a clock step the new time
    QString reason;       // stop: schedule|trigger|operator|shutdown; error: capture|encoder
    QString text;         // error and outage texts; start's free-text reason
    QString file;         // file: the name inside the folder
    qint64 fromUtcMs = 0; // clock step: the old time
};

// A span of [from, to) on the UTC time line: recorded into a file, recorded as silence while
// the stream was out, or not recorded for a reason.
struct CoverageSegment
{
    enum class Kind { Recorded, SilenceFilled, Gap };
    qint64 fromMs = 0; // UTC epoch milliseconds, inclusive
    qint64 toMs = 0;   // exclusive
    Kind kind = Kind::Gap;
    QString file;                       // Recorded, SilenceFilled
    bool catalogued = false;            // the file is in the catalogue
    GapReason reason = GapReason::None; // Gap
    QString text;                       // error text, outage text, clock step

    QDateTime from() const { return QDateTime::fromMSecsSinceEpoch(fromMs, Qt::UTC); }
    QDateTime to() const { return QDateTime::fromMSecsSinceEpoch(toMs, Qt::UTC); }
    bool operator==(const CoverageSegment &o) const;
};

struct CoverageLedgerOptions
{
    qint64 heartbeatMs = 60 * 1000;
    // A recording whose last line is older than this at the reader's "now" is taken as cut off
    // at that line.
    qint64 liveSlackMs = 2 * 60 * 1000 + 30 * 1000;
};

// The archive's account of every moment: events.jsonl beside records.json, one JSON object a
// line, each written with one unbuffered append (the file is opened for each line, so that a
// rewrite by pruneBefore never leaves a stale handle). Times go out in UTC and in local time
// with its offset. While a recording runs, tick() adds a heartbeat a minute, so that a crash
// or a power cut leaves a gap that starts at the last one.
//
// Plain class fed a "now"; lives on the thread of the recorder that feeds it (the GUI thread).
// Writes that fail are silent: the ledger never holds up a recording. The static readers are
// reentrant.
class CoverageLedger
{
    Q_DECLARE_TR_FUNCTIONS(CoverageLedger)

public:
    using Options = CoverageLedgerOptions;

    static constexpr const char *kFileName = "events.jsonl";

    explicit CoverageLedger(const QString &folder = QString(), Options options = {});

    // A new folder: the next line goes there.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    QString path() const;

    // Writes program-start. When the last line says a recording ran (no stop after it), the
    // line carries that last sign of life: the reader makes the time since a "not running"
    // gap. Returns that time, or an invalid one when the program had ended cleanly.
    QDateTime programStarted(const QDateTime &now);
    void recordingStarted(const QDateTime &now, const QString &reason = QString());
    // The recorder writes into `fileName` (inside the folder) from now on: a first file or a
    // split.
    void fileOpened(const QDateTime &now, const QString &fileName);
    void recordingStopped(const QDateTime &now, StopCause cause);
    // The current file ended in a fault; the recording is retried.
    void fault(const QDateTime &now, FaultSource source, const QString &text);
    // The stream went out: the recording goes on with silence until outageEnded.
    void outageBegan(const QDateTime &now, const QString &text = QString());
    void outageEnded(const QDateTime &now);
    // The wall clock jumped from `oldTime` to `newTime` (the recorder's clock-step detector):
    // coverage ends at the old time, a step forward leaves a gap to the new one.
    void clockStepped(const QDateTime &oldTime, const QDateTime &newTime);
    // A heartbeat when one is due while recording (started, not stopped; retries included).
    void tick(const QDateTime &now);
    bool isRecording() const { return m_recording; }

    // Rewrites the file atomically without the lines before `cutoff`, except the few that
    // state what was going on at the cutoff (the last start or stop, the file then written,
    // the last sign of life). False when the file could not be rewritten; it is then as
    // before.
    bool pruneBefore(const QDateTime &cutoff);

    // The ordered segments that cover [from, to) exactly, from this folder's ledger and
    // catalogue (records.json): every moment in exactly one segment.
    QList<CoverageSegment> coverage(const QDateTime &from, const QDateTime &to,
                                    const QDateTime &now) const;

    // The events of a ledger's text, in file order; malformed lines are skipped.
    static QList<LedgerEvent> parseEvents(const QByteArray &text);
    static QList<LedgerEvent> readEvents(const QString &path);
    // The segments covering [fromMs, toMs) from parsed events. Spans the ledger says nothing
    // about are filled from the records (start and length) where they cover them. "now" ends
    // a recording still running: it extends to now when its last line is recent enough.
    static QList<CoverageSegment> coverage(const QList<LedgerEvent> &events,
                                           const QList<RecordInfo> &records, qint64 fromMs,
                                           qint64 toMs, qint64 nowMs, Options options = {});

    // The reason as the operator reads it.
    static QString reasonText(GapReason reason);
    // One segment as a line for the operator: times, file or reason, and text.
    static QString describe(const CoverageSegment &segment);

    static QByteArray encodeEvent(const LedgerEvent &event, const QDateTime &localTime);

private:
    void append(LedgerEvent event, const QDateTime &at);

    QString m_folder;
    Options m_options;
    bool m_recording = false;
    qint64 m_lastHeartbeatMs = 0;
    bool m_checkedTail = false; // a torn last line has been ended with a newline
};
