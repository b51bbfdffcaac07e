// A WAV file left unfinished, or anything else with the suffix: its size fields put right.
#include "fuzzinput.h"

#include "archive/wavrepair.h"

#include <QBuffer>

using wavrepair::Outcome;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray original(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray content = original;
    QBuffer device(&content);
    FUZZ_CHECK(device.open(QIODevice::ReadWrite));

    const wavrepair::Report seen = wavrepair::examine(device);
    FUZZ_CHECK(content == original);
    const wavrepair::Report done = wavrepair::repair(device);
    FUZZ_CHECK(content.size() == original.size());
    if (seen.outcome != Outcome::NeedsRepair) {
        FUZZ_CHECK(content == original);
        return 0;
    }
    FUZZ_CHECK(done.outcome == Outcome::Repaired);
    FUZZ_CHECK(done.dataOffset + done.dataBytes + done.trailingBytes <= done.fileSize);
    // Only the two size fields change, and once right they stay right.
    int changed = 0;
    for (qsizetype i = 0; i < content.size(); ++i)
        changed += content.at(i) != original.at(i);
    FUZZ_CHECK(changed <= 8);
    const wavrepair::Report again = wavrepair::examine(device);
    FUZZ_CHECK(again.outcome == Outcome::Intact);
    return 0;
}
