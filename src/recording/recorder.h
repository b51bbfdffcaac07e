#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "archive/archiveindex.h"
#include "archive/coverageledger.h"
#include "capture/audiocapture.h"
#include "capture/captureconfig.h"
#include "core/audioformat.h"
#include "core/clock.h"
#include "encoding/encoder.h"
#include "recording/capturetimeline.h"
#include "recording/recordingconfig.h"
#include "recording/retryladder.h"
#include "recording/splitplan.h"

class LevelAnalyzer;

// The recording engine: source → analyzer → split, template-named files → archive index.
// Lives on the GUI thread; sources on worker threads reach onData through queued signals.
//
// Once started, it records until stop(): a fault (a lost device, a dead encoder, a failed
// write, a start that fails) ends the current file and the recording is tried again on the
// RetryLadder's steps. isRecording() is true for all of that time; isWriting() only while a
// file is being written.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        Clock clock = systemClock();
        // Milliseconds of a clock that is never set (pauses, clock steps); default: steady.
        std::function<qint64()> monotonicMs;
        // Builds the source for each recording (default: AudioCapture::create from the
        // recorder's capture settings).
        std::function<AudioCapture *()> createCapture;
        // Builds the writer for each file (default: Encoder::create).
        std::function<Encoder *(const EncoderOptions &)> createEncoder;
        // A WAV data chunk never grows past this; the recording continues in the next file.
        qint64 wavDataLimit = -1; // -1: the format's own limit
        // The elapsed time is told, and the clock and the disk checked, every this many
        // milliseconds of recording.
        int tickMs = 1000;
    };

    // Free space kept on the recordings volume so that the catalogue can still be saved; a
    // recording that brings the volume below it stops as after a failed write.
    static constexpr qint64 kReserveBytes = 1024 * 1024;
    // A recording starts only with room for this many seconds of audio beyond the reserve.
    static constexpr int kStartSeconds = 10;

    Recorder(ArchiveIndex *index, RecordingConfig recording, CaptureConfig capture,
             QObject *parent = nullptr);
    Recorder(ArchiveIndex *index, RecordingConfig recording, CaptureConfig capture, Options options,
             QObject *parent = nullptr);
    ~Recorder() override;

    // Started and not stopped, also while a fault waits for its retry.
    bool isRecording() const { return m_active; }
    // A file is open and the source delivers into it.
    bool isWriting() const { return m_recording; }
    // A fault ended the last file; the next attempt is planned.
    bool isRetrying() const { return m_active && !m_recording; }
    QString currentFile() const { return m_current.path; }
    // The file being written as the catalogue will list it (inProgress set); empty path: none.
    RecordInfo currentRecord() const { return m_current; }
    qint64 elapsedMs() const;
    QString sourceLabel() const;
    LevelAnalyzer *analyzer() const { return m_analyzer; }

    // The settings the next start() uses. While recording, new ones wait for that start (the
    // owner restarts the recording to apply them); otherwise they apply at once, serial too.
    void setConfig(const RecordingConfig &recording, const CaptureConfig &capture);
    const RecordingConfig &recordingConfig() const { return m_recordingConfig; }
    const CaptureConfig &captureConfig() const { return m_captureConfig; }
    // The number %sn gives the next file (1 to 9999).
    int serial() const { return m_recordingConfig.serial; }

    // The base name the next file started at `time` gets from the template and serial.
    QString buildFileName(const QDateTime &time) const;
    // The name with extension a file started at `time` gets under `config`, as the settings
    // show it before they are applied.
    static QString previewFileName(const RecordingConfig &config, const QDateTime &time);
    // The extension a recording of `codec` gets: WAV when its writer needs an ffmpeg that is
    // not there.
    static QString plannedExtension(Codec codec);
    // Files whose writer is still finishing in the background.
    int pendingFiles() const { return int(m_closing.size()); }

public slots:
    bool start(const QString &reason = QString());
    void stop(const QString &reason = QString());

signals:
    void recordingChanged(bool recording);
    void levelChanged(double peakDb, double rmsDb);
    void channelLevels(double leftPeakDb, double rightPeakDb);
    void overloadDetected();
    void audioReceived(qint64 bytes);
    void elapsedChanged(qint64 ms);
    void logMessage(const QString &text);
    void errorOccurred(const QString &text);
    void fileStarted(const QString &path);
    void fileFinished(const RecordInfo &info);
    // A file took its serial number; `next` is the one the following file gets.
    void serialChanged(int next);
    void silenceDetected(int seconds);
    void audioRestored();

    // For the archive's evidence (ledger, loudness); all on the recorder's thread.
    // start() began a recording (not a retry), with the reason it was given.
    void recordingStarted(const QString &reason);
    // stop() ended the recording, with the reason it was given.
    void recordingStopped(const QString &reason);
    // A fault ended the current file, or the first attempt failed: the recording is retried.
    void faulted(FaultSource source, const QString &text);
    // The wall clock was set from `oldTime` to `newTime` while recording.
    void clockStepped(const QDateTime &oldTime, const QDateTime &newTime);
    // A file's PCM: its begin, at `startFrame` of the recording's frame count, each block as
    // its writer took it (the same QByteArray, shared, at its frame on that count), its end.
    void fileBegun(const QString &path, const AudioFormat &format, qint64 startFrame);
    void blockWritten(const QByteArray &pcm, qint64 frame);
    void fileEnded();
    // The stream source fills time without audio with silence, from outageBegan until
    // outageEnded (also at the recording's end).
    void outageBegan(const QString &text);
    void outageEnded();

private slots:
    void onData(const QByteArray &pcmS16);
    void onCaptureError(const QString &message);
    void onTick();
    void armTick();
    void setNextSplit(const QDateTime &time);
    void retry();

private:
    struct Closing
    {
        std::unique_ptr<Encoder> encoder;
        RecordInfo info;
    };

    // One attempt at recording: folder, file, source. False with the error reported.
    bool attempt(const QString &reason);
    // Ends the running file and source, catalogues, logs "Recording stopped (reason)".
    void halt(const QString &reason);
    // A fault while recording: reported, the file ended, the next attempt planned.
    void fault(const QString &error, const QString &reason, FaultSource source);
    void planRetry(qint64 delayMs);
    // Errors go through here: a retry that fails as the last one did is counted, not shown.
    void reportError(const QString &text, FaultSource source = FaultSource::Encoder);
    void reportRepeats();
    // Reports "Write failed" and ends the file; it is catalogued with no more than it holds.
    void failWrite(const QString &why);
    void checkClock(const QDateTime &now);
    // Why the current file cannot be written on (gone from disk, volume nearly full), or empty.
    QString writeProblem();
    // The current file was on disk (or its folder was) and is no longer there.
    bool currentFileLost();
    QString lostText() const;
    // Free bytes on the volume of `folder`, or -1 when it cannot tell.
    static qint64 freeBytes(const QString &folder);
    qint64 reserveBytes() const;
    bool makeFolder();
    bool openNextFile(const QDateTime &time);
    // Finishes the current file and waits for it (stop, shutdown).
    void closeCurrentFile();
    // Finishes the current file without holding up the capture path (splits).
    void closeCurrentFileInBackground();
    RecordInfo takeCurrent();
    void catalogue(RecordInfo info);
    void onBackgroundClosed(Encoder *encoder);
    void finishPendingFiles();
    // Ends the current file and opens the next one, named after `time`.
    bool splitAt(const QDateTime &time);
    QDateTime nextSplitTime(const QDateTime &time) const;
    QString extensionFor(const Encoder &encoder) const;

    RecordingConfig m_recordingConfig;
    CaptureConfig m_captureConfig;
    // Settings given while recording, taken by the next start().
    std::optional<std::pair<RecordingConfig, CaptureConfig>> m_pendingConfig;
    Options m_options;
    ArchiveIndex *m_index = nullptr;
    std::unique_ptr<AudioCapture> m_capture;
    std::unique_ptr<Encoder> m_encoder;
    std::vector<Closing> m_closing;
    LevelAnalyzer *m_analyzer = nullptr;
    QTimer m_tickTimer;
    QTimer m_retryTimer;
    RetryLadder m_ladder;
    RepeatedErrorFilter m_errors;
    ClockStepDetector m_clockSteps;
    // Where the source's frames lie on the wall clock: splits cut blocks at their frame.
    CaptureTimeline m_timeline;
    bool m_active = false;     // started and not stopped
    bool m_recording = false;  // a file and a source are running
    bool m_retrying = false;   // the attempt under way is a retry
    bool m_quietRun = false;   // a retry's run without audio yet: told once it has some
    bool m_errorShown = false; // the last error was shown rather than counted
    qint64 m_faultAtMs = -1;   // monotonic time the last file ended in a fault
    QString m_startReason;
    QString m_lastError; // the last error reported, shown or counted, and where it came from
    FaultSource m_lastErrorSource = FaultSource::Encoder;
    bool m_outage = false; // the source said it fills an outage with silence
    bool m_fallbackLogged = false;
    AudioFormat m_format;
    RecordInfo m_current;
    QDateTime m_startedAt;
    QElapsedTimer m_elapsed;
    QDateTime m_nextSplit;
    qint64 m_nextSplitMs = 0;    // m_nextSplit in ms since the epoch: read with every block
    qint64 m_uncheckedBytes = 0; // written since the free space was last checked
    qint64 m_framesWritten = 0;
    qint64 m_dataBytes = 0;
    bool m_currentSeen = false; // the current file has been seen on disk
};
