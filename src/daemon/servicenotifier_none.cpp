/*
 * Supplies a notifier that drops every message and reports a watchdog interval of 0, so Daemon
 * never starts its feeding timer.
 */
#include "daemon/servicenotifier.h"

namespace {

class NoServiceNotifier final : public ServiceNotifier
{
public:
    bool send(const QByteArray &) override { return false; }
    qint64 watchdogUsec() const override { return 0; }
};

} // namespace

std::unique_ptr<ServiceNotifier> ServiceNotifier::create()
{
    return std::make_unique<NoServiceNotifier>();
}

void ServiceNotifier::reloading()
{
    send("RELOADING=1");
}
