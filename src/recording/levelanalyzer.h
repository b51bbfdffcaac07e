#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>

#include "core/audioformat.h"

// Measures the recorded 16-bit stream in 20 ms windows (peak, RMS, per-side peaks in dBFS,
// floored at -60) and detects silence episodes. Measurements are queued and paced out to the
// meters at one per 20 ms tick, so meters move smoothly although audio arrives in bursts.
// Silence is counted in frames of audio, not in wall time. The pacing timer runs only while
// measurements wait, and not at all while the meters are switched off (nothing on screen to
// move); silence detection goes on either way.
// GUI thread only: process() and the pacing timer share one event loop.
class LevelAnalyzer : public QObject
{
    Q_OBJECT

public:
    struct LevelSample
    {
        double peakDb = -60.0;
        double rmsDb = -60.0;
        double leftDb = -60.0;
        double rightDb = -60.0;
    };

    static constexpr double kFloorDb = -60.0;
    static constexpr int kPacingMs = 20;
    static constexpr int kMaxQueued = 600;

    explicit LevelAnalyzer(QObject *parent = nullptr);

    // Takes the format and resets the measurement state.
    void setFormat(const AudioFormat &format);
    AudioFormat format() const { return m_format; }

    // Clears silence state and queue; format and parameters stay.
    void reset();

    // Off: measurements are no longer queued for the meters (the queue is emptied and the
    // pacing stops); silence and restore are still reported. On by default.
    void setMetersActive(bool active);
    bool metersActive() const { return m_metersActive; }
    bool isPacing() const { return m_pacing.isActive(); }

    // Measures one block of interleaved s16le PCM in format(). Silence and restore are
    // emitted at once; meter values wait in the queue for the pacing timer.
    void process(const QByteArray &pcm);

    double lastPeakDb() const { return m_lastPeakDb; }
    qint64 silentFrames() const { return m_silentFrames; }
    bool isSilent() const { return m_silent; }
    int queuedSamples() const { return int(m_queue.size()); }

    // A window whose peak is at or below this counts as silent.
    double silenceThresholdDb = -60.0;
    // Silence this long is reported; 0 or less disables the report.
    qint32 silenceSeconds = 10;

signals:
    void levelChanged(double peakDb, double rmsDb);
    void channelLevels(double leftDb, double rightDb);
    void silenceDetected(int seconds);
    void audioRestored();

private slots:
    void emitNextSample();

private:
    void measureWindow(const char *samples, qint64 frames, int channels);

    QTimer m_pacing;
    std::deque<LevelSample> m_queue;
    AudioFormat m_format;
    double m_lastPeakDb = kFloorDb;
    qint64 m_silentFrames = 0;
    bool m_silent = false;
    bool m_metersActive = true;
};
