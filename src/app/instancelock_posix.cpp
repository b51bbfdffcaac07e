/*
 * Picks a folder that only the current user can reach and takes the program's lock file in it.
 * take() asks lockfolder::choose() for the folder, which gathers lstat() facts and judges them
 * with two checks that touch no files themselves. A problem becomes a message through describe()
 * and ends in Refused; otherwise lockIn() goes for the file. m_folder is set in both cases,
 * m_error only on refusal, and the lock lasts as long as m_lock.
 */
#include "app/instancelock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lockfolder {

namespace {

constexpr uint kOwnerOnly = 0700;

// A path that cannot be examined, for whatever reason, comes back with exists false and the other
// fields zero.
Facts factsOf(const QByteArray &path)
{
    Facts facts;
    struct stat st
    {
    };
    // lstat: a link is judged as itself, never as what it points to.
    if (::lstat(path.constData(), &st) != 0)
        return facts;
    facts.exists = true;
    facts.isSymlink = S_ISLNK(st.st_mode);
    facts.isFolder = S_ISDIR(st.st_mode);
    facts.owner = uint(st.st_uid);
    // Drops the file type and the set-id and sticky bits: a sticky 01777 folder reads as 0777.
    facts.mode = uint(st.st_mode) & 0777;
    return facts;
}

// The umask may have taken bits the owner needs; set through a descriptor that was not
// reached by a link, in case the folder was swapped since it was made.
void setOwnerOnly(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fchmod(fd, kOwnerOnly);
    ::close(fd);
}

} // namespace

// Needs the exact mode: 0750 is turned down, and so is 0500, where the owner could not create the
// lock file.
bool runtimeFolderUsable(const Facts &facts, uint user)
{
    return facts.exists && !facts.isSymlink && facts.isFolder && facts.owner == user &&
           facts.mode == kOwnerOnly;
}

// The link test comes first because lstat() does not report a link as a folder, so it would
// otherwise be called NotFolder. Facts of a missing path also give NotFolder.
Problem privateFolderProblem(const Facts &facts, uint user)
{
    if (facts.isSymlink)
        return Problem::Symlink;
    if (!facts.isFolder)
        return Problem::NotFolder;
    if (facts.owner != user)
        return Problem::OtherOwner;
    // 0750 & 077 leaves 050, so that mode is refused; 0700 leaves 0 and passes.
    if (facts.mode & 077)
        return Problem::OpenToOthers;
    return Problem::None;
}

Choice choose(const QString &runtimeFolder, const QString &tempFolder)
{
    const uint user = uint(::geteuid());
    Choice choice;
    if (QDir::isAbsolutePath(runtimeFolder) &&
        runtimeFolderUsable(factsOf(QFile::encodeName(runtimeFolder)), user)) {
        choice.folder = QDir::cleanPath(runtimeFolder);
        return choice;
    }

    choice.folder =
        QDir::cleanPath(QDir(tempFolder).absoluteFilePath(QStringLiteral("corvelle-%1").arg(user)));
    const QByteArray path = QFile::encodeName(choice.folder);
    Facts facts = factsOf(path);
    if (!facts.exists) {
        if (::mkdir(path.constData(), kOwnerOnly) == 0) {
            setOwnerOnly(path);
        } else if (errno != EEXIST) { // EEXIST: another copy made it just now
            choice.problem = Problem::CannotMake;
            choice.detail = qt_error_string(errno);
            return choice;
        }
        // Looked at afresh even after a successful mkdir(): whoever made the folder, its present
        // type, owner and mode decide.
        facts = factsOf(path);
    }
    choice.problem = privateFolderProblem(facts, user);
    choice.mode = facts.mode;
    return choice;
}

} // namespace lockfolder

namespace {

QString describe(const lockfolder::Choice &choice)
{
    using lockfolder::Problem;
    const QString folder = QDir::toNativeSeparators(choice.folder);
    switch (choice.problem) {
    case Problem::None:
        break;
    case Problem::NotFolder:
        return InstanceLock::tr(
                   "Corvelle cannot start: %1 should be its lock folder, but is not a folder.")
            .arg(folder);
    case Problem::Symlink:
        return InstanceLock::tr("Corvelle cannot start: its lock folder %1 is a symbolic link.")
            .arg(folder);
    case Problem::OtherOwner:
        return InstanceLock::tr(
                   "Corvelle cannot start: its lock folder %1 belongs to another user.")
            .arg(folder);
    case Problem::OpenToOthers:
        // Three octal digits behind a fixed 0, so a mode of 493 prints as 0755 and 7 as 0007.
        return InstanceLock::tr("Corvelle cannot start: its lock folder %1 is open to other "
                                "users (mode %2, it must be 0700).")
            .arg(folder, QStringLiteral("0%1").arg(choice.mode, 3, 8, QLatin1Char('0')));
    case Problem::CannotMake:
        return InstanceLock::tr("Corvelle cannot start: its lock folder %1 cannot be made (%2).")
            .arg(folder, choice.detail);
    }
    return QString();
}

} // namespace

InstanceLock::InstanceLock() : InstanceLock(Options()) {}

InstanceLock::InstanceLock(Options options) : m_options(std::move(options)) {}

// Defined here, where QLockFile is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::take()
{
    const lockfolder::Choice choice =
        lockfolder::choose(m_options.runtimeFolder, m_options.tempFolder);
    m_folder = choice.folder;
    if (choice.problem != lockfolder::Problem::None) {
        m_error = describe(choice);
        return Outcome::Refused;
    }
    return lockIn(m_folder);
}

InstanceLock::Outcome InstanceLock::lockIn(const QString &folder)
{
    // Inside a folder only this user can write to: no one else can have put a link there.
    const QString path = QDir(folder).filePath(fileName(m_name));
    m_lock = std::make_unique<QLockFile>(path);
    // No age limit: a lock is stale only when its process is gone (a crashed copy).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(m_options.waitMs))
        return Outcome::Taken;
    // The wait ran out with the lock in another process's hands; other errors, such as a missing
    // permission, are a refusal.
    if (m_lock->error() == QLockFile::LockFailedError)
        return Outcome::AlreadyRunning;
    m_error = tr("Corvelle cannot start: its lock file %1 cannot be written.")
                  .arg(QDir::toNativeSeparators(path));
    return Outcome::Refused;
}
