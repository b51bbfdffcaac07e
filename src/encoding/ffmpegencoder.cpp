#include "encoding/ffmpegencoder.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

// Audio collected before a pipe write.
constexpr int kBatchMs = 250;
// How often a background close looks whether the program still takes its input.
constexpr int kWatchMs = 250;

} // namespace

FfmpegEncoder::FfmpegEncoder(const QString &audioCodec, const QString &container, int bitrateKbps,
                             const QString &program, Timeouts timeouts,
                             std::function<qint64()> monotonicMs)
    : m_audioCodec(audioCodec), m_container(container), m_bitrateKbps(bitrateKbps),
      m_program(program), m_timeouts(timeouts), m_now(std::move(monotonicMs))
{
    if (!m_now) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_now = [steady] { return steady->elapsed(); };
    }
}

FfmpegEncoder::~FfmpegEncoder()
{
    *m_alive = false;
    // The owner is going away: whatever it wanted to hear about the file no longer applies.
    m_done = nullptr;
    if (m_process)
        finishBlocking();
}

QString FfmpegEncoder::extensionForContainer(const QString &container)
{
    if (container == QLatin1String("ipod"))
        return QStringLiteral("m4a");
    return container;
}

QString FfmpegEncoder::fileExtension() const
{
    return extensionForContainer(m_container);
}

QStringList FfmpegEncoder::arguments(const QString &path, const AudioFormat &format) const
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"),        QStringLiteral("-y"),
                     QStringLiteral("-f"),           QStringLiteral("s16le"),
                     QStringLiteral("-ar"),          QString::number(format.sampleRate),
                     QStringLiteral("-ac"),          QString::number(format.channels),
                     QStringLiteral("-i"),           QStringLiteral("pipe:0"),
                     QStringLiteral("-c:a"),         m_audioCodec};
    if (m_bitrateKbps > 0 && m_audioCodec != QLatin1String("flac"))
        args << QStringLiteral("-b:a") << QString::number(m_bitrateKbps) + QLatin1Char('k');
    // A killed recording keeps what was encoded: the MPEG-4 index goes into ~1 s fragments
    // instead of the end, Ogg pages are closed twice a second, and every packet reaches the
    // file as soon as it is muxed.
    if (m_container == QLatin1String("ipod"))
        args << QStringLiteral("-movflags")
             << QStringLiteral("+frag_keyframe+empty_moov+default_base_moof")
             << QStringLiteral("-frag_duration") << QStringLiteral("1000000");
    else if (m_container == QLatin1String("ogg"))
        args << QStringLiteral("-page_duration") << QStringLiteral("500000");
    args << QStringLiteral("-flush_packets") << QStringLiteral("1");
    args << QStringLiteral("-f") << m_container << QDir::toNativeSeparators(path);
    return args;
}

bool FfmpegEncoder::open(const QString &path, const AudioFormat &format)
{
    close();
    m_path = path;
    m_bytesWritten = 0;
    if (m_program.isEmpty()) {
        m_errorString = tr("ffmpeg was not found on this system.");
        return false;
    }
    m_pending.clear();
    m_stopped = false;
    const qint64 bytesPerSecond = qint64(qMax(format.sampleRate, 0)) * qMax(format.channels, 0) * 2;
    m_batchBytes = bytesPerSecond * kBatchMs / 1000;
    m_backlogLimit = qMax(bytesPerSecond * m_timeouts.backlogMs / 1000, 2 * m_batchBytes);
    m_messages.clear();
    m_process = std::make_unique<QProcess>();
    // Read as it comes, so that the reason is at hand when the program ends, and passed on to
    // our own standard error as before.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_errorOutput = QObject::connect(m_process.get(), &QProcess::readyReadStandardError,
                                     m_process.get(), [this] { takeMessages(); });
    // Every piece the pipe takes is progress; the stall clock runs only while none comes.
    m_progress = QObject::connect(m_process.get(), &QProcess::bytesWritten, m_process.get(),
                                  [this] { m_lastProgressMs = m_now(); });
    m_lastProgressMs = m_now();
    m_process->start(m_program, arguments(path, format), QIODevice::ReadWrite);
    if (!m_process->waitForStarted(m_timeouts.startMs)) {
        m_errorString = tr("ffmpeg could not be started: %1").arg(m_process->errorString());
        m_process.reset();
        return false;
    }
    return true;
}

bool FfmpegEncoder::isOpen() const
{
    return m_process && !m_closer && m_process->state() != QProcess::NotRunning;
}

qint64 FfmpegEncoder::processId() const
{
    return m_process ? m_process->processId() : 0;
}

qint64 FfmpegEncoder::backlogBytes() const
{
    return m_pending.size() + (m_process ? m_process->bytesToWrite() : 0);
}

bool FfmpegEncoder::write(const QByteArray &pcm)
{
    if (!m_process || m_closer || m_stopped)
        return false;
    const bool stuck = m_process->state() != QProcess::NotRunning && stopped(pcm.size(), true);
    if (m_process->state() == QProcess::NotRunning) {
        m_errorString = stoppedText();
        return false;
    }
    if (stuck) {
        m_stopped = true;
        m_errorString = tr("The encoder has stopped taking audio.");
        // None of it would reach the file.
        m_pending.clear();
        return false;
    }
    m_pending += pcm;
    m_bytesWritten += pcm.size();
    return m_pending.size() < m_batchBytes || flushPending();
}

bool FfmpegEncoder::stopped(qint64 more, bool tryPipe)
{
    if (m_process->bytesToWrite() == 0) {
        m_lastProgressMs = m_now();
    } else if (m_now() - m_lastProgressMs >= m_timeouts.stallMs) {
        // The pipe is written from the event loop: the loop may have been held up rather than
        // the program.
        if (tryPipe)
            m_process->waitForBytesWritten(0);
        if (m_process->bytesToWrite() > 0 && m_now() - m_lastProgressMs >= m_timeouts.stallMs)
            return true;
    }
    return backlogBytes() + more > m_backlogLimit;
}

bool FfmpegEncoder::flushPending()
{
    if (m_pending.isEmpty())
        return true;
    const QByteArray batch = std::exchange(m_pending, QByteArray());
    if (m_process->state() == QProcess::NotRunning || m_process->write(batch) < 0) {
        // An ended program's last words say more than the pipe's own error.
        m_errorString =
            m_process->state() == QProcess::NotRunning ? stoppedText() : m_process->errorString();
        return false;
    }
    return true;
}

void FfmpegEncoder::takeMessages()
{
    const QByteArray bytes = m_process->readAllStandardError();
    if (bytes.isEmpty())
        return;
    m_messages.append(bytes);
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    fflush(stderr);
}

QString FfmpegEncoder::stoppedText()
{
    takeMessages();
    const QString cause = m_messages.lastError();
    if (cause.isEmpty())
        return tr("ffmpeg has stopped unexpectedly.");
    return tr("ffmpeg has stopped unexpectedly: %1").arg(cause);
}

void FfmpegEncoder::close()
{
    if (!m_process)
        return;
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    finishBlocking();
    if (done)
        done();
}

void FfmpegEncoder::finishBlocking()
{
    // A background close already under way goes on from the step it reached.
    const Closing from = m_closer ? m_closing : Closing::Finishing;
    m_closer.reset();
    m_closeTimer = nullptr;
    if (m_process->state() != QProcess::NotRunning) {
        bool finished = false;
        if (from == Closing::Finishing && !m_stopped) {
            flushPending();
            // Buffered input is still delivered before the pipe closes.
            m_process->closeWriteChannel();
            QElapsedTimer waited;
            waited.start();
            while (!finished && waited.elapsed() < m_timeouts.finishMs) {
                finished = m_process->waitForFinished(
                    int(qMin<qint64>(kWatchMs, m_timeouts.finishMs - waited.elapsed())));
                if (!finished && stopped(0, false)) {
                    m_stopped = true;
                    break;
                }
            }
        }
        // A stopped program acts on nothing but a kill.
        if (!finished && !m_stopped && from != Closing::Killing) {
            m_process->terminate();
            finished = m_process->waitForFinished(m_timeouts.terminateMs);
        }
        if (!finished) {
            m_process->kill();
            m_process->waitForFinished(m_timeouts.terminateMs);
        }
    }
    releaseProcess();
    m_pending.clear();
    finishFile();
}

void FfmpegEncoder::releaseProcess()
{
    QObject::disconnect(m_progress);
    QObject::disconnect(m_errorOutput);
    QProcess *process = m_process.release();
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    // Not even the kill ended it (stuck in the kernel on a hung disk): waiting for it, as its
    // destructor would, holds up the thread; it goes once it has exited.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

void FfmpegEncoder::finishFile()
{
    const QFileInfo file(m_path);
    m_bytesWritten = file.isFile() ? file.size() : 0;
}

void FfmpegEncoder::closeInBackground(std::function<void()> done)
{
    if (m_closer) {
        // Already closing: both callers hear of the same end.
        std::function<void()> first = std::move(m_done);
        m_done = [first, done] {
            if (first)
                first();
            if (done)
                done();
        };
        return;
    }
    // Before anything is connected to the process: this may find that it has exited.
    const bool stuck =
        m_process && m_process->state() != QProcess::NotRunning && (m_stopped || stopped(0, true));
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        if (m_process) {
            releaseProcess();
            m_pending.clear();
            finishFile();
        }
        if (done)
            done();
        return;
    }
    m_done = std::move(done);
    m_closer = std::make_unique<QObject>();
    m_closeTimer = new QTimer(m_closer.get());
    m_closeTimer->setSingleShot(true);
    QObject::connect(m_closeTimer, &QTimer::timeout, m_closer.get(),
                     [this] { onBackgroundStep(); });
    QObject::connect(m_process.get(), &QProcess::finished, m_closer.get(),
                     [this] { onBackgroundFinished(); });
    m_closeClock.start();
    if (stuck) {
        m_stopped = true;
        m_pending.clear();
        m_closing = Closing::Killing;
        m_process->kill();
        m_closeTimer->start(m_timeouts.terminateMs);
        return;
    }
    flushPending();
    m_process->closeWriteChannel();
    m_closing = Closing::Finishing;
    m_closeTimer->start(qMin(kWatchMs, m_timeouts.finishMs));
}

void FfmpegEncoder::onBackgroundStep()
{
    switch (m_closing) {
    case Closing::Finishing: {
        const std::shared_ptr<bool> alive = m_alive;
        const bool stuck = stopped(0, true);
        if (!*alive || !m_closer)
            return; // it exited meanwhile, and its `done` has run
        if (stuck) {
            m_stopped = true;
            m_closing = Closing::Killing;
            m_process->kill();
        } else if (m_closeClock.elapsed() >= m_timeouts.finishMs) {
            m_closing = Closing::Terminating;
            m_process->terminate();
        } else {
            m_closeTimer->start(
                int(qMin<qint64>(kWatchMs, m_timeouts.finishMs - m_closeClock.elapsed())));
            return;
        }
        break;
    }
    case Closing::Terminating:
        m_closing = Closing::Killing;
        // Cannot be refused; finished follows.
        m_process->kill();
        break;
    case Closing::Killing:
        // Not even the kill ended it: the file is as complete as it will get.
        onBackgroundFinished();
        return;
    }
    m_closeClock.start();
    m_closeTimer->start(m_timeouts.terminateMs);
}

void FfmpegEncoder::onBackgroundFinished()
{
    // Called from the process's own signal or from the close timer: both objects are released
    // through the event loop.
    m_closeTimer->stop();
    m_closeTimer = nullptr;
    QObject::disconnect(m_process.get(), nullptr, m_closer.get(), nullptr);
    m_closer.release()->deleteLater();
    QObject::disconnect(m_progress);
    QObject::disconnect(m_errorOutput);
    QProcess *process = m_process.release();
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    finishFile();
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(); // may delete this writer: nothing may follow
}
