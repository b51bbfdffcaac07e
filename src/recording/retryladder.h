#pragma once

#include <QString>

// When a recording that a fault ended is tried again: at once, then after 1, 2, 5, 10 and then
// every 30 s, back to "at once" after an attempt that recorded for a minute. A plain value fed
// a monotonic "now" in ms, so the recorder's tests need not wait. Not thread-safe.
class RetryLadder
{
public:
    // A recording that ran this long counts as healthy: the next fault starts the ladder anew.
    static constexpr qint64 kHealthyMs = 60000;

    // The recording (a first start or a retry) is running from `nowMs` on.
    void started(qint64 nowMs) { m_startedMs = nowMs; }
    // A fault at `nowMs`: the pause before the next attempt, in ms.
    qint64 fault(qint64 nowMs);
    // A start that failed at `nowMs`: the pause before the next attempt.
    qint64 failedStart() { return climb(); }
    // The operator stopped: the next fault starts at the bottom again.
    void reset();
    // Attempts since the last healthy recording.
    int attempts() const { return m_step; }

private:
    qint64 climb();

    int m_step = 0;
    qint64 m_startedMs = -1;
};

// Keeps the same error, repeated by every retry, from filling the log: the first of a run is
// shown, the repeats are counted, and the count is told when the run ends.
class RepeatedErrorFilter
{
public:
    // True when `text` is to be shown; false when it repeats the last error shown. A new
    // error ends the run of the last one: its repeats not shown go to `endedRepeats`.
    bool admit(const QString &text, int *endedRepeats = nullptr);
    // Ends the current run (recording again, stopped, another error): the repeats not shown,
    // then forgets them.
    int takeRepeats();

private:
    QString m_last;
    int m_repeats = 0;
};
