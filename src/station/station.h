#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "core/clock.h"
#include "recording/recorder.h"
#include "station/evidence.h"
#include "triggers/triggercontroller.h"

class AppSettings;
class ArchiveIndex;
class Housekeeper;
class ScheduleController;
class SilenceAlerts;
class UpdateChecker;

// The recording station without its window: builds the engines from the settings, owns them,
// applies changed settings to them and reports what the operator is to see as one stream of
// log lines and errors. GUI thread only. The settings are not owned and outlive the station;
// the engines are owned here and live as long as the station.
class Station : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        Clock clock = systemClock();
        // Recorder seams (its clock is replaced by the one above).
        Recorder::Options recorder;
        // Builds the external trigger source (default: from the settings).
        TriggerController::SourceFactory createTriggerSource;
        // Ledger, hash and loudness seams (its clock is replaced by the one above).
        ArchiveEvidence::Options evidence;
    };

    explicit Station(AppSettings &settings, QObject *parent = nullptr);
    Station(AppSettings &settings, Options options, QObject *parent = nullptr);
    ~Station() override;

    AppSettings &settings() const { return m_settings; }
    const Clock &clock() const { return m_options.clock; }

    ArchiveIndex *index() const { return m_index.get(); }
    Recorder *recorder() const { return m_recorder.get(); }
    ArchiveEvidence *evidence() const { return m_evidence.get(); }
    ScheduleController *scheduleController() const { return m_scheduleController.get(); }
    TriggerController *triggerController() const { return m_triggerController.get(); }
    Housekeeper *housekeeper() const { return m_housekeeper.get(); }
    SilenceAlerts *silenceAlerts() const { return m_silenceAlerts.get(); }
    UpdateChecker *updateChecker() const { return m_updateChecker.get(); }

    // What both programs do once they run (after the folder's recovery): the ledger notes the
    // program's start, automatic mode takes its first decision once the event loop runs, and
    // the update check at start-up is armed (8 s on, unless switched off or the last check lies
    // less than 20 hours back).
    void start();
    // Follows settings that were changed and saved: the catalogue's folder, the recorder's
    // settings, the trigger source, the schedule, retention, the update address and the silence
    // alerts. A recording that ran when the change began (`wasRecording`) and still runs
    // continues in a new file with the new settings; one stopped meanwhile stays stopped.
    void applySettings(bool wasRecording = true);
    // Switches automatic mode and stores the choice.
    void setAutoMode(bool on);
    // What every way out does: the recording stops (reason "exit") so its file is catalogued.
    void stopForExit();

signals:
    void logMessage(const QString &text);
    void errorOccurred(const QString &text);
    // The recording's state as a view shows it (the recorder's own signals, passed on).
    void recordingChanged(bool recording);
    void elapsedChanged(qint64 ms);
    void channelLevels(double leftPeakDb, double rightPeakDb);
    void fileStarted(const QString &path);
    void silenceDetected(int seconds);
    void audioRestored();
    void overloadDetected();
    void triggerStateChanged(bool on);

private:
    void scheduleStartupUpdateCheck();
    // Any outcome of a check counts as one, so a failing service is not asked at every start.
    void noteUpdateCheck();

    AppSettings &m_settings;
    Options m_options;
    // In dependency order: each is destroyed before what it uses. The recorder goes before the
    // index, so a running recording's last file is catalogued.
    std::unique_ptr<ArchiveIndex> m_index;
    std::unique_ptr<Recorder> m_recorder;
    // Goes before the recorder: only a stop tells the ledger that the recording ended.
    std::unique_ptr<ArchiveEvidence> m_evidence;
    std::unique_ptr<ScheduleController> m_scheduleController;
    std::unique_ptr<TriggerController> m_triggerController;
    std::unique_ptr<Housekeeper> m_housekeeper;
    std::unique_ptr<SilenceAlerts> m_silenceAlerts;
    std::unique_ptr<UpdateChecker> m_updateChecker;
};
