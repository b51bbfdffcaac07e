#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

#include "core/audioformat.h"

// Measures the recorded 16-bit stream in 20 ms windows (peak, RMS, per-side peaks in dBFS,
// floored at -60) and detects silence episodes. Measurements are queued and paced out to the
// meters at one per 20 ms tick, so meters move smoothly although audio arrives in bursts.
// With a longer meter interval the windows of a block merge into one value per interval (the
// highest peaks, the RMS over all of them), and the first value waiting goes out at once, in
// the wake-up that brought the block; only the rest of a long block waits for the timer.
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

    struct Options
    {
        // A steady millisecond count for the spacing of values that go out with blocks;
        // empty = a steady clock.
        std::function<qint64()> monotonicMs;
    };

    explicit LevelAnalyzer(QObject *parent = nullptr);
    explicit LevelAnalyzer(Options options, QObject *parent = nullptr);

    // Takes the format and resets the measurement state.
    void setFormat(const AudioFormat &format);
    AudioFormat format() const { return m_format; }

    // Clears silence state and queue; format and parameters stay.
    void reset();

    // Off: measurements are no longer queued for the meters (the queue is emptied and the
    // pacing stops); silence and restore are still reported. On by default.
    void setMetersActive(bool active);
    bool metersActive() const { return m_metersActive; }
    // One meter value per this much audio at most, and the pacing of queued values; at least
    // one window (kPacingMs, the default). Takes effect from the next block.
    void setMeterIntervalMs(int ms);
    int meterIntervalMs() const { return m_meterIntervalMs; }
    // Meter values flow: some wait for the pacing timer, or, with a meter interval longer than
    // a window, one went out with a block within the last two intervals.
    bool isPacing() const;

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
    struct Span;
    // Measures one window for the silence detection and adds it to the meter value under way.
    void measureWindow(const char *samples, qint64 frames, int channels, Span &span);
    // Queues the meter value of the span and starts a new one.
    void closeSpan(Span &span, int channels);
    qint64 nowMs() const;

    Options m_options;
    int m_meterIntervalMs = kPacingMs;
    // When the last value went out, with a meter interval longer than a window.
    qint64 m_sentAt = 0;
    bool m_sent = false;
    QTimer m_pacing;
    std::deque<LevelSample> m_queue;
    AudioFormat m_format;
    double m_lastPeakDb = kFloorDb;
    qint64 m_silentFrames = 0;
    bool m_silent = false;
    bool m_metersActive = true;
};
