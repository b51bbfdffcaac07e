#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <memory>

#include "encoding/encoder.h"

class QObject;
class QProcess;
class QTimer;

// How long the encoder waits for ffmpeg at each step.
struct FfmpegTimeouts
{
    int startMs = 5000;     // for the program to start
    int finishMs = 15000;   // for it to exit once its input is closed
    int terminateMs = 3000; // after asking it to terminate, before killing it
};

// Writes MP3, Ogg Vorbis, FLAC or AAC by piping the PCM stream into one ffmpeg child process
// per file. Blocks are handed to the program in batches of about a quarter of a second (each
// pipe write wakes both processes); closing hands over the rest. Thread: the owner's, which
// must run an event loop for writes and background closes to progress.
class FfmpegEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(FfmpegEncoder)

public:
    using Timeouts = FfmpegTimeouts;

    // An empty `program` means there is no ffmpeg.
    FfmpegEncoder(const QString &audioCodec, const QString &container, int bitrateKbps,
                  const QString &program = Encoder::ffmpegExecutable(), Timeouts timeouts = {});
    ~FfmpegEncoder() override;

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    // Blocks until the program has finished (at most finishMs + terminateMs and the kill).
    // During a background close it finishes that close at once and then runs its `done`.
    void close() override;
    // Closes the program's input and returns; the program is waited for, terminated and
    // killed by timers. `done` runs once on this thread; deleting the writer before that
    // finishes the file at once and drops `done`.
    void closeInBackground(std::function<void()> done) override;
    bool isOpen() const override;
    QString fileExtension() const override;

    // The full command line for writing `path` from PCM in `format`.
    QStringList arguments(const QString &path, const AudioFormat &format) const;

    QString audioCodec() const { return m_audioCodec; }
    QString container() const { return m_container; }
    int bitrateKbps() const { return m_bitrateKbps; }
    QString program() const { return m_program; }
    // Process id of the running program, 0 when there is none.
    qint64 processId() const;

    static QString extensionForContainer(const QString &container);

    // PCM taken but not yet handed to the program.
    qint64 pendingBytes() const { return m_pending.size(); }

private:
    bool flushPending();
    void finishBlocking();
    void finishFile();
    void onBackgroundStep();
    void onBackgroundFinished();

    QString m_audioCodec;
    QString m_container;
    int m_bitrateKbps;
    QString m_program;
    Timeouts m_timeouts;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
    qint64 m_batchBytes = 0;
    // Present while a background close runs; its children and connections die with it.
    std::unique_ptr<QObject> m_closer;
    QTimer *m_closeTimer = nullptr;
    bool m_terminated = false;
    std::function<void()> m_done;
};
