#include "archive/housekeeper.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "app/appsettings.h"
#include "archive/archiveindex.h"

namespace {

constexpr int kIntervalMs = 3600000;
constexpr int kFirstRunMs = 5000;

} // namespace

Housekeeper::Housekeeper(ArchiveIndex *index, QObject *parent, Clock clock, CurrentFile currentFile)
    : QObject(parent), m_index(index), m_clock(clock ? std::move(clock) : systemClock()),
      m_currentFile(std::move(currentFile)), m_timer(this)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Housekeeper::runNow);
    m_timer.start();
    QTimer::singleShot(kFirstRunMs, Qt::CoarseTimer, this, &Housekeeper::runNow);
}

void Housekeeper::setCurrentFile(CurrentFile currentFile)
{
    m_currentFile = std::move(currentFile);
}

void Housekeeper::runNow()
{
    const AppSettings *s = AppSettings::instance();
    if (!s->housekeepingEnabled || s->housekeepingDays <= 0 || !m_index)
        return;

    const QDateTime cutoff = m_clock().addDays(-s->housekeepingDays);
    const QString current = m_currentFile ? m_currentFile() : QString();
    const QFileInfo currentInfo(current);

    // A copy: the list must not change under the walk.
    const QList<RecordInfo> records = m_index->records();
    QStringList deleted;
    for (const RecordInfo &r : records) {
        if (r.inProgress || !r.start.isValid() || !(r.start < cutoff))
            continue;
        // Name first: a cheap test before the path comparison that follows the platform's rules.
        if (!current.isEmpty() &&
            r.fileName.compare(currentInfo.fileName(), Qt::CaseInsensitive) == 0 &&
            QFileInfo(r.path) == currentInfo)
            continue;
        // Missing, locked or read-only: stays listed and is tried again at the next pass.
        if (!QFile::remove(r.path))
            continue;
        deleted.append(r.path);
    }
    if (deleted.isEmpty())
        return;

    // One rewrite of records.json for the whole pass.
    m_index->removeRecords(deleted);
    emit logMessage(tr("Deleted %n old recording(s)", nullptr, int(deleted.size())));
    m_index->rescan();
}
