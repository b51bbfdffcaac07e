#include "daemon/healthmonitor.h"

HealthMonitor::State HealthMonitor::observe(qint64 nowMs, const Observation &o)
{
    m_stalledMs = 0;
    if (!o.recording) {
        m_running = false;
        return State::Healthy;
    }
    if (!m_running) {
        m_running = true;
        m_audioBytes = o.audioBytes;
        m_audioAt = nowMs;
        m_file = o.file;
        m_fileBytes = o.fileBytes;
        m_outputAt = nowMs;
        return State::Healthy;
    }
    if (o.audioBytes != m_audioBytes) {
        m_audioBytes = o.audioBytes;
        m_audioAt = nowMs;
    }
    // A new file, or none while the source is what is missing, is no stalled writer.
    if (o.file != m_file || o.fileBytes > m_fileBytes || o.file.isEmpty()) {
        m_file = o.file;
        m_fileBytes = o.fileBytes;
        m_outputAt = nowMs;
    }
    // A clock can only go forwards here, but a caller's mistake must not read as a stall.
    const qint64 silent = qMax<qint64>(0, nowMs - m_audioAt);
    if (silent > m_options.captureStallMs) {
        m_stalledMs = silent;
        return State::NoAudio;
    }
    const qint64 stuck = qMax<qint64>(0, nowMs - m_outputAt);
    if (stuck > m_options.outputStallMs) {
        m_stalledMs = stuck;
        return State::OutputStalled;
    }
    return State::Healthy;
}
