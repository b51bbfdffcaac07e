/*
 * Runs one station under a service manager, from start to an orderly end. start() builds the
 * station and web interface and connects the signals that keep the log, the status line, the
 * stored serial and a count of audio bytes current. A timer then passes that count and the output
 * file's size to the health monitor, whose verdict decides whether the watchdog is fed. Once
 * quitInOrder() has set m_ending, further reload and quit requests return at once.
 */
#include "daemon/daemon.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

#include "app/appsettings.h"
#include "app/operatorlog.h"
#include "app/settingsfile.h"
#include "daemon/servicenotifier.h"
#include "recording/recorder.h"
#include "station/station.h"

#include "web/webinterface.h"

namespace {

// A stall shorter than this is an ordinary reconnect of a stream, never a reason to restart.
constexpr qint64 kMinStallMs = 10000;

} // namespace

Daemon::Daemon(AppSettings &settings, OperatorLog &log, std::unique_ptr<ServiceNotifier> notifier,
               QObject *parent)
    : QObject(parent), m_settings(settings), m_log(log), m_notifier(std::move(notifier))
{
    m_loadedSerial = m_settings.serial;
    m_monotonic.start();
    // The service manager's interval is the operator's tolerance: a station that has recorded
    // nothing for that long is fed no more, and restarted one interval later.
    const qint64 intervalMs = m_notifier->watchdogUsec() / 1000;
    HealthMonitor::Options health;
    // The floor applies to the limits, not to the tick: an interval of 4 s gives limits of 10000
    // ms but a tick every 2000 ms, while 30 s gives 30000 and 15000.
    health.captureStallMs = qMax(intervalMs, kMinStallMs);
    health.outputStallMs = qMax(intervalMs, kMinStallMs);
    m_health = HealthMonitor(health);
    if (intervalMs > 0) {
        // Half the interval leaves room for a late tick. The lower bound matters at 1 ms, where
        // the division gives 0 and the timer would fire on every pass of the event loop.
        m_watchdogTimer.setInterval(int(qMax<qint64>(1, intervalMs / 2)));
        connect(&m_watchdogTimer, &QTimer::timeout, this, &Daemon::feedWatchdog);
    }
}

Daemon::~Daemon()
{
    // The web interface was built on a reference to the station, so it goes first. Resetting both
    // here means a signal sent during their teardown still finds the other members alive.
    m_web.reset();
    m_station.reset();
}

void Daemon::applyWebDefault(AppSettings &settings)
{
    if (!settings.storeHasKey(QStringLiteral("web/enabled")))
        settings.webEnabled = true;
}

void Daemon::start()
{
    m_station = std::make_unique<Station>(m_settings);
    Station *station = m_station.get();
    connect(station, &Station::logMessage, this, [this](const QString &t) { logLine(t, false); });
    connect(station, &Station::errorOccurred, this, [this](const QString &t) { logLine(t, true); });
    // Kept in the store at once: the program saves no other setting of its own accord, so a
    // file edited by hand is never overwritten at exit.
    connect(station->recorder(), &Recorder::serialChanged, this, [this](int next) {
        // Moves along with the store, so a later reload does not take the program's own write for
        // an operator's edit.
        m_loadedSerial = next;
        const std::unique_ptr<QSettings> store = m_settings.openStore();
        settingsfile::prepareOwnerOnly(*store);
        store->setValue(QStringLiteral("output/serial"), next);
    });
    // Never reset between recordings: the health monitor only looks for a change in the count.
    connect(station->recorder(), &Recorder::audioReceived, this,
            [this](qint64 bytes) { m_audioBytes += bytes; });
    connect(station, &Station::recordingChanged, this, &Daemon::sendStatus);
    connect(station, &Station::fileStarted, this, &Daemon::sendStatus);

    logLine(m_settings.storeName().isEmpty()
                ? tr("Corvelle service started")
                : tr("Corvelle service started (settings %1)").arg(m_settings.storeName()),
            false);
    if (!m_log.isOpen())
        logLine(m_log.errorString(), true);
    if (const QString notice = m_settings.credentialNotice(); !notice.isEmpty())
        logLine(notice, false);

    WebInterface::Options webOptions;
    if (!m_settings.storeName().isEmpty())
        webOptions.stationName = m_settings.storeName();
    m_web = std::make_unique<WebInterface>(*station, webOptions);
    applyWeb();
    // Comes after the connections, so that whatever the station signals while starting is logged
    // and counted.
    station->start();
    // After the schedule's first decision, which the station posts for the event loop.
    QTimer::singleShot(0, this, [this] {
        m_notifier->ready(statusText());
        if (m_watchdogTimer.interval() > 0 && m_notifier->watchdogUsec() > 0) {
            // Feeds once immediately, as the timer's first tick is half an interval away.
            feedWatchdog();
            m_watchdogTimer.start();
        }
    });
}

void Daemon::reload()
{
    if (m_ending || !m_station)
        return;
    m_notifier->reloading();
    // Both values are taken before load() overwrites the settings. If the store still holds 7 as
    // last loaded while 9 is running, 9 is kept; if someone stored 20, 20 is used.
    const bool wasRecording = m_station->recorder()->isRecording();
    const int running = m_settings.serial;
    m_settings.load();
    applyWebDefault(m_settings);
    // The number in the store changed only if someone set it; else the running one goes on.
    if (m_settings.serial == m_loadedSerial)
        m_settings.serial = running;
    m_loadedSerial = m_settings.serial;
    m_station->applySettings(wasRecording);
    applyWeb();
    logLine(tr("Settings reloaded"), false);
    m_notifier->ready(statusText());
}

void Daemon::quitInOrder(const QString &cause)
{
    if (m_ending)
        return;
    // Set before the station stops, because the signals of that stop reach sendStatus(), which
    // would otherwise replace the "Stopping" status.
    m_ending = true;
    m_watchdogTimer.stop();
    logLine(tr("Exit requested (%1)").arg(cause), false);
    m_notifier->stopping(tr("Stopping"));
    if (m_station)
        m_station->stopForExit();
    m_web.reset();
    // Only asks the event loop to return; the station itself lives until the destructor.
    QCoreApplication::exit(0);
}

void Daemon::logLine(const QString &text, bool error)
{
    m_log.write(QDateTime::currentDateTime(),
                error ? OperatorLog::Level::Error : OperatorLog::Level::Info, text);
}

void Daemon::applyWeb()
{
    // Recording goes on without it; the interface logs where it listens.
    if (m_web && !m_web->apply())
        logLine(tr("The web interface cannot start: %1").arg(m_web->errorString()), true);
}

QString Daemon::statusText() const
{
    if (m_ending)
        return tr("Stopping");
    const Recorder *recorder = m_station ? m_station->recorder() : nullptr;
    if (!recorder || !recorder->isRecording())
        return m_settings.autoMode ? tr("Idle (automatic mode)") : tr("Idle");
    // Tested before the file name is used, since a recording waiting for its retry still counts as
    // recording.
    if (recorder->isRetrying())
        return tr("Recording, waiting for the source");
    return tr("Recording %1").arg(QFileInfo(recorder->currentFile()).fileName());
}

void Daemon::sendStatus()
{
    if (!m_ending)
        m_notifier->status(statusText());
}

void Daemon::feedWatchdog()
{
    // Needs no null check: the calls come from start() and from the timer it starts, both after
    // the station is built.
    const Recorder *recorder = m_station->recorder();
    HealthMonitor::Observation o;
    o.recording = recorder->isRecording();
    o.audioBytes = m_audioBytes;
    o.file = recorder->isWriting() ? recorder->currentFile() : QString();
    // A new QFileInfo on each tick reads the size afresh; a kept one could return its cached
    // value.
    o.fileBytes = o.file.isEmpty() ? 0 : QFileInfo(o.file).size();
    const HealthMonitor::State state = m_health.observe(m_monotonic.elapsed(), o);
    // Logs changes of state only, so a stall lasting many ticks gives one line.
    if (state != m_healthState) {
        m_healthState = state;
        const qint64 seconds = m_health.stalledMs() / 1000;
        switch (state) {
        case HealthMonitor::State::Healthy:
            logLine(tr("The station records again; the service watchdog is fed again"), false);
            sendStatus();
            break;
        case HealthMonitor::State::NoAudio:
            logLine(tr("No audio from the source for %1 s; the service watchdog is no longer fed")
                        .arg(seconds),
                    true);
            m_notifier->status(tr("No audio from the source"));
            break;
        case HealthMonitor::State::OutputStalled:
            logLine(tr("The recording's file has not grown for %1 s; the service watchdog is no "
                       "longer fed")
                        .arg(seconds),
                    true);
            m_notifier->status(tr("The recording's file does not grow"));
            break;
        }
    }
    // Withholding the message is what lets the manager's timer run out. With a 30 s interval and
    // audio last seen at the tick at 0 s, the tick at 30 s still feeds, since the limit must be
    // exceeded, and the one at 45 s is the first that does not.
    if (state == HealthMonitor::State::Healthy)
        m_notifier->watchdog();
}
