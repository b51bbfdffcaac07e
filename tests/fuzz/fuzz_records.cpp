// records.json as found in a recordings folder: any bytes at all.
#include "fuzzinput.h"

#include "archive/archiveindex.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    useDaylightSavingZone();
    static const QString folder = QStringLiteral("/var/lib/corvelle/Log");
    static const QDir dir(folder);
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<RecordInfo> records = ArchiveIndex::parseRecords(json, folder);
    for (const RecordInfo &r : records) {
        FUZZ_CHECK(!r.fileName.isEmpty());
        FUZZ_CHECK(r.path == dir.filePath(r.fileName));
        FUZZ_CHECK(!r.inProgress);
        // A start read from the text is either unknown or in local time.
        FUZZ_CHECK(!r.start.isValid() || r.start.timeSpec() == Qt::LocalTime);
    }
    return 0;
}
