#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/clock.h"

class Recorder;

// Automatic mode: keeps the recorder running during the marked hours of the weekly schedule
// (AppSettings::schedule, read afresh on every evaluation) and stopped outside them. Polls every
// 5 s rather than planning timers, so a state changed by anyone else is brought back too.
// After the recorder failed (it reported an error) the next start waits kRetryMs, and a retry
// leaves the failure's report to the recorder's one error line. GUI thread only.
class ScheduleController : public QObject
{
    Q_OBJECT

public:
    // Pause between a failure of the recorder and the next start in a marked hour.
    static constexpr int kRetryMs = 30000;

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
    // When the recorder may be started again after a failure; invalid: no failure pending.
    QDateTime m_retryAt;
};
