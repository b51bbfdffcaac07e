#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "capture/audiocapture.h"
#include "capture/pcm.h"
#include "capture/streamsession.h"
#include "capture/streamtimer.h"
#include "encoding/ffmpegmessages.h"
#include "encoding/ffmpegprogram.h"

class QProcess;

// Seams of the stream source; the program uses the defaults.
struct StreamCaptureOptions
{
    // The decoder program; empty means there is no ffmpeg.
    QString program = ffmpegprogram::path();
    // Milliseconds of a monotonic clock (default: the system's steady clock).
    std::function<qint64()> clock;
    // Timers for the watchdog and the reconnection delays (default: QTimer).
    StreamTimerFactory createTimer;
    // Time without audio after which the stream counts as stalled; 0 or less: the config's
    // stall seconds, at least 3 s.
    qint64 stallLimitMs = 0;
};

// Logs an internet stream: an ffmpeg child process decodes the stream address into the common
// PCM stream on its standard output. A watchdog restarts a decoder that delivers nothing,
// lost decoders are restarted after growing delays, and time without audio is made up with
// silence so the recording keeps pace with the clock. The decisions are StreamSession's.
// stop() hands out, through dataReady and before runningChanged(false), whatever the decoder
// still wrote and the capture still holds, then silence up to the clock, so a recorder that
// closes its file after stop() has every second up to then. A decoder that ends names the cause
// in the warning about it: its last error message, the address's password hidden.
// GUI thread: the decoder's output arrives through the event loop; start and each attempt
// block while the program starts (up to 5 s), stop while it ends (up to 2 s).
class StreamCapture : public AudioCapture
{
    Q_OBJECT

public:
    using Options = StreamCaptureOptions;

    // The address, reconnection, patience and gain as config has them (copied).
    explicit StreamCapture(const CaptureConfig &config, Options options = {},
                           QObject *parent = nullptr);
    ~StreamCapture() override;

    bool start(const AudioFormat &format) override;
    void stop() override;
    // A decoder runs; false while waiting to reconnect.
    bool isRunning() const override;
    QString deviceLabel() const override;
    // The address as it may be shown or logged: a password in it becomes "***".
    static QString redactedUrl(const QString &url);

    StreamSession::State state() const { return m_session.state(); }
    // Audio received and not handed on yet (while a resumed flow is held), in ms.
    qint64 heldMs() const { return m_session.heldMs(); }
    // The decoder's arguments for the current address and format.
    QStringList decoderArguments() const;
    // Process id of the running decoder, 0 when there is none.
    qint64 decoderProcessId() const;

signals:
    // Time without audio goes out as silence from here (text: the loss that began it, if any)
    // until the stream's audio flows out again, or until the source stops.
    void outageBegan(const QString &text);
    void outageEnded();

private slots:
    void onReadyRead();
    void onProcessFinished();
    void onWatchdog();
    void attemptReconnect();

private:
    // At start a decoder that cannot be started fails the run; on an attempt it is retried.
    bool spawnProcess(bool atStart);
    // Passes the decoder's messages on to our standard error, without the password, and keeps
    // the last of them for the log.
    void forwardDecoderErrors(QProcess *p, bool flush);
    // The decoder's messages with every password of the address hidden.
    QString redactedMessages(const QString &text) const;
    void scheduleReconnect();
    void dropProcess(bool kill);
    // Whole frames of the decoder's output with the gain applied.
    QByteArray takeAudio(const QByteArray &bytes);
    void deliver(const QList<QByteArray> &blocks);
    qint64 now() const;
    qint64 stallLimitMs() const;

    CaptureConfig m_config;
    Options m_options;
    AudioFormat m_target;
    pcm::GainOptions m_gain;          // as m_config said at the last start
    QString m_url;                    // as m_config said at the last start, trimmed
    QByteArray m_decoderErrors;       // an unfinished line of the decoder's messages
    FfmpegMessages m_decoderMessages; // the current decoder's, password hidden
    QProcess *m_process = nullptr;    // child of this object
    std::unique_ptr<StreamTimer> m_watchdog;
    std::unique_ptr<StreamTimer> m_reconnectTimer;
    StreamSession m_session;
    bool m_stopping = false;
    bool m_finishing = false;   // stop() is handing out the last blocks
    bool m_runReported = false; // runningChanged(true) was emitted for this run
    bool m_outage = false;      // outageBegan was emitted, outageEnded not yet
    QString m_lossText;         // the warning about the last lost decoder
};
