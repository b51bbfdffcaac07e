#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

#include "archive/retentionconfig.h"
#include "core/clock.h"

class ArchiveIndex;

// Retention: deletes recordings that started more than the configured number of days ago, from
// disk and from the archive index. First pass 5 s after construction, then hourly. Never deletes
// the file the recorder is writing. Deletes only audio files (by the catalogue's name filter) that
// lie directly in the index's folder and that a listing of the folder made by the pass itself
// found: records.json is not trusted with paths. A symbolic link found there is removed
// itself, never what it points to. When the folder cannot be listed nothing is deleted, and
// the log says so once until a listing succeeds again. GUI thread only.
class Housekeeper : public QObject
{
    Q_OBJECT

public:
    // Path of the file being written now, or an empty string.
    using CurrentFile = std::function<QString()>;

    // The index is not owned and may be null (nothing to do).
    Housekeeper(ArchiveIndex *index, const RetentionConfig &config, QObject *parent = nullptr,
                Clock clock = systemClock(), CurrentFile currentFile = {});

    // Applies from the next pass.
    void setConfig(const RetentionConfig &config);
    const RetentionConfig &config() const { return m_config; }

    // A rescan lists the file being written like a finished one; this spares it.
    void setCurrentFile(CurrentFile currentFile);

public slots:
    // One retention pass.
    void runNow();

signals:
    void logMessage(const QString &text);

private:
    QPointer<ArchiveIndex> m_index;
    RetentionConfig m_config;
    Clock m_clock;
    CurrentFile m_currentFile;
    QTimer m_timer;
    bool m_listingFailed = false; // the last listing failed and the log has said so
};
