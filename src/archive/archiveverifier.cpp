/*
 * Checks the audio files of a folder against the hashes in its catalogue and reports what differs.
 * verify() first sorts the records into missing, unhashed and files to hash, then looks for stray
 * files, and only then does the slow hashing, with progress and cancellation. ArchiveVerifyRunner
 * runs this on a single pool thread and hands progress and the report back through queued calls.
 * Its running flag and the index are touched only outside the worker's own code, in start() and in
 * those queued calls.
 */
#include "archive/archiveverifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

#include "archive/archivehasher.h"
#include "archive/folderlisting.h"

bool VerifyReport::isClean() const
{
    // Unhashed files do not count against the result, as there is no stored hash they could
    // contradict.
    return changed.isEmpty() && missing.isEmpty() && stray.isEmpty() && unreadable.isEmpty() &&
           !cancelled;
}

QString VerifyReport::summary() const
{
    // Only files compared with a stored hash count as verified. With 3 matched, 1 changed and 1
    // missing, the untranslated line starts "Archive check: 4 file(s) verified, 1 changed, 1
    // missing".
    const int checked = matched + int(changed.size());
    QString line = ArchiveVerifier::tr("Archive check: %n file(s) verified", nullptr, checked);
    if (cancelled)
        line += QStringLiteral(", ") + ArchiveVerifier::tr("cancelled");
    const auto add = [&line](const QStringList &names, const QString &text) {
        if (!names.isEmpty())
            line += QStringLiteral(", ") + text;
    };
    add(changed, ArchiveVerifier::tr("%n changed", nullptr, int(changed.size())));
    add(missing, ArchiveVerifier::tr("%n missing", nullptr, int(missing.size())));
    add(stray, ArchiveVerifier::tr("%n not in the catalogue", nullptr, int(stray.size())));
    add(unreadable, ArchiveVerifier::tr("%n unreadable", nullptr, int(unreadable.size())));
    add(unhashed, ArchiveVerifier::tr("%n not yet hashed", nullptr, int(unhashed.size())));
    if (isClean())
        line += QStringLiteral(", ") + ArchiveVerifier::tr("all unaltered");
    return line;
}

VerifyReport ArchiveVerifier::verify(const QString &folder, const QList<RecordInfo> &records,
                                     const Options &options, const Progress &progress,
                                     const std::atomic_bool *cancel)
{
    VerifyReport report;
    const QDir dir(folder);
    const QSet<QString> skip(options.skip.cbegin(), options.skip.cend());

    struct Job
    {
        QString name;
        QString sha256;
        qint64 bytes;
    };
    std::vector<Job> jobs;
    QSet<QString> catalogued;
    VerifyProgress p;
    for (const RecordInfo &r : records) {
        // The first record of a name decides; later duplicates are ignored, so a file is hashed
        // and reported once.
        if (catalogued.contains(r.fileName))
            continue;
        // Noted before the checks below, so that a file still being written or missing from the
        // jobs is not mistaken for a stray one.
        catalogued.insert(r.fileName);
        if (r.inProgress || skip.contains(r.fileName))
            continue;
        const QFileInfo info(dir.filePath(r.fileName));
        if (!info.isFile()) {
            report.missing << r.fileName;
            continue;
        }
        if (r.sha256.isEmpty()) {
            // Listed even when it is about to be hashed, so the name can appear both here and in
            // report.computed.
            report.unhashed << r.fileName;
            if (!options.hashUnhashed)
                continue;
        }
        // Lower-cased because the comparison after hashing is case-sensitive.
        jobs.push_back({r.fileName, r.sha256.toLower(), info.size()});
        p.bytesTotal += info.size();
    }

    std::vector<FolderEntry> entries;
    listFolder(folder, &ArchiveIndex::isAudioName, entries);
    for (const FolderEntry &e : entries) {
        if (!catalogued.contains(e.name) && !skip.contains(e.name))
            report.stray << e.name;
    }
    report.stray.sort();

    p.filesTotal = int(jobs.size());
    // Announces the totals before the first file is read, and is the only call when there is
    // nothing to hash.
    if (progress)
        progress(p);
    for (const Job &job : jobs) {
        const archivehash::Result result =
            archivehash::hashFile(dir.filePath(job.name), cancel, [&](qint64 n) {
                p.bytesDone += n;
                if (progress)
                    progress(p);
            });
        report.bytes += result.bytes;
        // Tested before the result is judged, so a file cut short by the cancel is not listed as
        // unreadable or changed. Its bytes are already in the total, but the file itself is not
        // counted as done.
        if (cancel && cancel->load()) {
            report.cancelled = true;
            break;
        }
        ++p.filesDone;
        if (!result.ok()) {
            report.unreadable << job.name;
        } else if (job.sha256.isEmpty()) {
            // A first hash proves nothing about alteration, so it counts as neither matched nor
            // changed. The byte count goes along for the later store.
            report.computed.insert(job.name, result.sha256);
            report.computedBytes.insert(job.name, result.bytes);
        } else if (result.sha256 == job.sha256) {
            ++report.matched;
        } else {
            report.changed << job.name;
        }
        if (progress)
            progress(p);
    }
    return report;
}

VerifyReport ArchiveVerifier::verifyFolder(const QString &folder, const Options &options,
                                           const Progress &progress, const std::atomic_bool *cancel)
{
    QList<RecordInfo> records;
    QFile index(QDir(folder).filePath(QStringLiteral("records.json")));
    // If the catalogue cannot be opened the list stays empty, and the audio files found, apart
    // from skipped ones, are reported as stray.
    if (index.open(QIODevice::ReadOnly))
        records = ArchiveIndex::parseRecords(index.readAll(), folder);
    return verify(folder, records, options, progress, cancel);
}

ArchiveVerifyRunner::ArchiveVerifyRunner(ArchiveIndex *index, QObject *parent)
    : QObject(parent), m_index(index), m_cancel(std::make_shared<std::atomic_bool>(false))
{
    qRegisterMetaType<VerifyProgress>();
    qRegisterMetaType<VerifyReport>();
    m_pool.setMaxThreadCount(1);
}

ArchiveVerifyRunner::~ArchiveVerifyRunner()
{
    // Set before waiting, so the wait ends once the pass notices the flag instead of after the
    // whole folder.
    m_cancel->store(true);
    // The pass reaches `this` only through queued calls, which die with it.
    m_pool.waitForDone();
}

bool ArchiveVerifyRunner::start(const QString &folder, const ArchiveVerifier::Options &options)
{
    if (m_running)
        return false;
    m_running = true;
    // A fresh flag per pass keeps an earlier cancel() from stopping this one. The worker holds its
    // own reference, so the flag outlives a replacement of m_cancel.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    m_pool.start([this, folder, options, cancel] {
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        // Starts at -1 so that a pass without files, at 0 of 0, still counts as a new final state
        // and is sent.
        int lastFiles = -1;
        const auto onProgress = [&](const VerifyProgress &p) {
            // A bar needs no more than a few updates a second; the last file's always goes.
            const bool done = p.filesDone == p.filesTotal && p.filesDone != lastFiles;
            if (!done && sinceSignal.elapsed() < 100)
                return;
            sinceSignal.restart();
            lastFiles = p.filesDone;
            // The progress is copied into the call, since the worker goes on changing its own.
            QMetaObject::invokeMethod(
                this, [this, p] { emit progress(p); }, Qt::QueuedConnection);
        };
        const VerifyReport report =
            ArchiveVerifier::verifyFolder(folder, options, onProgress, cancel.get());
        QMetaObject::invokeMethod(
            this,
            [this, report] {
                // Cleared before finished() is emitted, so a slot connected to it can start the
                // next pass at once. Hashes computed before a cancel are stored as well.
                m_running = false;
                for (auto it = report.computed.cbegin(); it != report.computed.cend(); ++it)
                    archivehash::store(m_index, it.key(), it.value(),
                                       report.computedBytes.value(it.key()));
                emit finished(report);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Returns without waiting; finished() still follows. A flag set after the last file's check leaves
// the report not marked as cancelled.
void ArchiveVerifyRunner::cancel()
{
    m_cancel->store(true);
}
