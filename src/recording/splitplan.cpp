#include "recording/splitplan.h"

#include <QTimeZone>

#include <limits>

namespace splitplan {
namespace {

constexpr qint64 kDayMs = qint64(24) * 60 * 60 * 1000;
// Zone changes within one split interval: never more than a few; the bound only guarantees an end.
constexpr int kMaxChanges = 32;

// The wall clock at one instant, in the caller's own representation (local time, a zone, an
// offset), so that what is read here is what the caller's clock shows.
struct Reading
{
    QDateTime at;
    QDate date;
    qint64 ms = 0; // into the day
    int offset = 0;
};

Reading readAt(const QDateTime &now, qint64 utcMs)
{
    Reading r;
    r.at = now.addMSecs(utcMs - now.toMSecsSinceEpoch());
    r.date = r.at.date();
    r.ms = r.at.time().msecsSinceStartOfDay();
    r.offset = r.at.offsetFromUtc();
    return r;
}

// The zone whose changes `now`'s wall clock follows; invalid for UTC and fixed offsets.
QTimeZone zoneOf(const QDateTime &now)
{
    switch (now.timeSpec()) {
    case Qt::LocalTime:
        // Asked for explicitly: a local-time QDateTime's own zone need not list its changes.
        return QTimeZone::systemTimeZone();
    case Qt::TimeZone:
        return now.timeZone();
    default:
        return QTimeZone();
    }
}

// The first instant in (lo, hi] whose offset differs from lo's; the offsets at lo and hi differ.
qint64 firstOffsetChange(const QDateTime &now, qint64 lo, qint64 hi)
{
    const int before = readAt(now, lo).offset;
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (readAt(now, mid).offset == before)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

QDateTime alignedSplit(const QDateTime &now, qint64 stepMs)
{
    const QTimeZone zone = zoneOf(now);
    const bool listed = zone.isValid() && zone.hasTransitions();
    qint64 t = now.toMSecsSinceEpoch();
    Reading w = readAt(now, t);
    for (int i = 0; i < kMaxChanges; ++i) {
        // The first grid point after w. Each day starts the grid afresh at midnight; where the
        // length does not divide the day, its last file ends on the old day's grid (00:02 for
        // 7 minutes), and the new day's grid takes over from there.
        qint64 gridMs = (w.ms / stepMs + 1) * stepMs;
        const qint64 days = gridMs / kDayMs;
        gridMs -= days * kDayMs;
        const QDate gridDate = w.date.addDays(days);
        // Until the next change the wall clock runs with real time.
        const qint64 candidate = t + days * kDayMs + gridMs - w.ms;
        qint64 change = std::numeric_limits<qint64>::max();
        if (listed) {
            const QDateTime next = zone.nextTransition(w.at).atUtc;
            if (next.isValid() && next.toMSecsSinceEpoch() > t)
                change = next.toMSecsSinceEpoch();
        }
        if (change > candidate) {
            Reading c = readAt(now, candidate);
            if (c.offset == w.offset)
                return c.at;
            // A change the zone data did not list (the C library's rules for TZ differing
            // from Qt's).
            change = firstOffsetChange(now, t, candidate);
        }

        const Reading after = readAt(now, change);
        const bool forward = after.offset > w.offset;
        const bool passed = gridDate < after.date || (gridDate == after.date && gridMs <= after.ms);
        // The clock lands on the grid, or jumps over a grid point it would have shown.
        if (after.ms % stepMs == 0 || (forward && passed))
            return after.at;
        t = change;
        w = after;
    }
    return w.at;
}

} // namespace

QDateTime nextSplit(const QDateTime &now, int minutes, bool alignToClock)
{
    if (minutes <= 0 || !now.isValid())
        return QDateTime();
    const qint64 stepMs = qint64(minutes) * 60 * 1000;
    if (alignToClock)
        return alignedSplit(now, stepMs);
    return now.addMSecs(stepMs);
}

} // namespace splitplan

qint64 ClockStepDetector::feed(qint64 wallUtcMs, qint64 monotonicMs)
{
    qint64 step = 0;
    if (m_valid) {
        const qint64 passed = monotonicMs - m_lastMonotonicMs;
        const qint64 drift = (wallUtcMs - m_lastWallMs) - passed;
        // NTP slews the wall clock by up to 500 ppm: over a long gap between readings that
        // adds up to more than the threshold without being a step.
        const qint64 allowed = m_thresholdMs + qAbs(passed) / 2000;
        if (drift > allowed || drift < -allowed)
            step = drift;
    }
    m_valid = true;
    m_lastWallMs = wallUtcMs;
    m_lastMonotonicMs = monotonicMs;
    return step;
}
