// A file name found in the recordings folder, from which the start time is guessed.
#include "fuzzinput.h"

#include "archive/archiveindex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    useDaylightSavingZone();
    static const QDateTime fallback(QDate(2001, 2, 3), QTime(4, 5, 6));
    FuzzInput in(data, size);
    // Names reach the program as UTF-8 on Linux and UTF-16 on Windows.
    const bool wide = in.flag();
    const QByteArray raw = in.rest();
    const QString name =
        wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()),
                                  raw.size() / 2)
             : QString::fromUtf8(raw);
    const QDateTime start = ArchiveIndex::guessStartFromName(name, fallback);
    FUZZ_CHECK(start.isValid());
    if (start != fallback) {
        FUZZ_CHECK(start.date().year() >= 0 && start.date().year() <= 9999);
        FUZZ_CHECK(start.time().msec() == 0);
    }
    return 0;
}
