/*
 * Takes one timed sample of the audio path and turns its counts into report lines. start() clears
 * the counters and arms a single-shot timer; countBlock() and countLevels() add to them until the
 * timeout runs finish(), which fixes the end time and emits finished(). report() only reads the
 * fields, so it can be repeated until the next start() clears them.
 */
#include "ui/capturediagnostics.h"

#include <QElapsedTimer>
#include <QLocale>

#include <memory>

CaptureDiagnostics::CaptureDiagnostics(QObject *parent) : CaptureDiagnostics(Options(), parent) {}

CaptureDiagnostics::CaptureDiagnostics(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    if (!m_options.steadyMs) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        // The shared pointer keeps the timer alive as long as the function, and copies of the
        // function read the same clock.
        m_options.steadyMs = [steady] { return steady->elapsed(); };
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    m_timer.setInterval(m_options.durationMs);
    connect(&m_timer, &QTimer::timeout, this, &CaptureDiagnostics::finish);
}

bool CaptureDiagnostics::start()
{
    if (m_running)
        return false;
    m_blocks = 0;
    m_bytes = 0;
    // -1 means that no block has come yet. 0 would not do, since a block may arrive within the
    // first millisecond.
    m_lastBlockMs = -1;
    m_maxBlockGapMs = 0;
    m_levelCount = 0;
    m_lastLevelMs = -1;
    m_maxLevelGapMs = 0;
    m_minPeakDb = 999.0;
    m_maxPeakDb = -999.0;
    m_running = true;
    m_startMs = m_options.steadyMs();
    m_endMs = m_startMs;
    m_timer.start();
    return true;
}

qint64 CaptureDiagnostics::sinceStart() const
{
    return m_options.steadyMs() - m_startMs;
}

void CaptureDiagnostics::countBlock(qint64 bytes)
{
    if (!m_running)
        return;
    const qint64 t = sinceStart();
    // Only the time between two blocks counts; a wait before the first or after the last one is
    // not in this figure.
    if (m_lastBlockMs >= 0)
        m_maxBlockGapMs = qMax(m_maxBlockGapMs, t - m_lastBlockMs);
    m_lastBlockMs = t;
    ++m_blocks;
    m_bytes += bytes;
}

void CaptureDiagnostics::countLevels(double leftPeakDb, double rightPeakDb)
{
    if (!m_running)
        return;
    const qint64 t = sinceStart();
    if (m_lastLevelMs >= 0)
        m_maxLevelGapMs = qMax(m_maxLevelGapMs, t - m_lastLevelMs);
    ++m_levelCount;
    m_lastLevelMs = t;
    const double peak = qMax(leftPeakDb, rightPeakDb);
    m_minPeakDb = qMin(m_minPeakDb, peak);
    m_maxPeakDb = qMax(m_maxPeakDb, peak);
}

void CaptureDiagnostics::finish()
{
    // Cleared before the signal, so that a slot on finished() can call start() again.
    m_running = false;
    // Read from the clock instead of derived from durationMs, as a coarse timer may fire a little
    // early or late.
    m_endMs = m_options.steadyMs();
    emit finished();
}

QStringList CaptureDiagnostics::report(const QString &source, int sampleRate, int channels) const
{
    // At least 1 ms, so the divisions below hold even when no measurement has run.
    const double seconds = double(qMax<qint64>(m_endMs - m_startMs, 1)) / 1000.0;
    const int frameBytes = qMax(2 * channels, 1);
    const int rate = sampleRate;
    const qint64 avgBytes = m_blocks > 0 ? m_bytes / m_blocks : 0;
    // With 4-byte frames at 48000 Hz, an average block of 1920 bytes is 480 frames, or 10 ms.
    const double avgMs = rate < 1 ? 0.0 : double(avgBytes) / frameBytes * 1000.0 / rate;
    const double expected = double(frameBytes) * rate * seconds;
    // The same format expects 1920000 bytes in 10 s; 1824000 received would give 95.0 %.
    const double received = expected > 0 ? double(m_bytes) * 100.0 / expected : 0.0;
    const auto fixed = [](double v, int decimals) { return QLocale().toString(v, 'f', decimals); };

    QStringList lines;
    lines << tr("--- Capture diagnostics ---");
    lines << tr("Source: %1").arg(source);
    lines << tr("Format: %1 Hz, %2 channel(s)").arg(rate).arg(channels);
    lines << tr("Audio buffers: %1 in %2 s (avg %3 bytes = %4 ms), largest gap %5 ms")
                 .arg(QString::number(m_blocks), fixed(seconds, 1), QString::number(avgBytes),
                      fixed(avgMs, 0), QString::number(m_maxBlockGapMs));
    lines << tr("Audio received: %1 % of real time").arg(fixed(received, 1));
    lines << tr("Meter updates: %1 (%2 per second), largest gap %3 ms")
                 .arg(QString::number(m_levelCount), fixed(m_levelCount / seconds, 1),
                      QString::number(m_maxLevelGapMs));
    lines
        << (m_levelCount >= 1
                ? tr("Level range: %1 to %2 dBFS").arg(fixed(m_minPeakDb, 1), fixed(m_maxPeakDb, 1))
                : tr("Level range: no updates received"));
    lines << tr("--- end ---");
    return lines;
}
