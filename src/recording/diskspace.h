#pragma once

#include <QString>

// Bytes a program may still write on the volume holding `folder`, or -1 when that cannot be
// told (no such folder, or a virtual file system without a size). One system call: the
// recorder asks several times a second while it writes. Any thread.
qint64 freeDiskBytes(const QString &folder);
