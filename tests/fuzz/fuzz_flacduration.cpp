// A .flac recording as found in the folder after a crash: its length is read from the container.
#include "containerduration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkContainer(data, size, &mediaduration::flacMs);
    return 0;
}
