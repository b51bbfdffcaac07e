#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "core/clock.h"

class Recorder;

// Automatic mode: keeps the recorder running during the marked hours of the weekly schedule
// (AppSettings::schedule, read afresh on every evaluation) and stopped outside them. Polls every
// 5 s rather than planning timers, so a state changed by anyone else is brought back too.
// A recording that fails is the recorder's to retry: it counts as running until stopped.
// GUI thread only.
class ScheduleController : public QObject
{
    Q_OBJECT

public:
    // The recorder is not owned. The first evaluation comes with the first timer tick.
    explicit ScheduleController(Recorder *recorder, QObject *parent = nullptr,
                                Clock clock = systemClock());

    bool autoMode() const { return m_autoMode; }
    void setAutoMode(bool on);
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
    bool m_autoMode = false;
    bool m_lastActive = false;
    bool m_evaluated = false;
};
