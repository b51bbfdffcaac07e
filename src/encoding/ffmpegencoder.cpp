#include "encoding/ffmpegencoder.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <utility>

namespace {

// Audio collected before a pipe write.
constexpr int kBatchMs = 250;

} // namespace

FfmpegEncoder::FfmpegEncoder(const QString &audioCodec, const QString &container, int bitrateKbps,
                             const QString &program, Timeouts timeouts)
    : m_audioCodec(audioCodec), m_container(container), m_bitrateKbps(bitrateKbps),
      m_program(program), m_timeouts(timeouts)
{
}

FfmpegEncoder::~FfmpegEncoder()
{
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
    m_batchBytes =
        qint64(qMax(format.sampleRate, 0)) * qMax(format.channels, 0) * 2 * kBatchMs / 1000;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

bool FfmpegEncoder::write(const QByteArray &pcm)
{
    if (!m_process || m_closer)
        return false;
    if (m_process->state() == QProcess::NotRunning) {
        // Its own messages went to standard error; the owner still needs a reason.
        m_errorString = tr("ffmpeg has stopped unexpectedly.");
        return false;
    }
    m_pending += pcm;
    m_bytesWritten += pcm.size();
    return m_pending.size() < m_batchBytes || flushPending();
}

bool FfmpegEncoder::flushPending()
{
    if (m_pending.isEmpty())
        return true;
    const QByteArray batch = std::exchange(m_pending, QByteArray());
    if (m_process->state() == QProcess::NotRunning || m_process->write(batch) < 0) {
        m_errorString = m_process->errorString();
        return false;
    }
    return true;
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
    const bool terminated = m_terminated;
    m_closer.reset();
    m_closeTimer = nullptr;
    m_terminated = false;
    if (m_process->state() != QProcess::NotRunning) {
        flushPending();
        // Buffered input is still delivered before the pipe closes.
        m_process->closeWriteChannel();
        bool finished = !terminated && m_process->waitForFinished(m_timeouts.finishMs);
        if (!finished) {
            m_process->terminate();
            finished = m_process->waitForFinished(m_timeouts.terminateMs);
        }
        if (!finished) {
            m_process->kill();
            m_process->waitForFinished(m_timeouts.terminateMs);
        }
    }
    m_process.reset();
    m_pending.clear();
    finishFile();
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
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        if (m_process) {
            m_process.reset();
            m_pending.clear();
            finishFile();
        }
        if (done)
            done();
        return;
    }
    m_done = std::move(done);
    m_terminated = false;
    m_closer = std::make_unique<QObject>();
    m_closeTimer = new QTimer(m_closer.get());
    m_closeTimer->setSingleShot(true);
    QObject::connect(m_closeTimer, &QTimer::timeout, m_closer.get(),
                     [this] { onBackgroundStep(); });
    QObject::connect(m_process.get(), &QProcess::finished, m_closer.get(),
                     [this] { onBackgroundFinished(); });
    flushPending();
    m_process->closeWriteChannel();
    m_closeTimer->start(m_timeouts.finishMs);
}

void FfmpegEncoder::onBackgroundStep()
{
    if (!m_terminated) {
        m_terminated = true;
        m_process->terminate();
        m_closeTimer->start(m_timeouts.terminateMs);
    } else {
        // Cannot be refused; finished follows.
        m_process->kill();
    }
}

void FfmpegEncoder::onBackgroundFinished()
{
    // Called from the process's own signal: both objects are released through the event loop.
    m_closeTimer->stop();
    m_closeTimer = nullptr;
    m_closer.release()->deleteLater();
    m_process.release()->deleteLater();
    m_terminated = false;
    finishFile();
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(); // may delete this writer: nothing may follow
}
