#include "app/instancelock.h"

#include <QDir>
#include <QLockFile>

InstanceLock::InstanceLock() : InstanceLock(Options()) {}

InstanceLock::InstanceLock(Options options) : m_options(std::move(options)) {}

InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::take()
{
    // The temporary folder is the user's own here (in the profile), so the lock is per user.
    m_folder = m_options.tempFolder;
    return lockIn(m_folder);
}

InstanceLock::Outcome InstanceLock::lockIn(const QString &folder)
{
    const QString path = QDir(folder).filePath(fileName(m_name));
    m_lock = std::make_unique<QLockFile>(path);
    // No age limit: a lock is stale only when its process is gone (a crashed copy).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(m_options.waitMs))
        return Outcome::Taken;
    if (m_lock->error() == QLockFile::LockFailedError)
        return Outcome::AlreadyRunning;
    m_error = tr("Corvelle cannot start: its lock file %1 cannot be written.")
                  .arg(QDir::toNativeSeparators(path));
    return Outcome::Refused;
}
