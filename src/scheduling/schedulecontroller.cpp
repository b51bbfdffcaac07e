#include "scheduling/schedulecontroller.h"

#include "app/appsettings.h"
#include "recording/recorder.h"
#include "scheduling/schedule.h"

namespace {
constexpr int kPollMs = 5000;
} // namespace

ScheduleController::ScheduleController(Recorder *recorder, QObject *parent, Clock clock)
    : QObject(parent), m_recorder(recorder), m_clock(std::move(clock)), m_timer(this)
{
    if (!m_clock)
        m_clock = systemClock();
    m_autoMode = AppSettings::instance()->autoMode;
    m_timer.setObjectName(QStringLiteral("scheduleTimer"));
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &ScheduleController::evaluate);
    m_timer.start();
}

void ScheduleController::setAutoMode(bool on)
{
    if (on == m_autoMode)
        return;
    m_autoMode = on;
    m_evaluated = false;
    if (on) {
        emit logMessage(tr("Scheduler enabled"));
        evaluate();
    } else {
        // A running recording goes on: switching the mode off is no reason to cut the programme.
        emit logMessage(tr("Scheduler disabled"));
    }
}

void ScheduleController::refresh()
{
    m_evaluated = false;
    evaluate();
}

void ScheduleController::evaluate()
{
    if (!m_autoMode || !m_recorder)
        return;
    // Read afresh so an edited schedule applies from this evaluation on.
    const Schedule schedule = AppSettings::instance()->schedule;
    const QDateTime now = m_clock();
    const bool active = schedule.isActiveAt(now);
    // Also while the recorder waits to retry a fault: that is its own to bring back.
    const bool recording = m_recorder->isRecording();
    if (m_evaluated && m_lastActive == active && recording == active)
        return;

    if (active && !recording) {
        const QDateTime end = schedule.blockEnd(now);
        if (end.isValid()) {
            const QString format = QStringLiteral("HH:mm");
            emit logMessage(
                tr("Scheduled block %1 - %2").arg(now.toString(format), end.toString(format)));
        }
        m_recorder->start(tr("scheduler"));
    } else if (!active && recording) {
        m_recorder->stop(tr("scheduler"));
    }
    m_lastActive = active;
    m_evaluated = true;
}
