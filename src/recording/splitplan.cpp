#include "recording/splitplan.h"

#include <QTimeZone>

#include <limits>

namespace splitplan {
namespace {

constexpr qint64 kDayMs = qint64(24) * 60 * 60 * 1000;
// Zone changes within one split interval: never more than a few; the bound only guarantees an end.
constexpr int kMaxChanges = 32;

// A reading of the wall clock: the local date and the milliseconds into it.
struct Wall
{
    QDate date;
    qint64 ms = 0;
};

bool notAfter(const Wall &a, const Wall &b)
{
    return a.date < b.date || (a.date == b.date && a.ms <= b.ms);
}

// `now` moved to the instant `utcMs`, in `now`'s own representation (local time, a zone, an
// offset), so that the wall clock read here is the one the caller's clock shows.
QDateTime at(const QDateTime &now, qint64 utcMs)
{
    return now.addMSecs(utcMs - now.toMSecsSinceEpoch());
}

Wall wallAt(const QDateTime &now, qint64 utcMs)
{
    const QDateTime t = at(now, utcMs);
    return {t.date(), t.time().msecsSinceStartOfDay()};
}

int offsetAt(const QDateTime &now, qint64 utcMs)
{
    return at(now, utcMs).offsetFromUtc();
}

// The first grid point strictly after `w`; midnight is always one, so that each day starts the
// grid afresh.
Wall nextGridPoint(const Wall &w, qint64 stepMs)
{
    const qint64 ms = (w.ms / stepMs + 1) * stepMs;
    if (ms >= kDayMs)
        return {w.date.addDays(1), 0};
    return {w.date, ms};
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
    const int before = offsetAt(now, lo);
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (offsetAt(now, mid) == before)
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
    Wall w = wallAt(now, t);
    for (int i = 0; i < kMaxChanges; ++i) {
        const Wall g = nextGridPoint(w, stepMs);
        // Until the next change the wall clock runs with real time.
        const qint64 candidate = t + (g.date == w.date ? g.ms : kDayMs) - w.ms;
        qint64 change = std::numeric_limits<qint64>::max();
        if (listed) {
            const QDateTime next =
                zone.nextTransition(QDateTime::fromMSecsSinceEpoch(t, QTimeZone::utc())).atUtc;
            if (next.isValid() && next.toMSecsSinceEpoch() > t)
                change = next.toMSecsSinceEpoch();
        }
        // A change the zone data did not list (the C library's rules for TZ differing from Qt's).
        if (change > candidate && offsetAt(now, candidate) != offsetAt(now, t))
            change = firstOffsetChange(now, t, candidate);
        if (change > candidate)
            return at(now, candidate);

        const Wall after = wallAt(now, change);
        const bool forward = offsetAt(now, change) > offsetAt(now, t);
        // The clock lands on the grid, or jumps over a grid point it would have shown.
        if (after.ms % stepMs == 0 || (forward && notAfter(g, after)))
            return at(now, change);
        t = change;
        w = after;
    }
    return at(now, t);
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
