#include "capture/streamsession.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kDelays[] = {1, 2, 5, 10, 20, 30}; // seconds
// Silence goes out in blocks of at most this length, so no outage needs a huge allocation.
constexpr qint64 kMaxSilenceBlockMs = 1000;
// Past the table the delay no longer grows; the count stops here so it cannot overflow.
constexpr int kMaxAttempt = 1000;

} // namespace

int StreamSession::reconnectDelayMs(int attempt)
{
    const int last = int(std::size(kDelays)) - 1;
    return kDelays[std::clamp(attempt, 0, last)] * 1000;
}

qint64 StreamSession::framesFor(qint64 ms) const
{
    return ms * m_format.sampleRate / 1000;
}

qint64 StreamSession::targetFrames(qint64 now) const
{
    return framesFor(qMax<qint64>(0, now - m_startedAt));
}

qint64 StreamSession::quietMs() const
{
    return qMax(kQuietMs, 2 * m_pauseMs);
}

qint64 StreamSession::leadMs(qint64 now) const
{
    return (m_delivered - targetFrames(now)) * 1000 / m_format.sampleRate;
}

qint64 StreamSession::heldMs() const
{
    return m_heldFrames * 1000 / m_format.sampleRate;
}

qint64 StreamSession::frameCount(const QByteArray &frames) const
{
    return frames.size() / (qsizetype(m_format.channels) * 2);
}

void StreamSession::start(const AudioFormat &format, qint64 now)
{
    m_format = format;
    m_format.sampleRate = qMax(1, m_format.sampleRate);
    m_format.channels = qMax(1, m_format.channels);
    m_state = State::Connecting;
    m_attempt = 0;
    m_connected = false;
    m_startedAt = now;
    m_delivered = 0;
    m_since = now;
    m_lastAudio = now;
    m_pauseMs = kFirstPauseMs;
    m_filled = false;
    m_behindSeen = false;
    m_partial.clear();
    m_holding = false;
    m_held.clear();
    m_heldFrames = 0;
}

QList<QByteArray> StreamSession::finish(qint64 now)
{
    QList<QByteArray> out;
    if (m_state != State::Connecting && m_state != State::Streaming && m_state != State::Waiting)
        return out;
    // Held audio ends where it arrived; the time after it, up to the stop, is silence.
    release(out, m_lastAudio);
    fillSilence(out, now);
    return out;
}

void StreamSession::stop()
{
    m_state = State::Idle;
    m_connected = false;
    m_partial.clear();
    m_holding = false;
    m_held.clear();
    m_heldFrames = 0;
}

void StreamSession::decoderStarted(qint64 now)
{
    m_state = State::Connecting;
    m_connected = false;
    m_behindSeen = false;
    m_pauseMs = kFirstPauseMs;
    m_since = now;
    m_partial.clear();
}

QByteArray StreamSession::takeFrames(const QByteArray &bytes)
{
    const qsizetype frameBytes = qsizetype(m_format.channels) * 2;
    QByteArray all = m_partial.isEmpty() ? bytes : m_partial + bytes;
    const qsizetype whole = all.size() / frameBytes * frameBytes;
    m_partial = all.mid(whole);
    all.truncate(whole);
    return all;
}

void StreamSession::emitAudio(QList<QByteArray> &out, const QByteArray &frames)
{
    if (frames.isEmpty())
        return;
    out.append(frames);
    m_delivered += frameCount(frames);
}

// Audio of a flow that is under way. Nothing arrives from the future: what would run ahead of
// the clock is older audio (a burst that outlasted the hold, or a source faster than the
// clock), so its oldest part goes.
void StreamSession::emitLive(QList<QByteArray> &out, const QByteArray &frames, qint64 now)
{
    const qint64 count = frameCount(frames);
    const qint64 ahead = m_delivered + count - targetFrames(now);
    if (ahead <= framesFor(kToleranceMs)) {
        emitAudio(out, frames);
        return;
    }
    if (ahead >= count)
        return;
    emitAudio(out, frames.mid(qsizetype(ahead) * qsizetype(m_format.channels) * 2));
}

void StreamSession::emitSilence(QList<QByteArray> &out, qint64 frames)
{
    const qint64 frameBytes = qint64(m_format.channels) * 2;
    const qint64 maxFrames = qMax<qint64>(1, framesFor(kMaxSilenceBlockMs));
    while (frames > 0) {
        const qint64 n = qMin(frames, maxFrames);
        out.append(QByteArray(qsizetype(n * frameBytes), '\0'));
        m_delivered += n;
        frames -= n;
    }
}

StreamSession::Delivery StreamSession::audio(const QByteArray &frames, qint64 now)
{
    Delivery d;
    if (frames.isEmpty() || (m_state != State::Connecting && m_state != State::Streaming))
        return d;
    // After a pause, or once silence stands in for it, what comes must be placed anew.
    const qint64 pause = now - m_lastAudio;
    const bool resumed = !m_connected || m_filled || pause >= quietMs();
    if (m_connected)
        m_pauseMs = qMax(pause <= kLearnMaxMs ? pause : 0, m_pauseMs - pause / 4);
    if (!m_connected) {
        m_connected = true;
        m_attempt = 0;
        m_state = State::Streaming;
        d.connected = true;
    }
    m_since = now;
    m_lastAudio = now;
    m_filled = false;
    const qint64 count = frameCount(frames);
    if (resumed && !m_holding) {
        m_holding = true;
        m_holdStart = now;
        m_checkAt = now;
        m_checkLead = count * 1000 / m_format.sampleRate;
    }
    if (!m_holding) {
        emitLive(d.blocks, frames, now);
        return d;
    }
    m_held.append(frames);
    m_heldFrames += count;
    if (settled(now))
        release(d.blocks, now);
    return d;
}

bool StreamSession::settled(qint64 now)
{
    const qint64 held = now - m_holdStart;
    if (held >= kSettleMaxMs)
        return true;
    if (now - m_checkAt < kSettleWindowMs)
        return false;
    // Ahead of real time since the hold began; a burst makes it grow, live audio does not.
    const qint64 lead = m_heldFrames * 1000 / m_format.sampleRate - held;
    const qint64 growth = lead - m_checkLead;
    m_checkAt = now;
    m_checkLead = lead;
    return held >= kSettleMinMs && growth * 5 <= kSettleWindowMs;
}

// Hands out the held audio so that its end meets the clock at `alignAt`.
void StreamSession::release(QList<QByteArray> &out, qint64 alignAt)
{
    if (!m_holding)
        return;
    m_holding = false;
    const qint64 missing = targetFrames(alignAt) - m_delivered - m_heldFrames;
    const qint64 tolerance = framesFor(kToleranceMs);
    if (missing > tolerance) {
        emitSilence(out, missing);
    } else if (missing < -tolerance) {
        // Audio before the clock: before the start, or already recorded before an outage.
        const qsizetype frameBytes = qsizetype(m_format.channels) * 2;
        qint64 drop = qMin(-missing, m_heldFrames);
        while (drop > 0 && !m_held.isEmpty()) {
            const qint64 n = m_held.first().size() / frameBytes;
            if (n <= drop) {
                drop -= n;
                m_held.removeFirst();
            } else {
                m_held.first().remove(0, qsizetype(drop) * frameBytes);
                drop = 0;
            }
        }
    }
    for (const QByteArray &block : std::as_const(m_held))
        emitAudio(out, block);
    m_held.clear();
    m_heldFrames = 0;
}

// Silence up to the clock at `upTo`, in blocks of at most a second.
void StreamSession::fillSilence(QList<QByteArray> &out, qint64 upTo)
{
    const qint64 due = targetFrames(upTo) - m_delivered;
    if (due <= 0)
        return;
    emitSilence(out, due);
    m_filled = true;
}

StreamSession::Tick StreamSession::watchdog(qint64 now, qint64 limitMs)
{
    Tick tick;
    switch (m_state) {
    case State::Connecting:
    case State::Streaming: {
        if (m_holding && settled(now))
            release(tick.blocks, now);
        if (!m_connected) {
            // Its connect burst will cover the last seconds; older time is silence now.
            fillSilence(tick.blocks, now - kConnectLagMs);
        } else if (!m_holding) {
            // Quiet, or slower than the clock: silence catches up, and the audio that follows
            // is placed anew.
            const bool behind = leadMs(now) <= -quietMs();
            if (m_filled || (behind && m_behindSeen))
                fillSilence(tick.blocks, now);
            m_behindSeen = behind;
        }
        const qint64 elapsed = now - m_since;
        const qint64 limit = m_connected ? limitMs : qMax(limitMs, kConnectAllowanceMs);
        if (elapsed >= limit)
            tick.stalledMs = qMax<qint64>(elapsed, 1);
        break;
    }
    case State::Waiting:
        // Nothing can stall without a decoder; the lost time goes on counting.
        fillSilence(tick.blocks, now);
        break;
    case State::Idle:
    case State::Failed:
        break;
    }
    return tick;
}

StreamSession::Loss StreamSession::lost(qint64 now, bool reconnect)
{
    Q_UNUSED(now);
    Loss loss;
    if (m_state != State::Connecting && m_state != State::Streaming)
        return loss;
    // Held audio ends where it arrived, not now.
    release(loss.blocks, m_lastAudio);
    m_connected = false;
    m_partial.clear();
    if (!reconnect) {
        m_state = State::Failed;
        return loss;
    }
    m_state = State::Waiting;
    loss.reconnect = true;
    loss.delayMs = reconnectDelayMs(m_attempt);
    m_attempt = qMin(m_attempt + 1, kMaxAttempt);
    return loss;
}

void StreamSession::reconnectDue(qint64 now)
{
    if (m_state != State::Waiting)
        return;
    m_state = State::Connecting;
    m_since = now;
}
