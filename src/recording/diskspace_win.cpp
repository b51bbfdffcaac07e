/*
 * Reads the free bytes through GetDiskFreeSpaceExW.
 */
#include "recording/diskspace.h"

#include <QDir>

#include <windows.h>

qint64 freeDiskBytes(const QString &folder)
{
    if (folder.isEmpty())
        return -1;
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    if (!GetDiskFreeSpaceExW(path.c_str(), &available, &total, nullptr) || total.QuadPart == 0)
        return -1;
    // This count honours per-user quotas, so it can be below the volume's total free space.
    return qint64(available.QuadPart);
}
