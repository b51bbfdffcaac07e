#pragma once

#include <QProcess>

// Ends a peer process a fixture started: asks first, kills after graceMs. Safe with null or a
// process that has ended.
inline void endChild(QProcess *process, int graceMs = 3000)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(graceMs)) {
        process->kill();
        process->waitForFinished(3000);
    }
}
