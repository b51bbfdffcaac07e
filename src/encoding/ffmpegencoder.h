#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QStringList>

#include <functional>
#include <memory>

#include "encoding/encoder.h"
#include "encoding/ffmpegmessages.h"
#include "encoding/ffmpegprogram.h"

class QObject;
class QProcess;
class QTimer;

// How long the encoder waits for ffmpeg at each step.
struct FfmpegTimeouts
{
    int startMs = 5000;     // for the program to start
    int finishMs = 15000;   // for it to exit once its input is closed
    int terminateMs = 3000; // after asking it to terminate, before killing it; after the kill
    // A program that takes none of the audio waiting for it for this long has stopped (a
    // stopped process, a hung disk): writes fail, and closing kills it without waiting.
    int stallMs = 5000;
    // Audio held for the program (taken but not yet in its input pipe) at most; more is the
    // same failure. Twice the stall time, so that at the real rate the stall shows first and a
    // source that delivers in bursts (a stream catching up) has room: under 4 MB up to 96 kHz
    // stereo.
    int backlogMs = 10000;
};

// Writes MP3, Ogg Vorbis, FLAC or AAC by piping the PCM stream into one ffmpeg child process
// per file. Blocks are handed to the program in batches of about a quarter of a second (each
// pipe write wakes both processes); closing hands over the rest. The program must keep taking
// its input: one that stops (see FfmpegTimeouts) fails the writes instead of piling up audio.
// Thread: the owner's, which must run an event loop for writes and background closes to
// progress. The process is owned by the encoder; one that outlives its kill is left to finish
// on its own rather than waited for. The program's messages are read on this thread as they
// come, passed on to our standard error, and the last of them names the cause when it ends.
class FfmpegEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(FfmpegEncoder)

public:
    using Timeouts = FfmpegTimeouts;

    // An empty `program` means there is no ffmpeg. `monotonicMs` is the clock the stall is
    // measured with (default: a steady clock); the escalation at close runs on real timers.
    FfmpegEncoder(const QString &audioCodec, const QString &container, int bitrateKbps,
                  const QString &program = ffmpegprogram::path(), Timeouts timeouts = {},
                  std::function<qint64()> monotonicMs = {});
    ~FfmpegEncoder() override;

    bool open(const QString &path, const AudioFormat &format) override;
    // False once the program has exited (errorString() carries its last error message, such
    // as "...: Read-only file system"), or has stopped taking its input (errorString() says
    // "The encoder has stopped taking audio."); from then on every write fails.
    bool write(const QByteArray &pcm) override;
    // Blocks until the program has finished (at most finishMs + terminateMs and the kill; a
    // program that has stopped taking its input is killed at once). During a background close
    // it finishes that close at once and then runs its `done`.
    void close() override;
    // Closes the program's input and returns; the program is waited for, terminated and
    // killed by timers (killed at once when it has stopped taking its input). `done` runs once
    // on this thread; deleting the writer before that finishes the file at once and drops
    // `done`.
    void closeInBackground(std::function<void()> done) override;
    bool isOpen() const override;
    QString fileExtension() const override;

    // The full command line for writing `path` from PCM in `format`.
    QStringList arguments(const QString &path, const AudioFormat &format) const;

    QString audioCodec() const { return m_audioCodec; }
    QString container() const { return m_container; }
    int bitrateKbps() const { return m_bitrateKbps; }
    QString program() const { return m_program; }
    Timeouts timeouts() const { return m_timeouts; }
    // Process id of the running program, 0 when there is none.
    qint64 processId() const;

    static QString extensionForContainer(const QString &container);

    // PCM taken but not yet handed to the program.
    qint64 pendingBytes() const { return m_pending.size(); }
    // PCM taken that the program has not yet read into its input pipe: the pending batch and
    // what waits for the pipe. Never more than backlogLimit().
    qint64 backlogBytes() const;
    // backlogMs of the open file's format.
    qint64 backlogLimit() const { return m_backlogLimit; }

private:
    enum class Closing { Finishing, Terminating, Killing };

    bool flushPending();
    // Takes what the program wrote on its standard error.
    void takeMessages();
    // Why writes fail once the program has ended, in its own words where it left any.
    QString stoppedText();
    // True when the program takes no more: nothing read for stallMs while audio waits, or
    // `more` would take the backlog past its limit. `tryPipe`: first hand the pipe what it
    // can take, in case it was this thread that was held up; that may end a background close.
    bool stopped(qint64 more, bool tryPipe);
    void finishBlocking();
    void finishFile();
    // Hands the process to the event loop to delete once it has exited.
    void releaseProcess();
    void onBackgroundStep();
    void onBackgroundFinished();

    QString m_audioCodec;
    QString m_container;
    int m_bitrateKbps;
    QString m_program;
    Timeouts m_timeouts;
    std::function<qint64()> m_now;
    std::unique_ptr<QProcess> m_process;
    QMetaObject::Connection m_progress;
    QMetaObject::Connection m_errorOutput;
    FfmpegMessages m_messages; // of the current program
    QByteArray m_pending;
    qint64 m_batchBytes = 0;
    qint64 m_backlogLimit = 0;
    qint64 m_lastProgressMs = 0; // the program last read input, or had none waiting
    bool m_stopped = false;      // it stopped taking input: killed, not waited for
    // Present while a background close runs; its children and connections die with it.
    std::unique_ptr<QObject> m_closer;
    QTimer *m_closeTimer = nullptr;
    Closing m_closing = Closing::Finishing;
    QElapsedTimer m_closeClock; // since the current step of the close began
    std::function<void()> m_done;
    // False once the writer is gone, for code that may have run its `done`.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
