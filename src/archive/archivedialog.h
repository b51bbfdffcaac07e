#pragma once

#include <QDialog>

#include "app/clock.h"
#include "archive/archiveindex.h"

class ArchiveModel;
class ArchiveRangeFilter;
class QAudioOutput;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QTableView;
class QToolButton;

// The archive browser: the table of recordings, a search by time range with presets, playback
// from a chosen moment with a wall-clock readout, reveal and deletion. Run modally; closing it
// ends playback. The widgets carry object names of their member names. GUI thread only.
class ArchiveDialog : public QDialog
{
    Q_OBJECT

public:
    // index is not owned and may be null. The clock is "now" for the presets and the initial
    // range.
    explicit ArchiveDialog(ArchiveIndex *index, QWidget *parent = nullptr,
                           Clock clock = systemClock());
    ~ArchiveDialog() override;

private slots:
    void applyRangeFilter();
    void clearRangeFilter();
    void playFromChosenTime();
    void onPresetChosen(int index);
    void onMediaStatusChanged();
    void playSelected();
    void pausePlayback();
    void stopPlayback();
    void onPositionChanged(qint64 position);
    void onDurationChanged(qint64 duration);
    void onSliderMoved(int value);
    void showContextMenu(const QPoint &pos);
    void deleteSelected();
    void revealSelected();

private:
    QString selectedPath() const;
    RecordInfo selectedRecord() const;
    void selectRow(const QString &path);
    void updateMatchCount();
    void playRecord(const RecordInfo &info, qint64 offsetMs);
    void warnMissing(const QString &path);
    void seekToPending();
    void clearPendingSeek();

    ArchiveIndex *index = nullptr;
    Clock clock;
    ArchiveModel *model = nullptr;
    ArchiveRangeFilter *filter = nullptr;

    QDateTimeEdit *fromEdit = nullptr;
    QDateTimeEdit *toEdit = nullptr;
    QComboBox *presetCombo = nullptr;
    QPushButton *showMatchesButton = nullptr;
    QPushButton *showAllButton = nullptr;
    QPushButton *playFromTimeButton = nullptr;
    QLabel *matchLabel = nullptr;
    QTableView *table = nullptr;
    QToolButton *playButton = nullptr;
    QToolButton *pauseButton = nullptr;
    QToolButton *stopButton = nullptr;
    QSlider *positionSlider = nullptr;
    QLabel *timeLabel = nullptr;
    QLabel *wallClockLabel = nullptr;

    QMediaPlayer *player = nullptr;
    QAudioOutput *audioOutput = nullptr;

    RecordInfo currentRecord;
    // Position to seek to once the media can take it; -1 = none. Some backends drop a seek
    // made before playback runs, so it stays armed until a position report confirms it.
    qint64 pendingSeekMs = -1;
    int seekAttempts = 0;
    bool seeking = false; // inside our own setPosition, whose echo proves nothing
};
