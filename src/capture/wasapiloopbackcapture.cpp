/*
 * Captures what a playback device plays and passes it on as 16-bit PCM in the target format. A
 * worker thread opens the endpoint, drains its packets, converts and resamples them, and emits one
 * block per round, while LoopbackSilenceFill counts the emitted frames against a monotonic clock
 * and supplies silence for time without packets. The capture object receives the worker's signals
 * through queued connections and drops those whose run number is no longer the active one.
 */
#include "capture/wasapiloopbackcapture.h"

#include <QElapsedTimer>

#include <memory>
#include <utility>

#include "app/appsettings.h"
#include "capture/loopbackendpoint.h"

namespace {

constexpr qint64 kNsPerSecond = 1'000'000'000;
// Longest wait for a packet: the silence fill is due 120 ms after the last audio at the latest.
constexpr qint64 kMaxWaitMs = LoopbackSilenceFill::kGapNs / 1'000'000;
// stop() blocks its caller for at most the sum of these two, 4 s: first for the worker to end by
// itself, then for the termination to take effect.
constexpr unsigned long kStopWaitMs = 3000;
constexpr unsigned long kTerminateWaitMs = 1000;

} // namespace

LoopbackSilenceFill::LoopbackSilenceFill(int sampleRate, qint64 startNs)
    : rate(qMax(0, sampleRate)), startNs(startNs), lastNs(startNs)
{
}

// Whole seconds and the remainder are multiplied apart to keep the product small: at 48000 Hz a
// plain ns * rate would overflow 64 bits after about 53 hours. A part frame is rounded down.
qint64 LoopbackSilenceFill::framesIn(qint64 ns) const
{
    if (ns <= 0)
        return 0;
    return ns / kNsPerSecond * rate + ns % kNsPerSecond * rate / kNsPerSecond;
}

// Divides by the rate, so it needs one above 0; take() returns early otherwise.
qint64 LoopbackSilenceFill::nsFor(qint64 frames) const
{
    return frames / rate * kNsPerSecond + frames % rate * kNsPerSecond / rate;
}

qint64 LoopbackSilenceFill::dueInNs(qint64 nowNs) const
{
    return qMax<qint64>(0, lastNs + kGapNs - nowNs);
}

// Counts real audio in the same total as silence, in frames of the target rate, and restarts the
// gap at its arrival.
void LoopbackSilenceFill::delivered(qint64 frames, qint64 nowNs)
{
    total += qMax<qint64>(0, frames);
    lastNs = nowNs;
}

// Hands out the silence for the gap since the last audio or fill, once it has lasted kGapNs. At
// 48000 Hz a gap of 125.01 ms gives 6000 frames; lastNs moves on by exactly 125 ms and the other
// 0.01 ms counts towards the next fill.
qint64 LoopbackSilenceFill::take(qint64 nowNs)
{
    if (rate <= 0 || nowNs - lastNs < kGapNs)
        return 0;
    const qint64 gapFrames = framesIn(nowNs - lastNs);
    const qint64 room = framesIn(nowNs - startNs) - total;
    // Audio that came in a burst may already cover part of the gap. With 480000 frames due after
    // 10 s and 477000 delivered, a gap of 6000 frames yields only the 3000 that are lacking. The
    // gap then restarts at now, even when nothing is handed out, so the total does not run ahead
    // of the clock.
    if (room < gapFrames) {
        lastNs = nowNs;
        if (room <= 0)
            return 0;
        total += room;
        return room;
    }
    // The part of a frame left over is kept for the next fill; dropping it every time would
    // make a long silence fall behind the clock.
    lastNs += nsFor(gapFrames);
    total += gapFrames;
    return gapFrames;
}

WasapiLoopbackWorker::WasapiLoopbackWorker(const QByteArray &endpointId, const QString &chosenName,
                                           const QByteArray &server, const AudioFormat &target,
                                           double gain, bool softLimit, QObject *parent)
    : QThread(parent), endpointId(endpointId), chosenName(chosenName), server(server),
      target(target), gain(gain), softLimit(softLimit)
{
}

// Runs on the worker thread until a stop is requested or the device is lost for good. Results
// leave only as signals.
void WasapiLoopbackWorker::run()
{
    const std::unique_ptr<LoopbackEndpoint> endpoint =
        LoopbackEndpoint::create(&stopRequested, server);
    // A step abandoned because of a stop is no failure.
    const auto fail = [this](const QString &message) {
        if (!stopRequested.load())
            emit failed(message);
    };

    LoopbackEndpoint::ErrorCode code = 0;
    if (!endpoint->createEnumerator(&code))
        return fail(tr("Cannot reach the sound server: %1").arg(endpoint->errorText(code)));

    const bool followsDefault = endpointId.isEmpty();
    LoopbackMixFormat mix;
    pcm::Resampler resampler;
    // The endpoint's stream from openEndpoint on: at the start, and again whenever the default
    // device the run follows is another one.
    const auto open = [&]() -> bool {
        if (!endpoint->openEndpoint(endpointId)) {
            if (followsDefault)
                fail(tr("No playback device is available for loopback capture."));
            else
                fail(tr("The playback device %1 is no longer available.")
                         .arg(chosenName.isEmpty() ? QString::fromUtf8(endpointId) : chosenName));
            return false;
        }
        // Sent before the steps that can still fail, so the owner can name the device even when
        // the capture does not start.
        emit endpointResolved(endpoint->friendlyName());
        if (!endpoint->activateClient(&code)) {
            fail(tr("Could not activate the audio client: %1").arg(endpoint->errorText(code)));
            return false;
        }
        // A format left from the previous device must not pass the check below.
        mix = LoopbackMixFormat();
        if (!endpoint->readMixFormat(&mix) || mix.channels <= 0 || mix.sampleRate <= 0 ||
            mix.blockAlign <= 0) {
            fail(tr("Could not read the device mix format."));
            return false;
        }
        if (!endpoint->initialiseLoopback(&code)) {
            fail(tr("Could not initialise loopback capture: %1").arg(endpoint->errorText(code)));
            return false;
        }
        if (!endpoint->obtainCaptureService()) {
            fail(tr("Could not obtain the capture service."));
            return false;
        }
        // The conversion has already brought the audio to the target's channels when it reaches
        // the resampler, so only the rate differs here. A new device may have another rate, hence
        // the setup on every open.
        resampler.configure(target.channels, mix.sampleRate, target.sampleRate);
        if (!endpoint->startCapture()) {
            fail(tr("Could not start loopback capture."));
            return false;
        }
        return true;
    };
    // Onto the system's new default; false (reported) when there is none to go to.
    const auto switchDefault = [&]() -> bool {
        // The same endpoint object is opened again, so its old stream is stopped first.
        endpoint->stopCapture();
        if (!open())
            return false;
        emit defaultSwitched(endpoint->friendlyName());
        return true;
    };
    if (!open())
        return;

    // Two bytes per sample, as the output is 16-bit.
    const qint64 frameBytes = qMax(0, target.channels) * 2;
    QElapsedTimer clock;
    clock.start();
    // Clock and fill are set up once and outlive a change of device, so the time a switch takes is
    // made up with silence. Without channels the rate of 0 turns the fill off.
    LoopbackSilenceFill fill(frameBytes > 0 ? target.sampleRate : 0, clock.nsecsElapsed());

    while (!stopRequested.load()) {
        quint32 packet = 0;
        if (!endpoint->nextPacketSize(&packet)) {
            // Ending in silence would leave the recording running without audio and unnoticed.
            if (endpoint->connectionLost()) {
                fail(tr("Loopback capture ended because the connection to the sound server was "
                        "lost."));
                break;
            }
            // The default device went away and the system named another: that is followed.
            // The same one again is not, as it could fail the same way for ever, unheard.
            if (followsDefault && !stopRequested.load()) {
                // Read before open() puts another endpoint in place; the comparison below needs
                // the old name.
                const QString before = endpoint->friendlyName();
                endpoint->stopCapture();
                // open() has reported its failure already, so the loop ends without a second
                // message.
                if (!open())
                    break;
                if (endpoint->friendlyName() != before) {
                    emit defaultSwitched(endpoint->friendlyName());
                    continue;
                }
            }
            fail(tr("Loopback capture ended because the playback device is no longer available."));
            break;
        }
        // Collects all packets that are waiting, so that they go out as one block.
        QByteArray round;
        bool over = false;
        while (packet != 0 && !stopRequested.load()) {
            const char *data = nullptr;
            quint32 frames = 0;
            bool silent = false;
            if (!endpoint->getBuffer(&data, &frames, &silent) || frames == 0)
                break;
            qint64 overs = 0;
            QByteArray block;
            if (silent || !data) {
                // Zeros still at the device's rate; they pass through the resampler like any other
                // block, which turns them into the right number of target frames.
                block = QByteArray(static_cast<qsizetype>(frames * frameBytes), '\0');
            } else {
                pcm::GainOptions options;
                options.gain = gain;
                options.softLimit = softLimit;
                options.overloadCount = &overs;
                block = pcm::toS16Raw(data, qint64(mix.blockAlign) * frames, mix.channels,
                                      mix.bitsPerSample, mix.isFloat, target.channels, options);
            }
            // Only now, since the conversion above reads from data.
            endpoint->releaseBuffer(frames);
            over = over || overs > 0;
            if (!block.isEmpty() && !resampler.isPassthrough())
                block = resampler.process(block);
            round += block;
            if (!endpoint->nextPacketSize(&packet))
                break;
        }
        // The overload comes before the audio it was found in.
        if (over)
            emit overload();
        if (!round.isEmpty()) {
            // Counted after resampling, because the fill reckons in target frames.
            fill.delivered(round.size() / frameBytes, clock.nsecsElapsed());
            emit pcmReady(round);
        }

        // Checked after the round went out, so the old device's audio comes before the switch is
        // announced. A failed switch was reported by open().
        if (followsDefault && endpoint->defaultChanged() && !switchDefault())
            break;

        const qint64 silence = fill.take(clock.nsecsElapsed());
        if (silence > 0)
            emit pcmReady(QByteArray(static_cast<qsizetype>(silence * frameBytes), '\0'));

        // Until the next packet, or until a silence fill is due should none come.
        const qint64 dueMs = (fill.dueInNs(clock.nsecsElapsed()) + 999'999) / 1'000'000;
        endpoint->waitForPacket(int(qBound<qint64>(1, dueMs, kMaxWaitMs)));
    }
    // Each way out of the loop passes here, also a failed reopening, after which the endpoint was
    // stopped once before.
    endpoint->stopCapture();
}

WasapiLoopbackCapture::WasapiLoopbackCapture(const QByteArray &deviceId, QObject *parent)
    : WasapiLoopbackCapture(deviceId, QString(), Options(), parent)
{
}

WasapiLoopbackCapture::WasapiLoopbackCapture(const QByteArray &deviceId, const QString &chosenName,
                                             Options options, QObject *parent)
    : AudioCapture(parent), deviceId(deviceId), chosenName(chosenName), options(std::move(options))
{
}

WasapiLoopbackCapture::~WasapiLoopbackCapture()
{
    stop();
}

// Returns true before the device has been opened; a failure to open it arrives later through
// errorOccurred. Gain and soft limit are read here, so a changed setting takes effect at the next
// start.
bool WasapiLoopbackCapture::start(const AudioFormat &format)
{
    stop();
    const AppSettings *settings = AppSettings::instance();
    auto *w = new WasapiLoopbackWorker(deviceId, chosenName, options.server, format,
                                       settings->inputGainLinear(), settings->softLimit, this);
    // Signals already queued by an earlier worker can still arrive after stop(). Each handler
    // compares the number it captured with activeRun, which is 0 while nothing runs, and ignores
    // them.
    const quint64 run = ++lastRun;
    connect(
        w, &WasapiLoopbackWorker::pcmReady, this,
        [this, run](const QByteArray &pcm) {
            if (run == activeRun)
                emit dataReady(pcm);
        },
        Qt::QueuedConnection);
    connect(
        w, &WasapiLoopbackWorker::failed, this,
        [this, run](const QString &message) {
            if (run == activeRun)
                emit errorOccurred(message);
        },
        Qt::QueuedConnection);
    connect(
        w, &WasapiLoopbackWorker::overload, this,
        [this, run] {
            if (run == activeRun)
                emit overloadDetected();
        },
        Qt::QueuedConnection);
    connect(
        w, &WasapiLoopbackWorker::endpointResolved, this,
        [this, run](const QString &name) {
            if (run == activeRun)
                endpointName = name;
        },
        Qt::QueuedConnection);
    connect(
        w, &WasapiLoopbackWorker::defaultSwitched, this,
        [this, run](const QString &name) {
            if (run != activeRun)
                return;
            endpointName = name;
            emit warning(tr("The default playback device is now %1.").arg(name));
        },
        Qt::QueuedConnection);
    connect(
        w, &QThread::finished, this, [this, run] { onWorkerFinished(run); }, Qt::QueuedConnection);
    worker = w;
    activeRun = run;
    w->start(QThread::TimeCriticalPriority);
    emit runningChanged(true);
    return true;
}

// Does nothing without a worker, so start() and the destructor can call it freely. After a run
// that ended by itself it only disposes of the finished thread, as activeRun is 0 by then and no
// second runningChanged(false) goes out.
void WasapiLoopbackCapture::stop()
{
    if (!worker)
        return;
    WasapiLoopbackWorker *w = worker;
    worker = nullptr;
    w->requestStop();
    if (!w->wait(kStopWaitMs)) {
        w->terminate();
        w->wait(kTerminateWaitMs);
    }
    if (w->isFinished()) {
        w->deleteLater();
    } else {
        // Destroying a thread that still runs would abort the program; let it go instead.
        w->setParent(nullptr);
        connect(w, &QThread::finished, w, &QObject::deleteLater);
    }
    // Reported here rather than when the finished notice comes through the event loop, so
    // that a start right after this stop cannot be followed by a stale "stopped".
    if (activeRun != 0) {
        activeRun = 0;
        emit runningChanged(false);
    }
}

// Handles a worker that ended by itself. Its failure message was queued before the finished
// notice, so errorOccurred precedes runningChanged(false). The worker pointer stays set; the next
// stop() deletes the thread.
void WasapiLoopbackCapture::onWorkerFinished(quint64 run)
{
    if (run != activeRun)
        return;
    activeRun = 0;
    emit runningChanged(false);
}

// Asks the thread itself, so it can turn false shortly before runningChanged(false) is emitted.
bool WasapiLoopbackCapture::isRunning() const
{
    return worker && worker->isRunning();
}

// The general label also stands for a chosen device until its name has been resolved.
QString WasapiLoopbackCapture::deviceLabel() const
{
    return endpointName.isEmpty() ? tr("(default playback device)") : endpointName;
}

QList<QPair<QByteArray, QString>>
WasapiLoopbackCapture::availableEndpoints(const QByteArray &server)
{
    return LoopbackEndpoint::activeEndpoints(server);
}
