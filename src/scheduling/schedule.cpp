/*
 * Holds the week as one flat array of 168 bits that edits, queries and the text form all index the
 * same way. Edits ignore a day or hour out of range, and queries read it as unmarked. Time queries
 * turn a date-time into its bit, and the block search repeats that query hour by hour.
 */
#include "scheduling/schedule.h"

namespace {
// Registered once so queued connections and QVariant can carry a schedule.
[[maybe_unused]] const int kScheduleTypeId = qRegisterMetaType<Schedule>("Schedule");
} // namespace

Schedule::Schedule() : m_bits(kBits, false) {}

bool Schedule::isMarked(int day, int hour) const
{
    return inRange(day, hour) && m_bits.testBit(day * kHours + hour);
}

void Schedule::setMarked(int day, int hour, bool on)
{
    if (inRange(day, hour))
        m_bits.setBit(day * kHours + hour, on);
}

void Schedule::toggle(int day, int hour)
{
    if (inRange(day, hour))
        m_bits.toggleBit(day * kHours + hour);
}

void Schedule::clear()
{
    m_bits.fill(false);
}

void Schedule::fill()
{
    m_bits.fill(true);
}

void Schedule::setDay(int day, bool on)
{
    if (day < 0 || day >= kDays)
        return;
    // The end index is exclusive: day 1 fills bits 24 to 47.
    m_bits.fill(on, day * kHours, (day + 1) * kHours);
}

void Schedule::setHour(int hour, bool on)
{
    if (hour < 0 || hour >= kHours)
        return;
    for (int day = 0; day < kDays; ++day)
        m_bits.setBit(day * kHours + hour, on);
}

bool Schedule::isEmpty() const
{
    return m_bits.count(true) == 0;
}

bool Schedule::isFull() const
{
    return m_bits.count(true) == kBits;
}

bool Schedule::isActiveAt(const QDateTime &t) const
{
    if (!t.isValid())
        return false;
    // Qt numbers Monday 1 to Sunday 7, the bits start at 0.
    const int day = t.date().dayOfWeek() - 1;
    const int hour = t.time().hour();
    return isMarked(day, hour);
}

QDateTime Schedule::blockEnd(const QDateTime &t) const
{
    if (!isActiveAt(t))
        return QDateTime();
    QDateTime h = t;
    h.setTime(QTime(t.time().hour(), 0, 0));
    // With hours 8 and 9 marked, 08:30 starts at 08:00, passes 09:00 and returns 10:00. The bound
    // ends the search when every hour is marked.
    for (int i = 0; i < kBits; ++i) {
        const QDateTime n = h.addSecs(3600);
        if (!isActiveAt(n))
            return n;
        h = n;
    }
    return h.addSecs(3600);
}

QString Schedule::toString() const
{
    QString text(kBits, QLatin1Char('0'));
    for (int i = 0; i < kBits; ++i) {
        if (m_bits.testBit(i))
            text[i] = QLatin1Char('1');
    }
    return text;
}

Schedule Schedule::fromString(const QString &text)
{
    Schedule s;
    // Short text leaves the remaining hours unmarked; surplus characters are ignored.
    const int n = qMin<int>(text.size(), kBits);
    for (int i = 0; i < n; ++i)
        s.m_bits.setBit(i, text.at(i) == QLatin1Char('1'));
    return s;
}
