#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/clock.h"

// One archived recording. A default instance (empty path) stands for "no record".
struct RecordInfo
{
    QString fileName;      // name without folder; the record's key inside the folder
    QString path;          // absolute path: folder joined with fileName
    QDateTime start;       // local time; may be invalid (unknown)
    qint64 durationMs = 0; // 0 or less: unknown
    qint64 bytes = 0;
    QString sha256;          // lower-case hex SHA-256 of the file; empty: not hashed yet
    bool inProgress = false; // still being written; never stored in records.json
};

Q_DECLARE_METATYPE(RecordInfo)

// Catalogue of the recordings in one folder, persisted as records.json there and rebuilt
// from the folder's contents on every load and rescan. File-system failures are silent and
// leave the previous state. GUI thread only.
class ArchiveIndex : public QObject
{
    Q_OBJECT

public:
    // The clock stands for "now" in findAt (a latest record of unknown length runs until now).
    explicit ArchiveIndex(QObject *parent = nullptr, Clock clock = systemClock());

    QString folder() const { return m_folder; }
    // Reloads when the folder differs (exact comparison) from the current one.
    void setFolder(const QString &folder);

    // Reads records.json, then rescans. Writes nothing; changed() comes from the rescan.
    void load();
    // Rebuilds the list from the folder's audio files; does not write records.json. A file of
    // unknown length that holds no audio (empty, or a WAV or MP3 header with nothing after it,
    // as failed starts of older versions left them) is not listed, and left on disk.
    void rescan();
    // Writes records.json atomically (compact JSON array); silent on failure.
    void save() const;

    // Replaces the record with the same fileName in place, or appends; saves; changed(). A
    // record without a hash keeps the one held for the same file at the same size.
    void addOrUpdate(const RecordInfo &info);
    // Removes the first record with this path (the file is not touched); saves; changed().
    void remove(const QString &path);
    // Removes every record whose path is listed; saves once and emits changed() once.
    void removeRecords(const QStringList &paths);

    // The record covering time (start inclusive, end exclusive), or a default RecordInfo.
    RecordInfo findAt(const QDateTime &time) const;

    const QList<RecordInfo> &records() const { return m_records; }
    QString indexPath() const;

    // The records of a records.json text (an array, or an object with "records"), with paths
    // in folder; entries whose name is not a plain file name are skipped. Never fails: bad input
    // gives fewer.
    static QList<RecordInfo> parseRecords(const QByteArray &json, const QString &folder);
    static QDateTime guessStartFromName(const QString &fileName, const QDateTime &fallback);
    // Whether the name stands for a file directly inside the folder on every platform: not
    // empty, no separator or drive mark ('/', '\\', ':'), no NUL, and no leading dot (which
    // also rules out "." and ".."; the recorder never makes such names).
    static bool isPlainFileName(const QString &name);
    // Whether a file of this name is one the catalogue lists: a plain file name with a suffix
    // of the formats the recorder writes, in any case.
    static bool isAudioName(const QString &name);
    // Length from the header and size for WAV and constant-rate MP3; 0 when unknown. A scan
    // catalogues a new WAV or MP3 with what decodes from it (mediaDurationMs), this when nothing
    // does.
    static qint64 estimateDurationMs(const QString &path);
    // Whether the file certainly holds no audio: empty, or a WAV or MP3 made of headers and
    // tags only. False whenever the content cannot be told.
    static bool holdsNoAudio(const QString &path);
    // The same estimate for a whole file held in memory; suffix as in its name ("wav", "mp3").
    static qint64 estimateDurationFromContent(const QByteArray &content, const QString &suffix);

signals:
    void changed();

private:
    void writeIndex() const;
    // Call after every change of m_records.
    void invalidateTimeline() { m_timelineValid = false; }

    // Valid starts as epoch milliseconds, sorted; built on demand by findAt, because a
    // local-time conversion costs a time-zone lookup per record.
    struct TimelineEntry
    {
        qint64 startMs;
        int index;
    };

    Clock m_clock;
    QString m_folder;
    QList<RecordInfo> m_records;
    mutable std::vector<TimelineEntry> m_timeline;
    mutable bool m_timelineValid = false;
};
