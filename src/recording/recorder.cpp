#include "recording/recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

#include "archive/mediaduration.h"
#include "capture/streamcapture.h"
#include "encoding/ffmpegprogram.h"
#include "encoding/wavencoder.h"
#include "recording/diskspace.h"
#include "recording/filenaming.h"
#include "recording/levelanalyzer.h"

namespace {

// "+1:00:00", "-0:00:10": how far the clock was set, hours first.
QString signedDuration(qint64 ms)
{
    const qint64 secs = (ms < 0 ? -ms : ms + 500) / 1000;
    return QStringLiteral("%1%2:%3:%4")
        .arg(ms < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(secs / 3600)
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString gapText(qint64 ms)
{
    const qint64 tenths = (ms + 50) / 100;
    return QStringLiteral("%1.%2 s").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

Recorder::Recorder(ArchiveIndex *index, RecordingConfig recording, CaptureConfig capture,
                   QObject *parent)
    : Recorder(index, std::move(recording), std::move(capture), Options(), parent)
{
}

Recorder::Recorder(ArchiveIndex *index, RecordingConfig recording, CaptureConfig capture,
                   Options options, QObject *parent)
    : QObject(parent), m_recordingConfig(std::move(recording)), m_captureConfig(std::move(capture)),
      m_options(std::move(options)), m_index(index), m_analyzer(new LevelAnalyzer(this)),
      m_retryTimer(this)
{
    if (!m_options.clock)
        m_options.clock = systemClock();
    if (!m_options.createCapture)
        m_options.createCapture = [this] { return AudioCapture::create(m_captureConfig, nullptr); };
    if (!m_options.createEncoder)
        m_options.createEncoder = [](const EncoderOptions &o) { return Encoder::create(o); };
    if (m_options.wavDataLimit < 0)
        m_options.wavDataLimit = WavEncoder::kMaxDataBytes;
    if (!m_options.monotonicMs) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_options.monotonicMs = [steady] { return steady->elapsed(); };
    }

    connect(m_analyzer, &LevelAnalyzer::levelChanged, this, &Recorder::levelChanged);
    connect(m_analyzer, &LevelAnalyzer::channelLevels, this, &Recorder::channelLevels);
    connect(m_analyzer, &LevelAnalyzer::silenceDetected, this, &Recorder::silenceDetected);
    connect(m_analyzer, &LevelAnalyzer::audioRestored, this, &Recorder::audioRestored);
    // Once a second of recording, on the second: the time code shows whole seconds, and each
    // wake-up of an idle window costs more than the tick's own work.
    m_tickTimer.setSingleShot(true);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &Recorder::onTick);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setObjectName(QStringLiteral("recorderRetry"));
    connect(&m_retryTimer, &QTimer::timeout, this, &Recorder::retry);
}

Recorder::~Recorder()
{
    if (m_active)
        stop(tr("Shutdown"));
    finishPendingFiles();
    m_encoder.reset();
    m_capture.reset();
}

qint64 Recorder::elapsedMs() const
{
    return m_recording && m_elapsed.isValid() ? m_elapsed.elapsed() : 0;
}

QString Recorder::sourceLabel() const
{
    return m_capture ? m_capture->deviceLabel() : QString();
}

void Recorder::setConfig(const RecordingConfig &recording, const CaptureConfig &capture)
{
    if (m_active) {
        m_pendingConfig.emplace(recording, capture);
        return;
    }
    m_pendingConfig.reset();
    m_recordingConfig = recording;
    m_captureConfig = capture;
}

bool Recorder::start(const QString &reason)
{
    if (m_active)
        return true;
    if (m_pendingConfig) {
        m_recordingConfig = std::move(m_pendingConfig->first);
        m_captureConfig = std::move(m_pendingConfig->second);
        m_pendingConfig.reset();
    }
    m_active = true;
    m_ladder.reset();
    m_errors.takeRepeats();
    m_errorShown = true;
    m_retrying = false;
    m_faultAtMs = -1;
    m_startReason = reason;
    m_lastError.clear();
    emit recordingChanged(true);
    emit recordingStarted(reason);
    if (attempt(reason))
        return true;
    emit faulted(m_lastErrorSource, m_lastError);
    planRetry(m_ladder.failedStart());
    return false;
}

bool Recorder::attempt(const QString &reason)
{
    const RecordingConfig &config = m_recordingConfig;
    m_format = config.format;

    if (!makeFolder())
        return false;
    // Starting onto a full volume would only produce a file that fails at once.
    const qint64 free = freeBytes(config.folder);
    if (free >= 0 && free < reserveBytes() + kStartSeconds * config.estimatedBytesPerSecond()) {
        reportError(tr("Not enough free space in the output folder: %1").arg(config.folder));
        return false;
    }

    m_analyzer->setFormat(m_format);
    m_analyzer->silenceThresholdDb = config.silenceThresholdDb;
    m_analyzer->silenceSeconds = config.silenceSeconds;

    m_fallbackLogged = false;
    m_startedAt = m_options.clock();
    m_elapsed.start();
    m_clockSteps.reset();
    m_timeline.reset(m_format.sampleRate, m_startedAt.toMSecsSinceEpoch());

    if (!openNextFile(m_startedAt))
        return false;

    m_capture.reset(m_options.createCapture());
    connect(m_capture.get(), &AudioCapture::dataReady, this, &Recorder::onData);
    connect(m_capture.get(), &AudioCapture::errorOccurred, this, &Recorder::onCaptureError);
    connect(m_capture.get(), &AudioCapture::overloadDetected, this, &Recorder::overloadDetected);
    connect(m_capture.get(), &AudioCapture::warning, this, &Recorder::logMessage);
    m_outage = false;
    if (auto *stream = qobject_cast<StreamCapture *>(m_capture.get())) {
        connect(stream, &StreamCapture::outageBegan, this, [this](const QString &text) {
            m_outage = true;
            emit outageBegan(text);
        });
        connect(stream, &StreamCapture::outageEnded, this, [this] {
            m_outage = false;
            emit outageEnded();
        });
    }

    // The source's own error report comes through its signal, counted like any other.
    if (!m_capture->start(m_format)) {
        std::unique_ptr<AudioCapture> capture = std::move(m_capture);
        capture->disconnect(this);
        capture.release()->deleteLater();
        closeCurrentFile();
        return false;
    }

    m_recording = true;
    m_ladder.started(m_options.monotonicMs());
    armTick();
    if (m_retrying) {
        // Told with its first audio: a source that fails again before any (a sound server
        // still away) is one more failed retry, not a recording.
        m_quietRun = true;
    } else {
        emit logMessage(reason.isEmpty() ? tr("Recording started")
                                         : tr("Recording started (%1)").arg(reason));
        m_faultAtMs = -1;
    }
    m_retrying = false;
    return true;
}

void Recorder::stop(const QString &reason)
{
    if (!m_active)
        return;
    m_retryTimer.stop();
    if (m_recording) {
        if (currentFileLost())
            reportError(tr("Write failed: %1").arg(lostText()));
        halt(QString());
    }
    m_active = false;
    m_retrying = false;
    m_quietRun = false;
    m_faultAtMs = -1;
    reportRepeats();
    emit recordingChanged(false);
    emit elapsedChanged(0);
    emit levelChanged(-60.0, -60.0);
    emit logMessage(reason.isEmpty() ? tr("Recording stopped")
                                     : tr("Recording stopped (%1)").arg(reason));
    emit recordingStopped(reason);
}

void Recorder::halt(const QString &reason)
{
    if (!m_recording)
        return;
    m_tickTimer.stop();
    if (m_capture) {
        std::unique_ptr<AudioCapture> capture = std::move(m_capture);
        capture->stop();
        // A source that ends inside an outage need not say so.
        if (m_outage) {
            m_outage = false;
            emit outageEnded();
        }
        // The source may be inside one of its own signals (an error report): delete it later.
        capture->disconnect(this);
        capture.release()->deleteLater();
    }
    closeCurrentFile();
    // Files of earlier splits still finishing: wait, so everything is catalogued on return.
    finishPendingFiles();

    m_recording = false;
    if (!reason.isEmpty()) {
        emit elapsedChanged(0);
        emit levelChanged(-60.0, -60.0);
        emit logMessage(tr("Recording stopped (%1)").arg(reason));
    }
}

void Recorder::fault(const QString &error, const QString &reason, FaultSource source)
{
    reportError(error, source);
    const qint64 now = m_options.monotonicMs();
    // A retry that never got going ends as quietly as a failed start, and the gap runs on
    // from the first fault.
    const bool quiet = m_quietRun;
    m_quietRun = false;
    if (!quiet || m_faultAtMs < 0)
        m_faultAtMs = now;
    // A retry that never got going stays part of the gap of the fault before it.
    if (!quiet)
        emit faulted(error.isEmpty() ? m_lastErrorSource : source,
                     error.isEmpty() ? m_lastError : error);
    halt(quiet ? QString() : reason);
    if (!m_active)
        return;
    planRetry(m_ladder.fault(now));
}

void Recorder::planRetry(qint64 delayMs)
{
    if (!m_active)
        return;
    if (m_faultAtMs < 0)
        m_faultAtMs = m_options.monotonicMs();
    // A retry that failed as the one before is not announced again either.
    if (m_errorShown) {
        emit logMessage(
            delayMs <= 0 ? tr("Trying to record again now")
                         : tr("Trying to record again in %n second(s)", "", int(delayMs / 1000)));
    }
    m_retryTimer.start(int(delayMs));
}

void Recorder::retry()
{
    if (!m_active || m_recording)
        return;
    m_retrying = true;
    if (!attempt(m_startReason))
        planRetry(m_ladder.failedStart());
}

void Recorder::reportError(const QString &text, FaultSource source)
{
    if (text.isEmpty())
        return;
    m_lastError = text;
    m_lastErrorSource = source;
    int ended = 0;
    if (m_errors.admit(text, &ended)) {
        if (ended > 0)
            emit logMessage(tr("The last error occurred %n more time(s)", "", ended));
        m_errorShown = true;
        emit errorOccurred(text);
    } else {
        m_errorShown = false;
    }
}

void Recorder::reportRepeats()
{
    if (const int n = m_errors.takeRepeats(); n > 0)
        emit logMessage(tr("The last error occurred %n more time(s)", "", n));
    m_errorShown = true;
}

void Recorder::failWrite(const QString &why)
{
    fault(tr("Write failed: %1").arg(why), tr("write error"), FaultSource::Encoder);
}

bool Recorder::currentFileLost()
{
    if (m_current.path.isEmpty())
        return false;
    if (QFileInfo::exists(m_current.path)) {
        m_currentSeen = true;
        return false;
    }
    // ffmpeg creates its file only once audio arrives: until then only a vanished folder counts.
    return m_currentSeen || !QFileInfo::exists(QFileInfo(m_current.path).absolutePath());
}

QString Recorder::lostText() const
{
    return tr("%1 is no longer on disk").arg(QDir::toNativeSeparators(m_current.path));
}

qint64 Recorder::freeBytes(const QString &folder)
{
    // Not QStorageInfo: it reads and parses the whole mount table each time, five times a
    // second here, for as long as the program records.
    return freeDiskBytes(folder);
}

qint64 Recorder::reserveBytes() const
{
    // The catalogue is saved through a copy beside the old one.
    const qint64 catalogue = m_index ? QFileInfo(m_index->indexPath()).size() : 0;
    return kReserveBytes + catalogue;
}

QString Recorder::writeProblem()
{
    if (m_current.path.isEmpty())
        return QString();
    if (currentFileLost())
        return lostText();
    const qint64 free = freeBytes(QFileInfo(m_current.path).absolutePath());
    if (free >= 0 && free < reserveBytes())
        return tr("not enough free space left on the disk");
    return QString();
}

bool Recorder::makeFolder()
{
    const QString &folder = m_recordingConfig.folder;
    if (QDir().mkpath(folder))
        return true;
    reportError(tr("Cannot create the output folder: %1").arg(folder));
    return false;
}

bool Recorder::openNextFile(const QDateTime &time)
{
    const RecordingConfig &config = m_recordingConfig;
    // A folder removed since the last file (a drive plugged out and in) is made again.
    if (!makeFolder())
        return false;
    m_encoder.reset(m_options.createEncoder(config.encoder));

    // The name follows the writer actually built, not only the configured codec.
    const QString extension = extensionFor(*m_encoder);
    if (Encoder::needsFfmpeg(config.encoder.codec) && extension == QLatin1String("wav") &&
        !m_fallbackLogged) {
        m_fallbackLogged = true;
        emit logMessage(tr("ffmpeg was not found; recording to WAV instead."));
    }

    const QString path = filenaming::uniqueFreeName(config.folder, buildFileName(time), extension);
    if (!m_encoder->open(path, m_format)) {
        reportError(tr("Cannot start encoding: %1").arg(m_encoder->errorString()));
        m_encoder.reset();
        // The name was free, so what lies there is the failed writer's (a full disk takes the
        // file but not all its header): every retry would leave one more.
        if (QFileInfo(path).isFile())
            QFile::remove(path);
        return false;
    }

    m_current = RecordInfo();
    m_current.path = path;
    m_current.fileName = QFileInfo(path).fileName();
    m_current.start = time;
    m_current.inProgress = true;
    m_current.durationMs = 0;
    m_current.bytes = 0;
    m_framesWritten = 0;
    m_dataBytes = 0;
    m_currentSeen = QFileInfo::exists(path);
    setNextSplit(nextSplitTime(time));

    m_recordingConfig.serial = (m_recordingConfig.serial % 9999) + 1;
    emit serialChanged(m_recordingConfig.serial);

    emit fileStarted(path);
    emit fileBegun(path, m_format, m_timeline.frames());
    if (m_nextSplit.isValid() && !m_retrying)
        emit logMessage(tr("Recording %1 - %2")
                            .arg(time.toString(QStringLiteral("HH:mm")),
                                 m_nextSplit.toString(QStringLiteral("HH:mm"))));
    return true;
}

QString Recorder::extensionFor(const Encoder &encoder) const
{
    const QString ext = encoder.fileExtension();
    return ext.isEmpty() ? m_recordingConfig.fileExtension() : ext;
}

RecordInfo Recorder::takeCurrent()
{
    if (!m_current.path.isEmpty())
        emit fileEnded();
    RecordInfo info = m_current;
    info.inProgress = false;
    info.durationMs = m_format.sampleRate >= 1 ? m_framesWritten * 1000 / m_format.sampleRate : 0;
    m_current = RecordInfo();
    return info;
}

void Recorder::catalogue(RecordInfo info)
{
    if (info.path.isEmpty())
        return;
    info.bytes = QFileInfo(info.path).size();
    if (info.bytes == 0 || info.durationMs <= 0) {
        // Nothing of it on disk (removed with its folder or drive, a writer that died before
        // writing), or a header without audio (a start that failed): a record would point at
        // nothing, and every failed retry would leave one more.
        QFile::remove(info.path);
        return;
    }
    // A writer that was cut off, stalled or died keeps less than it was handed: the file
    // tells how much, and the catalogue never claims more than decodes from it.
    const qint64 onDisk = mediaDurationMs(info.path);
    if (onDisk > 0 && onDisk < info.durationMs)
        info.durationMs = onDisk;
    if (m_index)
        m_index->addOrUpdate(info);
    emit fileFinished(info);
}

void Recorder::closeCurrentFile()
{
    if (!m_encoder)
        return;
    m_encoder->close();
    const RecordInfo info = takeCurrent();
    m_encoder.reset();
    catalogue(info);
}

void Recorder::closeCurrentFileInBackground()
{
    if (!m_encoder)
        return;
    Encoder *encoder = m_encoder.get();
    m_closing.push_back(Closing{std::move(m_encoder), takeCurrent()});
    encoder->closeInBackground([this, encoder] { onBackgroundClosed(encoder); });
}

void Recorder::onBackgroundClosed(Encoder *encoder)
{
    const auto it = std::find_if(m_closing.begin(), m_closing.end(), [encoder](const Closing &c) {
        return c.encoder.get() == encoder;
    });
    if (it == m_closing.end() || it->info.path.isEmpty())
        return;
    RecordInfo info = it->info;
    it->info = RecordInfo(); // catalogued once, whichever way the writer finished
    catalogue(info);
    // The writer is still on the stack that called us: free it from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this, encoder] {
            m_closing.erase(
                std::remove_if(m_closing.begin(), m_closing.end(),
                               [encoder](const Closing &c) { return c.encoder.get() == encoder; }),
                m_closing.end());
        },
        Qt::QueuedConnection);
}

void Recorder::finishPendingFiles()
{
    // close() waits for each writer; one that reports back through its callback meanwhile is
    // catalogued there, the others here.
    for (Closing &c : m_closing) {
        c.encoder->close();
        if (!c.info.path.isEmpty()) {
            RecordInfo info = c.info;
            c.info = RecordInfo();
            catalogue(info);
        }
    }
    m_closing.clear();
}

bool Recorder::splitAt(const QDateTime &time)
{
    // A file gone from disk is a loss to report, not a file to close and catalogue.
    if (currentFileLost()) {
        failWrite(lostText());
        return false;
    }
    closeCurrentFileInBackground();
    if (!openNextFile(time)) {
        // The error is reported; the source stops with the recording and starts with the retry.
        fault(QString(), tr("split failed"), FaultSource::Encoder);
        return false;
    }
    return true;
}

void Recorder::onData(const QByteArray &pcmS16)
{
    if (!m_recording || pcmS16.isEmpty())
        return;
    if (m_quietRun) {
        m_quietRun = false;
        reportRepeats();
        emit logMessage(tr("Recording resumed after a gap of %1")
                            .arg(gapText(m_options.monotonicMs() - m_faultAtMs)));
        m_faultAtMs = -1;
    }
    emit audioReceived(pcmS16.size());
    m_analyzer->process(pcmS16);

    const int frameBytes = 2 * qMax(1, m_format.channels);
    const QDateTime now = m_options.clock();
    m_timeline.arrive(now.toMSecsSinceEpoch(), pcmS16.size() / frameBytes);
    qint64 offset = 0;
    qint64 passedAt = -1; // where in the block a passed-over split was taken
    while (offset < pcmS16.size()) {
        if (!m_encoder) {
            failWrite(tr("no encoder"));
            return;
        }
        qint64 chunk = pcmS16.size() - offset;
        if (m_nextSplit.isValid()) {
            // The new file begins with the frame of the split time: what precedes it in the
            // block still ends the old one.
            const qint64 at = m_timeline.offsetOf(m_nextSplitMs);
            // A split passed over (the clock stepped forward past it) is named when taken, and
            // taken once even when the next one is due as well.
            if (at == 0 || (at < 0 && passedAt != offset)) {
                if (at < 0)
                    passedAt = offset;
                if (!splitAt(at < 0 ? now : m_nextSplit))
                    return;
                continue;
            }
            if (at > 0)
                chunk = qMin(chunk, at * frameBytes);
        }
        const bool wav = extensionFor(*m_encoder) == QLatin1String("wav");
        if (wav && m_dataBytes + chunk > m_options.wavDataLimit) {
            // Continue in the next file exactly where this one is full, as at a split.
            chunk = (m_options.wavDataLimit - m_dataBytes) / frameBytes * frameBytes;
            if (chunk <= 0) {
                if (!splitAt(m_options.clock()))
                    return;
                continue;
            }
        }
        const QByteArray part =
            (offset == 0 && chunk == pcmS16.size()) ? pcmS16 : pcmS16.mid(offset, chunk);
        const qint64 before = m_encoder->bytesWritten();
        const qint64 at = m_timeline.frames();
        m_timeline.advance(part.size() / frameBytes);
        if (!m_encoder->write(part)) {
            // What a full disk still took of the block is in the file: count it.
            const qint64 taken = m_encoder->bytesWritten() - before;
            if (taken > 0 && taken < part.size()) {
                m_dataBytes += taken;
                m_framesWritten += taken / frameBytes;
                if (const qint64 whole = taken / frameBytes * frameBytes; whole > 0)
                    emit blockWritten(part.left(whole), at);
            }
            failWrite(m_encoder->errorString());
            return;
        }
        emit blockWritten(part, at);
        m_dataBytes += part.size();
        m_framesWritten += part.size() / frameBytes;
        m_uncheckedBytes += part.size();
        offset += part.size();
    }
    // Between two ticks a fast format could write the whole reserve away.
    if (m_uncheckedBytes >= kReserveBytes / 4) {
        m_uncheckedBytes = 0;
        const QString problem = writeProblem();
        if (!problem.isEmpty())
            failWrite(problem);
    }
}

void Recorder::onCaptureError(const QString &message)
{
    if (!m_recording) {
        // A source that fails inside start() reports here: that attempt's error.
        reportError(message, FaultSource::Capture);
        return;
    }
    fault(message, tr("capture error"), FaultSource::Capture);
}

void Recorder::onTick()
{
    if (m_recording) {
        checkClock(m_options.clock());
        m_uncheckedBytes = 0;
        const QString problem = writeProblem();
        if (!problem.isEmpty()) {
            failWrite(problem);
            return;
        }
    }
    emit elapsedChanged(m_recording && m_elapsed.isValid() ? m_elapsed.elapsed() : 0);
    if (m_recording)
        armTick();
}

void Recorder::armTick()
{
    const qint64 period = std::max(1, m_options.tickMs);
    const qint64 elapsed = m_elapsed.isValid() ? m_elapsed.elapsed() : 0;
    m_tickTimer.start(int(period - elapsed % period));
}

void Recorder::setNextSplit(const QDateTime &time)
{
    m_nextSplit = time;
    m_nextSplitMs = time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

void Recorder::checkClock(const QDateTime &now)
{
    const qint64 step = m_clockSteps.feed(now.toMSecsSinceEpoch(), m_options.monotonicMs());
    if (step == 0)
        return;
    emit logMessage(tr("The system clock changed by %1").arg(signedDuration(step)));
    emit clockStepped(now.addMSecs(-step), now);
    // The frames keep their place in time; the clock's reading of it moved.
    m_timeline.shift(step);
    // A split already due is taken with the next block. Aligned splits follow the new clock's
    // grid; unaligned ones keep their real-time spacing.
    if (m_nextSplit.isValid() && now < m_nextSplit)
        setNextSplit(m_recordingConfig.alignToClock ? nextSplitTime(now)
                                                    : m_nextSplit.addMSecs(step));
}

QDateTime Recorder::nextSplitTime(const QDateTime &time) const
{
    return filenaming::nextSplit(time, m_recordingConfig.splitMinutes,
                                 m_recordingConfig.alignToClock);
}

QString Recorder::buildFileName(const QDateTime &time) const
{
    return filenaming::expandTemplate(m_recordingConfig.fileTemplate, time,
                                      m_recordingConfig.serial);
}

QString Recorder::plannedExtension(Codec codec)
{
    // As the factory chooses: a built-in writer, else ffmpeg where it is needed and found,
    // else WAV.
    const bool written = Encoder::hasBuiltInWriter(codec) ||
                         (Encoder::needsFfmpeg(codec) && ffmpegprogram::available());
    return written ? codecInfo(codec).extension() : QStringLiteral("wav");
}

QString Recorder::previewFileName(const RecordingConfig &config, const QDateTime &time)
{
    return filenaming::expandTemplate(config.fileTemplate, time, config.serial) + QLatin1Char('.') +
           plannedExtension(config.encoder.codec);
}
