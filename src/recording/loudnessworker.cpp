/*
 * Measures recordings on a low-priority thread so that the owner only queues work. The owner's
 * calls gather blocks into batches and post them to a LoudnessJob living on that thread, where
 * queued calls run in posting order: begin, blocks, end. The job's result is posted back to
 * onDone(), which emits the signals. The batch and the open flag belong to the owner's side, the
 * meter and current path to the job's.
 */
#include "recording/loudnessworker.h"

#include <algorithm>
#include <memory>

// The worker thread's side: one meter, fed in the order of the owner's calls.
class LoudnessJob : public QObject
{
public:
    explicit LoudnessJob(LoudnessWorker::Options options)
        : m_options(std::move(options)), m_meter(m_options.meter)
    {
    }

    void begin(const QString &path, const AudioFormat &format, qint64 startFrame)
    {
        m_path = path;
        m_measuring = m_meter.begin(format, startFrame);
    }

    // Blocks of a file whose format the meter refused are dropped here, and end() then returns an
    // invalid result without an error.
    void add(const QByteArray &pcm, qint64 frame)
    {
        if (m_measuring)
            m_meter.addBlock(pcm, frame);
    }

    // The result and the sidecar's error, or an invalid result when nothing was measured.
    std::pair<LoudnessResult, QString> end()
    {
        if (!m_measuring)
            return {};
        m_measuring = false;
        LoudnessResult result = m_meter.finish();
        QString error;
        if (result.valid) {
            const auto &write =
                m_options.writeSidecar ? m_options.writeSidecar : &LoudnessResult::writeSidecar;
            // onDone() recognises a failure by a non-empty error, so a writer that fails without a
            // message still needs some text.
            if (!write(m_path, result, &error) && error.isEmpty())
                error = QStringLiteral("?");
        }
        return {std::move(result), error};
    }

    QString path() const { return m_path; }

private:
    // Must stay declared before m_meter, which is constructed from m_options.meter.
    LoudnessWorker::Options m_options;
    LoudnessMeter m_meter;
    QString m_path;
    bool m_measuring = false;
};

LoudnessWorker::LoudnessWorker(QObject *parent) : LoudnessWorker(Options(), parent) {}

LoudnessWorker::LoudnessWorker(Options options, QObject *parent) : QObject(parent)
{
    qRegisterMetaType<LoudnessResult>();
    m_thread.setObjectName(QStringLiteral("loudness"));
    m_batchMs = std::max(0, options.batchMs);
    // Created without a parent, since Qt cannot move an object that has one to another thread; the
    // finished connection below deletes it instead.
    m_job = new LoudnessJob(std::move(options));
    m_job->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_job, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

LoudnessWorker::~LoudnessWorker()
{
    if (m_open)
        endFile();
    // Quit after everything already posted: the results stay unannounced, the sidecars do not.
    QThread *thread = &m_thread;
    QMetaObject::invokeMethod(
        m_job, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
}

void LoudnessWorker::beginFile(const QString &path, const AudioFormat &format, qint64 startFrame)
{
    if (m_open)
        endFile();
    m_open = true;
    // Batch size in bytes, at 2 bytes a sample: 1000 ms of 48000 Hz stereo gives 48000 frames, or
    // 192000 bytes. With m_batchMs at 0 the limit is 0 and each block is posted at once.
    m_batchLimit = qint64(m_batchMs) * std::max(1, format.sampleRate) / 1000 * 2 *
                   std::max(1, format.channels);
    LoudnessJob *job = m_job;
    QMetaObject::invokeMethod(
        m_job, [job, path, format, startFrame] { job->begin(path, format, startFrame); },
        Qt::QueuedConnection);
}

void LoudnessWorker::addBlock(const QByteArray &pcm, qint64 frame)
{
    if (!m_open || pcm.isEmpty())
        return;
    m_batch.append({pcm, frame});
    m_batchBytes += pcm.size();
    if (m_batchBytes >= m_batchLimit)
        flushBatch();
}

void LoudnessWorker::flushBatch()
{
    if (m_batch.isEmpty())
        return;
    LoudnessJob *job = m_job;
    QMetaObject::invokeMethod(
        m_job,
        [job, blocks = std::exchange(m_batch, {})] {
            for (const auto &[pcm, frame] : blocks)
                job->add(pcm, frame);
        },
        Qt::QueuedConnection);
    m_batchBytes = 0;
}

void LoudnessWorker::endFile()
{
    if (!m_open)
        return;
    // The last partial batch has to be queued ahead of the end call, or the file's tail would be
    // missing from the measurement.
    flushBatch();
    m_open = false;
    ++m_pending;
    LoudnessJob *job = m_job;
    LoudnessWorker *self = this;
    QMetaObject::invokeMethod(
        m_job,
        [job, self] {
            // Read on the worker thread, before a begin queued for the next file can replace the
            // path.
            const QString path = job->path();
            auto done = job->end();
            // The owner outlives the thread (its destructor waits for it); a result posted
            // while it is being destroyed goes with it.
            QMetaObject::invokeMethod(
                self,
                [self, path, result = std::move(done.first), error = done.second] {
                    self->onDone(path, result, error);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void LoudnessWorker::onDone(const QString &path, const LoudnessResult &result, const QString &error)
{
    // Drops for each ended file, even one that emits no signal. A failed sidecar write emits both
    // signals, as the measurement itself is still valid.
    --m_pending;
    if (!error.isEmpty())
        emit writeFailed(path, error);
    if (result.valid)
        emit finished(path, result);
}
