#pragma once

#include "fuzzinput.h"

#include "archive/mediaduration.h"

#include <QBuffer>

// A recording of a compressed format, whole or cut off anywhere, measured from memory.
inline void checkContainer(const uint8_t *data, size_t size, qint64 (*measure)(QIODevice &))
{
    QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&content);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    const qint64 ms = measure(device);
    FUZZ_CHECK(ms >= 0);
    // Reading only: the same bytes give the same length again.
    FUZZ_CHECK(device.seek(0));
    FUZZ_CHECK(measure(device) == ms);
}
