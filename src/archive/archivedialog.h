#pragma once

#include <QAudioDevice>
#include <QByteArray>
#include <QDialog>
#include <QUrl>

#include "archive/archiveindex.h"
#include "archive/archiveverifier.h"
#include "archive/clipexporter.h"
#include "capture/captureconfig.h"
#include "core/clock.h"

#include <functional>

class ArchiveModel;
class ArchiveRangeFilter;
class DayTimelineWidget;
class QAudioOutput;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QProgressBar;
class QProgressDialog;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QTableView;
class QToolButton;

// Whether the archive player's output is the device that a loopback recording captures, so
// that what is played back is recorded again. Device ids as the settings store them (empty:
// the system's default output); defaultOutputId is the current default output's id, empty when
// unknown, so that a device named on one side matches the default taken on the other. Only a
// loopback source (backend 0) records an output. Plain function, any thread.
bool playbackIsRecorded(CaptureSource source, const QByteArray &captureDeviceId,
                        const QByteArray &playbackDeviceId,
                        const QByteArray &defaultOutputId = QByteArray());

struct ArchiveDialogOptions
{
    // How the player is given a file (empty: QMediaPlayer::setSource), on a thread of its own.
    std::function<void(QMediaPlayer *, const QUrl &)> setSource;
    // How long the window waits for that before it gives the player up for a new one.
    int sourceTimeoutMs = 5000;
};

// The archive browser: the day's timeline (click to play from a moment), the table of
// recordings, a search by time range with presets, playback from a chosen moment with a
// wall-clock readout, reveal and deletion, a check of the files against their hashes and the
// export of a clip. Run modally; closing it ends playback and cancels a check or an export. When
// the player's output is the device being recorded, a line above the player says so, and the log
// (logMessage) once, at the first playback. The widgets carry object names of their member names
// without the m_ prefix. GUI thread only.
//
// The player (Qt 6.4 over GStreamer) can hang for good inside setSource(): it seeks from the
// calling thread while its decoding thread joins the new stream to the output, each holding a
// lock the other waits for. So setSource() runs on a thread of its own while this one waits a
// bounded time; a player that does not come back is dropped (kept, never touched again: its
// threads hold its locks) and a new one takes the file. Stopping or replacing a file while it
// still loads meets the same locks, so that waits for the load.
class ArchiveDialog : public QDialog
{
    Q_OBJECT

public:
    // index is not owned and may be null. capture names the player's output device and what
    // is being recorded. The clock is "now" for the presets and the initial range.
    using Options = ArchiveDialogOptions;

    ArchiveDialog(ArchiveIndex *index, const CaptureConfig &capture, QWidget *parent = nullptr,
                  Clock clock = systemClock(), Options options = {});
    ~ArchiveDialog() override;

signals:
    // A line for the window's log.
    void logMessage(const QString &text);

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
    void showDay();
    void onMomentClicked(const QDateTime &time);
    void onCurrentRowChanged();
    void verifyArchive();
    void onVerifyFinished(const VerifyReport &report);
    void exportClip();
    void onExportFinished(const ClipExportResult &result);

private:
    QString selectedPath() const;
    RecordInfo selectedRecord() const;
    void selectRow(const QString &path);
    void updateMatchCount();
    void playRecord(const RecordInfo &info, qint64 offsetMs);
    // Plays the recording covering t from t; false (and a word to the operator) when none does.
    bool playAt(const QDateTime &t);
    void warnMissing(const QString &path);
    void seekToPending();
    void clearPendingSeek();
    // Starts the player; the first start into the recorded device is logged.
    void startPlayer();
    // Hands the file to the player (an empty path: none, the last one is released).
    void setPlayerSource(const QString &path);
    // setSource() off this thread, waited for at most sourceTimeoutMs; false when it hung.
    bool handOverSource(const QUrl &url);
    // A player with its output on the chosen device, reporting to this window.
    void createPlayer();
    // Lets go of a player that hung, for good.
    void dropPlayer();
    // Returns once the player has finished loading its source, or after a bounded wait; user
    // input waits meanwhile, everything else is served.
    void settlePlayer();

    ArchiveIndex *m_index = nullptr;
    Clock m_clock;
    Options m_options;
    ArchiveModel *m_model = nullptr;
    ArchiveRangeFilter *m_filter = nullptr;

    QDateTimeEdit *m_fromEdit = nullptr;
    QDateTimeEdit *m_toEdit = nullptr;
    QComboBox *m_presetCombo = nullptr;
    QPushButton *m_showMatchesButton = nullptr;
    QPushButton *m_showAllButton = nullptr;
    QPushButton *m_playFromTimeButton = nullptr;
    QLabel *m_matchLabel = nullptr;
    QTableView *m_table = nullptr;
    QToolButton *m_playButton = nullptr;
    QToolButton *m_pauseButton = nullptr;
    QToolButton *m_stopButton = nullptr;
    QSlider *m_positionSlider = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_wallClockLabel = nullptr;
    QLabel *m_recordedPlaybackLabel = nullptr;
    QDateEdit *m_dayEdit = nullptr;
    DayTimelineWidget *m_timeline = nullptr;
    QPushButton *m_verifyButton = nullptr;
    QProgressBar *m_verifyProgress = nullptr;
    QPushButton *m_exportButton = nullptr;
    QProgressDialog *m_exportProgress = nullptr;
    ArchiveVerifyRunner *m_verifier = nullptr;
    ClipExportRunner *m_exporter = nullptr;
    // The last moment clicked on the timeline: where an export starts by default.
    QDateTime m_lastMoment;

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audioOutput = nullptr;
    QAudioDevice m_outputDevice; // null: the default output

    RecordInfo m_currentRecord;
    // Position to seek to once the media can take it; -1 = none. Some backends drop a seek
    // made before playback runs, so it stays armed until a position report confirms it.
    qint64 m_pendingSeekMs = -1;
    int m_seekAttempts = 0;
    bool m_seeking = false; // inside our own setPosition, whose echo proves nothing
    bool m_playsIntoRecording = false;
    bool m_recordedPlaybackLogged = false;
};
