#include "archive/archivedialog.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/appsettings.h"
#include "archive/archivemodel.h"

#include <limits>
#include <utility>

namespace {
// A loopback source records an output device; the others record inputs or a stream.
constexpr int kLoopbackBackend = 0;
// A reported position this far before the target means the backend dropped the seek.
constexpr qint64 kSeekSlackMs = 250;
// Position reports come about ten times a second; give up after a few seconds of them.
constexpr int kMaxSeekAttempts = 30;

QString clockText(qint64 ms)
{
    const qint64 minutes = ms / 60000;
    const qint64 seconds = ms / 1000 - minutes * 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

QString shortDateTime(const QDateTime &t)
{
    return QLocale().toString(t, QLocale::ShortFormat);
}

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

bool playbackIsRecorded(int captureBackend, const QByteArray &captureDeviceId,
                        const QByteArray &playbackDeviceId, const QByteArray &defaultOutputId)
{
    if (captureBackend != kLoopbackBackend)
        return false;
    if (captureDeviceId.isEmpty() && playbackDeviceId.isEmpty())
        return true;
    const QByteArray captured = captureDeviceId.isEmpty() ? defaultOutputId : captureDeviceId;
    const QByteArray played = playbackDeviceId.isEmpty() ? defaultOutputId : playbackDeviceId;
    return !captured.isEmpty() && captured == played;
}

ArchiveDialog::ArchiveDialog(ArchiveIndex *index, QWidget *parent, Clock clock)
    : QDialog(parent), index(index), clock(std::move(clock))
{
    setWindowTitle(tr("Archive"));
    resize(760, 520);

    // The list is brought up to date before the model copies it: one table build, not two.
    if (index)
        index->rescan();
    model = new ArchiveModel(index, this);
    filter = new ArchiveRangeFilter(this);
    filter->setSourceModel(model);

    table = named(new QTableView(this), "table");
    table->setModel(filter);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSortingEnabled(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->sortByColumn(0, Qt::AscendingOrder);
    // One line per recording: columns as wide as their texts (judged from the first rows, so
    // a large archive costs nothing extra), the path taking what is left and elided.
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideMiddle);
    table->horizontalHeader()->setResizeContentsPrecision(100);
    for (int column = 0; column < ArchiveModel::PathColumn; ++column)
        table->resizeColumnToContents(column);

    playButton = named(new QToolButton(this), "playButton");
    playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    playButton->setToolTip(tr("Play"));
    pauseButton = named(new QToolButton(this), "pauseButton");
    pauseButton->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    pauseButton->setToolTip(tr("Pause"));
    stopButton = named(new QToolButton(this), "stopButton");
    stopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stopButton->setToolTip(tr("Stop"));
    positionSlider = named(new QSlider(Qt::Horizontal, this), "positionSlider");
    positionSlider->setRange(0, 0);
    timeLabel = named(new QLabel(QStringLiteral("00:00/00:00"), this), "timeLabel");
    wallClockLabel = named(new QLabel(this), "wallClockLabel");
    QFont bold = wallClockLabel->font();
    bold.setWeight(QFont::Bold);
    wallClockLabel->setFont(bold);
    wallClockLabel->setMinimumWidth(150);
    wallClockLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    recordedPlaybackLabel = named(
        new QLabel(tr("Playback goes to the device being recorded: what you play will be in the "
                      "recording."),
                   this),
        "recordedPlaybackLabel");
    recordedPlaybackLabel->setWordWrap(true);
    recordedPlaybackLabel->setStyleSheet(QStringLiteral("color: #c0392b; font-weight: 600;"));

    auto *playerRow = new QHBoxLayout;
    playerRow->addWidget(playButton);
    playerRow->addWidget(pauseButton);
    playerRow->addWidget(stopButton);
    playerRow->addWidget(positionSlider, 1);
    playerRow->addWidget(timeLabel);
    playerRow->addWidget(wallClockLabel);

    auto *findBox = new QGroupBox(tr("Find by time"), this);
    auto *grid = new QGridLayout(findBox);
    const QDateTime now = this->clock();
    fromEdit = named(new QDateTimeEdit(now.addSecs(-3600), findBox), "fromEdit");
    toEdit = named(new QDateTimeEdit(now, findBox), "toEdit");
    for (QDateTimeEdit *edit : {fromEdit, toEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(tr("ddd d MMM yyyy  HH:mm:ss"));
    }
    presetCombo = named(new QComboBox(findBox), "presetCombo");
    presetCombo->addItems({tr("Custom range"), tr("Last hour"), tr("Last 6 hours"), tr("Today"),
                           tr("Yesterday"), tr("Last 7 days")});
    showMatchesButton = named(new QPushButton(tr("&Show matches"), findBox), "showMatchesButton");
    showAllButton = named(new QPushButton(tr("Show &all"), findBox), "showAllButton");
    playFromTimeButton =
        named(new QPushButton(tr("&Play from start time"), findBox), "playFromTimeButton");
    playFromTimeButton->setToolTip(tr("Finds the recording covering the From time and starts "
                                      "playback at exactly that moment."));
    matchLabel = named(new QLabel(findBox), "matchLabel");
    grid->addWidget(new QLabel(tr("From:"), findBox), 0, 0);
    grid->addWidget(fromEdit, 0, 1);
    grid->addWidget(new QLabel(tr("To:"), findBox), 0, 2);
    grid->addWidget(toEdit, 0, 3);
    grid->addWidget(presetCombo, 0, 4);
    grid->addWidget(showMatchesButton, 1, 1);
    grid->addWidget(showAllButton, 1, 2);
    grid->addWidget(playFromTimeButton, 1, 3);
    grid->addWidget(matchLabel, 1, 4);
    grid->setColumnStretch(4, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(findBox);
    layout->addWidget(table, 1);
    layout->addWidget(recordedPlaybackLabel);
    layout->addLayout(playerRow);

    player = new QMediaPlayer(this);
    audioOutput = new QAudioOutput(this);
    audioOutput->setVolume(1.0f);
    const AppSettings *s = AppSettings::instance();
    // A stored device that is not listed leaves the player on the default output.
    QByteArray output;
    if (!s->playbackId.isEmpty()) {
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        for (const QAudioDevice &device : outputs) {
            if (device.id() == s->playbackId) {
                audioOutput->setDevice(device);
                output = device.id();
                break;
            }
        }
    }
    player->setAudioOutput(audioOutput);
    playsIntoRecording = playbackIsRecorded(s->backend, s->deviceId, output,
                                            QMediaDevices::defaultAudioOutput().id());
    recordedPlaybackLabel->setVisible(playsIntoRecording);

    connect(table, &QTableView::doubleClicked, this, &ArchiveDialog::playSelected);
    connect(table, &QTableView::customContextMenuRequested, this, &ArchiveDialog::showContextMenu);
    connect(showMatchesButton, &QPushButton::clicked, this, &ArchiveDialog::applyRangeFilter);
    connect(showAllButton, &QPushButton::clicked, this, &ArchiveDialog::clearRangeFilter);
    connect(playFromTimeButton, &QPushButton::clicked, this, &ArchiveDialog::playFromChosenTime);
    connect(presetCombo, &QComboBox::currentIndexChanged, this, &ArchiveDialog::onPresetChosen);
    connect(playButton, &QToolButton::clicked, this, &ArchiveDialog::playSelected);
    connect(pauseButton, &QToolButton::clicked, this, &ArchiveDialog::pausePlayback);
    connect(stopButton, &QToolButton::clicked, this, &ArchiveDialog::stopPlayback);
    connect(player, &QMediaPlayer::positionChanged, this, &ArchiveDialog::onPositionChanged);
    connect(player, &QMediaPlayer::durationChanged, this, &ArchiveDialog::onDurationChanged);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &ArchiveDialog::onMediaStatusChanged);
    connect(positionSlider, &QSlider::sliderMoved, this, &ArchiveDialog::onSliderMoved);

    updateMatchCount();
}

ArchiveDialog::~ArchiveDialog()
{
    // Release the file before the player's children go.
    player->stop();
}

void ArchiveDialog::applyRangeFilter()
{
    QDateTime from = fromEdit->dateTime();
    QDateTime to = toEdit->dateTime();
    if (from > to) {
        std::swap(from, to);
        fromEdit->setDateTime(from);
        toEdit->setDateTime(to);
    }
    filter->setRange(from, to);
    updateMatchCount();
    if (filter->rowCount() > 0) {
        table->selectRow(0);
        return;
    }
    QMessageBox::information(
        this, tr("Find by time"),
        tr("Nothing was recorded between %1 and %2.").arg(shortDateTime(from), shortDateTime(to)));
}

void ArchiveDialog::clearRangeFilter()
{
    filter->clearRange();
    presetCombo->setCurrentIndex(0);
    updateMatchCount();
}

void ArchiveDialog::playFromChosenTime()
{
    if (!index)
        return;
    const QDateTime t = fromEdit->dateTime();
    const RecordInfo r = index->findAt(t);
    if (r.path.isEmpty()) {
        QMessageBox::information(
            this, tr("Find by time"),
            tr("No recording covers %1.\n\nEither nothing was being logged then, or the "
               "recording has already been deleted by the retention policy.")
                .arg(shortDateTime(t)));
        return;
    }
    const qint64 offset = r.start.isValid() ? qMax<qint64>(0, r.start.msecsTo(t)) : 0;
    selectRow(r.path);
    playRecord(r, offset);
}

void ArchiveDialog::onPresetChosen(int index)
{
    const QDateTime now = clock();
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
        to = midnight;
        break;
    case 5:
        from = now.addDays(-7);
        break;
    default:
        return;
    }
    fromEdit->setDateTime(from);
    toEdit->setDateTime(to);
    applyRangeFilter();
}

void ArchiveDialog::onMediaStatusChanged()
{
    if (pendingSeekMs < 0)
        return;
    switch (player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        seekToPending();
        break;
    case QMediaPlayer::EndOfMedia:
    case QMediaPlayer::InvalidMedia:
        clearPendingSeek();
        break;
    default:
        break;
    }
}

void ArchiveDialog::seekToPending()
{
    if (++seekAttempts > kMaxSeekAttempts) {
        clearPendingSeek();
        return;
    }
    seeking = true;
    player->setPosition(pendingSeekMs);
    seeking = false;
}

void ArchiveDialog::clearPendingSeek()
{
    pendingSeekMs = -1;
    seekAttempts = 0;
}

void ArchiveDialog::playSelected()
{
    if (player->playbackState() == QMediaPlayer::PausedState) {
        player->play();
        return;
    }
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        warnMissing(path);
        return;
    }
    const RecordInfo r = selectedRecord();
    if (!r.path.isEmpty()) {
        playRecord(r, 0);
        return;
    }
    currentRecord = RecordInfo();
    clearPendingSeek();
    player->setSource(QUrl::fromLocalFile(path));
    startPlayer();
}

void ArchiveDialog::playRecord(const RecordInfo &info, qint64 offsetMs)
{
    if (!QFileInfo::exists(info.path)) {
        warnMissing(info.path);
        return;
    }
    currentRecord = info;
    clearPendingSeek();
    player->setSource(QUrl::fromLocalFile(info.path));
    // Armed only now: replacing the source reports the old media's stop, which must not
    // count as the new seek landing or failing.
    pendingSeekMs = offsetMs;
    seekAttempts = 0;
    startPlayer();
}

void ArchiveDialog::startPlayer()
{
    if (playsIntoRecording && !recordedPlaybackLogged) {
        recordedPlaybackLogged = true;
        emit logMessage(tr("Archive playback goes to the device being recorded: what is played "
                           "is in the recording."));
    }
    player->play();
}

void ArchiveDialog::warnMissing(const QString &path)
{
    QMessageBox::warning(this, tr("Archive"), tr("The file no longer exists:\n%1").arg(path));
    if (index)
        index->rescan();
}

void ArchiveDialog::pausePlayback()
{
    if (player->playbackState() == QMediaPlayer::PlayingState)
        player->pause();
}

void ArchiveDialog::stopPlayback()
{
    clearPendingSeek();
    player->stop();
    positionSlider->setValue(0);
}

void ArchiveDialog::onPositionChanged(qint64 position)
{
    if (pendingSeekMs >= 0 && !seeking) {
        const auto status = player->mediaStatus();
        const bool ready =
            status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
        if (ready && position + kSeekSlackMs < pendingSeekMs)
            seekToPending();
        else if (ready)
            clearPendingSeek();
    }
    if (!positionSlider->isSliderDown())
        positionSlider->setValue(int(qMin<qint64>(position, positionSlider->maximum())));
    timeLabel->setText(clockText(position) + QLatin1Char('/') + clockText(player->duration()));
    if (!currentRecord.path.isEmpty() && currentRecord.start.isValid())
        wallClockLabel->setText(
            QLocale().toString(currentRecord.start.addMSecs(position), tr("ddd d MMM  HH:mm:ss")));
    else
        wallClockLabel->clear();
}

void ArchiveDialog::onDurationChanged(qint64 duration)
{
    positionSlider->setRange(
        0, int(qBound(qint64(0), duration, qint64(std::numeric_limits<int>::max()))));
}

void ArchiveDialog::onSliderMoved(int value)
{
    // The operator's choice replaces a seek still waiting to land.
    clearPendingSeek();
    player->setPosition(value);
}

void ArchiveDialog::showContextMenu(const QPoint &pos)
{
    if (!table->indexAt(pos).isValid())
        return;
    QMenu menu(this);
    QAction *play = menu.addAction(tr("&Play"));
    QAction *reveal = menu.addAction(tr("Show in &folder"));
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("&Delete"));
    QAction *chosen = menu.exec(table->viewport()->mapToGlobal(pos));
    if (chosen == play)
        playSelected();
    else if (chosen == reveal)
        revealSelected();
    else if (chosen == remove)
        deleteSelected();
}

void ArchiveDialog::deleteSelected()
{
    const QModelIndexList rows = table->selectionModel()->selectedRows(0);
    const int n = int(rows.size());
    if (n == 0)
        return;
    const auto answer = QMessageBox::question(
        this, tr("Delete"), tr("Delete %n selected recording(s) from disk?", nullptr, n),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QStringList paths;
    for (const QModelIndex &row : rows)
        paths << row.data(ArchiveModel::PathRole).toString();

    // A file being played must be released before it can go.
    stopPlayback();
    player->setSource(QUrl());
    currentRecord = RecordInfo();
    wallClockLabel->clear();

    for (const QString &path : std::as_const(paths)) {
        if (QFile::remove(path) && index)
            index->remove(path);
    }
    if (index)
        index->rescan();
}

void ArchiveDialog::revealSelected()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

QString ArchiveDialog::selectedPath() const
{
    const QModelIndex current = table->currentIndex();
    if (!current.isValid())
        return QString();
    return filter->index(current.row(), 0).data(ArchiveModel::PathRole).toString();
}

RecordInfo ArchiveDialog::selectedRecord() const
{
    if (!table->currentIndex().isValid() || !index)
        return RecordInfo();
    const QString path = selectedPath();
    for (const RecordInfo &r : index->records()) {
        if (r.path == path)
            return r;
    }
    return RecordInfo();
}

void ArchiveDialog::selectRow(const QString &path)
{
    for (int row = 0; row < filter->rowCount(); ++row) {
        const QModelIndex idx = filter->index(row, 0);
        if (idx.data(ArchiveModel::PathRole).toString() == path) {
            table->selectRow(row);
            table->scrollTo(idx);
            return;
        }
    }
}

void ArchiveDialog::updateMatchCount()
{
    const int total = model->rowCount();
    if (filter->isActive())
        matchLabel->setText(tr("%1 of %n recording(s)", nullptr, total).arg(filter->rowCount()));
    else
        matchLabel->setText(tr("%n recording(s)", nullptr, total));
}
