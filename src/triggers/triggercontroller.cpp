/*
 * Drives the recorder from the on and off reports of one trigger source. rebuildSource() creates,
 * connects and starts that source; its reports change m_active, at once for on and after the hold
 * timer for off, and evaluate() then brings the recorder in line with m_active and the schedule.
 * log() collects lines during construction and emits them directly afterwards.
 */
#include "triggers/triggercontroller.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>
#include <utility>

#include "recording/recorder.h"
#include "triggers/triggerfactory.h"
#include "triggers/triggersource.h"

namespace {

// A QTimer counts in int milliseconds; a larger stored run-on holds for as long as it can.
int holdMs(int seconds)
{
    // Multiplied in 64 bits, as an int would overflow: 3000000 seconds make 3000000000 ms, which
    // is cut to 2147483647.
    const qint64 ms = qint64(seconds) * 1000;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

} // namespace

TriggerController::TriggerController(Recorder *recorder, const TriggerConfig &config,
                                     QObject *parent)
    : TriggerController(recorder, config, Options(), parent)
{
}

TriggerController::TriggerController(Recorder *recorder, const TriggerConfig &config,
                                     Options options, QObject *parent)
    : QObject(parent), m_recorder(recorder), m_holdTimer(this), m_config(config),
      m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = systemClock();
    if (!m_options.createSource)
        m_options.createSource = &triggerfactory::create;
    if (!m_options.recordingAllowed)
        m_options.recordingAllowed = [](const QDateTime &) { return true; };
    m_holdTimer.setObjectName(QStringLiteral("holdTimer"));
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &TriggerController::onHoldElapsed);
    rebuildSource();
    m_constructing = false;
    if (!m_earlyLog.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QStringList lines = std::exchange(m_earlyLog, {});
                for (const QString &line : lines)
                    emit logMessage(line);
            },
            Qt::QueuedConnection);
    }
}

TriggerController::~TriggerController()
{
    // Stopped while the controller's members still exist; as a child, the source is deleted only
    // later, by QObject's destructor.
    if (m_source)
        m_source->stop();
}

void TriggerController::reload(const TriggerConfig &config)
{
    m_config = config;
    rebuildSource();
}

void TriggerController::rebuildSource()
{
    if (m_source) {
        m_source->stop();
        // Whatever the old source still has in flight is no longer ours.
        m_source->disconnect(this);
        // Deferred because reload() may be called from a slot that this source's own signal set
        // off.
        m_source->deleteLater();
        m_source = nullptr;
    }
    m_holdTimer.stop();
    m_active = false;

    m_source = m_options.createSource(m_config, this);
    if (!m_source)
        return;
    // Connected before start(), so that what the source logs or reports while starting reaches
    // log().
    connect(m_source, &TriggerSource::triggeredOn, this, &TriggerController::onTriggeredOn);
    connect(m_source, &TriggerSource::triggeredOff, this, &TriggerController::onTriggeredOff);
    connect(m_source, &TriggerSource::logMessage, this, &TriggerController::log);
    connect(m_source, &TriggerSource::errorOccurred, this, &TriggerController::log);
    // A source that fails to start is discarded, so hasSource() is false and evaluate() does
    // nothing until a reload() brings a working one.
    if (!m_source->start()) {
        m_source->disconnect(this);
        m_source->deleteLater();
        m_source = nullptr;
    }
}

void TriggerController::evaluate()
{
    if (!m_recorder || !m_source)
        return;
    const bool recording = m_recorder->isRecording();
    // A forbidden time stops the recorder but leaves m_active alone, so a later evaluate() at an
    // allowed time starts recording if the trigger is still on.
    if (!m_options.recordingAllowed(m_options.clock())) {
        if (recording)
            m_recorder->stop(tr("trigger"));
        return;
    }
    if (m_active && !recording)
        m_recorder->start(tr("trigger"));
    else if (!m_active && recording)
        m_recorder->stop(tr("trigger"));
}

void TriggerController::onTriggeredOn()
{
    // An on during the run-on cancels the pending end, and the recording continues without a new
    // state signal. With 5 seconds of hold, off at 10 s and on at 13 s, nothing stops at 15 s.
    m_holdTimer.stop();
    if (m_active)
        return;
    m_active = true;
    emit triggerStateChanged(true);
    log(tr("Trigger on"));
    evaluate();
}

void TriggerController::onTriggeredOff()
{
    if (!m_active)
        return;
    const int seconds = m_config.holdSeconds;
    if (seconds > 0) {
        // m_active stays true while the timer runs, so a repeated off gets here again and restarts
        // the full run-on.
        m_holdTimer.start(holdMs(seconds));
        return;
    }
    onHoldElapsed();
}

void TriggerController::onHoldElapsed()
{
    m_active = false;
    emit triggerStateChanged(false);
    log(tr("Trigger off"));
    evaluate();
}

void TriggerController::log(const QString &text)
{
    if (m_constructing)
        m_earlyLog.append(text);
    else
        emit logMessage(text);
}
