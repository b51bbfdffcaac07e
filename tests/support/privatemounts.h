#pragma once

// Mounts of a test process's own: tests that need a full, read-only or vanished volume mount a
// small tmpfs in a mount namespace that belongs to the test process alone, so the host's mounts
// are never touched. Enter it in main() before any thread exists (unshare needs one thread):
// a private mount namespace when running as root, otherwise an unprivileged user namespace
// with one.

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace privatemounts {

// "what: the system's text for errno".
inline QString errnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

inline bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Gives this process mounts of its own. Empty on success, else why not (tests then skip).
inline QString enter()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            return errnoText("unshare(CLONE_NEWNS)");
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return errnoText("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map",
                           QByteArray::number(0) + ' ' + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map",
                           QByteArray::number(0) + ' ' + QByteArray::number(gid) + " 1"))
            return errnoText("user namespace mapping");
    }
    // Nothing mounted here may reach the host's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return errnoText("mount --make-rprivate /");
    return QString();
}

} // namespace privatemounts
