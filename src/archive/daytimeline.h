#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "archive/archiveindex.h"
#include "archive/coverageledger.h"

// One stretch of the day as the timeline shows it: recorded into a file, recorded as silence
// while the stream was out, or a gap with its reason.
struct DayTimelineSegment
{
    CoverageSegment::Kind kind = CoverageSegment::Kind::Gap;
    QDateTime from; // local time, inclusive
    QDateTime to;   // exclusive
    QString file;   // Recorded, SilenceFilled
    GapReason reason = GapReason::None;
    QString text;
    bool hasLoudness = false; // the file's sidecar gave an integrated loudness
    double integratedLufs = 0;
};

// The short-term loudness of a file at one moment.
struct DayLoudnessPoint
{
    QDateTime time;
    double lufs = 0;
};

// A silent or overloaded stretch of a recording.
struct DayEpisode
{
    enum class Kind { Silence, Overload };
    Kind kind = Kind::Silence;
    QDateTime from;
    QDateTime to;
    QString file;
};

// One day of a folder's archive, from midnight to midnight in local time: the ledger's segments,
// the short-term loudness of the recordings (their sidecars) and their silences and overloads.
// What the archive browser draws and the web interface serves.
//
// A plain value; reading a folder is blocking and reentrant (any thread). A file's moments are
// placed from its start as the ledger's file line gives it, else as its record does.
class DayTimeline
{
public:
    DayTimeline() = default;

    // The day from the folder's events.jsonl, the given records (the catalogue as it is held;
    // paths absolute) and the sidecars beside the files, at `now` (the end of today's account).
    static DayTimeline forFolder(const QString &folder, const QList<RecordInfo> &records,
                                 const QDate &date, const QDateTime &now,
                                 const CoverageLedger::Options &options = {});
    // The same with the records of the folder's records.json.
    static DayTimeline forFolder(const QString &folder, const QDate &date, const QDateTime &now,
                                 const CoverageLedger::Options &options = {});

    // From parsed parts: `sidecars` maps a file name to its sidecar's JSON object.
    static DayTimeline build(const QList<LedgerEvent> &events, const QList<RecordInfo> &records,
                             const QHash<QString, QJsonObject> &sidecars, const QDate &date,
                             const QDateTime &now, const CoverageLedger::Options &options = {});

    QDate date() const { return m_date; }
    QDateTime dayStart() const { return m_start; }
    QDateTime dayEnd() const { return m_end; }
    bool isValid() const { return m_date.isValid(); }

    const QList<DayTimelineSegment> &segments() const { return m_segments; }
    const QList<DayLoudnessPoint> &loudness() const { return m_loudness; }
    const QList<DayEpisode> &episodes() const { return m_episodes; }

    // The segment holding a moment of the day, or null.
    const DayTimelineSegment *segmentAt(const QDateTime &time) const;

    // {"date","start","end","segments":[...],"loudness":{"start","points":[[s, lufs]...]},
    //  "episodes":[...]} as docs/api.md describes it.
    QJsonObject toJson() const;

    static QString kindKey(CoverageSegment::Kind kind);

private:
    QDate m_date;
    QDateTime m_start;
    QDateTime m_end;
    QList<DayTimelineSegment> m_segments;
    QList<DayLoudnessPoint> m_loudness;
    QList<DayEpisode> m_episodes;
};
