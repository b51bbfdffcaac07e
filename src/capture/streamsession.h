#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include "core/audioformat.h"

// The decisions of the internet stream source, apart from the decoder process and the timers:
// the state table, the reconnection delays and the accounting that keeps the recording in
// step with the clock. Every event carries "now" in milliseconds of a monotonic clock. Plain
// value, used on the GUI thread by StreamCapture.
//
// Keeping pace: the frames handed out are measured against the time since start, and the
// newest audio belongs at the clock. Live audio goes out as it arrives; audio that would run
// ahead of the clock lies in the past (a burst) and its oldest part is dropped. Whenever
// audio starts to flow again (a new decoder, or a decoder that resumes after a pause of its
// own), it is held until it arrives at the pace of the clock, at most a second, so a server's
// connect burst is known in full; then silence makes up for time that is missing, or the
// oldest held audio, which lies before the clock (the start, or time already recorded), is
// dropped. While no audio flows, silence follows the clock less than a second behind (or
// twice the pauses of a stream that comes in pieces), so files split on time and silence is
// noticed during an outage; only a decoder that is still connecting is given a few seconds,
// which its connect burst then fills with the programme.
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
    static constexpr qint64 kSettleMinMs = 250;    // shortest hold of resumed audio
    static constexpr qint64 kSettleWindowMs = 250; // pace measured over this long
    static constexpr qint64 kSettleMaxMs = 1000;   // longest hold
    static constexpr qint64 kToleranceMs = 250;    // smaller departures are left alone
    // A flow this far behind the clock, or this long without audio, is quiet: at least
    // kQuietMs, else twice the longest pause its own rhythm has (a stream may come in pieces of
    // a second, Ogg pages, or more, playlist segments), learned from pauses of up to kLearnMaxMs
    // and forgotten at a quarter of the pace of the clock. A new decoder starts from
    // kFirstPauseMs.
    static constexpr qint64 kQuietMs = 500;
    static constexpr qint64 kFirstPauseMs = 1000;
    static constexpr qint64 kLearnMaxMs = 10000;
    static constexpr qint64 kConnectLagMs = 5000; // silence waits this long for a connect burst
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
    // Silence has gone out for time without audio since the last audio arrived.
    bool isFilling() const { return m_filled; }
    AudioFormat format() const { return m_format; }
    // Frames handed out since start, silence included.
    qint64 deliveredFrames() const { return m_delivered; }
    // How far the frames handed out are ahead of the clock (negative: behind), in ms.
    qint64 leadMs(qint64 now) const;
    // Audio received and not handed out yet, in ms.
    qint64 heldMs() const;

    void start(const AudioFormat &format, qint64 now);
    // Everything still owed to the recording when it stops: the held audio, then silence up to
    // the clock. Leaves the state as it is; stop() follows.
    QList<QByteArray> finish(qint64 now);
    void stop();

    // A decoder was started, at start or on an attempt.
    void decoderStarted(qint64 now);
    // Whole frames of what the decoder wrote; a part frame waits for the next read.
    QByteArray takeFrames(const QByteArray &bytes);
    // Frames of audio arrived.
    Delivery audio(const QByteArray &frames, qint64 now);
    // Called several times a second while started. Hands out silence for time without audio
    // (for a connected flow once two ticks in a row found it quiet: a read that the event loop
    // has not run yet is no pause) and reports a stall once the decoder has delivered nothing
    // for `limitMs` (a decoder that has not delivered yet gets at least kConnectAllowanceMs).
    // Without a decoder it only hands out the silence of the outage: a pending reconnection is
    // never touched.
    Tick watchdog(qint64 now, qint64 limitMs);
    // The decoder is gone (stalled, exited, or it could not be started).
    Loss lost(qint64 now, bool reconnect);
    // The reconnection delay is over; a decoder is to be started.
    void reconnectDue(qint64 now);

private:
    qint64 framesFor(qint64 ms) const;
    qint64 targetFrames(qint64 now) const;
    qint64 quietMs() const;
    qint64 frameCount(const QByteArray &frames) const;
    void emitAudio(QList<QByteArray> &out, const QByteArray &frames);
    void emitLive(QList<QByteArray> &out, const QByteArray &frames, qint64 now);
    void emitSilence(QList<QByteArray> &out, qint64 frames);
    bool settled(qint64 now);
    void release(QList<QByteArray> &out, qint64 alignAt);
    void fillSilence(QList<QByteArray> &out, qint64 upTo);

    State m_state = State::Idle;
    AudioFormat m_format;
    int m_attempt = 0;
    bool m_connected = false;
    qint64 m_startedAt = 0;
    qint64 m_delivered = 0;
    qint64 m_since = 0;        // last audio, or the start of the current decoder
    qint64 m_lastAudio = 0;    // arrival of the last audio
    qint64 m_pauseMs = 0;      // longest pause of the flow's rhythm
    bool m_filled = false;     // silence went out since the last audio
    bool m_behindSeen = false; // the last tick found the flow behind the clock
    QByteArray m_partial;

    // Audio held after it started to flow again.
    bool m_holding = false;
    qint64 m_holdStart = 0;
    qint64 m_checkAt = 0;
    qint64 m_checkLead = 0;
    qint64 m_heldFrames = 0;
    QList<QByteArray> m_held;
};
