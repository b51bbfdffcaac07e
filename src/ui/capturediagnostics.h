#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Measures the live capture path for a while: how many audio blocks arrive and how large, the
// longest gap between them, the meter updates and the level range; then says it is done and
// reports its lines for the operator. Fed the recorder's block and level signals; counts only
// while a measurement runs. GUI thread only; the timer is the object's own.
class CaptureDiagnostics : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        // Milliseconds on a steady clock (default: a monotonic timer).
        std::function<qint64()> steadyMs;
        // How long one measurement runs.
        int durationMs = 10000;
    };

    explicit CaptureDiagnostics(QObject *parent = nullptr);
    explicit CaptureDiagnostics(Options options, QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    int durationMs() const { return m_options.durationMs; }

    // Begins a measurement; false when one is already running.
    bool start();
    // The report of the last measurement, for a capture of the given source and format.
    QStringList report(const QString &source, int sampleRate, int channels) const;

public slots:
    void countBlock(qint64 bytes);
    void countLevels(double leftPeakDb, double rightPeakDb);

signals:
    // The measurement time is over; report() has its figures.
    void finished();

private:
    void finish();
    qint64 sinceStart() const;

    Options m_options;
    QTimer m_timer;
    bool m_running = false;
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
    qint64 m_blocks = 0;
    qint64 m_bytes = 0;
    qint64 m_lastBlockMs = -1;
    qint64 m_maxBlockGapMs = 0;
    qint64 m_levelCount = 0;
    qint64 m_lastLevelMs = -1;
    qint64 m_maxLevelGapMs = 0;
    double m_minPeakDb = 999.0;
    double m_maxPeakDb = -999.0;
};
