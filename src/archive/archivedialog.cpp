/*
 * Lists the recordings of an ArchiveIndex in a sortable, time-filtered table and on a day
 * timeline, and plays, deletes, verifies and exports them. Starting a recording goes through
 * setPlayerSource() and then startPlayer(), while a wanted offset waits in m_pendingSeekMs until
 * the player's status and position reports show that it has landed. The source is handed over on a
 * helper thread, and a player that does not come back in time is replaced, so m_player can change
 * with a new source. Verification and export are run by their runners, which report back by
 * signals. The index may be null.
 */
#include "archive/archivedialog.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/logcategories.h"
#include "archive/archivemodel.h"
#include "archive/daytimeline.h"
#include "ui/daytimelinewidget.h"

#include <limits>
#include <memory>
#include <thread>
#include <utility>

namespace {
// A reported position this far before the target means the backend dropped the seek.
constexpr qint64 kSeekSlackMs = 250;
// Position reports come about ten times a second; give up after a few seconds of them.
constexpr int kMaxSeekAttempts = 30;
// Loading a local file takes milliseconds; past this the player is left to itself.
constexpr int kSettleMs = 3000;

// Minutes are not folded into hours: 3725000 ms gives 62 minutes and 3725 - 3720 = 5 seconds, so
// "62:05". Parts of a second are cut off, not rounded.
QString clockText(qint64 ms)
{
    const qint64 minutes = ms / 60000;
    const qint64 seconds = ms / 1000 - minutes * 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

// QLocale() is the default locale, which translations::install() sets to the chosen language.
QString shortDateTime(const QDateTime &t)
{
    return QLocale().toString(t, QLocale::ShortFormat);
}

// Returns the widget with its own type, so that it can be created, named and assigned in one
// expression. The object name is what findChild() looks for.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// Tells whether sound played here ends up in the capture. An empty device id stands for the
// default output.
bool playbackIsRecorded(CaptureSource source, const QByteArray &captureDeviceId,
                        const QByteArray &playbackDeviceId, const QByteArray &defaultOutputId)
{
    // Only a loopback capture takes its sound from an output device.
    if (source != CaptureSource::Loopback)
        return false;
    // Both on the default output are the same device even when the id of that default is unknown,
    // so this is decided before the ids are compared.
    if (captureDeviceId.isEmpty() && playbackDeviceId.isEmpty())
        return true;
    const QByteArray captured = captureDeviceId.isEmpty() ? defaultOutputId : captureDeviceId;
    const QByteArray played = playbackDeviceId.isEmpty() ? defaultOutputId : playbackDeviceId;
    // With an empty capture id, playback on "B" and "B" as the default, both sides are "B" and the
    // answer is true. With no default known, the empty side matches nothing.
    return !captured.isEmpty() && captured == played;
}

// Builds the widgets first, then picks the output device and creates the player, then connects the
// signals. Connecting late means that the first values put into the edits and the combo box
// trigger no slots.
ArchiveDialog::ArchiveDialog(ArchiveIndex *index, const CaptureConfig &capture, QWidget *parent,
                             Clock clock, Options options)
    : QDialog(parent), m_index(index), m_clock(std::move(clock)), m_options(std::move(options))
{
    setWindowTitle(tr("Archive"));
    resize(760, 520);

    // The list is brought up to date before the model copies it: one table build, not two.
    if (index)
        index->rescan();
    m_model = new ArchiveModel(index, this);
    m_filter = new ArchiveRangeFilter(this);
    m_filter->setSourceModel(m_model);

    m_table = named(new QTableView(this), "table");
    // The view's row numbers are those of the filter, not of the model or the index, so rows are
    // looked up through m_filter throughout.
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->sortByColumn(0, Qt::AscendingOrder);
    // One line per recording: columns as wide as their texts (judged from the first rows, so
    // a large archive costs nothing extra), the path taking what is left and elided.
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->horizontalHeader()->setResizeContentsPrecision(100);
    for (int column = 0; column < ArchiveModel::PathColumn; ++column)
        m_table->resizeColumnToContents(column);

    m_playButton = named(new QToolButton(this), "playButton");
    m_playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_playButton->setToolTip(tr("Play"));
    m_pauseButton = named(new QToolButton(this), "pauseButton");
    m_pauseButton->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    m_pauseButton->setToolTip(tr("Pause"));
    m_stopButton = named(new QToolButton(this), "stopButton");
    m_stopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stopButton->setToolTip(tr("Stop"));
    m_positionSlider = named(new QSlider(Qt::Horizontal, this), "positionSlider");
    // The slider has no travel until onDurationChanged() learns the length of the file.
    m_positionSlider->setRange(0, 0);
    m_timeLabel = named(new QLabel(QStringLiteral("00:00/00:00"), this), "timeLabel");
    m_wallClockLabel = named(new QLabel(this), "wallClockLabel");
    QFont bold = m_wallClockLabel->font();
    bold.setWeight(QFont::Bold);
    m_wallClockLabel->setFont(bold);
    m_wallClockLabel->setMinimumWidth(150);
    m_wallClockLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_recordedPlaybackLabel = named(
        new QLabel(tr("Playback goes to the device being recorded: what you play will be in the "
                      "recording."),
                   this),
        "recordedPlaybackLabel");
    m_recordedPlaybackLabel->setWordWrap(true);
    m_recordedPlaybackLabel->setStyleSheet(QStringLiteral("color: #c0392b; font-weight: 600;"));

    auto *playerRow = new QHBoxLayout;
    playerRow->addWidget(m_playButton);
    playerRow->addWidget(m_pauseButton);
    playerRow->addWidget(m_stopButton);
    playerRow->addWidget(m_positionSlider, 1);
    playerRow->addWidget(m_timeLabel);
    playerRow->addWidget(m_wallClockLabel);

    auto *findBox = new QGroupBox(tr("Find by time"), this);
    auto *grid = new QGridLayout(findBox);
    // One reading of the clock serves all the edits, so that From and To start exactly 3600
    // seconds apart.
    const QDateTime now = this->m_clock();
    m_fromEdit = named(new QDateTimeEdit(now.addSecs(-3600), findBox), "fromEdit");
    m_toEdit = named(new QDateTimeEdit(now, findBox), "toEdit");
    for (QDateTimeEdit *edit : {m_fromEdit, m_toEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(tr("ddd d MMM yyyy  HH:mm:ss"));
    }
    m_presetCombo = named(new QComboBox(findBox), "presetCombo");
    // onPresetChosen() switches on the position in this list, so the order here and the case
    // numbers there must change together.
    m_presetCombo->addItems({tr("Custom range"), tr("Last hour"), tr("Last 6 hours"), tr("Today"),
                             tr("Yesterday"), tr("Last 7 days")});
    m_showMatchesButton = named(new QPushButton(tr("&Show matches"), findBox), "showMatchesButton");
    m_showAllButton = named(new QPushButton(tr("Show &all"), findBox), "showAllButton");
    m_playFromTimeButton =
        named(new QPushButton(tr("&Play from start time"), findBox), "playFromTimeButton");
    m_playFromTimeButton->setToolTip(tr("Finds the recording covering the From time and starts "
                                        "playback at exactly that moment."));
    m_matchLabel = named(new QLabel(findBox), "matchLabel");
    grid->addWidget(new QLabel(tr("From:"), findBox), 0, 0);
    grid->addWidget(m_fromEdit, 0, 1);
    grid->addWidget(new QLabel(tr("To:"), findBox), 0, 2);
    grid->addWidget(m_toEdit, 0, 3);
    grid->addWidget(m_presetCombo, 0, 4);
    grid->addWidget(m_showMatchesButton, 1, 1);
    grid->addWidget(m_showAllButton, 1, 2);
    grid->addWidget(m_playFromTimeButton, 1, 3);
    grid->addWidget(m_matchLabel, 1, 4);
    grid->setColumnStretch(4, 1);

    auto *dayBox = new QGroupBox(tr("Day"), this);
    auto *dayLayout = new QVBoxLayout(dayBox);
    auto *dayRow = new QHBoxLayout;
    m_dayEdit = named(new QDateEdit(now.date(), dayBox), "dayEdit");
    m_dayEdit->setCalendarPopup(true);
    m_dayEdit->setDisplayFormat(tr("ddd d MMM yyyy"));
    m_verifyButton = named(new QPushButton(tr("&Verify archive"), dayBox), "verifyButton");
    m_verifyButton->setToolTip(
        tr("Reads every recording again and compares it with the hash taken when it was "
           "written."));
    m_verifyProgress = named(new QProgressBar(dayBox), "verifyProgress");
    m_verifyProgress->setVisible(false);
    m_verifyProgress->setMaximumWidth(220);
    m_exportButton = named(new QPushButton(tr("&Export clip..."), dayBox), "exportButton");
    m_exportButton->setToolTip(tr("Cuts a stretch of the archive into one file, with a "
                                  "manifest of its sources and gaps."));
    dayRow->addWidget(m_dayEdit);
    dayRow->addStretch(1);
    dayRow->addWidget(m_verifyProgress);
    dayRow->addWidget(m_verifyButton);
    dayRow->addWidget(m_exportButton);
    m_timeline = named(new DayTimelineWidget(dayBox, m_clock), "timeline");
    dayLayout->addLayout(dayRow);
    dayLayout->addWidget(m_timeline);
    // Without an index there is no folder to verify or to cut from.
    m_verifyButton->setEnabled(index != nullptr);
    m_exportButton->setEnabled(index != nullptr);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dayBox);
    layout->addWidget(findBox);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_recordedPlaybackLabel);
    layout->addLayout(playerRow);

    // A stored device that is not listed leaves the player on the default output.
    if (!capture.playbackId.isEmpty()) {
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        for (const QAudioDevice &device : outputs) {
            if (device.id() == capture.playbackId) {
                m_outputDevice = device;
                break;
            }
        }
    }
    // A stored device that was not found gives an empty id here, which playbackIsRecorded() reads
    // as the default output. That matches where the player will really play.
    const QByteArray output = m_outputDevice.isNull() ? QByteArray() : m_outputDevice.id();
    // Needs m_outputDevice to be settled already, as the new audio output is given that device.
    createPlayer();
    // Judged once, against the default output at the time the window opens.
    m_playsIntoRecording = playbackIsRecorded(capture.source, capture.deviceId, output,
                                              QMediaDevices::defaultAudioOutput().id());
    m_recordedPlaybackLabel->setVisible(m_playsIntoRecording);

    connect(m_table, &QTableView::doubleClicked, this, &ArchiveDialog::playSelected);
    connect(m_table, &QTableView::customContextMenuRequested, this,
            &ArchiveDialog::showContextMenu);
    connect(m_showMatchesButton, &QPushButton::clicked, this, &ArchiveDialog::applyRangeFilter);
    connect(m_showAllButton, &QPushButton::clicked, this, &ArchiveDialog::clearRangeFilter);
    connect(m_playFromTimeButton, &QPushButton::clicked, this, &ArchiveDialog::playFromChosenTime);
    connect(m_presetCombo, &QComboBox::currentIndexChanged, this, &ArchiveDialog::onPresetChosen);
    connect(m_playButton, &QToolButton::clicked, this, &ArchiveDialog::playSelected);
    connect(m_pauseButton, &QToolButton::clicked, this, &ArchiveDialog::pausePlayback);
    connect(m_stopButton, &QToolButton::clicked, this, &ArchiveDialog::stopPlayback);
    // sliderMoved comes from the user's dragging and not from setValue(), so the position reports
    // that move the handle do not turn into seeks.
    connect(m_positionSlider, &QSlider::sliderMoved, this, &ArchiveDialog::onSliderMoved);
    connect(m_dayEdit, &QDateEdit::dateChanged, this, &ArchiveDialog::showDay);
    connect(m_timeline, &DayTimelineWidget::momentClicked, this, &ArchiveDialog::onMomentClicked);
    // The selection model belongs to the model set on the view, so this connection has to come
    // after setModel().
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ArchiveDialog::onCurrentRowChanged);
    connect(m_verifyButton, &QPushButton::clicked, this, &ArchiveDialog::verifyArchive);
    connect(m_exportButton, &QPushButton::clicked, this, &ArchiveDialog::exportClip);
    if (index)
        connect(index, &ArchiveIndex::changed, this, &ArchiveDialog::showDay);

    m_verifier = new ArchiveVerifyRunner(index, this);
    connect(m_verifier, &ArchiveVerifyRunner::progress, this, [this](const VerifyProgress &p) {
        // A total of zero would divide by zero, so the bar stays in its busy state until the total
        // is known. 3 of 12 MB done gives 250 on the scale of 1000.
        if (p.bytesTotal > 0) {
            m_verifyProgress->setRange(0, 1000);
            m_verifyProgress->setValue(int(p.bytesDone * 1000 / p.bytesTotal));
        }
    });
    connect(m_verifier, &ArchiveVerifyRunner::finished, this, &ArchiveDialog::onVerifyFinished);
    m_exporter = new ClipExportRunner(index, this);
    connect(m_exporter, &ClipExportRunner::progress, this, [this](const ClipExportProgress &p) {
        // The progress dialog exists only between exportClip() and onExportFinished(), hence the
        // check.
        if (m_exportProgress)
            m_exportProgress->setValue(int(p.fraction() * 1000));
    });
    connect(m_exporter, &ClipExportRunner::finished, this, &ArchiveDialog::onExportFinished);

    // Today's line grows while the recorder goes on.
    auto *minute = new QTimer(this);
    minute->setInterval(60 * 1000);
    connect(minute, &QTimer::timeout, this, [this] {
        // Only today's line has a moving end; another day needs no redraw as time passes.
        if (m_dayEdit->date() == m_clock().date())
            showDay();
    });
    minute->start();

    // The rescan above ran before the index's signal was connected, so the first count and the
    // first timeline are filled in here.
    updateMatchCount();
    showDay();
}

// Children left to QObject would be deleted only after this class's members are gone, so the
// runners are deleted here. m_player is not null at this point, because dropPlayer() is followed
// by createPlayer() wherever it is called.
ArchiveDialog::~ArchiveDialog()
{
    // The runners wait for their threads; nothing they report arrives after this.
    delete m_exporter;
    delete m_verifier;
    // Release the file before the player's children go.
    settlePlayer();
    m_player->stop();
}

// Filters the table by the two edits and selects the first match, which also moves the day view
// through onCurrentRowChanged(). With no match the filter stays active and the table stays empty
// until the range is changed or cleared.
void ArchiveDialog::applyRangeFilter()
{
    QDateTime from = m_fromEdit->dateTime();
    QDateTime to = m_toEdit->dateTime();
    // A reversed range is swapped and written back, so the fields show the range that was really
    // searched.
    if (from > to) {
        std::swap(from, to);
        m_fromEdit->setDateTime(from);
        m_toEdit->setDateTime(to);
    }
    m_filter->setRange(from, to);
    updateMatchCount();
    if (m_filter->rowCount() > 0) {
        m_table->selectRow(0);
        return;
    }
    QMessageBox::information(
        this, tr("Find by time"),
        tr("Nothing was recorded between %1 and %2.").arg(shortDateTime(from), shortDateTime(to)));
}

void ArchiveDialog::clearRangeFilter()
{
    m_filter->clearRange();
    // Index 0 reaches onPresetChosen() as "Custom range", which returns at once, so the dates in
    // the edits are kept.
    m_presetCombo->setCurrentIndex(0);
    updateMatchCount();
}

void ArchiveDialog::playFromChosenTime()
{
    if (!m_index)
        return;
    playAt(m_fromEdit->dateTime());
}

// Plays the recording covering the time, from that moment on. True means that such a recording was
// found; playRecord() may still report its file as missing.
bool ArchiveDialog::playAt(const QDateTime &t)
{
    if (!m_index)
        return false;
    const RecordInfo r = m_index->findAt(t);
    if (r.path.isEmpty()) {
        QMessageBox::information(
            this, tr("Find by time"),
            tr("No recording covers %1.\n\nEither nothing was being logged then, or the "
               "recording has already been deleted by the retention policy.")
                .arg(shortDateTime(t)));
        return false;
    }
    // For a recording that starts at 10:00:00 and a time of 10:12:30 the offset is 750000 ms. A
    // start after the time, or an unknown one, gives 0.
    const qint64 offset = r.start.isValid() ? qMax<qint64>(0, r.start.msecsTo(t)) : 0;
    // A recording hidden by the range filter has no row to select; it is played all the same.
    selectRow(r.path);
    playRecord(r, offset);
    return true;
}

// Fills in the edits from the preset and applies the filter straight away. The case numbers are
// positions in the list given to m_presetCombo.
void ArchiveDialog::onPresetChosen(int index)
{
    const QDateTime now = m_clock();
    // Midnights are built from dates rather than by subtracting 24 hours, so they stay right on
    // days when the clocks change.
    const QDateTime midnight(now.date(), QTime(0, 0));
    QDateTime from;
    QDateTime to = now;
    switch (index) {
    case 1:
        from = now.addSecs(-3600);
        break;
    case 2:
        from = now.addSecs(-21600);
        break;
    case 3:
        from = midnight;
        break;
    case 4:
        from = QDateTime(now.date().addDays(-1), QTime(0, 0));
        // Yesterday is the one preset that does not end now: it runs from its own midnight to
        // today's.
        to = midnight;
        break;
    case 5:
        // Keeps the time of day: at 14:30 on the 8th the range starts at 14:30 on the 1st.
        from = now.addDays(-7);
        break;
    default:
        // "Custom range" leaves the dates and the current filter as they are.
        return;
    }
    m_fromEdit->setDateTime(from);
    m_toEdit->setDateTime(to);
    applyRangeFilter();
}

// Carries out a waiting seek once the media can take it. The status is read from the player now,
// not from the signal, so a late report is judged by the present state.
void ArchiveDialog::onMediaStatusChanged()
{
    // A negative value means that no seek is waiting. Zero is a real target and is sought like any
    // other.
    if (m_pendingSeekMs < 0)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        seekToPending();
        break;
    case QMediaPlayer::EndOfMedia:
    case QMediaPlayer::InvalidMedia:
        // At the end, or with a file that cannot be played, the seek can no longer land, so it is
        // dropped.
        clearPendingSeek();
        break;
    default:
        break;
    }
}

// Sends the player to the waiting target once more. The target stays armed until
// onPositionChanged() sees that it was reached.
void ArchiveDialog::seekToPending()
{
    // The counter goes up before the test, so 30 seeks are sent and the 31st call gives up,
    // leaving playback where it is.
    if (++m_seekAttempts > kMaxSeekAttempts) {
        clearPendingSeek();
        return;
    }
    // A position reported from inside setPosition() must not be judged as the result of the seek,
    // or it could call this method again. onPositionChanged() checks the flag for that.
    m_seeking = true;
    m_player->setPosition(m_pendingSeekMs);
    m_seeking = false;
}

void ArchiveDialog::clearPendingSeek()
{
    m_pendingSeekMs = -1;
    m_seekAttempts = 0;
}

// Play button, double click and menu all come here. A paused player resumes where it stood;
// otherwise the current row is played from its beginning.
void ArchiveDialog::playSelected()
{
    if (m_player->playbackState() == QMediaPlayer::PausedState) {
        m_player->play();
        return;
    }
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        warnMissing(path);
        return;
    }
    // The record is looked up in the index for its start time. Without an entry there, the file is
    // still played by its path.
    const RecordInfo r = selectedRecord();
    if (!r.path.isEmpty()) {
        playRecord(r, 0);
        return;
    }
    // An empty record makes onPositionChanged() clear the wall clock, as the start of this file is
    // unknown.
    m_currentRecord = RecordInfo();
    clearPendingSeek();
    setPlayerSource(path);
    startPlayer();
}

// Replaces what is playing with this recording, starting at the offset. The file is checked first,
// so a missing one leaves the present playback and its pending seek untouched.
void ArchiveDialog::playRecord(const RecordInfo &info, qint64 offsetMs)
{
    if (!QFileInfo::exists(info.path)) {
        warnMissing(info.path);
        return;
    }
    // Set before the source, so that the new file's position reports are turned into wall-clock
    // time from the right start.
    m_currentRecord = info;
    // setPlayerSource() may run an event loop while it waits, and reports arriving there must not
    // be measured against the previous target.
    clearPendingSeek();
    setPlayerSource(info.path);
    // Armed only now: the reports of replacing the source (the old media's stop) come queued
    // and are judged by the player's state when they arrive, not as the new seek landing.
    m_pendingSeekMs = offsetMs;
    m_seekAttempts = 0;
    startPlayer();
}

void ArchiveDialog::startPlayer()
{
    // The warning goes to the log once for each window, at the first playback, while the label
    // stays visible all the time.
    if (m_playsIntoRecording && !m_recordedPlaybackLogged) {
        m_recordedPlaybackLogged = true;
        emit logMessage(tr("Archive playback goes to the device being recorded: what is played "
                           "is in the recording."));
    }
    m_player->play();
}

// Gives the player another file, or none for an empty path. On return m_player is valid but may be
// a new object, so no pointer to it may be kept across this call.
void ArchiveDialog::setPlayerSource(const QString &path)
{
    settlePlayer();
    // setSource() stops first; here, where stopping is safe once the load is over.
    m_player->stop();
    // An empty URL makes the player let go of its file, which deleteSelected() relies on.
    const QUrl url = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    if (handOverSource(url))
        return;
    // A player that timed out may still be in use by the helper thread, so it is set aside and the
    // file is offered to a new one. If that hangs too, the window ends up with a fresh player that
    // has no source.
    dropPlayer();
    createPlayer();
    if (!handOverSource(url)) {
        dropPlayer();
        createPlayer();
    }
}

// Runs the source change on a helper thread and waits for it up to the timeout. False means that
// the thread may still be inside the player, so the caller must not call into that player again.
bool ArchiveDialog::handOverSource(const QUrl &url)
{
    // The thread may outlive this window, if the player hangs: it holds what it uses.
    auto done = std::make_shared<QSemaphore>();
    // Everything is captured by value, and the thread is detached because joining a hung one would
    // block this window for good.
    std::thread([player = m_player, url, done, setSource = m_options.setSource] {
        if (setSource)
            setSource(player, url);
        else
            player->setSource(url);
        done->release();
    }).detach();
    // This thread does nothing else meanwhile, so the player is used by one thread at a time;
    // what it reports arrives here queued.
    return done->tryAcquire(1, m_options.sourceTimeoutMs);
}

// Makes a player with its own audio output and connects it to this window. It does not dispose of
// an earlier pair, so it runs either first or straight after dropPlayer().
void ArchiveDialog::createPlayer()
{
    m_player = new QMediaPlayer(this);
    m_audioOutput = new QAudioOutput(this);
    m_audioOutput->setVolume(1.0f);
    // A null device leaves the output on the system default.
    if (!m_outputDevice.isNull())
        m_audioOutput->setDevice(m_outputDevice);
    m_player->setAudioOutput(m_audioOutput);
    connect(m_player, &QMediaPlayer::positionChanged, this, &ArchiveDialog::onPositionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &ArchiveDialog::onDurationChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            &ArchiveDialog::onMediaStatusChanged);
}

// Gives up a hung player without calling its playback functions. Both members are null afterwards,
// so createPlayer() has to follow at once.
void ArchiveDialog::dropPlayer()
{
    // Reachable for good and never called again: deleting or stopping it would wait for the
    // locks its threads hold. Its output goes with it, as a new player cannot take it over
    // without calling the old one.
    static auto *hung = new QList<QObject *>;
    qCWarning(lcArchive) << "The archive player did not come back from taking its file; a new one"
                            " takes over.";
    // Late reports of the old player must not reach the slots, which read m_player and would take
    // them for the new player's.
    m_player->disconnect(this);
    // Without a parent, neither object is deleted along with the window.
    m_player->setParent(nullptr);
    m_audioOutput->setParent(nullptr);
    *hung << m_player << m_audioOutput;
    m_player = nullptr;
    m_audioOutput = nullptr;
    clearPendingSeek();
}

// Waits until the player is no longer loading, for about three seconds at most. Timers and queued
// signals are still handled meanwhile, so callers must have their own state in order first.
void ArchiveDialog::settlePlayer()
{
    QElapsedTimer waited;
    waited.start();
    // The status is checked again after each round, as a status change may wake the loop while the
    // file is still loading.
    while (m_player->mediaStatus() == QMediaPlayer::LoadingMedia && waited.elapsed() < kSettleMs) {
        QEventLoop loop;
        connect(m_player, &QMediaPlayer::mediaStatusChanged, &loop, &QEventLoop::quit);
        // After 1200 ms the timer is set to 1801 ms. The extra millisecond carries the wait past
        // the limit, so the outer loop ends instead of going round again with nothing left.
        QTimer::singleShot(int(kSettleMs - waited.elapsed()) + 1, &loop, &QEventLoop::quit);
        // With user input held back, a click cannot start another playback in the middle of this
        // one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

// The rescan brings the list back in line with the disk after the user has been told.
void ArchiveDialog::warnMissing(const QString &path)
{
    QMessageBox::warning(this, tr("Archive"), tr("The file no longer exists:\n%1").arg(path));
    if (m_index)
        m_index->rescan();
}

void ArchiveDialog::pausePlayback()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void ArchiveDialog::stopPlayback()
{
    // Dropped first, or the event loop in settlePlayer() could still carry out the seek when the
    // load ends.
    clearPendingSeek();
    settlePlayer();
    m_player->stop();
    // setValue() does not emit sliderMoved, so this does not seek.
    m_positionSlider->setValue(0);
}

// Checks whether a waiting seek has landed, then brings the slider, the time label and the wall
// clock up to date.
void ArchiveDialog::onPositionChanged(qint64 position)
{
    if (m_pendingSeekMs >= 0 && !m_seeking) {
        const auto status = m_player->mediaStatus();
        const bool ready =
            status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
        // With a target of 750000, a report of 749800 counts as landed, since 749800 + 250 is past
        // it; a report of 0 sends the seek again. While the media is not ready, the target simply
        // goes on waiting.
        if (ready && position + kSeekSlackMs < m_pendingSeekMs)
            seekToPending();
        else if (ready)
            clearPendingSeek();
    }
    // While the user holds the handle, reports must not pull it away.
    if (!m_positionSlider->isSliderDown())
        m_positionSlider->setValue(int(qMin<qint64>(position, m_positionSlider->maximum())));
    m_timeLabel->setText(clockText(position) + QLatin1Char('/') + clockText(m_player->duration()));
    // The recording's start plus the position: 10:00:00 and 90000 ms show 10:01:30.
    if (!m_currentRecord.path.isEmpty() && m_currentRecord.start.isValid())
        m_wallClockLabel->setText(QLocale().toString(m_currentRecord.start.addMSecs(position),
                                                     tr("ddd d MMM  HH:mm:ss")));
    else
        m_wallClockLabel->clear();
}

void ArchiveDialog::onDurationChanged(qint64 duration)
{
    m_positionSlider->setRange(
        0, int(qBound(qint64(0), duration, qint64(std::numeric_limits<int>::max()))));
}

void ArchiveDialog::onSliderMoved(int value)
{
    // The operator's choice replaces a seek still waiting to land; while the file loads it
    // waits for the load like any other.
    clearPendingSeek();
    if (m_player->mediaStatus() == QMediaPlayer::LoadingMedia) {
        // onMediaStatusChanged() carries it out when the file has loaded.
        m_pendingSeekMs = value;
        return;
    }
    m_player->setPosition(value);
}

void ArchiveDialog::showContextMenu(const QPoint &pos)
{
    // A click below the last row opens no menu.
    if (!m_table->indexAt(pos).isValid())
        return;
    QMenu menu(this);
    QAction *play = menu.addAction(tr("&Play"));
    QAction *reveal = menu.addAction(tr("Show in &folder"));
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("&Delete"));
    // The position is relative to the viewport, not to the table with its header, so it is mapped
    // from there. A dismissed menu returns null, which matches none of the actions.
    QAction *chosen = menu.exec(m_table->viewport()->mapToGlobal(pos));
    if (chosen == play)
        playSelected();
    else if (chosen == reveal)
        revealSelected();
    else if (chosen == remove)
        deleteSelected();
}

// Deletes the files of all the selected rows after a confirmation in which No is the default.
void ArchiveDialog::deleteSelected()
{
    // Asking for column 0 gives one index per selected row instead of one per cell.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(0);
    const int n = int(rows.size());
    if (n == 0)
        return;
    const auto answer = QMessageBox::question(
        this, tr("Delete"), tr("Delete %n selected recording(s) from disk?", nullptr, n),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The paths are copied out before anything is released or removed, because the model indexes
    // may no longer fit once events are handled or the index changes.
    QStringList paths;
    for (const QModelIndex &row : rows)
        paths << row.data(ArchiveModel::PathRole).toString();

    // A file being played must be released before it can go.
    stopPlayback();
    // The source is taken away as well as stopped, whichever recording was playing.
    setPlayerSource(QString());
    // With the record emptied, a late position report cannot bring the old wall-clock time back.
    m_currentRecord = RecordInfo();
    m_wallClockLabel->clear();

    for (const QString &path : std::as_const(paths)) {
        // A file that could not be deleted keeps its entry in the index.
        if (QFile::remove(path) && m_index)
            m_index->remove(path);
    }
    if (m_index)
        m_index->rescan();
}

void ArchiveDialog::revealSelected()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // Opens the folder that holds the file, not the file itself.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Goes by the current row, of which there is one at most, even when several rows are selected.
// Empty when there is none.
QString ArchiveDialog::selectedPath() const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return QString();
    // The path is read from column 0, whichever cell is current.
    return m_filter->index(current.row(), 0).data(ArchiveModel::PathRole).toString();
}

// Matches by path, because the table's sorting and filtering give its rows another order than the
// index's records. An empty record is returned without an index, without a current row or when the
// path is not in the index.
RecordInfo ArchiveDialog::selectedRecord() const
{
    if (!m_table->currentIndex().isValid() || !m_index)
        return RecordInfo();
    const QString path = selectedPath();
    for (const RecordInfo &r : m_index->records()) {
        if (r.path == path)
            return r;
    }
    return RecordInfo();
}

// When the filter hides the path, the selection stays as it was.
void ArchiveDialog::selectRow(const QString &path)
{
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const QModelIndex idx = m_filter->index(row, 0);
        if (idx.data(ArchiveModel::PathRole).toString() == path) {
            m_table->selectRow(row);
            m_table->scrollTo(idx);
            return;
        }
    }
}

void ArchiveDialog::updateMatchCount()
{
    const int total = m_model->rowCount();
    if (m_filter->isActive())
        m_matchLabel->setText(
            tr("%1 of %n recording(s)", nullptr, total).arg(m_filter->rowCount()));
    else
        m_matchLabel->setText(tr("%n recording(s)", nullptr, total));
}

// Rebuilds the whole line from the index for the chosen day. It runs when the day or the index
// changes and, for today, every minute.
void ArchiveDialog::showDay()
{
    if (!m_index) {
        m_timeline->setTimeline(DayTimeline());
        return;
    }
    m_timeline->setTimeline(DayTimeline::forFolder(m_index->folder(), m_index->records(),
                                                   m_dayEdit->date(), m_clock()));
}

void ArchiveDialog::onMomentClicked(const QDateTime &time)
{
    // Kept for exportClip(), which offers a stretch from this moment when no recording is
    // selected.
    m_lastMoment = time;
    // Lets the user repeat or adjust the same moment with "Play from start time".
    m_fromEdit->setDateTime(time);
    playAt(time);
}

// Moves the day view to the day of the current recording. The edit reports only a real change of
// date, so moving within one day does not redraw the line. An unknown start leaves the day alone.
void ArchiveDialog::onCurrentRowChanged()
{
    const RecordInfo r = selectedRecord();
    if (r.start.isValid())
        m_dayEdit->setDate(r.start.date());
}

// Starts one verification at a time; a click during a run does nothing.
void ArchiveDialog::verifyArchive()
{
    if (!m_index || m_verifier->isRunning())
        return;
    ArchiveVerifier::Options options;
    // Files still being written change as they are read.
    for (const RecordInfo &r : m_index->records()) {
        if (r.inProgress)
            options.skip << r.fileName;
    }
    // The controls change only after the runner has accepted the job, since onVerifyFinished() is
    // what sets them back.
    if (!m_verifier->start(m_index->folder(), options))
        return;
    m_verifyButton->setEnabled(false);
    // A range of 0 to 0 shows a busy bar until the first progress report with a total arrives.
    m_verifyProgress->setRange(0, 0);
    m_verifyProgress->setVisible(true);
    emit logMessage(tr("Verifying the archive in %1...").arg(m_index->folder()));
}

void ArchiveDialog::onVerifyFinished(const VerifyReport &report)
{
    m_verifyProgress->setVisible(false);
    // Set back before the message box opens, as exec() does not return until the user closes it.
    m_verifyButton->setEnabled(true);
    const QString summary = report.summary();
    emit logMessage(summary);
    QStringList details;
    // Adds a heading and its indented file names, or nothing at all for an empty group, so the
    // details hold only the groups with something to tell.
    const auto list = [&details](const QString &title, const QStringList &files) {
        if (files.isEmpty())
            return;
        details << title;
        for (const QString &f : files)
            details << QStringLiteral("  ") + f;
    };
    list(tr("Changed since they were written:"), report.changed);
    list(tr("Missing:"), report.missing);
    list(tr("Not in the catalogue:"), report.stray);
    list(tr("Unreadable:"), report.unreadable);
    list(tr("Hashed now for the first time:"), report.unhashed);
    QMessageBox box(report.isClean() ? QMessageBox::Information : QMessageBox::Warning,
                    tr("Verify archive"), summary, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("verifyReport"));
    // Without details the box gets no button for showing them.
    if (!details.isEmpty())
        box.setDetailedText(details.join(QLatin1Char('\n')));
    box.exec();
}

// Asks for the range and the file, then starts the export and returns; onExportFinished() reports
// the outcome. One export runs at a time.
void ArchiveDialog::exportClip()
{
    if (!m_index || m_exporter->isRunning())
        return;
    // Prefilled from the selected recording, else the moment last clicked, else the range.
    QDateTime from = m_fromEdit->dateTime();
    QDateTime to = m_toEdit->dateTime();
    const RecordInfo selected = selectedRecord();
    // A recording without a known start or length cannot give a range, so the next choice is used.
    if (selected.start.isValid() && selected.durationMs > 0) {
        from = selected.start;
        to = selected.start.addMSecs(selected.durationMs);
    } else if (m_lastMoment.isValid()) {
        from = m_lastMoment;
        // A clicked moment has no end of its own; ten minutes are offered.
        to = m_lastMoment.addSecs(600);
    }
    // Looked up only for its file type, which the file dialog may offer as a format. With no
    // recording at that time the type is empty.
    const RecordInfo source = m_index->findAt(from);
    const QString codec = QFileInfo(source.fileName).suffix().toLower();

    // Lives on the stack until this method returns, so the lambda below may hold the local
    // variables by reference.
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("exportDialog"));
    ask.setWindowTitle(tr("Export clip"));
    auto *form = new QFormLayout(&ask);
    auto *fromEdit = named(new QDateTimeEdit(from, &ask), "exportFromEdit");
    auto *toEdit = named(new QDateTimeEdit(to, &ask), "exportToEdit");
    for (QDateTimeEdit *edit : {fromEdit, toEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(tr("ddd d MMM yyyy  HH:mm:ss"));
    }
    auto *pathRow = new QHBoxLayout;
    auto *pathEdit = named(new QLineEdit(&ask), "exportPathEdit");
    pathEdit->setText(QDir(QDir::homePath())
                          .filePath(QStringLiteral("clip-%1.wav")
                                        .arg(from.toString(QStringLiteral("yyyyMMdd-HHmmss")))));
    auto *browse = new QPushButton(tr("&Browse..."), &ask);
    pathRow->addWidget(pathEdit, 1);
    pathRow->addWidget(browse);
    form->addRow(tr("From:"), fromEdit);
    form->addRow(tr("To:"), toEdit);
    form->addRow(tr("File:"), pathRow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Export"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    connect(browse, &QPushButton::clicked, &ask, [&] {
        QStringList filters{tr("WAV audio (*.wav)"), tr("FLAC audio (*.flac)")};
        // WAV and FLAC are in the list already, so only another type, such as "ogg", adds an entry
        // of its own.
        if (!codec.isEmpty() && codec != QLatin1String("wav") && codec != QLatin1String("flac"))
            filters << tr("As recorded (*.%1)").arg(codec);
        QString filter = filters.first();
        const QString chosen = QFileDialog::getSaveFileName(
            &ask, tr("Export clip"), pathEdit->text(), filters.join(QStringLiteral(";;")), &filter);
        if (chosen.isEmpty())
            return;
        QString path = chosen;
        if (QFileInfo(path).suffix().isEmpty()) {
            // In "FLAC audio (*.flac)" the star is at 12 and the bracket at 18, so five characters
            // from 13 are taken: ".flac". A chosen name "clip" becomes "clip.flac", while a name
            // with a suffix is kept.
            const int star = filter.indexOf(QLatin1String("*."));
            path += filter.mid(star + 1, filter.indexOf(QLatin1Char(')'), star) - star - 1);
        }
        pathEdit->setText(path);
    });
    if (ask.exec() != QDialog::Accepted)
        return;

    const QString out = pathEdit->text().trimmed();
    // The times come from the dialog's edits, as the user may have changed the suggested range.
    const ClipExportRequest request =
        ClipExporter::requestForFolder(m_index->folder(), QCoreApplication::applicationName(),
                                       fromEdit->dateTime(), toEdit->dateTime(), out, m_clock());
    ClipExportOptions options;
    // The question is asked only when the file exists; for a new path overwrite stays false.
    options.overwrite =
        QFileInfo::exists(out) &&
        QMessageBox::question(this, tr("Export clip"), tr("%1 exists. Replace it?").arg(out)) ==
            QMessageBox::Yes;
    // An answer other than Yes ends the export before anything has started.
    if (QFileInfo::exists(out) && !options.overwrite)
        return;
    if (!m_exporter->start(request, options))
        return;
    m_exportButton->setEnabled(false);
    m_exportProgress =
        new QProgressDialog(tr("Exporting the clip..."), tr("Cancel"), 0, 1000, this);
    m_exportProgress->setObjectName(QStringLiteral("exportProgress"));
    m_exportProgress->setWindowTitle(tr("Export clip"));
    // Shows the dialog at once instead of after Qt's usual delay.
    m_exportProgress->setMinimumDuration(0);
    // Reaching 1000 must not hide or reset the dialog by itself; it stays until onExportFinished()
    // removes it.
    m_exportProgress->setAutoClose(false);
    m_exportProgress->setAutoReset(false);
    // Cancelling only asks the runner to stop. The button and this dialog are put back when its
    // result arrives.
    connect(m_exportProgress, &QProgressDialog::canceled, m_exporter, &ClipExportRunner::cancel);
    m_exportProgress->show();
}

// Puts the controls back for every outcome first, since the message boxes below wait for the user.
void ArchiveDialog::onExportFinished(const ClipExportResult &result)
{
    m_exportButton->setEnabled(true);
    if (m_exportProgress) {
        m_exportProgress->deleteLater();
        // Nulled at once, because deleteLater() deletes only later and the progress handler checks
        // this pointer.
        m_exportProgress = nullptr;
    }
    // The user asked for this, so no message is shown.
    if (result.error == ClipExportResult::Error::Cancelled)
        return;
    if (!result.ok()) {
        QMessageBox::warning(this, tr("Export clip"), result.errorString);
        return;
    }
    const QString text = tr("The clip is in %1.\nIts manifest is %2 (and %3 to read).")
                             .arg(QDir::toNativeSeparators(result.outPath),
                                  QDir::toNativeSeparators(result.manifestJsonPath),
                                  QDir::toNativeSeparators(result.manifestTextPath));
    emit logMessage(tr("Clip exported: %1").arg(result.outPath));
    QMessageBox::information(this, tr("Export clip"), text);
}
