// The schedule's text form from the settings file, and the questions asked of it.
#include "fuzzinput.h"

#include "scheduling/schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    useDaylightSavingZone();
    FuzzInput in(data, size);
    // The remainder spans 400 × 366 days and is shifted to run from 170 × 366 days before the
    // epoch to 230 × 366 after it, roughly the years 1800 to 2200.
    const qint64 at = qint64(in.u64() % (qint64(400) * 366 * 86400 * 1000)) -
                      qint64(200) * 366 * 86400 * 1000 + qint64(30) * 366 * 86400 * 1000;
    const QString text = QString::fromUtf8(in.rest());

    const Schedule schedule = Schedule::fromString(text);
    const QString back = schedule.toString();
    FUZZ_CHECK(back.size() == Schedule::kBits);
    for (int i = 0; i < Schedule::kBits; ++i) {
        // A position past the end of the text counts as unmarked, and so does one holding anything
        // but '1'.
        const bool marked = i < text.size() && text.at(i) == QLatin1Char('1');
        FUZZ_CHECK(back.at(i) == (marked ? QLatin1Char('1') : QLatin1Char('0')));
        FUZZ_CHECK(schedule.isMarked(i / Schedule::kHours, i % Schedule::kHours) == marked);
    }
    FUZZ_CHECK(Schedule::fromString(back) == schedule);

    const QDateTime t = QDateTime::fromMSecsSinceEpoch(at);
    const QDateTime end = schedule.blockEnd(t);
    FUZZ_CHECK(end.isValid() == schedule.isActiveAt(t));
    if (end.isValid()) {
        FUZZ_CHECK(end > t);
        // A block ends at the first inactive moment. A full schedule has none, so its end may
        // still be active.
        FUZZ_CHECK(!schedule.isActiveAt(end) || schedule.isFull());
    }
    return 0;
}
