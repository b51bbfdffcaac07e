#include "daemon/servicenotifier.h"

#include <ctime>

#include <systemd/sd-daemon.h>

namespace {

class SystemdNotifier final : public ServiceNotifier
{
public:
    SystemdNotifier()
    {
        // Asked once: the manager sets the interval when it starts the process.
        uint64_t usec = 0;
        if (sd_watchdog_enabled(0, &usec) > 0)
            m_watchdogUsec = qint64(usec);
    }

    // The environment is kept: every later message goes to the same socket.
    bool send(const QByteArray &state) override { return sd_notify(0, state.constData()) > 0; }
    qint64 watchdogUsec() const override { return m_watchdogUsec; }

private:
    qint64 m_watchdogUsec = 0;
};

} // namespace

std::unique_ptr<ServiceNotifier> ServiceNotifier::create()
{
    return std::make_unique<SystemdNotifier>();
}

void ServiceNotifier::reloading()
{
    // Newer managers (Type=notify-reload) want the time the reload began on the monotonic clock.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 usec = qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    send("RELOADING=1\nMONOTONIC_USEC=" + QByteArray::number(usec));
}
