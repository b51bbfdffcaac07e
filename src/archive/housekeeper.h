#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

#include "app/clock.h"

class ArchiveIndex;

// Retention: deletes recordings that started more than housekeeping/days ago, from disk and
// from the archive index. First pass 5 s after construction, then hourly. Never deletes the
// file the recorder is writing. GUI thread only.
class Housekeeper : public QObject
{
    Q_OBJECT

public:
    // Path of the file being written now, or an empty string.
    using CurrentFile = std::function<QString()>;

    // The index is not owned and may be null (nothing to do).
    explicit Housekeeper(ArchiveIndex *index, QObject *parent = nullptr,
                         Clock clock = systemClock(), CurrentFile currentFile = {});

    // A rescan lists the file being written like a finished one; this spares it.
    void setCurrentFile(CurrentFile currentFile);

public slots:
    // One retention pass.
    void runNow();

signals:
    void logMessage(const QString &text);

private:
    QPointer<ArchiveIndex> m_index;
    Clock m_clock;
    CurrentFile m_currentFile;
    QTimer m_timer;
};
