#pragma once

#include <QDateTime>

#include <functional>

// "Now" for behaviour that depends on the wall clock (splits, schedules, retention). Engines
// take one at construction so tests can move time without waiting.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
