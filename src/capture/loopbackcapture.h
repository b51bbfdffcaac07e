#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "capture/audiocapture.h"
#include "core/audioformat.h"

class LoopbackEndpoint;

// Makes the endpoint of one run, on the worker's thread; waits inside it give up once *cancel
// is set.
using LoopbackEndpointFactory =
    std::function<std::unique_ptr<LoopbackEndpoint>(const std::atomic_bool *cancel)>;

// Keeps a loopback run in step with the clock while the device delivers nothing. Only time in
// which nothing at all arrived is filled, and never so much that the frames handed out run
// ahead of the time since the run began (a device that delivers late or in bursts would
// otherwise get silence on top of its own audio). Times are monotonic nanoseconds. Plain value,
// used by one thread.
class LoopbackSilenceFill
{
public:
    static constexpr qint64 kGapNs = 120'000'000;

    LoopbackSilenceFill(int sampleRate, qint64 startNs);

    // A block of real audio was handed out.
    void delivered(qint64 frames, qint64 nowNs);
    // Frames of silence to hand out now; 0 while the gap is shorter than kGapNs.
    qint64 take(qint64 nowNs);

    qint64 totalFrames() const { return m_total; }
    // Nanoseconds until take() may hand out silence (0: it may now).
    qint64 dueInNs(qint64 nowNs) const;

private:
    qint64 framesIn(qint64 ns) const;
    qint64 nsFor(qint64 frames) const;

    qint64 m_rate;
    qint64 m_startNs;
    qint64 m_lastNs;
    qint64 m_total = 0;
};

// The device conversation of one loopback run, on a thread of its own: opens the endpoint's
// loopback stream (following the default device to wherever the system moves it, when no
// device was chosen), waits for its packets (at most 20 ms where the platform cannot wait for
// them), converts to the common stream and fills silent gaps. Everything that arrived in one
// round goes out as one block, so the GUI thread wakes once per round.
// Constructed and stopped from the GUI thread; run() and every signal on the worker thread,
// so receivers connect queued. m_stopRequested is the only shared state.
class LoopbackWorker : public QThread
{
    Q_OBJECT

public:
    // An empty endpointId follows the default playback device; chosenName names a chosen one
    // in messages (the identifier stands in for it when empty). server: see
    // LoopbackCapture::Options.
    LoopbackWorker(const QByteArray &endpointId, const QString &chosenName,
                   const QByteArray &server, const AudioFormat &target, double gain, bool softLimit,
                   LoopbackEndpointFactory endpoint = {}, QObject *parent = nullptr);

    void requestStop() { m_stopRequested.store(true); }

signals:
    void pcmReady(const QByteArray &pcm);
    void failed(const QString &message);
    void endpointResolved(const QString &name);
    // The run went over to the system's new default device.
    void defaultSwitched(const QString &name);
    void overload();

protected:
    void run() override;

private:
    const QByteArray m_endpointId;
    const QString m_chosenName;
    const QByteArray m_server;
    const AudioFormat m_target;
    const double m_gain;
    const bool m_softLimit;
    const LoopbackEndpointFactory m_endpoint;
    std::atomic_bool m_stopRequested{false};
};

// Records what a playback device plays. Lives on the GUI thread; the audio work runs in a
// LoopbackWorker whose signals arrive here queued. A chosen device that is not there is
// an error (the recorder tries again), never replaced by another; the default device is
// followed when the system changes it, with a warning.
class LoopbackCapture : public AudioCapture
{
    Q_OBJECT

public:
    struct Options
    {
        Options() = default;
        // The server alone, as most callers give it ({address}).
        Options(QByteArray serverAddress) : server(std::move(serverAddress)) {}

        // The sound server where the platform has several (PulseAudio: "unix:/path"); empty
        // for the usual one. Lets tests run private servers side by side in one process.
        QByteArray server;
        // Makes each run's endpoint; empty for the platform's own (tests give a stand-in).
        LoopbackEndpointFactory endpoint;
    };

    // The device, its name as chosen and the gain as config has them (copied).
    LoopbackCapture(const CaptureConfig &config, Options options, QObject *parent = nullptr);
    // The device alone, its samples handed on as they come (unity gain, no limiter). An empty
    // deviceId means the default playback device. chosenName is how the chosen device was
    // listed when it was picked, for messages about it.
    explicit LoopbackCapture(const QByteArray &deviceId, QObject *parent = nullptr);
    LoopbackCapture(const QByteArray &deviceId, const QString &chosenName, Options options,
                    QObject *parent = nullptr);
    ~LoopbackCapture() override;

    bool start(const AudioFormat &format) override;
    // Blocks for at most 3 s (then the worker is terminated). The run's audio still under way
    // is delivered before it returns, and nothing of the run after.
    void stop() override;
    bool isRunning() const override;
    QString deviceLabel() const override;

    // (identifier, friendly name) of every active playback device, in the system's order.
    static QList<QPair<QByteArray, QString>> availableEndpoints(const QByteArray &server = {});

private:
    void onWorkerFinished(quint64 run);

    CaptureConfig m_config;
    Options m_options;
    QString m_endpointName;
    LoopbackWorker *m_worker = nullptr;
    // Signals of a worker are passed on only while its run is the active one.
    quint64 m_lastRun = 0;
    quint64 m_activeRun = 0;
    // In stop(), while the stopped run's queued audio is delivered: its other signals are not.
    bool m_draining = false;
    int m_delivering = 0; // inside dataReady
};
