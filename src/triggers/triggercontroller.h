#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "core/clock.h"

class Recorder;
class TriggerSource;

// Turns the on/off reports of the configured trigger source into starting and stopping the
// recorder (reason "trigger"), holding "on" for the run-on time (trigger/holdSeconds) after a
// release. In automatic mode a trigger never records outside the marked hours of the schedule.
// Owns the one active source and rebuilds it on reload(). GUI thread only.
class TriggerController : public QObject
{
    Q_OBJECT

public:
    // Builds a new, not yet started source with the given parent, or null for none. The
    // program uses triggerfactory::create; tests give their own.
    using SourceFactory = std::function<TriggerSource *(QObject *parent)>;

    // The recorder is not owned. Builds and starts the configured source at once; what that
    // logs is emitted again from the event loop, so connections made right after
    // construction see it.
    explicit TriggerController(Recorder *recorder, QObject *parent = nullptr,
                               Clock clock = systemClock(), SourceFactory createSource = {});
    ~TriggerController() override;

    bool hasSource() const { return m_source != nullptr; }
    // On, including the run-on time.
    bool isActive() const { return m_active; }

    // Rebuilds the source from the settings. Leaves a running recording alone and the state
    // off, without emitting triggerStateChanged.
    void reload();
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
    void log(const QString &text);

    QPointer<Recorder> m_recorder;     // not owned; may go before this controller
    TriggerSource *m_source = nullptr; // child
    QTimer m_holdTimer;
    bool m_active = false;
    Clock m_clock;
    SourceFactory m_createSource;
    // Lines logged while the constructor runs, before anyone can be connected.
    bool m_constructing = true;
    QStringList m_earlyLog;
};
