#pragma once

#include <QDateTime>
#include <QHash>

#include <limits>

// Epoch milliseconds of local times with one offset lookup per calendar day instead of one
// per value: a day whose midnight offset equals the next day's has one offset throughout
// (zones change at most once a day). Days with a change are converted value by value.
// One per pass over many values, on one thread.
class EpochConverter
{
public:
    qint64 toEpochMs(const QDateTime &t)
    {
        if (t.timeSpec() != Qt::LocalTime)
            return t.toMSecsSinceEpoch();
        const QDate date = t.date();
        const qint64 day = date.toJulianDay();
        auto it = m_dayOffsets.constFind(day);
        if (it == m_dayOffsets.constEnd()) {
            const qint64 offset = midnightOffset(date);
            it = m_dayOffsets.insert(day,
                                     offset == midnightOffset(date.addDays(1)) ? offset : kVarying);
        }
        if (it.value() == kVarying)
            return t.toMSecsSinceEpoch();
        return (day - kEpochDay) * kDayMs + t.time().msecsSinceStartOfDay() - it.value();
    }

private:
    static constexpr qint64 kVarying = std::numeric_limits<qint64>::min();
    static constexpr qint64 kDayMs = 86400000;
    static constexpr qint64 kEpochDay = 2440588; // Julian day of 1970-01-01

    // UTC offset in ms at the start of the day; kVarying when that moment does not exist.
    qint64 midnightOffset(const QDate &date)
    {
        const qint64 day = date.toJulianDay();
        auto it = m_midnights.constFind(day);
        if (it == m_midnights.constEnd()) {
            const QDateTime midnight(date, QTime(0, 0));
            it = m_midnights.insert(
                day, midnight.isValid() ? qint64(midnight.offsetFromUtc()) * 1000 : kVarying);
        }
        return it.value();
    }

    QHash<qint64, qint64> m_midnights;
    QHash<qint64, qint64> m_dayOffsets;
};
