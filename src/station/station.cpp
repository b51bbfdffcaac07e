/*
 * Builds the recording engines from one settings object, wires them together and passes their
 * signals on, so that a view needs to listen only to the station. The recorder is the centre:
 * evidence, schedule, triggers, housekeeping and silence mails are built around it and share one
 * clock. After construction, start() notes the program's start and arms the first schedule
 * decision and the update check. applySettings() hands changed settings to the running engines.
 * stopForExit() belongs before destruction, because only a stop tells the ledger that a recording
 * ended.
 */
#include "station/station.h"

#include <QLocale>
#include <QTimer>

#include "app/appsettings.h"
#include "archive/archiveindex.h"
#include "archive/housekeeper.h"
#include "net/updatechecker.h"
#include "scheduling/schedulecontroller.h"
#include "station/silencealerts.h"

namespace {

// A start-up check is skipped when the last one lies less than 20 hours back.
constexpr qint64 kUpdateCheckPauseSecs = 71999;
// Milliseconds, counted from start().
constexpr int kStartupUpdateCheckMs = 8000;

} // namespace

Station::Station(AppSettings &settings, QObject *parent) : Station(settings, Options(), parent) {}

Station::Station(AppSettings &settings, Options options, QObject *parent)
    : QObject(parent), m_settings(settings), m_options(std::move(options))
{
    // Filled in before any engine is built, since each copy of the clock handed out below is taken
    // from here.
    if (!m_options.clock)
        m_options.clock = systemClock();

    // The engines have the station as parent and a unique_ptr as owner. The members are destroyed
    // before the QObject base deletes its children, and a deleted engine leaves its parent's list,
    // so none is deleted twice.
    m_index = std::make_unique<ArchiveIndex>(this);
    m_index->setFolder(m_settings.folder);
    Recorder::Options recorderOptions = m_options.recorder;
    recorderOptions.clock = m_options.clock;
    m_recorder = std::make_unique<Recorder>(m_index.get(), m_settings.recordingConfig(),
                                            m_settings.captureConfig(), recorderOptions, this);
    ArchiveEvidence::Options evidenceOptions = m_options.evidence;
    evidenceOptions.clock = m_options.clock;
    // Built straight after the recorder, so its connections come before the station's own. Qt
    // calls slots in the order they were connected: a finished file is queued for hashing before
    // "Saved" is logged.
    m_evidence = std::make_unique<ArchiveEvidence>(m_recorder.get(), m_index.get(),
                                                   std::move(evidenceOptions), this);
    // The serial number is kept with the settings and saved with them.
    connect(m_recorder.get(), &Recorder::serialChanged, this,
            [this](int next) { m_settings.serial = next; });
    m_scheduleController = std::make_unique<ScheduleController>(
        m_recorder.get(), m_settings.scheduleConfig(), this, m_options.clock);
    TriggerController::Options triggerOptions;
    triggerOptions.clock = m_options.clock;
    triggerOptions.createSource = m_options.createTriggerSource;
    // In automatic mode the schedule has the last word.
    triggerOptions.recordingAllowed = [this](const QDateTime &now) {
        // Asks the schedule controller at each call, so a changed schedule needs no new callback.
        // Without a controller nothing is held back.
        return !m_scheduleController || m_scheduleController->allowsRecordingAt(now);
    };
    m_triggerController = std::make_unique<TriggerController>(
        m_recorder.get(), m_settings.triggerConfig(), triggerOptions, this);
    // Retention never deletes the file that is being written.
    m_housekeeper = std::make_unique<Housekeeper>(
        m_index.get(), m_settings.retentionConfig(), this, m_options.clock,
        [this] { return m_recorder ? m_recorder->currentFile() : QString(); });
    SilenceAlerts::Options alertOptions;
    alertOptions.clock = m_options.clock;
    m_silenceAlerts = std::make_unique<SilenceAlerts>(m_settings.alertConfig(), alertOptions, this);
    m_updateChecker = std::make_unique<UpdateChecker>(m_settings.updatesUrl, this);

    Recorder *recorder = m_recorder.get();
    connect(recorder, &Recorder::recordingChanged, this, &Station::recordingChanged);
    connect(recorder, &Recorder::elapsedChanged, this, &Station::elapsedChanged);
    connect(recorder, &Recorder::channelLevels, this, &Station::channelLevels);
    connect(recorder, &Recorder::fileStarted, this, &Station::fileStarted);
    connect(recorder, &Recorder::audioRestored, this, &Station::audioRestored);
    connect(recorder, &Recorder::overloadDetected, this, &Station::overloadDetected);
    connect(m_triggerController.get(), &TriggerController::triggerStateChanged, this,
            &Station::triggerStateChanged);
    connect(m_recorder.get(), &Recorder::logMessage, this, &Station::logMessage);
    connect(m_recorder.get(), &Recorder::errorOccurred, this, &Station::errorOccurred);
    // The size is written in the user's locale with binary units: 1536 bytes read "1.50 KiB" in
    // English.
    connect(m_recorder.get(), &Recorder::fileFinished, this, [this](const RecordInfo &info) {
        emit logMessage(tr("Saved %1 (%2)")
                            .arg(info.fileName, QLocale().formattedDataSize(
                                                    info.bytes, 2, QLocale::DataSizeIecFormat)));
    });
    connect(m_scheduleController.get(), &ScheduleController::logMessage, this,
            &Station::logMessage);
    connect(m_housekeeper.get(), &Housekeeper::logMessage, this, &Station::logMessage);
    connect(m_triggerController.get(), &TriggerController::logMessage, this, &Station::logMessage);
    connect(m_recorder.get(), &Recorder::silenceDetected, this, [this](int seconds) {
        // Label and threshold are read from the shared settings when the silence is reported, not
        // from a copy taken at construction.
        SilenceAlerts::Episode episode;
        episode.seconds = seconds;
        episode.source = m_settings.deviceLabel;
        episode.thresholdDb = m_settings.thresholdDb;
        episode.currentFile = m_recorder->currentFile();
        m_silenceAlerts->report(episode);
    });
    connect(m_silenceAlerts.get(), &SilenceAlerts::logMessage, this, &Station::logMessage);
    // After the mail's own handler, as a view's reaction always came after it.
    connect(recorder, &Recorder::silenceDetected, this, &Station::silenceDetected);

    // Noted and logged before a view shows anything of the outcome.
    UpdateChecker *checker = m_updateChecker.get();
    // These handlers serve every check this checker makes, so one started through updateChecker()
    // also counts towards the pause before the next start-up check. This outcome is noted without
    // a log line.
    connect(checker, &UpdateChecker::upToDate, this, [this] { noteUpdateCheck(); });
    connect(checker, &UpdateChecker::noInformation, this, [this] {
        noteUpdateCheck();
        emit logMessage(tr("No update information is currently published."));
    });
    connect(checker, &UpdateChecker::checkFailed, this, [this](const QString &reason) {
        noteUpdateCheck();
        emit errorOccurred(tr("Update check failed: %1").arg(reason));
    });
    connect(checker, &UpdateChecker::updateAvailable, this, [this](const UpdateInfo &info) {
        noteUpdateCheck();
        emit logMessage(tr("Update available: version %1").arg(info.latestVersion));
    });
}

// Defaulted here because the header only forward-declares several engines, and unique_ptr needs
// the complete types to delete them.
Station::~Station() = default;

void Station::start()
{
    // Comes first, so the program's start stands in the ledger before any recording the schedule
    // begins.
    m_evidence->programStarted();
    // The controller is the timer's context object: if it is destroyed before the event loop runs,
    // the call is dropped.
    QTimer::singleShot(0, m_scheduleController.get(), &ScheduleController::refresh);
    scheduleStartupUpdateCheck();
}

void Station::scheduleStartupUpdateCheck()
{
    if (!m_settings.checkAtStartup)
        return;
    // A clock set back puts the last check ahead of now: that holds nothing back.
    const QDateTime now = m_options.clock();
    // An invalid time means no check has been noted yet, so the check goes ahead.
    if (m_settings.lastCheck.isValid()) {
        const qint64 passed = m_settings.lastCheck.secsTo(now);
        // 19 h 59 min 59 s gives 71999 and skips the check; 20 h gives 72000 and lets it run. A
        // negative value, from a clock set back, lets it run too.
        if (passed >= 0 && passed <= kUpdateCheckPauseSecs)
            return;
    }
    // Named for the tests that look for it; gone once the check has started.
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("startupUpdateCheck"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::CoarseTimer);
    timer->setInterval(kStartupUpdateCheckMs);
    // The timer is a child of the station, so a program that ends within the 8 seconds never
    // starts the check.
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        m_updateChecker->check(true);
    });
    timer->start();
}

void Station::noteUpdateCheck()
{
    // The time is that of the outcome, not of the request: a program closed before the answer
    // arrives leaves the old time in place, and the next start may check again.
    m_settings.lastCheck = m_options.clock();
    m_settings.save();
}

void Station::applySettings(bool wasRecording)
{
    m_index->setFolder(m_settings.folder);
    m_evidence->setFolder(m_settings.folder);
    // The folder and the recorder's settings are in place before the restart below, so the new
    // file is begun with them.
    m_recorder->setConfig(m_settings.recordingConfig(), m_settings.captureConfig());
    // Both conditions are needed: a recording begun while the settings were being changed is left
    // running, and one that ended meanwhile is not started again.
    if (wasRecording && m_recorder->isRecording()) {
        // ArchiveEvidence::causeOf has no case for this reason, so the ledger books the stop as
        // the operator's.
        m_recorder->stop(tr("settings changed"));
        m_recorder->start(tr("settings changed"));
    }
    m_triggerController->reload(m_settings.triggerConfig());
    m_scheduleController->setConfig(m_settings.scheduleConfig());
    m_housekeeper->setConfig(m_settings.retentionConfig());
    m_updateChecker->setConfiguredUrl(m_settings.updatesUrl);
    m_silenceAlerts->setConfig(m_settings.alertConfig());
}

void Station::setAutoMode(bool on)
{
    m_settings.autoMode = on;
    m_settings.save();
    m_scheduleController->setAutoMode(on);
}

void Station::stopForExit()
{
    // The text ties in with ArchiveEvidence::causeOf, which looks up "exit" in the "Station"
    // context and takes it for a shutdown. That cause makes the evidence wait, 10 s by default,
    // for files still being hashed. Changing the word or its context on one side only would book
    // an operator's stop and skip the wait.
    if (m_recorder->isRecording())
        m_recorder->stop(tr("exit"));
}
