#pragma once

#include <functional>
#include <memory>

// A timer of the stream source. The program's run on QTimer; tests fire theirs by hand, so
// reconnection delays of half a minute cost them nothing. Used on the owner's thread only.
class StreamTimer
{
public:
    virtual ~StreamTimer() = default;

    // Single-shot timers fire once `ms` after the start, repeating ones every `ms` until
    // stopped. Starting an active timer starts it afresh.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Interval of the last start.
    virtual int interval() const = 0;

    // Called on each expiry; may stop or start this timer again.
    std::function<void()> timeout;
};

using StreamTimerFactory = std::function<std::unique_ptr<StreamTimer>(bool repeating)>;

// The program's timers, on QTimer.
std::unique_ptr<StreamTimer> makeQtStreamTimer(bool repeating);
