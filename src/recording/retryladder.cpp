/*
 * Picks the pause before the next recording attempt from a fixed table, and separately counts
 * repeats of one error text.
 */
#include "recording/retryladder.h"

#include <iterator>

namespace {
constexpr qint64 kStepsMs[] = {0, 1000, 2000, 5000, 10000, 30000};
} // namespace

qint64 RetryLadder::fault(qint64 nowMs)
{
    // Must be tested before the start time is cleared; with -1, no recording was running and the
    // climb goes on.
    if (m_startedMs >= 0 && nowMs - m_startedMs >= kHealthyMs)
        m_step = 0;
    m_startedMs = -1;
    return climb();
}

qint64 RetryLadder::climb()
{
    const int last = int(std::size(kStepsMs)) - 1;
    const qint64 delay = kStepsMs[m_step < last ? m_step : last];
    // The cap prevents overflow; later delays stay at the last entry.
    if (m_step < 1000000)
        ++m_step;
    return delay;
}

void RetryLadder::reset()
{
    m_step = 0;
    m_startedMs = -1;
}

bool RepeatedErrorFilter::admit(const QString &text, int *endedRepeats)
{
    if (endedRepeats)
        *endedRepeats = 0;
    if (!m_last.isNull() && text == m_last) {
        ++m_repeats;
        return false;
    }
    if (endedRepeats)
        *endedRepeats = m_repeats;
    m_last = text;
    m_repeats = 0;
    return true;
}

int RepeatedErrorFilter::takeRepeats()
{
    const int n = m_repeats;
    m_repeats = 0;
    m_last = QString();
    return n;
}
