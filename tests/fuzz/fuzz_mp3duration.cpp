// A .mp3 file of the recordings folder: its length is estimated from the first frame header.
#include "durationcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkDuration(data, size, QStringLiteral("mp3"));
    return 0;
}
