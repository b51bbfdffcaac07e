#include "ui/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "archive/archivedialog.h"
#include "archive/archiveindex.h"
#include "archive/housekeeper.h"
#include "panel/vfd.h"
#include "panel/vfdpanel.h"
#include "scheduling/schedulecontroller.h"
#include "scheduling/schedulerdialog.h"

namespace {

constexpr int kMaxLogLines = 500;

const char kSideButtonStyle[] = "QPushButton {  padding: 6px 14px;  border: 1px solid #3a4a4c;  border-radius: 4px;"
                                "  background: #172224;  color: #9fe8e0;  font-weight: 600;}"
                                "QPushButton:hover  { background: #1f2e30; border-color: #56f0e2; }"
                                "QPushButton:pressed{ background: #0f1819; }"
                                // Shows that an entry is not available (yet) rather than inert.
                                "QPushButton:disabled { color: #4d6466; border-color: #2a3436; }";
const char kStopButtonStyle[] = "QPushButton {  padding: 6px 18px;  border: 1px solid #d0403a;  border-radius: 4px;"
                                "  background: #4a1512;  color: #ff8a80;  font-weight: 700;}"
                                "QPushButton:hover  { background: #5e1a16; border-color: #ff4838; }"
                                "QPushButton:pressed{ background: #350d0b; }";
const char kRecordButtonStyle[] = "QPushButton {  padding: 6px 18px;  border: 1px solid #2e7d4f;  border-radius: 4px;"
                                  "  background: #14361f;  color: #6ee7a0;  font-weight: 700;}"
                                  "QPushButton:hover  { background: #1a4a2a; border-color: #6ee7a0; }"
                                  "QPushButton:pressed{ background: #0e2415; }";
const char kLogStyle[] = "QListWidget {  background: #06080a;  border: 1px solid #262e30;  border-radius: 5px;"
                         "  color: #56f0e2;  padding: 3px;}QListWidget::item { padding: 1px 3px; }"
                         "QListWidget::item:selected { background: #123a38; color: #d8fffb; }";

std::optional<qint64> volumeAvailableBytes(const QString &folder)
{
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    return volume.bytesAvailable();
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : MainWindow(Options(), parent) {}

MainWindow::MainWindow(Options options, QWidget *parent) : QMainWindow(parent), m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = systemClock();
    if (!m_options.availableBytes)
        m_options.availableBytes = volumeAvailableBytes;
    AppSettings *s = AppSettings::instance();

    setWindowTitle(QStringLiteral("Corvelle"));
    setWindowIcon(QIcon(QStringLiteral(":/branding/icon.png")));

    m_index = new ArchiveIndex(this);
    m_index->setFolder(s->folder);
    Recorder::Options recorderOptions = m_options.recorder;
    recorderOptions.clock = m_options.clock;
    m_recorder = new Recorder(m_index, recorderOptions, this);
    m_scheduleController = new ScheduleController(m_recorder, this, m_options.clock);
    // Retention never deletes the file that is being written.
    m_housekeeper = new Housekeeper(m_index, this, m_options.clock,
                                    [this] { return m_recorder ? m_recorder->currentFile() : QString(); });

    buildUi();
    buildMenus();
    buildStatusBar();

    connect(m_recorder, &Recorder::recordingChanged, this, &MainWindow::onRecordingChanged);
    connect(m_recorder, &Recorder::elapsedChanged, this, &MainWindow::onElapsedChanged);
    connect(m_recorder, &Recorder::channelLevels, this, &MainWindow::onChannelLevels);
    connect(m_recorder, &Recorder::logMessage, this, &MainWindow::appendLog);
    connect(m_recorder, &Recorder::errorOccurred, this, &MainWindow::appendError);
    connect(m_recorder, &Recorder::fileStarted, this,
            [this](const QString &path) { m_panel->setFileText(QFileInfo(path).fileName()); });
    connect(m_recorder, &Recorder::fileFinished, this, [this](const RecordInfo &info) {
        appendLog(tr("Saved %1 (%2)")
                      .arg(info.fileName, QLocale().formattedDataSize(info.bytes, 2, QLocale::DataSizeIecFormat)));
    });
    connect(m_scheduleController, &ScheduleController::logMessage, this, &MainWindow::appendLog);
    connect(m_housekeeper, &Housekeeper::logMessage, this, &MainWindow::appendLog);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(30000);
    connect(m_statusTimer, &QTimer::timeout, this, &MainWindow::refreshStatus);
    m_statusTimer->start();

    applySettingsToUi();
    appendLog(tr("Corvelle started"));
    if (!s->geometry.isEmpty())
        restoreGeometry(s->geometry);
    // Automatic mode takes its first decision as soon as the event loop runs.
    QTimer::singleShot(0, m_scheduleController, &ScheduleController::refresh);
}

MainWindow::~MainWindow()
{
    AppSettings *s = AppSettings::instance();
    s->geometry = saveGeometry();
    s->save();
    // The recorder goes before the index, so a running recording's last file is catalogued.
    delete m_scheduleController;
    m_scheduleController = nullptr;
    delete m_recorder;
    m_recorder = nullptr;
}

void MainWindow::buildUi()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(9);

    m_panel = new VfdPanel(central);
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
    m_recordButton->setStyleSheet(QString::fromLatin1(recording ? kStopButtonStyle : kRecordButtonStyle));
}

void MainWindow::buildMenus()
{
    QMenu *app = menuBar()->addMenu(tr("&Corvelle"));
    QAction *settings = app->addAction(tr("&Settings..."), this, &MainWindow::openSettings);
    app->addAction(tr("Sc&heduler..."), this, &MainWindow::openScheduler);
    app->addAction(tr("&Archive..."), this, &MainWindow::openArchive);
    app->addSeparator();
    app->addAction(tr("Start/stop &recording"), this, &MainWindow::toggleRecording);
    app->addSeparator();
    app->addAction(tr("E&xit"), this, [this] {
        m_quitting = true;
        close();
    });

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    QAction *updates = help->addAction(tr("Check for &Updates..."));
    help->addSeparator();
    QAction *about = help->addAction(tr("&About Corvelle"));
    // Their dialogs come with later versions of this window: present, but inert until then.
    for (QAction *pending : {settings, updates, about})
        pending->setEnabled(false);
}

void MainWindow::buildStatusBar()
{
    // No external trigger exists yet, so there is no source to report.
    m_triggerLabel = new QLabel(tr("Trigger: none"), this);
    statusBar()->addPermanentWidget(m_triggerLabel, 0);

    const QString version = QCoreApplication::applicationVersion().isEmpty()
                                ? QStringLiteral("1.0.0")
                                : QCoreApplication::applicationVersion();
    m_versionLabel = new QLabel(this);
    m_versionLabel->setTextFormat(Qt::RichText);
    m_versionLabel->setText(
        QStringLiteral("<a href=\"update\" style=\"text-decoration:none; color:palette(link)\">v%1</a>").arg(version));
    m_versionLabel->setToolTip(tr("Version %1 - click to check for updates").arg(version));
    statusBar()->addPermanentWidget(m_versionLabel, 0);

    statusBar()->showMessage(tr("Ready"), 4000);
}

void MainWindow::applySettingsToUi()
{
    const AppSettings *s = AppSettings::instance();
    {
        const QSignalBlocker blocker(m_autoCheck);
        m_autoCheck->setChecked(s->autoMode);
    }
    m_scheduleController->setAutoMode(s->autoMode);
    m_panel->setAutoMode(s->autoMode);
    m_panel->setTriggerState(false, false);
    refreshStatus();
}

QString MainWindow::sourceText()
{
    const AppSettings *s = AppSettings::instance();
    QString kind;
    QString name;
    switch (s->backend) {
    case 0:
        kind = QStringLiteral("LOOP");
        name = s->deviceLabel.isEmpty() ? tr("default playback device") : s->deviceLabel;
        break;
    case 1:
        kind = QStringLiteral("IN");
        name = s->deviceLabel.isEmpty() ? tr("default input device") : s->deviceLabel;
        break;
    case 2:
        kind = QStringLiteral("NET");
        name = s->streamUrl.isEmpty() ? tr("no stream URL") : s->streamUrl;
        break;
    default:
        break;
    }
    return QStringLiteral("%1 \u00B7 %2").arg(kind, name);
}

QString MainWindow::codecText()
{
    const AppSettings *s = AppSettings::instance();
    QString text = AppSettings::codecText(s->codec).toUpper();
    if (s->codec == AppSettings::Mp3 || s->codec == AppSettings::M4a || s->codec < 0 || s->codec > 4)
        text += QStringLiteral(" %1K").arg(s->bitrate);
    text += s->channels == 1 ? QStringLiteral(" MONO") : QStringLiteral(" STEREO");
    return text;
}

QString MainWindow::remainingTimeText(std::optional<qint64> available, qint64 bytesPerSecond)
{
    if (!available)
        return tr("unknown");
    const qint64 seconds = *available / qMax<qint64>(1, bytesPerSecond);
    return QStringLiteral("%1d %2h").arg(seconds / 86400).arg((seconds % 86400) / 3600);
}

void MainWindow::refreshStatus()
{
    const AppSettings *s = AppSettings::instance();
    m_panel->setSourceText(sourceText());
    m_panel->setCodecText(codecText());
    m_panel->setSchedule(s->schedule);
    std::optional<qint64> available;
    if (QDir().mkpath(s->folder))
        available = m_options.availableBytes(s->folder);
    m_panel->setDiskText(remainingTimeText(available, s->estimatedBytesPerSecond()));
}

void MainWindow::appendLog(const QString &text)
{
    const QString stamp = m_options.clock().toString(QStringLiteral("[yyyy-MM-dd HH:mm:ss] "));
    m_logList->addItem(stamp + text);
    while (m_logList->count() > kMaxLogLines)
        delete m_logList->takeItem(0);
    m_logList->scrollToBottom();
}

void MainWindow::appendError(const QString &text)
{
    appendLog(text);
    m_logList->item(m_logList->count() - 1)->setForeground(QColor(180, 0, 0));
}

void MainWindow::onRecordingChanged(bool recording)
{
    m_panel->setRecording(recording);
    m_recordButton->setText(recording ? tr("\u25A0 &Stop") : tr("\u25CF &Record"));
    applyButtonStyles(recording);
    statusBar()->showMessage(recording ? tr("Recording") : tr("Idle"));
    if (!recording) {
        m_panel->setElapsedMs(0);
        m_panel->resetLevels();
        m_panel->setFileText(QString());
    }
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

void MainWindow::toggleRecording()
{
    if (m_recorder->isRecording())
        m_recorder->stop(tr("manual"));
    else
        m_recorder->start(tr("manual"));
}

void MainWindow::toggleAuto(bool on)
{
    AppSettings *s = AppSettings::instance();
    s->autoMode = on;
    s->save();
    m_scheduleController->setAutoMode(on);
    m_panel->setAutoMode(on);
}

void MainWindow::openSettings()
{
    // The settings dialog comes with a later version of this window.
}

void MainWindow::openArchive()
{
    ArchiveDialog dialog(m_index, this, m_options.clock);
    dialog.exec();
}

void MainWindow::openScheduler()
{
    AppSettings *s = AppSettings::instance();
    SchedulerDialog dialog(s->schedule, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    s->schedule = dialog.schedule();
    s->save();
    appendLog(tr("Schedule updated"));
    m_scheduleController->refresh();
    refreshStatus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Until the tray and the close choice exist, closing the window ends the program, so it
    // never lingers unseen.
    if (m_recorder->isRecording())
        m_recorder->stop(tr("exit"));
    event->accept();
    QCoreApplication::quit();
}
