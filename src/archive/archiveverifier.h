#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

#include "archive/archiveindex.h"

struct VerifyProgress
{
    int filesDone = 0;
    int filesTotal = 0;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
};

// What a pass over the archive found. File names are inside the folder.
struct VerifyReport
{
    QStringList changed;    // catalogued with a hash that no longer matches the file
    QStringList missing;    // catalogued, not on disk
    QStringList stray;      // audio files on disk the catalogue does not hold
    QStringList unhashed;   // catalogued without a hash yet: nothing to compare with
    QStringList unreadable; // on disk, could not be read to the end
    int matched = 0;        // hash checked and equal
    qint64 bytes = 0;       // read in all
    // Hashes computed for the unhashed files, by name, for the caller to store.
    QHash<QString, QString> computed;
    QHash<QString, qint64> computedBytes;
    bool cancelled = false;

    // Nothing changed, missing, stray or unreadable (unhashed files are not a fault).
    bool isClean() const;
    // One line for the log.
    QString summary() const;
};

Q_DECLARE_METATYPE(VerifyProgress)
Q_DECLARE_METATYPE(VerifyReport)

struct VerifyOptions
{
    // Unhashed files are read and their hash returned in VerifyReport::computed.
    bool hashUnhashed = true;
    // Files being written (the recorder's current one, those still closing): neither checked
    // nor stray.
    QStringList skip;
};

// Re-reads every catalogued file of a folder and compares it with the hash in its record.
// Plain functions; blocking, reentrant, any thread (the runner below keeps them off the GUI
// thread).
class ArchiveVerifier
{
    Q_DECLARE_TR_FUNCTIONS(ArchiveVerifier)

public:
    using Options = VerifyOptions;
    using Progress = std::function<void(const VerifyProgress &)>;

    // The records as records.json holds them; `progress` is called after each chunk read.
    static VerifyReport verify(const QString &folder, const QList<RecordInfo> &records,
                               const Options &options, const Progress &progress = {},
                               const std::atomic_bool *cancel = nullptr);
    // Reads the folder's records.json, then verify().
    static VerifyReport verifyFolder(const QString &folder, const Options &options = {},
                                     const Progress &progress = {},
                                     const std::atomic_bool *cancel = nullptr);
};

// Runs ArchiveVerifier::verifyFolder on a thread of its own, with progress (at most about ten
// signals a second) and the result delivered on the thread it lives on (the GUI thread). With
// an index, the hashes of unhashed files are stored in their records at the end. The index is
// not owned and must outlive the runner. Destruction cancels and waits for the pass.
class ArchiveVerifyRunner : public QObject
{
    Q_OBJECT

public:
    explicit ArchiveVerifyRunner(ArchiveIndex *index = nullptr, QObject *parent = nullptr);
    ~ArchiveVerifyRunner() override;

    // False while a pass runs.
    bool start(const QString &folder, const ArchiveVerifier::Options &options = {});
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void progress(const VerifyProgress &progress);
    void finished(const VerifyReport &report);

private:
    ArchiveIndex *m_index = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QThreadPool m_pool;
    bool m_running = false;
};
