#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Tells the service manager how the program is doing: ready, reloading, stopping, a status
// line, and the watchdog's "still alive". Under systemd (Type=notify) these are sd_notify
// messages to $NOTIFY_SOCKET; without a service manager, on Windows or in a build without
// libsystemd, every message goes nowhere and no watchdog is asked for.
//
// Used on the GUI thread only. The program owns its one notifier.
class ServiceNotifier
{
public:
    virtual ~ServiceNotifier() = default;

    // The platform's notifier (systemd where built with it, else one that does nothing).
    static std::unique_ptr<ServiceNotifier> create();

    // Sends "KEY=value" lines, newline-separated. False when nobody listens or it failed.
    virtual bool send(const QByteArray &state) = 0;
    // The interval within which the manager wants WATCHDOG=1, in microseconds; 0 for none.
    virtual qint64 watchdogUsec() const = 0;

    void ready(const QString &status) { send("READY=1\nSTATUS=" + status.toUtf8()); }
    // Before settings are read again; ready() when they apply.
    void reloading();
    void stopping(const QString &status) { send("STOPPING=1\nSTATUS=" + status.toUtf8()); }
    void status(const QString &status) { send("STATUS=" + status.toUtf8()); }
    void watchdog() { send("WATCHDOG=1"); }
};
