#include "scheduling/schedulecontroller.h"

#include "recording/recorder.h"
#include "scheduling/schedule.h"

namespace {
constexpr int kPollMs = 5000;
} // namespace

ScheduleController::ScheduleController(Recorder *recorder, const ScheduleConfig &config,
                                       QObject *parent, Clock clock)
    : QObject(parent), m_recorder(recorder), m_clock(std::move(clock)), m_timer(this),
      m_config(config)
{
    if (!m_clock)
        m_clock = systemClock();
    m_timer.setObjectName(QStringLiteral("scheduleTimer"));
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &ScheduleController::evaluate);
    m_timer.start();
}

void ScheduleController::setAutoMode(bool on)
{
    if (on == m_config.autoMode)
        return;
    m_config.autoMode = on;
    m_evaluated = false;
    if (on) {
        emit logMessage(tr("Scheduler enabled"));
        evaluate();
    } else {
        // A running recording goes on: switching the mode off is no reason to cut the programme.
        emit logMessage(tr("Scheduler disabled"));
    }
}

void ScheduleController::setConfig(const ScheduleConfig &config)
{
    // The plan first, so that switching the mode on decides with it.
    m_config.schedule = config.schedule;
    setAutoMode(config.autoMode);
}

bool ScheduleController::allowsRecordingAt(const QDateTime &now) const
{
    return !m_config.autoMode || m_config.schedule.isActiveAt(now);
}

void ScheduleController::refresh()
{
    m_evaluated = false;
    evaluate();
}

void ScheduleController::evaluate()
{
    if (!m_config.autoMode || !m_recorder)
        return;
    const Schedule &schedule = m_config.schedule;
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
