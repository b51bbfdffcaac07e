#include "recording/splitplan.h"

#include <QTimeZone>

namespace splitplan {

QDateTime nextSplit(const QDateTime &now, int minutes, bool alignToClock)
{
    if (minutes <= 0)
        return QDateTime();
    if (alignToClock) {
        const int m = now.time().hour() * 60 + now.time().minute();
        const int k = m / minutes;
        const QDateTime midnight = now.date().startOfDay(now.timeZone());
        return midnight.addSecs(qint64(k + 1) * minutes * 60);
    }
    return now.addSecs(qint64(minutes) * 60);
}

} // namespace splitplan

qint64 ClockStepDetector::feed(qint64 wallUtcMs, qint64 monotonicMs)
{
    qint64 step = 0;
    if (m_valid) {
        const qint64 drift = (wallUtcMs - m_lastWallMs) - (monotonicMs - m_lastMonotonicMs);
        if (drift > m_thresholdMs || drift < -m_thresholdMs)
            step = drift;
    }
    m_valid = true;
    m_lastWallMs = wallUtcMs;
    m_lastMonotonicMs = monotonicMs;
    return step;
}
