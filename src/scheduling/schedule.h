#pragma once

#include <QBitArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

// A week of 7 x 24 hours, each marked (record) or not. Bit index = day * 24 + hour,
// Monday = 0. Read against whatever date-time it is given; in practice local time.
// Plain value type, usable from any thread.
class Schedule
{
public:
    static constexpr int kDays = 7;
    static constexpr int kHours = 24;
    static constexpr int kBits = kDays * kHours;

    Schedule();

    bool isMarked(int day, int hour) const;
    void setMarked(int day, int hour, bool on);
    void toggle(int day, int hour);
    void clear();
    void fill();
    void setDay(int day, bool on);
    void setHour(int hour, bool on);

    bool isEmpty() const;
    bool isFull() const;

    bool isActiveAt(const QDateTime &t) const;
    // End of the run of marked hours containing t; invalid when t is not in a marked hour.
    QDateTime blockEnd(const QDateTime &t) const;

    QString toString() const;
    static Schedule fromString(const QString &text);

    bool operator==(const Schedule &other) const { return m_bits == other.m_bits; }
    bool operator!=(const Schedule &other) const { return !(*this == other); }

private:
    static bool inRange(int day, int hour) { return day >= 0 && day < kDays && hour >= 0 && hour < kHours; }

    QBitArray m_bits;
};

Q_DECLARE_METATYPE(Schedule)
