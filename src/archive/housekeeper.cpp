#include "archive/housekeeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <vector>

#include "archive/archiveindex.h"
#include "archive/coverageledger.h"
#include "archive/folderlisting.h"
#include "recording/loudnessmeter.h"

namespace {

constexpr int kIntervalMs = 3600000;
constexpr int kFirstRunMs = 5000;

} // namespace

Housekeeper::Housekeeper(ArchiveIndex *index, const RetentionConfig &config, QObject *parent,
                         Clock clock, CurrentFile currentFile)
    : QObject(parent), m_index(index), m_config(config),
      m_clock(clock ? std::move(clock) : systemClock()), m_currentFile(std::move(currentFile)),
      m_timer(this)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Housekeeper::runNow);
    m_timer.start();
    QTimer::singleShot(kFirstRunMs, Qt::CoarseTimer, this, &Housekeeper::runNow);
}

void Housekeeper::setConfig(const RetentionConfig &config)
{
    m_config = config;
}

void Housekeeper::setCurrentFile(CurrentFile currentFile)
{
    m_currentFile = std::move(currentFile);
}

namespace {

// A prune reads and rewrites the whole ledger (a year of it is many megabytes): it is done once
// a day of lines lies before the cutoff, not at every pass. Past the few lines a prune keeps
// to say what was going on at its cutoff, the lines are in time order.
bool ledgerPruneDue(const QString &path, const QDateTime &due)
{
    constexpr int kKeptLines = 8;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<LedgerEvent> events;
    for (int i = 0; i < kKeptLines && !file.atEnd(); ++i)
        events += CoverageLedger::parseEvents(file.readLine());
    return events.size() == kKeptLines && events.last().utcMs < due.toMSecsSinceEpoch();
}

} // namespace

void Housekeeper::runNow()
{
    if (!m_config.enabled || m_config.days <= 0 || !m_index)
        return;
    const QString folder = m_index->folder();
    if (folder.isEmpty())
        return;

    const QDateTime cutoff = m_clock().addDays(-m_config.days);
    // The account of the time goes with the recordings of it. Each line is written with an
    // append of its own, so the recorder's ledger follows the rewrite.
    if (CoverageLedger ledger(folder); ledgerPruneDue(ledger.path(), cutoff.addDays(-1)))
        ledger.pruneBefore(cutoff);
    const QString current = m_currentFile ? m_currentFile() : QString();
    const QFileInfo currentInfo(current);
    const QDir dir(folder);

    // Copies: the removal below changes the list.
    QList<RecordInfo> due;
    for (const RecordInfo &r : m_index->records()) {
        if (r.inProgress || !r.start.isValid() || !(r.start < cutoff) ||
            !ArchiveIndex::isAudioName(r.fileName))
            continue;
        // Name first: a cheap test before the path comparison that follows the platform's rules.
        if (!current.isEmpty() &&
            r.fileName.compare(currentInfo.fileName(), Qt::CaseInsensitive) == 0 &&
            QFileInfo(dir.filePath(r.fileName)) == currentInfo)
            continue;
        due.append(r);
    }
    if (due.isEmpty())
        return;

    // What the folder holds now, not what the catalogue last saw: a catalogue kept from an
    // earlier listing, or read from records.json while the folder could not be listed, may
    // name anything.
    std::vector<FolderEntry> listed;
    if (!listFolder(folder, &ArchiveIndex::isAudioName, listed)) {
        if (!m_listingFailed)
            emit logMessage(tr("Old recordings are not deleted: the folder %1 cannot be read")
                                .arg(QDir::toNativeSeparators(folder)));
        m_listingFailed = true;
        return;
    }
    m_listingFailed = false;
    QSet<QString> present;
    present.reserve(qsizetype(listed.size()));
    for (FolderEntry &e : listed)
        present.insert(std::move(e.name));

    QStringList deleted;
    for (const RecordInfo &r : std::as_const(due)) {
        if (!present.contains(r.fileName))
            continue;
        // The name inside the folder, never the record's path. A link goes, not its target.
        // Missing, locked or read-only: stays listed and is tried again at the next pass.
        if (!QFile::remove(dir.filePath(r.fileName)))
            continue;
        QFile::remove(dir.filePath(LoudnessResult::sidecarPath(r.fileName)));
        deleted.append(r.path);
    }
    if (deleted.isEmpty())
        return;

    // One rewrite of records.json for the whole pass.
    m_index->removeRecords(deleted);
    emit logMessage(tr("Deleted %n old recording(s)", nullptr, int(deleted.size())));
    m_index->rescan();
}
