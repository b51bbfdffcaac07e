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
    // Every error of the recorder ends or prevents a recording: a full disk or a missing drive
    // does not come back within the next poll, so retrying every 5 s would only fill the log.
    if (m_recorder)
        connect(m_recorder, &Recorder::errorOccurred, this,
                [this] { m_retryAt = m_clock().addMSecs(kRetryMs); });
}

void ScheduleController::setAutoMode(bool on)
{
    if (on == m_autoMode)
        return;
    m_autoMode = on;
    m_evaluated = false;
    if (on) {
        m_retryAt = QDateTime(); // asked for by the operator: try at once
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
    m_retryAt = QDateTime();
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
    const bool recording = m_recorder->isRecording();
    // Running again (started by hand, say), or outside a block: no failure is pending any more.
    if (!active || recording)
        m_retryAt = QDateTime();
    if (m_evaluated && m_lastActive == active && recording == active)
        return;

    if (active && !recording) {
        const bool retry = m_retryAt.isValid();
        // Bounded also when the clock was set back.
        if (retry && now < m_retryAt && now.msecsTo(m_retryAt) <= kRetryMs) {
            m_lastActive = active;
            m_evaluated = true;
            return;
        }
        // A retry is not announced again: if it fails, the recorder's error is its one line.
        const QDateTime end = schedule.blockEnd(now);
        if (!retry && end.isValid()) {
            const QString format = QStringLiteral("HH:mm");
            emit logMessage(
                tr("Scheduled block %1 - %2").arg(now.toString(format), end.toString(format)));
        }
        m_retryAt = QDateTime();
        if (!m_recorder->start(tr("scheduler")))
            m_retryAt = now.addMSecs(kRetryMs);
    } else if (!active && recording) {
        m_recorder->stop(tr("scheduler"));
    }
    m_lastActive = active;
    m_evaluated = true;
}
