// The bytes a serial device sends in text mode, in whatever pieces the port delivers them.
#include "fuzzinput.h"

#include "triggers/serialtrigger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    ChunkSizes chunks(in.byte());
    QByteArray buffer;
    while (in.remaining() > 0) {
        buffer.append(in.bytes(chunks.next(512)));
        const QStringList lines = SerialTrigger::takeLines(buffer);
        for (const QString &line : lines) {
            FUZZ_CHECK(!line.isEmpty());
            FUZZ_CHECK(line == line.trimmed());
            FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
        }
        FUZZ_CHECK(!buffer.contains('\n'));
        FUZZ_CHECK(buffer.size() <= 4096);
    }
    return 0;
}
