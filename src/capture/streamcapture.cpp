#include "capture/streamcapture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <chrono>
#include <cstdio>

#include "buildconfig.h"

namespace {

// Often enough that silence follows the clock within a second.
constexpr int kWatchdogMs = 250;
constexpr int kMinStallSeconds = 3;
constexpr int kStartTimeoutMs = 5000;
// stop() ends a decoder within 2 s: most of it for a polite exit, the rest for the kill.
// ffmpeg waiting to reconnect heeds only a second request, so that follows soon.
constexpr int kTerminateAgainMs = 100;
constexpr int kTerminateWaitMs = 1750;
constexpr int kKillWaitMs = 250;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString applicationVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QString::fromLatin1(buildconfig::kVersion) : v;
}

} // namespace

StreamCapture::StreamCapture(const CaptureConfig &config, Options o, QObject *parent)
    : AudioCapture(parent), m_config(config), m_options(std::move(o))
{
    if (!m_options.clock)
        m_options.clock = steadyMs;
    if (!m_options.createTimer)
        m_options.createTimer = makeQtStreamTimer;
    m_watchdog = m_options.createTimer(true);
    m_watchdog->timeout = [this] { onWatchdog(); };
    m_reconnectTimer = m_options.createTimer(false);
    m_reconnectTimer->timeout = [this] { attemptReconnect(); };
}

StreamCapture::~StreamCapture()
{
    stop();
}

qint64 StreamCapture::now() const
{
    return m_options.clock();
}

qint64 StreamCapture::stallLimitMs() const
{
    if (m_options.stallLimitMs > 0)
        return m_options.stallLimitMs;
    return qint64(qMax(m_config.streamStallSeconds, kMinStallSeconds)) * 1000;
}

bool StreamCapture::start(const AudioFormat &format)
{
    stop();
    m_stopping = false;
    m_target = format;
    m_gain = gainOptions(m_config);
    m_url = m_config.streamUrl.trimmed();
    if (m_url.isEmpty()) {
        emit errorOccurred(tr("No stream URL has been configured."));
        return false;
    }
    if (!QUrl(m_url, QUrl::TolerantMode).isValid()) {
        emit errorOccurred(tr("The stream URL is not valid: %1").arg(redactedUrl(m_url)));
        return false;
    }
    if (m_options.program.isEmpty()) {
        emit errorOccurred(tr("Stream logging needs ffmpeg, which was not found on this system. "
                              "Install it or place ffmpeg next to Corvelle."));
        return false;
    }
    m_session.start(m_target, now());
    m_outage = false;
    m_lossText.clear();
    if (!spawnProcess(true)) {
        m_session.stop();
        return false;
    }
    m_watchdog->start(kWatchdogMs);
    m_runReported = true;
    emit runningChanged(true);
    return true;
}

void StreamCapture::stop()
{
    // A receiver of the last blocks may stop the source again: the first stop finishes.
    if (m_finishing)
        return;
    // The recording ends now, however long the decoder takes to go.
    const qint64 stoppedAt = now();
    m_stopping = true;
    m_watchdog->stop();
    m_reconnectTimer->stop();
    QByteArray rest;
    if (m_process) {
        QProcess *p = m_process;
        m_process = nullptr;
        p->disconnect(this);
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(kTerminateAgainMs)) {
                p->terminate();
                if (!p->waitForFinished(kTerminateWaitMs - kTerminateAgainMs)) {
                    p->kill();
                    p->waitForFinished(kKillWaitMs);
                }
            }
        }
        // What it wrote until it ended is audio it had received: it belongs to the file.
        rest = p->readAllStandardOutput();
        p->deleteLater();
    }
    QList<QByteArray> blocks;
    const QByteArray frames = takeAudio(rest);
    if (!frames.isEmpty())
        blocks = m_session.audio(frames, stoppedAt).blocks;
    blocks += m_session.finish(stoppedAt);
    m_session.stop();
    m_finishing = true;
    for (const QByteArray &block : std::as_const(blocks))
        emit dataReady(block);
    m_finishing = false;
    if (m_outage) {
        m_outage = false;
        emit outageEnded();
    }
    // Also after a run that was waiting to reconnect or had failed: every start is answered.
    if (m_runReported) {
        m_runReported = false;
        emit runningChanged(false);
    }
}

bool StreamCapture::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QString StreamCapture::deviceLabel() const
{
    if (m_url.isEmpty())
        return tr("(no stream URL)");
    const QUrl u(m_url, QUrl::TolerantMode);
    const QString host = u.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return m_url;
    return host + u.path(QUrl::FullyDecoded);
}

QStringList StreamCapture::decoderArguments() const
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-user_agent"),
                     QStringLiteral("%1/%2").arg(QStringLiteral("Corvelle"), applicationVersion())};
    if (m_config.streamReconnect)
        args << QStringLiteral("-reconnect") << QStringLiteral("1")
             << QStringLiteral("-reconnect_streamed") << QStringLiteral("1")
             << QStringLiteral("-reconnect_delay_max") << QStringLiteral("10");
    args << QStringLiteral("-i") << m_url << QStringLiteral("-vn")
         << QStringLiteral("-flush_packets") << QStringLiteral("1") << QStringLiteral("-f")
         << QStringLiteral("s16le") << QStringLiteral("-ar") << QString::number(m_target.sampleRate)
         << QStringLiteral("-ac") << QString::number(m_target.channels) << QStringLiteral("pipe:1");
    return args;
}

qint64 StreamCapture::decoderProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

bool StreamCapture::spawnProcess(bool atStart)
{
    auto *p = new QProcess(this);
    // The decoder names the address in its messages, password and all: they are passed on
    // line by line with the password hidden.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    m_decoderErrors.clear();
    m_decoderMessages.clear();
    connect(p, &QProcess::readyReadStandardError, this,
            [this, p] { forwardDecoderErrors(p, false); });
    connect(p, &QProcess::readyReadStandardOutput, this, &StreamCapture::onReadyRead);
    connect(p, &QProcess::finished, this, &StreamCapture::onProcessFinished);
    p->start(m_options.program, decoderArguments(), QIODevice::ReadWrite);
    if (!p->waitForStarted(kStartTimeoutMs)) {
        const QString text = tr("Could not start ffmpeg: %1").arg(p->errorString());
        p->disconnect(this);
        p->deleteLater();
        // A failed attempt is not the end of the run: the next one is scheduled, so the
        // recorder must not take it for a failed source.
        if (atStart)
            emit errorOccurred(text);
        else
            emit warning(text);
        return false;
    }
    m_process = p;
    m_session.decoderStarted(now());
    return true;
}

QString StreamCapture::redactedUrl(const QString &url)
{
    // By hand rather than through QUrl, so that an address QUrl rejects is hidden as well.
    static const QRegularExpression kUserInfo(QStringLiteral("(//[^/?#@:]*:)[^/?#]*@"));
    QString out = url;
    return out.replace(kUserInfo, QStringLiteral("\\1***@"));
}

QString StreamCapture::redactedMessages(const QString &text) const
{
    // Line by line, so that an address is never read as running on into the next line.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = redactedUrl(line);
    QString out = lines.join(QLatin1Char('\n'));
    // Also where the decoder names the password outside an address, as typed or encoded.
    for (const QUrl::ComponentFormattingOption form : {QUrl::FullyEncoded, QUrl::FullyDecoded}) {
        const QString password = QUrl(m_url, QUrl::TolerantMode).password(form);
        if (!password.isEmpty())
            out.replace(password, QStringLiteral("***"));
    }
    return out;
}

void StreamCapture::forwardDecoderErrors(QProcess *p, bool flush)
{
    m_decoderErrors += p->readAllStandardError();
    qsizetype end = m_decoderErrors.lastIndexOf('\n') + 1;
    // A decoder that never ends its line is not kept waiting for the end without bound.
    if (flush || (end <= 0 && m_decoderErrors.size() > FfmpegMessages::kKeepBytes))
        end = m_decoderErrors.size();
    if (end <= 0)
        return;
    const QByteArray lines =
        redactedMessages(QString::fromLocal8Bit(m_decoderErrors.left(end))).toLocal8Bit();
    m_decoderErrors.remove(0, end);
    m_decoderMessages.append(lines);
    fwrite(lines.constData(), 1, size_t(lines.size()), stderr);
    fflush(stderr);
}

void StreamCapture::dropProcess(bool kill)
{
    if (!m_process)
        return;
    QProcess *p = m_process;
    m_process = nullptr;
    p->disconnect(this);
    if (kill && p->state() != QProcess::NotRunning) {
        // A kill cannot be refused: reaping it takes a moment, even for a frozen peer's
        // listener.
        p->kill();
        p->waitForFinished(kKillWaitMs);
    }
    p->deleteLater();
}

QByteArray StreamCapture::takeAudio(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QByteArray();
    QByteArray frames = m_session.takeFrames(bytes);
    if (frames.isEmpty())
        return frames;
    qint64 overs = 0;
    pcm::GainOptions gain = m_gain;
    gain.overloadCount = &overs;
    pcm::applyGainS16(frames, gain);
    if (overs > 0 && !m_stopping)
        emit overloadDetected();
    return frames;
}

void StreamCapture::deliver(const QList<QByteArray> &blocks)
{
    // The outage begins before its first silence goes out and ends once audio goes out again.
    const bool filling = m_session.isFilling();
    if (filling && !m_outage) {
        m_outage = true;
        emit outageBegan(m_lossText);
    }
    for (const QByteArray &block : blocks) {
        // A receiver may stop this source from inside the signal.
        if (m_stopping)
            return;
        emit dataReady(block);
    }
    if (m_outage && !filling && !m_session.isHolding() && !blocks.isEmpty()) {
        m_outage = false;
        m_lossText.clear();
        emit outageEnded();
    }
}

void StreamCapture::onReadyRead()
{
    if (m_stopping || !m_process)
        return;
    const QByteArray frames = takeAudio(m_process->readAllStandardOutput());
    if (frames.isEmpty() || m_stopping)
        return;
    const StreamSession::Delivery delivery = m_session.audio(frames, now());
    if (delivery.connected)
        emit warning(tr("Stream connected: %1").arg(deviceLabel()));
    deliver(delivery.blocks);
}

void StreamCapture::onProcessFinished()
{
    if (m_stopping || !m_process)
        return;
    // What it wrote before it ended still belongs to the recording.
    onReadyRead();
    if (m_stopping || !m_process)
        return;
    forwardDecoderErrors(m_process, true);
    // Whatever its exit code: the stream of a logger never ends by itself, so any exit is a
    // lost connection. Its last words say why (an address that serves no audio, a refused
    // connection).
    const QString cause = m_decoderMessages.lastError();
    m_lossText = cause.isEmpty() ? tr("Stream decoder exited - reconnecting")
                                 : tr("Stream decoder exited: %1 - reconnecting").arg(cause);
    emit warning(m_lossText);
    dropProcess(false);
    scheduleReconnect();
}

void StreamCapture::onWatchdog()
{
    if (m_stopping)
        return;
    const StreamSession::Tick tick = m_session.watchdog(now(), stallLimitMs());
    deliver(tick.blocks);
    if (m_stopping || tick.stalledMs <= 0)
        return;
    m_lossText = tr("Stream stalled for %1 s - reconnecting").arg(tick.stalledMs / 1000);
    emit warning(m_lossText);
    dropProcess(true);
    scheduleReconnect();
}

void StreamCapture::scheduleReconnect()
{
    if (m_stopping)
        return;
    const StreamSession::Loss loss = m_session.lost(now(), m_config.streamReconnect);
    deliver(loss.blocks);
    if (m_stopping)
        return;
    if (loss.reconnect) {
        m_reconnectTimer->start(loss.delayMs);
    } else {
        m_watchdog->stop();
        emit errorOccurred(tr("The stream ended and reconnection is disabled."));
    }
}

void StreamCapture::attemptReconnect()
{
    if (m_stopping)
        return;
    m_session.reconnectDue(now());
    if (!spawnProcess(false))
        scheduleReconnect();
}
