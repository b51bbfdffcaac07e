#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class ArchiveIndex;

// SHA-256 of archived files: the evidence that a recording is what was written.
namespace archivehash {

constexpr qint64 kChunkBytes = 1024 * 1024;

struct Result
{
    QString sha256; // lower-case hex; empty when the file could not be read to its end
    qint64 bytes = 0;
    QString error;
    bool ok() const { return !sha256.isEmpty(); }
};

// Reads the file in chunks of kChunkBytes. `cancel` is polled between chunks; `onBytes` sees
// the bytes of each chunk read. Blocking; reentrant, any thread.
Result hashFile(const QString &path, const std::atomic_bool *cancel = nullptr,
                const std::function<void(qint64)> &onBytes = {});

// Stores the hash as the record's sha256 in the index, when the index holds a record of that
// name at that size (a file that grew or shrank since is left unhashed). GUI thread, as the
// index.
bool store(ArchiveIndex *index, const QString &fileName, const QString &sha256, qint64 bytes);

} // namespace archivehash

// Hashes files one after another on a thread of its own and delivers each result on the
// thread it lives on (the GUI thread). With an index, each hash is stored in the file's record.
// The index is not owned and must outlive the hasher. Destruction cancels the queue and waits
// for the file being read.
class ArchiveHasher : public QObject
{
    Q_OBJECT

public:
    explicit ArchiveHasher(ArchiveIndex *index = nullptr, QObject *parent = nullptr);
    ~ArchiveHasher() override;

    // Queues the file; hashed() or failed() follows.
    void hash(const QString &path);
    int pending() const { return m_pending; }
    // Waits until the queue is done and its results delivered (shutdown, tests); runs no other
    // event meanwhile.
    bool waitForIdle(int timeoutMs);

signals:
    void hashed(const QString &path, const QString &sha256, qint64 bytes);
    void failed(const QString &path, const QString &error);

private:
    void deliver(const QString &path, const archivehash::Result &result);

    ArchiveIndex *m_index = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QThreadPool m_pool;
    int m_pending = 0;
};
