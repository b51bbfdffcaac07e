#pragma once

#include <QDateTime>

// When the recorder starts its next file. Plain functions and a small value class fed a "now",
// so that clock changes can be tried without waiting for them. Reentrant.
namespace splitplan {

// The next split strictly after `now`, in `now`'s time zone; invalid when `minutes` <= 0.
// Aligned splits lie on the local wall-clock grid (every `minutes` from local midnight, each
// day afresh): the first instant the wall clock shows a grid time, including the instant a
// clock change lands on one, or jumps forward over one. Unaligned splits lie `minutes` of real
// time after `now`. Local-time datetimes follow the process's TZ.
QDateTime nextSplit(const QDateTime &now, int minutes, bool alignToClock);

} // namespace splitplan

// Notices the wall clock being stepped (NTP, an operator) by comparing it with a monotonic
// clock. Zone changes (summer time) are not steps: the wall clock is read as UTC. Each reading
// is compared with the one before, so a slow drift is never a step. Not thread-safe: one
// reader, the recorder's thread.
class ClockStepDetector
{
public:
    static constexpr qint64 kDefaultThresholdMs = 3000;

    explicit ClockStepDetector(qint64 thresholdMs = kDefaultThresholdMs)
        : m_thresholdMs(thresholdMs < 0 ? 0 : thresholdMs)
    {
    }

    // Forgets the last reading (a new recording).
    void reset() { m_valid = false; }
    // Takes one reading of both clocks; returns how far the wall clock jumped since the last
    // one beyond the monotonic time passed, in ms (negative: back), or 0 when within the
    // threshold (widened by 500 ppm of the time passed, what NTP slews at most).
    qint64 feed(qint64 wallUtcMs, qint64 monotonicMs);

private:
    qint64 m_thresholdMs;
    bool m_valid = false;
    qint64 m_lastWallMs = 0;
    qint64 m_lastMonotonicMs = 0;
};
