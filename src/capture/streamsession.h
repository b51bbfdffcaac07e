#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include "capture/audioformat.h"

// The decisions of the internet stream source, apart from the decoder process and the timers:
// the state table, the reconnection delays and the accounting that keeps the recording in
// step with the clock. Every event carries "now" in milliseconds of a monotonic clock. Plain
// value, used on the GUI thread by StreamCapture.
//
// Keeping pace: the frames handed out are measured against the time since start. Whenever
// audio starts to flow again (a new decoder, or a decoder that resumes after a pause of its
// own), it is held until it arrives at the pace of the clock, so a server's connect burst is
// known in full; then silence makes up for time that is missing, or the oldest held audio,
// which lies before the clock (the start, or audio already recorded), is dropped. While no
// audio flows at all, silence is handed out as the clock runs, a little behind it, so files
// split on time and silence is noticed during an outage; the distance left lets the next
// connect burst fill the end of the outage with the programme.
class StreamSession
{
public:
    enum class State {
        Idle,       // not started, or stopped
        Connecting, // decoder started, no audio from it yet
        Streaming,  // the decoder delivers audio
        Waiting,    // no decoder; a reconnection is pending
        Failed,     // the stream was lost and reconnection is disabled
    };

    // Timing of the accounting, in milliseconds.
    static constexpr qint64 kSettleMinMs = 1000;   // shortest hold of resumed audio
    static constexpr qint64 kSettleWindowMs = 500; // pace measured over this long
    static constexpr qint64 kSettleMaxMs = 10000;  // longest hold
    static constexpr qint64 kResumePauseMs = 2000; // a pause this long ends a flow of audio
    static constexpr qint64 kToleranceMs = 250;    // smaller departures are left alone
    static constexpr qint64 kFillLagMs = 10000;    // silence of an outage stays this far behind
    static constexpr qint64 kConnectAllowanceMs = 10000;

    // Blocks for the recorder, in order.
    struct Delivery
    {
        bool connected = false; // first audio of this decoder: report the connection
        QList<QByteArray> blocks;
    };

    struct Tick
    {
        QList<QByteArray> blocks; // to hand out first
        qint64 stalledMs = 0;     // > 0: drop the decoder and call lost()
    };

    // What follows the loss of a decoder.
    struct Loss
    {
        QList<QByteArray> blocks; // held audio, to hand out first
        bool reconnect = false;   // false: give up (reconnection disabled)
        int delayMs = 0;          // wait this long before the next attempt
    };

    // Delay before the attempt that follows `attempt` failed ones: 1, 2, 5, 10, 20, 30 s, then
    // 30 s for ever.
    static int reconnectDelayMs(int attempt);

    State state() const { return m_state; }
    int attempt() const { return m_attempt; }
    bool isConnected() const { return m_connected; }
    bool isHolding() const { return m_holding; }
    AudioFormat format() const { return m_format; }
    // Frames handed out since start, silence included.
    qint64 deliveredFrames() const { return m_delivered; }
    // How far the frames handed out are ahead of the clock (negative: behind), in ms.
    qint64 leadMs(qint64 now) const;

    void start(const AudioFormat &format, qint64 now);
    void stop();

    // A decoder was started, at start or on an attempt.
    void decoderStarted(qint64 now);
    // Whole frames of what the decoder wrote; a part frame waits for the next read.
    QByteArray takeFrames(const QByteArray &bytes);
    // Frames of audio arrived.
    Delivery audio(const QByteArray &frames, qint64 now);
    // Called every second while started. Reports a stall once the decoder has delivered
    // nothing for `limitMs` (a decoder that has not delivered yet gets at least
    // kConnectAllowanceMs). Without a decoder it only hands out the silence of the outage: a
    // pending reconnection is never touched.
    Tick watchdog(qint64 now, qint64 limitMs);
    // The decoder is gone (stalled, exited, or it could not be started).
    Loss lost(qint64 now, bool reconnect);
    // The reconnection delay is over; a decoder is to be started.
    void reconnectDue(qint64 now);

private:
    qint64 framesFor(qint64 ms) const;
    qint64 targetFrames(qint64 now) const;
    void emitAudio(QList<QByteArray> &out, const QByteArray &frames);
    void emitSilence(QList<QByteArray> &out, qint64 frames);
    bool settled(qint64 now);
    void release(QList<QByteArray> &out, qint64 alignAt);
    void fillOutage(QList<QByteArray> &out, qint64 now);

    State m_state = State::Idle;
    AudioFormat m_format;
    int m_attempt = 0;
    bool m_connected = false;
    qint64 m_startedAt = 0;
    qint64 m_delivered = 0;
    qint64 m_since = 0;     // last audio, or the start of the current decoder
    qint64 m_lastAudio = 0; // arrival of the last audio
    QByteArray m_partial;

    // Audio held after it started to flow again.
    bool m_holding = false;
    qint64 m_holdStart = 0;
    qint64 m_checkAt = 0;
    qint64 m_checkLead = 0;
    qint64 m_heldFrames = 0;
    QList<QByteArray> m_held;
};
