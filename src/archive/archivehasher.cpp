/*
 * Computes a file's SHA-256 chunk by chunk and, through a one-thread pool, does so for queued
 * files off the caller's thread. A finished task posts its result back to the hasher's thread,
 * where the index record is updated before listeners are told. The pending count is touched only
 * on that side, so it needs no lock; the cancel flag is the state shared with the worker.
 */
#include "archive/archivehasher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include "archive/archiveindex.h"
#include "archive/sha256.h"

namespace archivehash {

Result hashFile(const QString &path, const std::atomic_bool *cancel,
                const std::function<void(qint64)> &onBytes)
{
    // On a cancel or a read error the hash stays empty, while bytes may already hold a partial
    // count. An empty file is a success with 0 bytes.
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    Sha256 hash;
    QByteArray chunk(int(kChunkBytes), Qt::Uninitialized);
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.error = QStringLiteral("cancelled");
            return result;
        }
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0) {
            result.error = file.errorString();
            return result;
        }
        if (n == 0)
            break;
        hash.addData(chunk.constData(), n);
        result.bytes += n;
        if (onBytes)
            onBytes(n);
    }
    result.sha256 = QString::fromLatin1(hash.result().toHex());
    return result;
}

bool store(ArchiveIndex *index, const QString &fileName, const QString &sha256, qint64 bytes)
{
    if (!index || sha256.isEmpty())
        return false;
    const QList<RecordInfo> &records = index->records();
    const auto it = std::find_if(records.cbegin(), records.cend(),
                                 [&](const RecordInfo &r) { return r.fileName == fileName; });
    // A record listed at 1000 bytes refuses a hash taken over 1200, since the two describe
    // different contents.
    if (it == records.cend() || it->bytes != bytes || it->inProgress)
        return false;
    // An unchanged hash returns early, because addOrUpdate() rewrites the whole catalogue and
    // emits changed().
    if (it->sha256 == sha256)
        return true;
    RecordInfo info = *it;
    info.sha256 = sha256;
    index->addOrUpdate(info);
    return true;
}

} // namespace archivehash

ArchiveHasher::ArchiveHasher(ArchiveIndex *index, QObject *parent)
    : QObject(parent), m_index(index), m_cancel(std::make_shared<std::atomic_bool>(false))
{
    // One file at a time: parallel reads of one disk are slower than one after another.
    m_pool.setMaxThreadCount(1);
}

ArchiveHasher::~ArchiveHasher()
{
    // The flag goes first, so the running read ends at its next chunk instead of at the end of the
    // file.
    m_cancel->store(true);
    m_pool.clear();
    // The task still running reaches `this` only through queued calls, which die with it.
    m_pool.waitForDone();
}

void ArchiveHasher::hash(const QString &path)
{
    ++m_pending;
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    m_pool.start([this, path, cancel] {
        const archivehash::Result result = archivehash::hashFile(path, cancel.get());
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            this, [this, path, result] { deliver(path, result); }, Qt::QueuedConnection);
    });
}

void ArchiveHasher::deliver(const QString &path, const archivehash::Result &result)
{
    // Counted down before the signals, so a slot reading pending() no longer sees this file.
    --m_pending;
    if (!result.ok()) {
        emit failed(path, result.error);
        return;
    }
    // The index may have moved to another folder while the file was read, and a file of the same
    // name there must not get this hash.
    if (m_index && QFileInfo(path).absolutePath() == QDir(m_index->folder()).absolutePath())
        archivehash::store(m_index, QFileInfo(path).fileName(), result.sha256, result.bytes);
    emit hashed(path, result.sha256, result.bytes);
}

bool ArchiveHasher::waitForIdle(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_pending > 0) {
        if (deadline.hasExpired())
            return false;
        // Short slices let finished results be delivered between waits; m_pending falls only in
        // deliver(), so waiting on the pool alone would never end the loop.
        m_pool.waitForDone(10);
        // Only the hashes' own results: whatever else the event loop would run meanwhile (a
        // schedule starting a recording again while the program ends) waits.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    return true;
}
