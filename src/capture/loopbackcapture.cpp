#include "capture/loopbackcapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <utility>

#include "capture/loopbackendpoint.h"
#include "capture/pcm.h"

namespace {

constexpr qint64 kNsPerSecond = 1'000'000'000;
// Longest wait for a packet: the silence fill is due 120 ms after the last audio at the latest.
constexpr qint64 kMaxWaitMs = LoopbackSilenceFill::kGapNs / 1'000'000;
constexpr unsigned long kStopWaitMs = 3000;
constexpr unsigned long kTerminateWaitMs = 1000;

} // namespace

LoopbackSilenceFill::LoopbackSilenceFill(int sampleRate, qint64 startNs)
    : m_rate(qMax(0, sampleRate)), m_startNs(startNs), m_lastNs(startNs)
{
}

qint64 LoopbackSilenceFill::framesIn(qint64 ns) const
{
    if (ns <= 0)
        return 0;
    return ns / kNsPerSecond * m_rate + ns % kNsPerSecond * m_rate / kNsPerSecond;
}

qint64 LoopbackSilenceFill::nsFor(qint64 frames) const
{
    return frames / m_rate * kNsPerSecond + frames % m_rate * kNsPerSecond / m_rate;
}

qint64 LoopbackSilenceFill::dueInNs(qint64 nowNs) const
{
    return qMax<qint64>(0, m_lastNs + kGapNs - nowNs);
}

void LoopbackSilenceFill::delivered(qint64 frames, qint64 nowNs)
{
    m_total += qMax<qint64>(0, frames);
    m_lastNs = nowNs;
}

qint64 LoopbackSilenceFill::take(qint64 nowNs)
{
    if (m_rate <= 0 || nowNs - m_lastNs < kGapNs)
        return 0;
    const qint64 gapFrames = framesIn(nowNs - m_lastNs);
    const qint64 room = framesIn(nowNs - m_startNs) - m_total;
    if (room < gapFrames) {
        m_lastNs = nowNs;
        if (room <= 0)
            return 0;
        m_total += room;
        return room;
    }
    // The part of a frame left over is kept for the next fill; dropping it every time would
    // make a long silence fall behind the clock.
    m_lastNs += nsFor(gapFrames);
    m_total += gapFrames;
    return gapFrames;
}

LoopbackWorker::LoopbackWorker(const QByteArray &endpointId, const QString &chosenName,
                               const QByteArray &server, const AudioFormat &target, double gain,
                               bool softLimit, LoopbackEndpointFactory endpoint, QObject *parent)
    : QThread(parent), m_endpointId(endpointId), m_chosenName(chosenName), m_server(server),
      m_target(target), m_gain(gain), m_softLimit(softLimit), m_endpoint(std::move(endpoint))
{
}

void LoopbackWorker::run()
{
    const std::unique_ptr<LoopbackEndpoint> endpoint =
        m_endpoint ? m_endpoint(&m_stopRequested)
                   : LoopbackEndpoint::create(&m_stopRequested, m_server);
    // A step abandoned because of a stop is no failure.
    const auto fail = [this](const QString &message) {
        if (!m_stopRequested.load())
            emit failed(message);
    };

    const bool followsDefault = m_endpointId.isEmpty();
    LoopbackMixFormat mix;
    pcm::Resampler resampler;
    // The endpoint's stream from open() on: at the start, and again whenever the default
    // device the run follows is another one.
    const auto open = [&]() -> bool {
        LoopbackEndpoint::Failure failure = LoopbackEndpoint::Failure::Service;
        LoopbackEndpoint::ErrorCode code = 0;
        if (!endpoint->open(m_endpointId, &failure, &code)) {
            if (failure == LoopbackEndpoint::Failure::Service)
                fail(tr("Cannot reach the sound server: %1").arg(endpoint->errorText(code)));
            else if (failure == LoopbackEndpoint::Failure::Client) {
                emit endpointResolved(endpoint->friendlyName());
                fail(tr("Could not activate the audio client: %1").arg(endpoint->errorText(code)));
            } else if (followsDefault)
                fail(tr("No playback device is available for loopback capture."));
            else
                fail(tr("The playback device %1 is no longer available.")
                         .arg(m_chosenName.isEmpty() ? QString::fromUtf8(m_endpointId)
                                                     : m_chosenName));
            return false;
        }
        emit endpointResolved(endpoint->friendlyName());
        // The recording's rate: an endpoint whose system converts delivers it (the system's
        // resampler, not ours); the others say what they mix. The channels stay the
        // device's, mixed down here as for every source.
        mix = LoopbackMixFormat();
        mix.sampleRate = m_target.sampleRate;
        if (!endpoint->mixFormat(&mix) || mix.channels <= 0 || mix.sampleRate <= 0 ||
            mix.blockAlign <= 0) {
            fail(tr("Could not read the device mix format."));
            return false;
        }
        resampler.configure(m_target.channels, mix.sampleRate, m_target.sampleRate);
        if (!endpoint->start(&failure, &code)) {
            if (failure == LoopbackEndpoint::Failure::Stream)
                fail(
                    tr("Could not initialise loopback capture: %1").arg(endpoint->errorText(code)));
            else if (failure == LoopbackEndpoint::Failure::CaptureService)
                fail(tr("Could not obtain the capture service."));
            else
                fail(tr("Could not start loopback capture."));
            return false;
        }
        return true;
    };
    // Onto the system's new default; false (reported) when there is none to go to.
    const auto switchDefault = [&]() -> bool {
        endpoint->stop();
        if (!open())
            return false;
        emit defaultSwitched(endpoint->friendlyName());
        return true;
    };
    if (!open())
        return;

    const qint64 frameBytes = qMax(0, m_target.channels) * 2;
    QElapsedTimer clock;
    clock.start();
    LoopbackSilenceFill fill(frameBytes > 0 ? m_target.sampleRate : 0, clock.nsecsElapsed());

    while (!m_stopRequested.load()) {
        LoopbackPacket packet;
        LoopbackEndpoint::PacketStatus next = endpoint->nextPacket(&packet);
        if (next == LoopbackEndpoint::PacketStatus::Gone) {
            // Ending in silence would leave the recording running without audio and unnoticed.
            if (endpoint->connectionLost()) {
                fail(tr("Loopback capture ended because the connection to the sound server was "
                        "lost."));
                break;
            }
            // The default device went away and the system named another: that is followed.
            // The same one again is not, as it could fail the same way for ever, unheard.
            if (followsDefault && !m_stopRequested.load()) {
                const QString before = endpoint->friendlyName();
                endpoint->stop();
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
        QByteArray round;
        bool over = false;
        while (next == LoopbackEndpoint::PacketStatus::Ready) {
            if (m_stopRequested.load()) {
                endpoint->releasePacket();
                break;
            }
            qint64 overs = 0;
            QByteArray block;
            if (packet.silent || !packet.data) {
                block = QByteArray(static_cast<qsizetype>(packet.frames * frameBytes), '\0');
            } else {
                pcm::GainOptions options;
                options.gain = m_gain;
                options.softLimit = m_softLimit;
                options.overloadCount = &overs;
                block =
                    pcm::toS16Raw(packet.data, qint64(mix.blockAlign) * packet.frames, mix.channels,
                                  mix.bitsPerSample, mix.isFloat, m_target.channels, options);
            }
            endpoint->releasePacket();
            over = over || overs > 0;
            if (!block.isEmpty() && !resampler.isPassthrough())
                block = resampler.process(block);
            round += block;
            packet = LoopbackPacket();
            next = endpoint->nextPacket(&packet);
        }
        // The overload comes before the audio it was found in.
        if (over)
            emit overload();
        if (!round.isEmpty()) {
            fill.delivered(round.size() / frameBytes, clock.nsecsElapsed());
            emit pcmReady(round);
        }

        if (followsDefault && endpoint->defaultChanged() && !switchDefault())
            break;

        const qint64 silence = fill.take(clock.nsecsElapsed());
        if (silence > 0) {
            // The device went quiet: what the filter holds is the sound before the gap.
            const QByteArray tail = resampler.flush();
            if (!tail.isEmpty()) {
                fill.delivered(tail.size() / frameBytes, clock.nsecsElapsed());
                emit pcmReady(tail);
            }
            emit pcmReady(QByteArray(static_cast<qsizetype>(silence * frameBytes), '\0'));
        }

        // Until the next packet, or until a silence fill is due should none come.
        const qint64 dueMs = (fill.dueInNs(clock.nsecsElapsed()) + 999'999) / 1'000'000;
        endpoint->waitForData(int(qBound<qint64>(1, dueMs, kMaxWaitMs)));
    }
    // The filter's last milliseconds end the run, before the recorder closes its file.
    const QByteArray tail = resampler.flush();
    if (!tail.isEmpty())
        emit pcmReady(tail);
    endpoint->stop();
}

LoopbackCapture::LoopbackCapture(const CaptureConfig &config, Options options, QObject *parent)
    : AudioCapture(parent), m_config(config), m_options(std::move(options))
{
}

LoopbackCapture::LoopbackCapture(const QByteArray &deviceId, QObject *parent)
    : LoopbackCapture(deviceId, QString(), Options(), parent)
{
}

LoopbackCapture::LoopbackCapture(const QByteArray &deviceId, const QString &chosenName,
                                 Options options, QObject *parent)
    : LoopbackCapture(passThroughConfig(deviceId, chosenName), std::move(options), parent)
{
}

LoopbackCapture::~LoopbackCapture()
{
    stop();
}

bool LoopbackCapture::start(const AudioFormat &format)
{
    stop();
    const pcm::GainOptions gain = gainOptions(m_config);
    auto *w = new LoopbackWorker(m_config.deviceId, m_config.deviceLabel, m_options.server, format,
                                 gain.gain, gain.softLimit, m_options.endpoint, this);
    const quint64 run = ++m_lastRun;
    connect(
        w, &LoopbackWorker::pcmReady, this,
        [this, run](const QByteArray &pcm) {
            if (run == m_activeRun) {
                const QPointer<LoopbackCapture> alive(this);
                ++m_delivering;
                emit dataReady(pcm);
                if (alive)
                    --m_delivering;
            }
        },
        Qt::QueuedConnection);
    connect(
        w, &LoopbackWorker::failed, this,
        [this, run](const QString &message) {
            if (run == m_activeRun && !m_draining)
                emit errorOccurred(message);
        },
        Qt::QueuedConnection);
    connect(
        w, &LoopbackWorker::overload, this,
        [this, run] {
            if (run == m_activeRun && !m_draining)
                emit overloadDetected();
        },
        Qt::QueuedConnection);
    connect(
        w, &LoopbackWorker::endpointResolved, this,
        [this, run](const QString &name) {
            if (run == m_activeRun && !m_draining)
                m_endpointName = name;
        },
        Qt::QueuedConnection);
    connect(
        w, &LoopbackWorker::defaultSwitched, this,
        [this, run](const QString &name) {
            if (run != m_activeRun || m_draining)
                return;
            m_endpointName = name;
            emit warning(tr("The default playback device is now %1.").arg(name));
        },
        Qt::QueuedConnection);
    connect(
        w, &QThread::finished, this, [this, run] { onWorkerFinished(run); }, Qt::QueuedConnection);
    m_worker = w;
    m_activeRun = run;
    w->start(QThread::TimeCriticalPriority);
    emit runningChanged(true);
    return true;
}

void LoopbackCapture::stop()
{
    if (!m_worker)
        return;
    LoopbackWorker *w = m_worker;
    m_worker = nullptr;
    w->requestStop();
    if (!w->wait(kStopWaitMs)) {
        w->terminate();
        w->wait(kTerminateWaitMs);
    }
    if (w->isFinished()) {
        // The run's last blocks (the converter's tail among them) are still queued here: they
        // go out now, before the caller closes its file, and nothing else of the run does. Not
        // when the receiver stops from inside a block (a failed write): it wants no more.
        if (m_activeRun != 0 && m_delivering == 0) {
            m_draining = true;
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
            m_draining = false;
        }
        w->deleteLater();
    } else {
        // Destroying a thread that still runs would abort the program; let it go instead.
        w->setParent(nullptr);
        connect(w, &QThread::finished, w, &QObject::deleteLater);
    }
    // Reported here rather than when the finished notice comes through the event loop, so
    // that a start right after this stop cannot be followed by a stale "stopped".
    if (m_activeRun != 0) {
        m_activeRun = 0;
        emit runningChanged(false);
    }
}

void LoopbackCapture::onWorkerFinished(quint64 run)
{
    if (run != m_activeRun || m_draining)
        return;
    m_activeRun = 0;
    emit runningChanged(false);
}

bool LoopbackCapture::isRunning() const
{
    return m_worker && m_worker->isRunning();
}

QString LoopbackCapture::deviceLabel() const
{
    return m_endpointName.isEmpty() ? tr("(default playback device)") : m_endpointName;
}

QList<QPair<QByteArray, QString>> LoopbackCapture::availableEndpoints(const QByteArray &server)
{
    return LoopbackEndpoint::activeEndpoints(server);
}
