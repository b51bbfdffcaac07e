#include "app/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <unistd.h>

namespace settingsfile {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

void prepareOwnerOnly(const QSettings &store)
{
    const QString path = store.fileName();
    if (path.isEmpty() || QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The atomic rewrite keeps the rights of the file it replaces, so an empty owner-only file
    // here means the settings are never readable by others, not even for a moment.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

void restrictToOwner(const QSettings &store)
{
    const QString path = store.fileName();
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::setPermissions(path, kOwnerOnly);
}

} // namespace settingsfile
