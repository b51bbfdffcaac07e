#include "capture/streamcapture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <chrono>
#include <cstdio>

#include "app/appsettings.h"
#include "buildconfig.h"
#include "capture/pcm.h"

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

StreamCapture::StreamCapture(QObject *parent) : StreamCapture(Options(), parent) {}

StreamCapture::StreamCapture(Options o, QObject *parent)
    : AudioCapture(parent), options(std::move(o))
{
    if (!options.clock)
        options.clock = steadyMs;
    if (!options.createTimer)
        options.createTimer = makeQtStreamTimer;
    watchdog = options.createTimer(true);
    watchdog->timeout = [this] { onWatchdog(); };
    reconnectTimer = options.createTimer(false);
    reconnectTimer->timeout = [this] { attemptReconnect(); };
}

StreamCapture::~StreamCapture()
{
    stop();
}

qint64 StreamCapture::now() const
{
    return options.clock();
}

qint64 StreamCapture::stallLimitMs() const
{
    if (options.stallLimitMs > 0)
        return options.stallLimitMs;
    return qint64(qMax(AppSettings::instance()->streamStall, kMinStallSeconds)) * 1000;
}

bool StreamCapture::start(const AudioFormat &format)
{
    stop();
    stopping = false;
    target = format;
    url = AppSettings::instance()->streamUrl.trimmed();
    if (url.isEmpty()) {
        emit errorOccurred(tr("No stream URL has been configured."));
        return false;
    }
    if (!QUrl(url, QUrl::TolerantMode).isValid()) {
        emit errorOccurred(tr("The stream URL is not valid: %1").arg(redactedUrl(url)));
        return false;
    }
    if (options.program.isEmpty()) {
        emit errorOccurred(tr("Stream logging needs ffmpeg, which was not found on this system. "
                              "Install it or place ffmpeg next to Corvelle."));
        return false;
    }
    session.start(target, now());
    if (!spawnProcess(true)) {
        session.stop();
        return false;
    }
    watchdog->start(kWatchdogMs);
    runReported = true;
    emit runningChanged(true);
    return true;
}

void StreamCapture::stop()
{
    // A receiver of the last blocks may stop the source again: the first stop finishes.
    if (finishing)
        return;
    // The recording ends now, however long the decoder takes to go.
    const qint64 stoppedAt = now();
    stopping = true;
    watchdog->stop();
    reconnectTimer->stop();
    QByteArray rest;
    if (process) {
        QProcess *p = process;
        process = nullptr;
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
        blocks = session.audio(frames, stoppedAt).blocks;
    blocks += session.finish(stoppedAt);
    session.stop();
    finishing = true;
    for (const QByteArray &block : std::as_const(blocks))
        emit dataReady(block);
    finishing = false;
    // Also after a run that was waiting to reconnect or had failed: every start is answered.
    if (runReported) {
        runReported = false;
        emit runningChanged(false);
    }
}

bool StreamCapture::isRunning() const
{
    return process && process->state() != QProcess::NotRunning;
}

QString StreamCapture::deviceLabel() const
{
    if (url.isEmpty())
        return tr("(no stream URL)");
    const QUrl u(url, QUrl::TolerantMode);
    const QString host = u.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return url;
    return host + u.path(QUrl::FullyDecoded);
}

QStringList StreamCapture::decoderArguments() const
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-user_agent"),
                     QStringLiteral("%1/%2").arg(QStringLiteral("Corvelle"), applicationVersion())};
    if (AppSettings::instance()->streamReconnect)
        args << QStringLiteral("-reconnect") << QStringLiteral("1")
             << QStringLiteral("-reconnect_streamed") << QStringLiteral("1")
             << QStringLiteral("-reconnect_delay_max") << QStringLiteral("10");
    args << QStringLiteral("-i") << url << QStringLiteral("-vn") << QStringLiteral("-flush_packets")
         << QStringLiteral("1") << QStringLiteral("-f") << QStringLiteral("s16le")
         << QStringLiteral("-ar") << QString::number(target.sampleRate) << QStringLiteral("-ac")
         << QString::number(target.channels) << QStringLiteral("pipe:1");
    return args;
}

qint64 StreamCapture::decoderProcessId() const
{
    return process ? process->processId() : 0;
}

bool StreamCapture::spawnProcess(bool atStart)
{
    auto *p = new QProcess(this);
    // The decoder names the address in its messages, password and all: they are passed on
    // line by line with the password hidden.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    decoderErrors.clear();
    decoderMessages.clear();
    connect(p, &QProcess::readyReadStandardError, this,
            [this, p] { forwardDecoderErrors(p, false); });
    connect(p, &QProcess::readyReadStandardOutput, this, &StreamCapture::onReadyRead);
    connect(p, &QProcess::finished, this, &StreamCapture::onProcessFinished);
    p->start(options.program, decoderArguments(), QIODevice::ReadWrite);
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
    process = p;
    session.decoderStarted(now());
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
        const QString password = QUrl(url, QUrl::TolerantMode).password(form);
        if (!password.isEmpty())
            out.replace(password, QStringLiteral("***"));
    }
    return out;
}

void StreamCapture::forwardDecoderErrors(QProcess *p, bool flush)
{
    decoderErrors += p->readAllStandardError();
    qsizetype end = decoderErrors.lastIndexOf('\n') + 1;
    // A decoder that never ends its line is not kept waiting for the end without bound.
    if (flush || (end <= 0 && decoderErrors.size() > FfmpegMessages::kKeepBytes))
        end = decoderErrors.size();
    if (end <= 0)
        return;
    const QByteArray lines =
        redactedMessages(QString::fromLocal8Bit(decoderErrors.left(end))).toLocal8Bit();
    decoderErrors.remove(0, end);
    decoderMessages.append(lines);
    fwrite(lines.constData(), 1, size_t(lines.size()), stderr);
    fflush(stderr);
}

void StreamCapture::dropProcess(bool kill)
{
    if (!process)
        return;
    QProcess *p = process;
    process = nullptr;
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
    QByteArray frames = session.takeFrames(bytes);
    if (frames.isEmpty())
        return frames;
    qint64 overs = 0;
    pcm::applyGainS16(frames, settingsGain(&overs));
    if (overs > 0 && !stopping)
        emit overloadDetected();
    return frames;
}

void StreamCapture::deliver(const QList<QByteArray> &blocks)
{
    for (const QByteArray &block : blocks) {
        // A receiver may stop this source from inside the signal.
        if (stopping)
            return;
        emit dataReady(block);
    }
}

void StreamCapture::onReadyRead()
{
    if (stopping || !process)
        return;
    const QByteArray frames = takeAudio(process->readAllStandardOutput());
    if (frames.isEmpty() || stopping)
        return;
    const StreamSession::Delivery delivery = session.audio(frames, now());
    if (delivery.connected)
        emit warning(tr("Stream connected: %1").arg(deviceLabel()));
    deliver(delivery.blocks);
}

void StreamCapture::onProcessFinished()
{
    if (stopping || !process)
        return;
    // What it wrote before it ended still belongs to the recording.
    onReadyRead();
    if (stopping || !process)
        return;
    forwardDecoderErrors(process, true);
    // Whatever its exit code: the stream of a logger never ends by itself, so any exit is a
    // lost connection. Its last words say why (an address that serves no audio, a refused
    // connection).
    const QString cause = decoderMessages.lastError();
    if (cause.isEmpty())
        emit warning(tr("Stream decoder exited - reconnecting"));
    else
        emit warning(tr("Stream decoder exited: %1 - reconnecting").arg(cause));
    dropProcess(false);
    scheduleReconnect();
}

void StreamCapture::onWatchdog()
{
    if (stopping)
        return;
    const StreamSession::Tick tick = session.watchdog(now(), stallLimitMs());
    deliver(tick.blocks);
    if (stopping || tick.stalledMs <= 0)
        return;
    emit warning(tr("Stream stalled for %1 s - reconnecting").arg(tick.stalledMs / 1000));
    dropProcess(true);
    scheduleReconnect();
}

void StreamCapture::scheduleReconnect()
{
    if (stopping)
        return;
    const StreamSession::Loss loss = session.lost(now(), AppSettings::instance()->streamReconnect);
    deliver(loss.blocks);
    if (stopping)
        return;
    if (loss.reconnect) {
        reconnectTimer->start(loss.delayMs);
    } else {
        watchdog->stop();
        emit errorOccurred(tr("The stream ended and reconnection is disabled."));
    }
}

void StreamCapture::attemptReconnect()
{
    if (stopping)
        return;
    session.reconnectDue(now());
    if (!spawnProcess(false))
        scheduleReconnect();
}
