/*
 * Ties a Station, which supplies the recorder, schedule, trigger and update check, to the controls
 * an operator sees. Commands go from buttons, menus and tray to the station or its recorder;
 * results come back as signals that update the panel, labels, tray and log. Each constructor leads
 * to init(), which fills missing options, builds the widgets, connects the signals and only then
 * starts the station. The ways out share finishForExit() and saveSettingsForExit(), which may
 * therefore run more than once. Meter work is switched off while the window cannot be seen, unless
 * diagnostics are running.
 */
#include "ui/mainwindow.h"

#include "capture/streamcapture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QStorageInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "buildconfig.h"

#include "app/appsettings.h"
#include "archive/archivedialog.h"
#include "archive/archiveindex.h"
#include "archive/housekeeper.h"
#include "net/updatechecker.h"
#include "panel/vfd.h"
#include "panel/vfdpanel.h"
#include "recording/levelanalyzer.h"
#include "scheduling/schedulecontroller.h"
#include "scheduling/schedulerdialog.h"
#include "ui/aboutbox.h"
#include "ui/closedialog.h"
#include "ui/settingsdialog.h"
#include "ui/updatedialog.h"

namespace {

// The log list drops its oldest line beyond this count; the operator log receives lines
// regardless.
constexpr int kMaxLogLines = 500;
// Inclusive, as within() tests it: after an overload logged at 12:00:00, one at 12:00:59 is kept
// out of the log and one at 12:01:00 is logged, giving about one line a minute.
constexpr qint64 kOverloadLogPauseSecs = 59;

const char kSideButtonStyle[] =
    "QPushButton {  padding: 6px 14px;  border: 1px solid #3a4a4c;  border-radius: 4px;"
    "  background: #172224;  color: #9fe8e0;  font-weight: 600;}"
    "QPushButton:hover  { background: #1f2e30; border-color: #56f0e2; }"
    "QPushButton:pressed{ background: #0f1819; }"
    // Shows that an entry is not available (yet) rather than inert.
    "QPushButton:disabled { color: #4d6466; border-color: #2a3436; }";
const char kStopButtonStyle[] =
    "QPushButton {  padding: 6px 18px;  border: 1px solid #d0403a;  border-radius: 4px;"
    "  background: #4a1512;  color: #ff8a80;  font-weight: 700;}"
    "QPushButton:hover  { background: #5e1a16; border-color: #ff4838; }"
    "QPushButton:pressed{ background: #350d0b; }";
const char kRecordButtonStyle[] =
    "QPushButton {  padding: 6px 18px;  border: 1px solid #2e7d4f;  border-radius: 4px;"
    "  background: #14361f;  color: #6ee7a0;  font-weight: 700;}"
    "QPushButton:hover  { background: #1a4a2a; border-color: #6ee7a0; }"
    "QPushButton:pressed{ background: #0e2415; }";
const char kLogStyle[] =
    "QListWidget {  background: #06080a;  border: 1px solid #262e30;  border-radius: 5px;"
    "  color: #56f0e2;  padding: 3px;}QListWidget::item { padding: 1px 3px; }"
    "QListWidget::item:selected { background: #123a38; color: #d8fffb; }";

// Default for the availableBytes option. No value means the volume cannot be asked, which the
// panel shows as unknown rather than as no space left.
std::optional<qint64> volumeAvailableBytes(const QString &folder)
{
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    return volume.bytesAvailable();
}

// Whether `since` lies at most `seconds` before `now`. A clock set back puts `now` before
// `since`: that counts as time passed, so it never keeps an alert back.
bool within(const QDateTime &since, const QDateTime &now, qint64 seconds)
{
    // An unset time, as before the first overload, counts as long ago.
    if (!since.isValid())
        return false;
    const qint64 passed = since.secsTo(now);
    return passed >= 0 && passed <= seconds;
}

QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromLatin1(buildconfig::kVersion) : version;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : MainWindow(Options(), parent) {}

MainWindow::MainWindow(Options options, QWidget *parent)
    : QMainWindow(parent), m_options(std::move(options))
{
    // The clock is settled before the station is built, so window and station take their time from
    // the same one.
    if (!m_options.clock)
        m_options.clock = systemClock();
    Station::Options stationOptions;
    stationOptions.clock = m_options.clock;
    stationOptions.recorder = m_options.recorder;
    stationOptions.createTriggerSource = m_options.createTriggerSource;
    // Owned through the unique_ptr even though the window is passed along as well; the destructor
    // resets it by hand, before QObject would delete the window's children.
    m_ownStation = std::make_unique<Station>(*AppSettings::instance(), stationOptions, this);
    m_station = m_ownStation.get();
    init();
}

// Works on a station owned elsewhere: it must outlive the window, whose destructor still reads and
// saves its settings. The station's clock replaces the one in the options so that log times agree.
MainWindow::MainWindow(Station &station, Options options, QWidget *parent)
    : QMainWindow(parent), m_options(std::move(options)), m_station(&station)
{
    m_options.clock = station.clock();
    init();
}

// Shared second half of construction. The order matters: options get their defaults before
// anything calls them, the controllers are fetched before the widgets that query them (the trigger
// label asks m_triggerController), and the signals are connected before start(), so the first
// decision already reaches the window.
void MainWindow::init()
{
    if (!m_options.availableBytes)
        m_options.availableBytes = volumeAvailableBytes;
    if (!m_options.trayAvailable)
        m_options.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    if (!m_options.openUrl)
        m_options.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    if (!m_options.log)
        m_options.log = std::make_shared<OperatorLog>();
    AppSettings *s = &m_station->settings();

    setWindowTitle(QStringLiteral("Corvelle"));
    setWindowIcon(QIcon(QStringLiteral(":/branding/icon.png")));

    m_index = m_station->index();
    m_recorder = m_station->recorder();
    m_scheduleController = m_station->scheduleController();
    m_housekeeper = m_station->housekeeper();
    m_updateChecker = m_station->updateChecker();
    m_triggerController = m_station->triggerController();

    buildUi();
    buildMenus();
    buildTrayIcon();
    buildStatusBar();

    connect(m_station, &Station::recordingChanged, this, &MainWindow::onRecordingChanged);
    connect(m_station, &Station::elapsedChanged, this, &MainWindow::onElapsedChanged);
    connect(m_station, &Station::channelLevels, this, &MainWindow::onChannelLevels);
    // One level per panel frame, peaks held across it, sent in the capture's own wake-up.
    m_recorder->analyzer()->setMeterIntervalMs(VfdPanel::kLevelIntervalMs);
    connect(m_station, &Station::logMessage, this, &MainWindow::appendLog);
    connect(m_station, &Station::errorOccurred, this, &MainWindow::appendError);
    connect(m_station, &Station::silenceDetected, this, &MainWindow::onSilenceDetected);
    connect(m_station, &Station::audioRestored, this, &MainWindow::onAudioRestored);
    connect(m_station, &Station::fileStarted, this,
            [this](const QString &path) { m_panel->setFileText(QFileInfo(path).fileName()); });
    connect(m_station, &Station::triggerStateChanged, this, &MainWindow::onTriggerStateChanged);
    connect(m_station, &Station::overloadDetected, this, &MainWindow::onOverload);
    connect(m_recorder, &Recorder::audioReceived, &m_diagnostics, &CaptureDiagnostics::countBlock);
    connect(m_recorder, &Recorder::channelLevels, &m_diagnostics, &CaptureDiagnostics::countLevels);
    connect(&m_diagnostics, &CaptureDiagnostics::finished, this, &MainWindow::reportDiagnostics);
    connect(m_updateChecker, &UpdateChecker::updateAvailable, this, &MainWindow::onUpdateAvailable);
    connect(m_updateChecker, &UpdateChecker::upToDate, this, &MainWindow::onUpToDate);
    connect(m_updateChecker, &UpdateChecker::noInformation, this,
            &MainWindow::onNoUpdateInformation);
    connect(m_updateChecker, &UpdateChecker::checkFailed, this, &MainWindow::onUpdateCheckFailed);

    // Every 30 seconds the free recording time is worked out again; the same tick looks for a tray
    // that was missing earlier.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(30000);
    connect(m_statusTimer, &QTimer::timeout, this, &MainWindow::refreshStatus);
    m_statusTimer->start();

    applySettingsToUi();
    // Nothing is on screen until the window is shown.
    updateDisplayActivity();
    appendLog(tr("Corvelle started"));
    if (!m_options.log->isOpen())
        appendError(m_options.log->errorString());
    // Where the password could not go to the credential store, say so once.
    if (const QString notice = m_station->settings().credentialNotice(); !notice.isEmpty())
        appendLog(notice);
    if (!s->geometry.isEmpty())
        restoreGeometry(s->geometry);
    // Automatic mode takes its first decision as soon as the event loop runs.
    m_station->start();

    // Covers exits that do not go through closeEvent(), such as quitInOrder(), and also runs after
    // those that do.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::onAboutToQuit);
#ifndef QT_NO_SESSIONMANAGER
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &MainWindow::onSessionEnding);
#endif
}

// Saves first, because the settings are reached through the station. With a station supplied from
// outside, m_ownStation is empty and the reset does nothing.
MainWindow::~MainWindow()
{
    saveSettingsForExit();
    // A station of the window's own ends while the window can still log its last lines.
    m_ownStation.reset();
}

// Panel and button row keep their natural height; the log, the only item with a vertical stretch,
// takes the rest.
void MainWindow::buildUi()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(9);

    m_panel = new VfdPanel(m_options.panelTiming, central);
    layout->addWidget(m_panel, 0);

    auto *row = new QHBoxLayout;
    m_schedulerButton = new QPushButton(tr("Sc&heduler"), central);
    m_archiveButton = new QPushButton(tr("&Archive"), central);
    m_recordButton = new QPushButton(tr("&Record"), central);
    m_autoCheck = new QCheckBox(tr("A&uto"), central);
    row->addWidget(m_schedulerButton);
    row->addWidget(m_archiveButton);
    row->addWidget(m_recordButton);
    row->addWidget(m_autoCheck);
    row->addStretch(1);
    layout->addLayout(row, 0);
    connect(m_schedulerButton, &QPushButton::clicked, this, &MainWindow::openScheduler);
    connect(m_archiveButton, &QPushButton::clicked, this, &MainWindow::openArchive);
    connect(m_recordButton, &QPushButton::clicked, this, &MainWindow::toggleRecording);
    // toggled also fires on setChecked(), so code that only mirrors the setting has to block
    // signals, as applySettingsToUi() does.
    connect(m_autoCheck, &QCheckBox::toggled, this, &MainWindow::toggleAuto);
    applyButtonStyles(false);

    m_logList = new QListWidget(central);
    m_logList->setAlternatingRowColors(false);
    m_logList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_logList->setUniformItemSizes(true);
    m_logList->setFont(Vfd::labelFont(11));
    m_logList->setStyleSheet(QString::fromLatin1(kLogStyle));
    layout->addWidget(m_logList, 1);

    setCentralWidget(central);
    resize(660, 430);
}

void MainWindow::applyButtonStyles(bool recording)
{
    m_schedulerButton->setStyleSheet(QString::fromLatin1(kSideButtonStyle));
    m_archiveButton->setStyleSheet(QString::fromLatin1(kSideButtonStyle));
    m_recordButton->setStyleSheet(
        QString::fromLatin1(recording ? kStopButtonStyle : kRecordButtonStyle));
}

void MainWindow::buildMenus()
{
    QMenu *app = menuBar()->addMenu(tr("&Corvelle"));
    app->addAction(tr("&Settings..."), this, &MainWindow::openSettings);
    app->addAction(tr("Sc&heduler..."), this, &MainWindow::openScheduler);
    app->addAction(tr("&Archive..."), this, &MainWindow::openArchive);
    app->addSeparator();
    app->addAction(tr("Start/stop &recording"), this, &MainWindow::toggleRecording);
    app->addSeparator();
    app->addAction(tr("E&xit"), this, &MainWindow::exitProgram);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("Capture diagnostics"), this, &MainWindow::runCaptureDiagnostics);
    help->addAction(tr("Open Log Folder"), this,
                    [this] { m_options.openUrl(QUrl::fromLocalFile(m_options.log->folder())); });
    help->addSeparator();
    help->addAction(tr("Check for &Updates..."), this, &MainWindow::checkForUpdates);
    help->addSeparator();
    help->addAction(tr("&About Corvelle"), this, &MainWindow::showAbout);
}

// Leaves m_trayIcon null when there is no tray, so each use has to test it. refreshStatus() calls
// this again until an icon exists.
void MainWindow::buildTrayIcon()
{
    if (!m_options.trayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/branding/icon.png")), this);
    m_trayIcon->setToolTip(QStringLiteral("Corvelle"));
    auto *menu = new QMenu(this);
    menu->addAction(tr("&Show"), this, &MainWindow::showFromTray);
    menu->addAction(tr("Start/stop &recording"), this, &MainWindow::toggleRecording);
    menu->addSeparator();
    menu->addAction(tr("E&xit"), this, &MainWindow::exitProgram);
    m_trayIcon->setContextMenu(menu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    showFromTray();
            });
    m_trayIcon->show();
}

void MainWindow::showFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

// m_quitting is set before close() so that closeEvent() goes straight to the exit instead of
// asking or hiding. It is not cleared again.
void MainWindow::exitProgram()
{
    m_quitting = true;
    close();
}

// Ends the program without the close question. The first call wins; a repeat during the shutdown
// returns at once. The recording is stopped before exit(0), and the aboutToQuit that follows saves
// the settings.
void MainWindow::quitInOrder(const QString &cause)
{
    if (m_ending)
        return;
    m_ending = true;
    m_quitting = true;
    if (!cause.isEmpty())
        appendLog(tr("Exit requested (%1)").arg(cause));
    finishForExit();
    // Not quit(): a window that ignores its close event would cancel that.
    QCoreApplication::exit(0);
}

// Reached from closeEvent() or quitInOrder() and again from onAboutToQuit(), so stopForExit() has
// to tolerate repeated calls.
void MainWindow::finishForExit()
{
    m_station->stopForExit();
    if (m_trayIcon)
        m_trayIcon->hide();
}

void MainWindow::onSessionEnding()
{
    // The session may still be cancelled, so the recording goes on for now; but the quit that
    // follows must not stop at the close question, and the settings are safe already.
    appendLog(tr("The desktop session is ending"));
    m_quitting = true;
    saveSettingsForExit();
}

void MainWindow::onAboutToQuit()
{
    finishForExit();
    saveSettingsForExit();
}

// The geometry is taken at each call, so the last exit step to run decides what the next start
// restores.
void MainWindow::saveSettingsForExit()
{
    AppSettings *s = &m_station->settings();
    s->geometry = saveGeometry();
    s->save();
}

void MainWindow::buildStatusBar()
{
    // Permanent, so that a menu's hover texts, which replace the message, leave it shown.
    m_stateLabel = new QLabel(tr("Idle"), this);
    m_stateLabel->setObjectName(QStringLiteral("recordingStateLabel"));
    statusBar()->addPermanentWidget(m_stateLabel, 0);

    m_triggerLabel = new QLabel(triggerText(), this);
    m_triggerLabel->setObjectName(QStringLiteral("triggerLabel"));
    statusBar()->addPermanentWidget(m_triggerLabel, 0);

    const QString version = appVersion();
    m_versionLabel = new QLabel(this);
    m_versionLabel->setTextFormat(Qt::RichText);
    // The label is rich text so that the version works as a link: the href is only a marker, and
    // linkActivated starts the check whatever it says.
    m_versionLabel->setText(
        QStringLiteral(
            "<a href=\"update\" style=\"text-decoration:none; color:palette(link)\">v%1</a>")
            .arg(version));
    m_versionLabel->setToolTip(tr("Version %1 - click to check for updates").arg(version));
    connect(m_versionLabel, &QLabel::linkActivated, this, &MainWindow::checkForUpdates);
    statusBar()->addPermanentWidget(m_versionLabel, 0);

    statusBar()->showMessage(tr("Ready"), 4000);
}

void MainWindow::applySettingsToUi()
{
    const AppSettings *s = &m_station->settings();
    {
        // Without the blocker setChecked() would emit toggled and run toggleAuto(), sending the
        // setting back to the station as if the operator had clicked.
        const QSignalBlocker blocker(m_autoCheck);
        m_autoCheck->setChecked(s->autoMode);
    }
    m_panel->setAutoMode(s->autoMode);
    m_panel->setTriggerState(m_triggerController->hasSource(), m_triggerController->isActive());
    // A reload changes the source without a state report: the label follows it here.
    m_triggerLabel->setText(triggerText());
    refreshStatus();
}

void MainWindow::onTriggerStateChanged(bool on)
{
    m_panel->setTriggerState(m_triggerController->hasSource(), on);
    m_triggerLabel->setText(triggerText());
}

QString MainWindow::triggerText() const
{
    // "off" is the settings' word for no trigger; a source that is set up waits for its line.
    if (!m_triggerController->hasSource())
        return tr("Trigger: off");
    return m_triggerController->isActive() ? tr("Trigger: ON") : tr("Trigger: waiting");
}

// Short source line for the panel, such as LOOP · default playback device when no device label is
// stored. Stream addresses pass through redactedUrl() so that the raw URL is not what reaches the
// display.
QString MainWindow::sourceText(const AppSettings &settings)
{
    const AppSettings *s = &settings;
    QString kind;
    QString name;
    switch (s->captureSource) {
    case CaptureSource::Loopback:
        kind = QStringLiteral("LOOP");
        name = s->deviceLabel.isEmpty() ? tr("default playback device") : s->deviceLabel;
        break;
    case CaptureSource::InputDevice:
        kind = QStringLiteral("IN");
        name = s->deviceLabel.isEmpty() ? tr("default input device") : s->deviceLabel;
        break;
    case CaptureSource::Stream:
        kind = QStringLiteral("NET");
        name =
            s->streamUrl.isEmpty() ? tr("no stream URL") : StreamCapture::redactedUrl(s->streamUrl);
        break;
    }
    // Both values go in with one arg() call, so percent signs in a device name or URL are not
    // taken for placeholders.
    return QStringLiteral("%1 \u00B7 %2").arg(kind, name);
}

// The bitrate is shown just for Mp3, M4a and Opus. With Opus, bitrate 96 and one channel the text
// ends in 96K MONO; a channel count other than 1 reads STEREO.
QString MainWindow::codecText(const AppSettings &settings)
{
    const AppSettings *s = &settings;
    QString text = QString(codecInfo(s->codec).text).toUpper();
    if (s->codec == Codec::Mp3 || s->codec == Codec::M4a || s->codec == Codec::Opus)
        text += QStringLiteral(" %1K").arg(s->bitrate);
    text += s->channels == 1 ? QStringLiteral(" MONO") : QStringLiteral(" STEREO");
    return text;
}

// Turns free bytes into recording time, minutes dropped. With 9,000,000,000 bytes at 24,000 a
// second that is 375,000 seconds: 4 whole days (345,600), and the remaining 29,400 seconds hold 8
// whole hours, giving 4d 8h.
QString MainWindow::remainingTimeText(std::optional<qint64> available, qint64 bytesPerSecond)
{
    if (!available)
        return tr("unknown");
    // At least 1 byte a second, so an estimate of 0 cannot divide by zero.
    const qint64 seconds = *available / qMax<qint64>(1, bytesPerSecond);
    // Days and hours, abbreviated as the language does.
    return tr("%1d %2h").arg(seconds / 86400).arg((seconds % 86400) / 3600);
}

// Beyond showing texts this has side effects: it creates the recording folder if it is absent and
// may build the tray icon. It runs from the timer as well as after changes to settings, schedule
// or recording state.
void MainWindow::refreshStatus()
{
    const AppSettings *s = &m_station->settings();
    m_panel->setSourceText(sourceText(m_station->settings()));
    m_panel->setCodecText(codecText(m_station->settings()));
    m_panel->setSchedule(s->schedule);
    // mkpath() also succeeds for a folder that exists. It comes first because the volume is looked
    // up through this path; if the folder cannot be made, available stays empty and the panel says
    // unknown.
    std::optional<qint64> available;
    if (QDir().mkpath(s->folder))
        available = m_options.availableBytes(s->folder);
    m_panel->setDiskText(
        remainingTimeText(available, s->recordingConfig().estimatedBytesPerSecond()));
    // Started at logon, the program can come up before the desktop's tray: look again.
    if (!m_trayIcon) {
        buildTrayIcon();
        // An icon built in mid-recording has missed onRecordingChanged(), so its tooltip is set
        // here.
        if (m_trayIcon && m_recorder->isRecording())
            m_trayIcon->setToolTip(tr("Corvelle - recording"));
    }
}

void MainWindow::appendLog(const QString &text)
{
    addLogLine(text, false);
}

void MainWindow::appendError(const QString &text)
{
    addLogLine(text, true);
}

// The one path for log lines: each goes to the operator log and to the list with the same time
// stamp.
void MainWindow::addLogLine(const QString &text, bool error)
{
    const QDateTime now = m_options.clock();
    m_options.log->write(now, error ? OperatorLog::Level::Error : OperatorLog::Level::Info, text);
    m_logList->addItem(now.toString(QStringLiteral("[yyyy-MM-dd HH:mm:ss] ")) + text);
    // takeItem() hands the item over to the caller, hence the delete. Row 0 is the oldest line.
    while (m_logList->count() > kMaxLogLines)
        delete m_logList->takeItem(0);
    // Only rows at the top were removed, so the last row is still the line just added.
    if (error)
        m_logList->item(m_logList->count() - 1)->setForeground(QColor(180, 0, 0));
    m_logList->scrollToBottom();
}

// Brings everything that shows the recording state in line, whoever started or stopped the
// recording.
void MainWindow::onRecordingChanged(bool recording)
{
    m_panel->setRecording(recording);
    m_recordButton->setText(recording ? tr("\u25A0 &Stop") : tr("\u25CF &Record"));
    applyButtonStyles(recording);
    m_stateLabel->setText(recording ? tr("Recording") : tr("Idle"));
    if (!recording) {
        m_panel->setElapsedMs(0);
        m_panel->resetLevels();
        m_panel->setFileText(QString());
    }
    if (m_trayIcon)
        m_trayIcon->setToolTip(recording ? tr("Corvelle - recording") : tr("Corvelle - idle"));
    refreshStatus();
}

void MainWindow::onElapsedChanged(qint64 ms)
{
    m_panel->setElapsedMs(ms);
}

void MainWindow::onChannelLevels(double leftPeakDb, double rightPeakDb)
{
    m_panel->setLevels(leftPeakDb, rightPeakDb);
}

// Only asks the recorder; button text, style and labels change when recordingChanged comes back,
// so they follow what the recorder did and not what was asked for.
void MainWindow::toggleRecording()
{
    if (m_recorder->isRecording())
        m_recorder->stop(tr("manual"));
    else
        m_recorder->start(tr("manual"));
}

void MainWindow::toggleAuto(bool on)
{
    m_station->setAutoMode(on);
    m_panel->setAutoMode(on);
}

void MainWindow::openSettings()
{
    // Read before exec(), whose nested event loop keeps timers and signals running while the
    // dialog is open.
    const bool wasRecording = m_recorder->isRecording();
    SettingsDialog dialog(m_station->settings(), this); // saves the settings when accepted
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A recording that was stopped while the dialog was open (by the trigger's run-on, the
    // schedule or an error) stays stopped; a running one continues in a new file.
    m_station->applySettings(wasRecording);
    // After applySettings(), because the trigger texts are read from the controller that the
    // reload may have changed.
    applySettingsToUi();
    appendLog(tr("Settings saved"));
}

void MainWindow::openArchive()
{
    ArchiveDialog dialog(m_index, m_station->settings().captureConfig(), this, m_options.clock);
    connect(&dialog, &ArchiveDialog::logMessage, this, &MainWindow::appendLog);
    dialog.exec();
}

void MainWindow::openScheduler()
{
    AppSettings *s = &m_station->settings();
    SchedulerDialog dialog(s->schedule, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    s->schedule = dialog.schedule();
    s->save();
    appendLog(tr("Schedule updated"));
    // The new rules go in before refresh(), so that its decision rests on them.
    m_scheduleController->setConfig(s->scheduleConfig());
    m_scheduleController->refresh();
    refreshStatus();
}

void MainWindow::onSilenceDetected(int seconds)
{
    appendError(tr("Silence detected (longer than %n second(s))", "", seconds));
    if (m_trayIcon)
        m_trayIcon->showMessage(QStringLiteral("Corvelle"),
                                tr("Silence detected on the recorded source."),
                                QSystemTrayIcon::Warning, 10000);
}

void MainWindow::onAudioRestored()
{
    appendLog(tr("Audio restored"));
}

void MainWindow::onOverload()
{
    m_panel->flashOverload();
    const QDateTime now = m_options.clock();
    if (within(m_lastOverloadLog, now, kOverloadLogPauseSecs))
        return;
    // Set only when a line is logged. If suppressed reports moved it too, a steady overload would
    // not be logged a second time.
    m_lastOverloadLog = now;
    appendLog(tr("Input above full scale - peaks are being limited. Reduce the input gain if "
                 "this persists."));
}

void MainWindow::runCaptureDiagnostics()
{
    if (m_diagnostics.isRunning())
        return;
    if (!m_recorder->isRecording()) {
        QMessageBox::information(this, tr("Capture Diagnostics"),
                                 tr("Start recording first - diagnostics measure the live capture "
                                    "path, which only runs while recording."),
                                 QMessageBox::Ok);
        return;
    }
    // Started first, because updateDisplayActivity() asks isRunning(): that keeps the meters going
    // even when the window is minimised.
    m_diagnostics.start();
    updateDisplayActivity();
    appendLog(tr("Capture diagnostics: measuring for 10 seconds..."));
}

void MainWindow::reportDiagnostics()
{
    const AppSettings *s = &m_station->settings();
    // Lets the meters rest again if the window is out of sight, which relies on isRunning() being
    // false by the time finished is emitted.
    updateDisplayActivity();
    const QStringList lines =
        m_diagnostics.report(m_recorder->sourceLabel(), s->sampleRate, s->channels);
    for (const QString &line : lines)
        appendLog(line);
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    statusBar()->showMessage(tr("Diagnostics copied to the clipboard"), 6000);
}

// Decides whether panel and meters have to work: when the window is exposed or diagnostics are
// running. Called on show, hide, expose and state changes as well as around diagnostics; an
// unchanged result returns early, so repeated calls cost little.
void MainWindow::updateDisplayActivity()
{
    // Can still be null in the call from init(), before the native window has been created.
    const QWindow *window = windowHandle();
    const bool seen = isVisible() && !isMinimized() && window && window->isExposed();
    // The diagnostics count meter updates, seen or not.
    const bool active = seen || m_diagnostics.isRunning();
    if (active == m_displayActive)
        return;
    m_displayActive = active;
    m_panel->setActive(active);
    m_recorder->analyzer()->setMetersActive(active);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    QWindow *window = windowHandle();
    // The native window exists by now and may differ from the one watched before; the filter moves
    // along so that expose events keep arriving.
    if (window && window != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window;
        window->installEventFilter(this);
    }
    updateDisplayActivity();
}

void MainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    updateDisplayActivity();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window's exposed state is already updated when its expose event is delivered.
    if (watched == m_watchedWindow && event->type() == QEvent::Expose)
        updateDisplayActivity();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        updateDisplayActivity();
    // Hiding takes a tray icon as well as the switched-off taskbar button; without the icon the
    // operator would have nothing to bring the window back with.
    if (event->type() == QEvent::WindowStateChange && m_trayIcon &&
        !m_station->settings().taskbarButton && isMinimized()) {
        // Leaves the taskbar; the tray brings it back. Not if it was restored meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
    }
    QMainWindow::changeEvent(event);
}

// Gives what closing should do: 0 stays open, 1 hides to the tray, 2 exits. The same numbers are
// the CloseAction values, as the casts in both directions need. A stored tray choice gives 1 with
// a visible tray icon but 2 without one, while the setting itself is left alone. Anything else
// asks the operator.
int MainWindow::resolveCloseAction()
{
    AppSettings *s = &m_station->settings();
    const bool trayVisible = m_trayIcon && m_trayIcon->isVisible();
    const bool stored =
        s->closeAction == CloseAction::MinimiseToTray || s->closeAction == CloseAction::Exit;
    if (trayVisible && stored)
        return int(s->closeAction);
    // Without a tray there is nowhere to minimise to.
    if (!trayVisible && stored)
        return 2;

    CloseDialog dialog(trayVisible, m_recorder->isRecording(), this);
    dialog.exec();
    const int choice = int(dialog.choice());

    // Choice 0 means the close was called off, so it is never remembered.
    if (dialog.rememberChoice() && choice != 0) {
        s->closeAction = CloseAction(choice);
        s->save();
        appendLog(
            tr("Close button set to: %1").arg(choice == 1 ? tr("minimise to tray") : tr("exit")));
    }
    return choice;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const int action = m_quitting ? 2 : resolveCloseAction();
    if (action == 0) {
        event->ignore();
        return;
    }
    if (action == 1) {
        hide();
        if (m_trayIcon)
            m_trayIcon->showMessage(QStringLiteral("Corvelle"),
                                    m_recorder->isRecording()
                                        ? tr("Still recording. Double-click to reopen.")
                                        : tr("Still running. Double-click to reopen."),
                                    QSystemTrayIcon::Information, 4000);
        event->ignore();
        return;
    }
    // The recording is stopped before the window is gone; quit() then leads to aboutToQuit, where
    // the settings are saved.
    finishForExit();
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::checkForUpdates()
{
    // One check at a time; the outcome arrives in one of the four handlers below.
    if (m_updateChecker->isChecking())
        return;
    appendLog(tr("Checking for updates..."));
    m_updateChecker->check(false);
}

// The station has noted the check and logged its outcome already.
void MainWindow::onUpToDate(bool silent)
{
    // Silent checks must not interrupt with a box when there is nothing to install; the same holds
    // in the next two handlers.
    if (!silent)
        QMessageBox::information(this, tr("Check for Updates"),
                                 tr("You are running the latest version (%1).").arg(appVersion()),
                                 QMessageBox::Ok);
}

void MainWindow::onNoUpdateInformation(bool silent)
{
    if (!silent)
        QMessageBox::information(
            this, tr("Check for Updates"),
            tr("The update service has nothing published for Corvelle on this platform at the "
               "moment."),
            QMessageBox::Ok);
}

void MainWindow::onUpdateCheckFailed(const QString &reason, bool silent)
{
    if (!silent)
        QMessageBox::warning(this, tr("Check for Updates"),
                             tr("Could not check for updates.\n\n%1").arg(reason), QMessageBox::Ok);
}

void MainWindow::onUpdateAvailable(const UpdateInfo &info, bool silent)
{
    const QString skipped = m_station->settings().skippedVersion;
    if (skipped.isEmpty() || UpdateChecker::compareVersions(info.latestVersion, skipped) > 0 ||
        !silent || info.critical)
        showUpdateDialog(info);
}

void MainWindow::showUpdateDialog(const UpdateInfo &info)
{
    UpdateDialog dialog(info, appVersion(), this);
    connect(&dialog, &UpdateDialog::openUrl, this,
            [this](const QUrl &url) { m_options.openUrl(url); });
    // Saved at once, so that the choice holds even if the program does not end in order.
    connect(&dialog, &UpdateDialog::skipVersion, this, [this](const QString &version) {
        AppSettings *s = &m_station->settings();
        s->skippedVersion = version;
        s->save();
        appendLog(tr("Skipping version %1").arg(version));
    });
    dialog.exec();
}

void MainWindow::showAbout()
{
    AboutBox box(appVersion(), this);
    connect(&box, &AboutBox::openUrl, this, [this](const QUrl &url) { m_options.openUrl(url); });
    box.exec();
}
