// A .wav file of the recordings folder: its length is estimated from the header and size, and
// measured from the samples it holds.
#include "containerduration.h"
#include "durationcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkDuration(data, size, QStringLiteral("wav"));
    checkContainer(data, size, &mediaduration::wavMs);
    return 0;
}
