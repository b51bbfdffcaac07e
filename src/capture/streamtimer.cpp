/*
 * Puts the stream source's timers on QTimer. An expiry goes to whatever callback the owner has set
 * by then, and to nobody while none is set.
 */
#include "capture/streamtimer.h"

#include <QTimer>

namespace {

class QtStreamTimer : public StreamTimer
{
public:
    explicit QtStreamTimer(bool repeating)
    {
        m_timer.setSingleShot(!repeating);
        // A reconnection 30 s away may be a few milliseconds late, but not seconds.
        m_timer.setTimerType(Qt::PreciseTimer);
        // The connection belongs to m_timer, a member, so it ends together with this object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (timeout)
                timeout();
        });
    }

    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<StreamTimer> makeQtStreamTimer(bool repeating)
{
    return std::make_unique<QtStreamTimer>(repeating);
}
