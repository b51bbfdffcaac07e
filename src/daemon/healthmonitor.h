#pragma once

#include <QString>
#include <QtGlobal>

// Whether the station is doing its job, for the service manager's watchdog: a recording that
// should run must deliver audio, and its file must grow. Idle (by the schedule or the operator)
// is healthy. A plain class fed what the station shows and a monotonic "now" in milliseconds;
// the program samples it at each watchdog tick.
//
// Not thread-safe; a value type owned by its user.
class HealthMonitor
{
public:
    struct Options
    {
        // How long a running recording may go without audio from its source.
        qint64 captureStallMs = 60000;
        // How long its file may go without growing while audio arrives (a stalled encoder).
        qint64 outputStallMs = 60000;
    };

    // What the station shows at one moment.
    struct Observation
    {
        // The recording is on (started, also while a fault waits for its retry).
        bool recording = false;
        // Audio received since the program started, as a running count.
        qint64 audioBytes = 0;
        // The file being written (empty: none, e.g. between a fault and its retry) and its size.
        QString file;
        qint64 fileBytes = 0;
    };

    enum class State { Healthy, NoAudio, OutputStalled };

    HealthMonitor() = default;
    explicit HealthMonitor(Options options) : m_options(options) {}

    // Takes an observation made at nowMs and says how the station is. A recording that has
    // just started is given the full limits from then on.
    State observe(qint64 nowMs, const Observation &observation);
    // How long the current stall has lasted at the last observation (0 when healthy).
    qint64 stalledMs() const { return m_stalledMs; }

private:
    Options m_options;
    bool m_running = false;
    qint64 m_audioBytes = 0;
    qint64 m_audioAt = 0;
    QString m_file;
    qint64 m_fileBytes = 0;
    qint64 m_outputAt = 0;
    qint64 m_stalledMs = 0;
};
