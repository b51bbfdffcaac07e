#pragma once

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <optional>

#include "app/clock.h"
#include "recording/recorder.h"

class ArchiveIndex;
class Housekeeper;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class ScheduleController;
class VfdPanel;

// The operator's window and the owner of every engine. GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        Clock clock = systemClock();
        // Recorder seams (its clock is replaced by the one above).
        Recorder::Options recorder;
        // Bytes available on the volume holding a folder; nothing when it cannot be queried.
        std::function<std::optional<qint64>(const QString &folder)> availableBytes;
    };

    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(Options options, QWidget *parent = nullptr);
    ~MainWindow() override;

    // "%1d %2h" of recording time left in `available` bytes at `bytesPerSecond`, or "unknown".
    static QString remainingTimeText(std::optional<qint64> available, qint64 bytesPerSecond);
    // The panel's source and codec texts for the current settings.
    static QString sourceText();
    static QString codecText();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void openScheduler();
    void openArchive();
    void openSettings();
    void toggleAuto(bool on);
    void toggleRecording();
    void onRecordingChanged(bool recording);
    void onElapsedChanged(qint64 ms);
    void onChannelLevels(double leftPeakDb, double rightPeakDb);
    void appendLog(const QString &text);
    void appendError(const QString &text);
    void refreshStatus();

private:
    void buildUi();
    void buildMenus();
    void buildStatusBar();
    void applySettingsToUi();
    void applyButtonStyles(bool recording);

    Options m_options;
    ArchiveIndex *m_index = nullptr;
    Recorder *m_recorder = nullptr;
    ScheduleController *m_scheduleController = nullptr;
    Housekeeper *m_housekeeper = nullptr;
    VfdPanel *m_panel = nullptr;
    QListWidget *m_logList = nullptr;
    QPushButton *m_schedulerButton = nullptr;
    QPushButton *m_archiveButton = nullptr;
    QPushButton *m_recordButton = nullptr;
    QCheckBox *m_autoCheck = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_triggerLabel = nullptr;
    QTimer *m_statusTimer = nullptr;
    bool m_quitting = false;
};
