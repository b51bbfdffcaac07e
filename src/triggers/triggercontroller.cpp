#include "triggers/triggercontroller.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>
#include <utility>

#include "app/appsettings.h"
#include "recording/recorder.h"
#include "scheduling/schedule.h"
#include "triggers/triggerfactory.h"
#include "triggers/triggersource.h"

namespace {

// A QTimer counts in int milliseconds; a larger stored run-on holds for as long as it can.
int holdMs(int seconds)
{
    const qint64 ms = qint64(seconds) * 1000;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

} // namespace

TriggerController::TriggerController(Recorder *recorder, QObject *parent, Clock clock,
                                     SourceFactory createSource)
    : QObject(parent), m_recorder(recorder), m_holdTimer(this), m_clock(std::move(clock)),
      m_createSource(std::move(createSource))
{
    if (!m_clock)
        m_clock = systemClock();
    if (!m_createSource)
        m_createSource = [](QObject *owner) { return triggerfactory::create(owner); };
    m_holdTimer.setObjectName(QStringLiteral("holdTimer"));
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &TriggerController::onHoldElapsed);
    reload();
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
    if (m_source)
        m_source->stop();
}

void TriggerController::reload()
{
    if (m_source) {
        m_source->stop();
        // Whatever the old source still has in flight is no longer ours.
        m_source->disconnect(this);
        m_source->deleteLater();
        m_source = nullptr;
    }
    m_holdTimer.stop();
    m_active = false;

    m_source = m_createSource(this);
    if (!m_source)
        return;
    connect(m_source, &TriggerSource::triggeredOn, this, &TriggerController::onTriggeredOn);
    connect(m_source, &TriggerSource::triggeredOff, this, &TriggerController::onTriggeredOff);
    connect(m_source, &TriggerSource::logMessage, this, &TriggerController::log);
    connect(m_source, &TriggerSource::errorOccurred, this, &TriggerController::log);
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
    const AppSettings *s = AppSettings::instance();
    const bool recording = m_recorder->isRecording();
    if (s->autoMode && !s->schedule.isActiveAt(m_clock())) {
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
    const int seconds = AppSettings::instance()->holdSeconds;
    if (seconds > 0) {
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
