#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "core/clock.h"
#include "scheduling/scheduleconfig.h"

class Recorder;

// Automatic mode: keeps the recorder running during the marked hours of the weekly schedule
// and stopped outside them. Polls every 5 s rather than planning timers, so a state changed by
// anyone else is brought back too. The plan is a copy handed in by the owner, who hands in a new
// one when the operator edits it.
// A recording that fails is the recorder's to retry: it counts as running until stopped.
// GUI thread only.
class ScheduleController : public QObject
{
    Q_OBJECT

public:
    // The recorder is not owned. The first evaluation comes with the first timer tick.
    ScheduleController(Recorder *recorder, const ScheduleConfig &config, QObject *parent = nullptr,
                       Clock clock = systemClock());

    bool autoMode() const { return m_config.autoMode; }
    void setAutoMode(bool on);
    // A new plan applies from the next evaluation; the mode changes as setAutoMode does.
    void setConfig(const ScheduleConfig &config);
    const ScheduleConfig &config() const { return m_config; }
    // False only in automatic mode outside the marked hours: what other sources of a start
    // (the trigger) must respect.
    bool allowsRecordingAt(const QDateTime &now) const;
    // Forces a full decision now, e.g. after the schedule was edited.
    void refresh();

public slots:
    void evaluate();

signals:
    void logMessage(const QString &text);

private:
    Recorder *m_recorder = nullptr;
    Clock m_clock;
    QTimer m_timer;
    ScheduleConfig m_config;
    bool m_lastActive = false;
    bool m_evaluated = false;
};
