#include "station/evidence.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "archive/archivehasher.h"
#include "archive/archiveindex.h"
#include "recording/recorder.h"

namespace {

LoudnessWorker::Options loudnessOptions(LoudnessWorker::Options options, const Recorder *recorder)
{
    // Silence in the sidecar means what the recorder's alarm means.
    const RecordingConfig &config = recorder->recordingConfig();
    options.meter.silenceLufs = config.silenceThresholdDb;
    options.meter.silenceSeconds = config.silenceSeconds;
    return options;
}

} // namespace

ArchiveEvidence::ArchiveEvidence(Recorder *recorder, ArchiveIndex *index, QObject *parent)
    : ArchiveEvidence(recorder, index, Options(), parent)
{
}

ArchiveEvidence::ArchiveEvidence(Recorder *recorder, ArchiveIndex *index, Options options,
                                 QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_recorder(recorder),
      m_ledger(index ? index->folder() : QString(), m_options.ledger),
      m_hasher(std::make_unique<ArchiveHasher>(index)),
      m_loudness(std::make_unique<LoudnessWorker>(loudnessOptions(m_options.loudness, recorder)))
{
    if (!m_options.clock)
        m_options.clock = systemClock();

    // The recorder's own timer stops while it waits for a retry: the ledger's heartbeats must
    // not, or a long retry would read as a program that was not running.
    m_heartbeat.setTimerType(Qt::CoarseTimer);
    connect(&m_heartbeat, &QTimer::timeout, this, &ArchiveEvidence::heartbeat);
    if (m_options.heartbeatCheckMs > 0)
        m_heartbeat.setInterval(m_options.heartbeatCheckMs);

    connect(recorder, &Recorder::recordingStarted, this, [this](const QString &reason) {
        m_ledger.recordingStarted(m_options.clock(), reason);
        if (m_options.heartbeatCheckMs > 0)
            m_heartbeat.start();
    });
    connect(recorder, &Recorder::recordingStopped, this, [this](const QString &reason) {
        m_heartbeat.stop();
        const StopCause cause = causeOf(reason);
        m_ledger.recordingStopped(m_options.clock(), cause);
        // The program ends next, and the hasher's queue with it: the last file is hashed first.
        if (cause == StopCause::Shutdown && m_options.exitHashWaitMs > 0)
            m_hasher->waitForIdle(m_options.exitHashWaitMs);
    });
    connect(recorder, &Recorder::fileStarted, this, [this](const QString &path) {
        // A split is taken with the block that reaches past it: the file begins at the split.
        const QDateTime start = m_recorder->currentRecord().start;
        m_ledger.fileOpened(start.isValid() ? start : m_options.clock(),
                            QFileInfo(path).fileName());
    });
    connect(recorder, &Recorder::faulted, this, [this](FaultSource source, const QString &text) {
        m_ledger.fault(m_options.clock(), source, text);
    });
    connect(recorder, &Recorder::clockStepped, this,
            [this](const QDateTime &oldTime, const QDateTime &newTime) {
                m_ledger.clockStepped(oldTime, newTime);
            });
    connect(recorder, &Recorder::outageBegan, this,
            [this](const QString &text) { m_ledger.outageBegan(m_options.clock(), text); });
    connect(recorder, &Recorder::outageEnded, this,
            [this] { m_ledger.outageEnded(m_options.clock()); });
    // Catalogued before the signal: the hash finds the record to go into.
    connect(recorder, &Recorder::fileFinished, this,
            [this](const RecordInfo &info) { m_hasher->hash(info.path); });

    LoudnessWorker *loudness = m_loudness.get();
    connect(recorder, &Recorder::fileBegun, loudness, &LoudnessWorker::beginFile);
    connect(recorder, &Recorder::blockWritten, loudness, &LoudnessWorker::addBlock);
    connect(recorder, &Recorder::fileEnded, loudness, &LoudnessWorker::endFile);
}

ArchiveEvidence::~ArchiveEvidence() = default;

void ArchiveEvidence::setFolder(const QString &folder)
{
    m_ledger.setFolder(folder);
}

void ArchiveEvidence::programStarted()
{
    // A new installation's folder is made by the first recording: the start belongs in it.
    if (!m_ledger.folder().isEmpty())
        QDir().mkpath(m_ledger.folder());
    m_ledger.programStarted(m_options.clock());
}

void ArchiveEvidence::heartbeat()
{
    if (m_recorder && m_recorder->isRecording())
        m_ledger.tick(m_options.clock());
}

bool ArchiveEvidence::waitForIdle(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Loudness results come back through the event loop; the hasher waits by itself.
    while (m_loudness->pendingFiles() > 0) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return m_hasher->waitForIdle(int(qMax<qint64>(0, deadline.remainingTime())));
}

StopCause ArchiveEvidence::causeOf(const QString &reason)
{
    // The texts the deciders give stop(), translated as they translate them.
    if (reason == QCoreApplication::translate("ScheduleController", "scheduler"))
        return StopCause::Schedule;
    if (reason == QCoreApplication::translate("TriggerController", "trigger"))
        return StopCause::Trigger;
    if (reason == QCoreApplication::translate("Station", "exit") ||
        reason == QCoreApplication::translate("Recorder", "Shutdown"))
        return StopCause::Shutdown;
    return StopCause::Operator;
}
