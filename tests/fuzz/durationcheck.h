#pragma once

#include "fuzzinput.h"

#include "archive/archiveindex.h"

#include <QFile>
#include <QTemporaryDir>

// The estimate from memory, and the same bytes read back from a file, which must agree.
inline void checkDuration(const uint8_t *data, size_t size, const QString &suffix)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 ms = ArchiveIndex::estimateDurationFromContent(content, suffix);
    FUZZ_CHECK(ms >= 0);

    // In memory where there is a memory file system: written once per input.
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? QStringLiteral("/dev/shm/corvelle-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/corvelle-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("input.") + suffix);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(content) == content.size());
    }
    FUZZ_CHECK(ArchiveIndex::estimateDurationMs(path) == ms);
}
