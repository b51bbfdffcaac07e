#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "core/clock.h"
#include "triggers/triggerconfig.h"

class Recorder;
class TriggerSource;

// Turns the on/off reports of the configured trigger source into starting and stopping the
// recorder (reason "trigger"), holding "on" for the run-on time (holdSeconds) after a release.
// Where the schedule forbids recording (automatic mode outside the marked hours, as the
// recordingAllowed seam says) a trigger never records. Owns the one active source and
// rebuilds it on reload(). GUI thread only.
class TriggerController : public QObject
{
    Q_OBJECT

public:
    // Builds a new, not yet started source for the configuration with the given parent, or
    // null for none. The program uses triggerfactory::create; tests give their own.
    using SourceFactory = std::function<TriggerSource *(const TriggerConfig &, QObject *parent)>;
    // Whether a recording may run at that moment. The owner asks its schedule controller.
    using RecordingAllowed = std::function<bool(const QDateTime &now)>;

    // Seams; the defaults are the system clock, triggerfactory::create and "always allowed".
    struct Options
    {
        Clock clock;
        SourceFactory createSource;
        RecordingAllowed recordingAllowed;
    };

    // The recorder is not owned. Builds and starts the configured source at once; what that
    // logs is emitted again from the event loop, so connections made right after
    // construction see it.
    TriggerController(Recorder *recorder, const TriggerConfig &config, QObject *parent = nullptr);
    TriggerController(Recorder *recorder, const TriggerConfig &config, Options options,
                      QObject *parent = nullptr);
    ~TriggerController() override;

    bool hasSource() const { return m_source != nullptr; }
    // On, including the run-on time.
    bool isActive() const { return m_active; }
    const TriggerConfig &config() const { return m_config; }

    // Rebuilds the source for a new configuration. Leaves a running recording alone and the
    // state off, without emitting triggerStateChanged.
    void reload(const TriggerConfig &config);
    // Applies the current state to the recorder.
    void evaluate();

signals:
    void logMessage(const QString &text);
    void triggerStateChanged(bool on);

private slots:
    void onTriggeredOn();
    void onTriggeredOff();
    void onHoldElapsed();

private:
    void rebuildSource();
    void log(const QString &text);

    QPointer<Recorder> m_recorder;     // not owned; may go before this controller
    TriggerSource *m_source = nullptr; // child
    QTimer m_holdTimer;
    bool m_active = false;
    TriggerConfig m_config;
    Options m_options;
    // Lines logged while the constructor runs, before anyone can be connected.
    bool m_constructing = true;
    QStringList m_earlyLog;
};
