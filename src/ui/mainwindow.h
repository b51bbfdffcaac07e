#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "app/operatorlog.h"
#include "core/clock.h"
#include "net/updatechecker.h"
#include "panel/vfdpanel.h"
#include "recording/recorder.h"
#include "station/station.h"
#include "triggers/triggercontroller.h"
#include "ui/capturediagnostics.h"

class AppSettings;
class ArchiveIndex;
class Housekeeper;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QWindow;
class ScheduleController;

// The operator's window: a view over a station's engines, with its dialogs, front panel and
// tray. GUI thread only. The station is not owned unless the window built it itself.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        // Over a given station the window takes the station's clock; the recorder and trigger
        // seams are for a station the window builds itself.
        Clock clock = systemClock();
        // Recorder seams (its clock is replaced by the one above).
        Recorder::Options recorder;
        // Bytes available on the volume holding a folder; nothing when it cannot be queried.
        std::function<std::optional<qint64>(const QString &folder)> availableBytes;
        // Whether the desktop offers a system tray (default: asks the platform).
        std::function<bool()> trayAvailable;
        // The front panel's time sources.
        VfdPanel::Timing panelTiming;
        // Builds the external trigger source (default: from the settings).
        TriggerController::SourceFactory createTriggerSource;
        // Opens a web address in the system's browser, or a folder in the file manager
        // (default: QDesktopServices::openUrl).
        std::function<void(const QUrl &)> openUrl;
        // The event log on disk every log line also goes to (and its copy to stderr); shared
        // with the program, which may log before and after the window. Default: the user's
        // state folder.
        std::shared_ptr<OperatorLog> log;
    };

    // A window over a station of its own, built from the program's settings and `options`.
    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(Options options, QWidget *parent = nullptr);
    // A window over `station`, which outlives it.
    MainWindow(Station &station, Options options, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Days and hours of recording time left in `available` bytes at `bytesPerSecond` ("7d 18h"
    // in English, units as the language abbreviates them), or "unknown".
    static QString remainingTimeText(std::optional<qint64> available, qint64 bytesPerSecond);
    // The panel's source and codec texts for `settings`.
    static QString sourceText(const AppSettings &settings);
    static QString codecText(const AppSettings &settings);

    // Whether the panel and the meters are at work: only while the window can be seen (or a
    // capture diagnostics measurement counts the meter updates).
    bool isDisplayActive() const { return m_displayActive; }

public slots:
    // Ends the program as Exit does, without asking: the recording stops (logged as "exit") so
    // its file is catalogued, and the event loop ends with 0; no window or dialog can hold it
    // up. `cause` names the request in the log. Calls while ending do nothing.
    void quitInOrder(const QString &cause = QString());

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Follows the native window's exposure (unmapped, covered by the system, minimised).
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void openScheduler();
    void openArchive();
    void openSettings();
    void toggleAuto(bool on);
    void toggleRecording();
    void onRecordingChanged(bool recording);
    void onElapsedChanged(qint64 ms);
    void onChannelLevels(double leftPeakDb, double rightPeakDb);
    void onSilenceDetected(int seconds);
    void onOverload();
    void onAudioRestored();
    void appendLog(const QString &text);
    void appendError(const QString &text);
    void refreshStatus();
    void onTriggerStateChanged(bool on);
    void showAbout();
    // Measures the live capture path for 10 s, then logs the report and copies it.
    void runCaptureDiagnostics();
    // A manual check; dropped while one is running.
    void checkForUpdates();
    void onUpdateAvailable(const UpdateInfo &info, bool silent);
    void onUpToDate(bool silent);
    void onNoUpdateInformation(bool silent);
    void onUpdateCheckFailed(const QString &reason, bool silent);

private:
    // What both constructors do once the station is there.
    void init();
    void buildUi();
    void buildMenus();
    void buildTrayIcon();
    void buildStatusBar();
    void applySettingsToUi();
    void applyButtonStyles(bool recording);
    // The status bar's trigger text: off (none set up), waiting or ON.
    QString triggerText() const;
    // 0 cancel, 1 minimise to the tray, 2 exit; asks when no choice is stored.
    int resolveCloseAction();
    void showFromTray();
    void exitProgram();
    // What every way out does first: stops the recording with reason "exit".
    void finishForExit();
    // The session manager's call before the session ends: no close question from then on and
    // the settings saved; the recording goes on, as the session may yet be cancelled.
    void onSessionEnding();
    // The event loop ends, however that came about. At the end of a Windows session the
    // process is ended right after it, with no destructor run.
    void onAboutToQuit();
    void saveSettingsForExit();
    // The window's log, and a line on stderr for the journal.
    void addLogLine(const QString &text, bool error);
    // Logs the diagnostics' report and copies it to the clipboard.
    void reportDiagnostics();
    void showUpdateDialog(const UpdateInfo &info);
    // Switches panel animation and meter pacing on or off as the window can be seen or not.
    void updateDisplayActivity();

    Options m_options;
    // Set when the window built its station; otherwise the station belongs to the program.
    std::unique_ptr<Station> m_ownStation;
    Station *m_station = nullptr;
    // The station's engines, not owned.
    ArchiveIndex *m_index = nullptr;
    Recorder *m_recorder = nullptr;
    ScheduleController *m_scheduleController = nullptr;
    TriggerController *m_triggerController = nullptr;
    Housekeeper *m_housekeeper = nullptr;
    UpdateChecker *m_updateChecker = nullptr;
    VfdPanel *m_panel = nullptr;
    QListWidget *m_logList = nullptr;
    QPushButton *m_schedulerButton = nullptr;
    QPushButton *m_archiveButton = nullptr;
    QPushButton *m_recordButton = nullptr;
    QCheckBox *m_autoCheck = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_triggerLabel = nullptr;
    QLabel *m_stateLabel = nullptr;        // "Recording" or "Idle"
    QSystemTrayIcon *m_trayIcon = nullptr; // null when the desktop has no tray
    QTimer *m_statusTimer = nullptr;
    QDateTime m_lastOverloadLog;
    bool m_quitting = false;
    bool m_ending = false; // quitInOrder() has run
    bool m_displayActive = true;
    QPointer<QWindow> m_watchedWindow;

    CaptureDiagnostics m_diagnostics;
};
