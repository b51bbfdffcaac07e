#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "daemon/healthmonitor.h"

class AppSettings;
class OperatorLog;
class ServiceNotifier;
class Station;
class WebInterface;

// corvelled's running part: the station over the loaded settings, the web interface over it,
// the event log, the service manager's notifications and its watchdog. Reloads the settings on
// request (a running recording continues in a new file) and ends in order.
//
// GUI thread only. The settings and the log are not owned and outlive the object; the station,
// the web interface and the notifier are owned and go with it, the web interface first.
class Daemon : public QObject
{
    Q_OBJECT

public:
    Daemon(AppSettings &settings, OperatorLog &log, std::unique_ptr<ServiceNotifier> notifier,
           QObject *parent = nullptr);
    ~Daemon() override;

    // Builds and starts everything; READY follows once the schedule's first decision is taken.
    void start();

    // "web/enabled" absent from the store means on here (the desktop program reads it as off).
    static void applyWebDefault(AppSettings &settings);

public slots:
    // Reads the settings again and applies them, as the settings dialog's OK does.
    void reload();
    // Stops the recording (reason "exit", its file catalogued), then the web interface, then
    // ends the event loop with 0. `cause` names the request in the log. Once only.
    void quitInOrder(const QString &cause);

private:
    void logLine(const QString &text, bool error);
    void applyWeb();
    QString statusText() const;
    void sendStatus();
    void feedWatchdog();

    AppSettings &m_settings;
    OperatorLog &m_log;
    std::unique_ptr<ServiceNotifier> m_notifier;
    std::unique_ptr<Station> m_station;
    std::unique_ptr<WebInterface> m_web;
    // The serial the store held at the last load: a reload that finds it unchanged keeps the
    // running one.
    int m_loadedSerial = 0;
    qint64 m_audioBytes = 0;
    HealthMonitor m_health;
    HealthMonitor::State m_healthState = HealthMonitor::State::Healthy;
    QTimer m_watchdogTimer;
    QElapsedTimer m_monotonic;
    bool m_ending = false;
};
