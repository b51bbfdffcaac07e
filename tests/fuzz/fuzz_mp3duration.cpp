// A .mp3 file of the recordings folder: its length is estimated from the first frame header,
// and measured from its whole frames.
#include "containerduration.h"
#include "durationcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkDuration(data, size, QStringLiteral("mp3"));
    checkContainer(data, size, &mediaduration::mp3Ms);
    return 0;
}
