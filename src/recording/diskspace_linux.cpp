/*
 * Works out the free bytes from statvfs block counts.
 */
#include "recording/diskspace.h"

#include <QFile>

#include <sys/statvfs.h>

qint64 freeDiskBytes(const QString &folder)
{
    struct statvfs volume {};
    if (folder.isEmpty() || statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return -1;
    if (volume.f_blocks == 0)
        return -1;
    // f_bavail leaves out blocks reserved for root, and f_frsize is its unit.
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}
