#pragma once

#include <QtGlobal>

// Where the captured frames lie on the wall clock, so that a split cuts a block at the frame
// that belongs to the split time rather than at the block's edge. Frames are counted from the
// capture's start; the count is tied to the clock at the first block (its arrival minus its
// length) and then follows the earliest arrivals: no block arrives before its last frame is
// taken, so one that says the frames are older than thought is believed at once, while blocks
// that all came later for a span (a capture clock slower than the wall clock) move the tie
// forward by the least of their delays. A clock step, or a block that disagrees with the count
// by more than kResyncMs (lost frames, a correction below the step threshold), ties it afresh.
// A plain value class fed wall-clock milliseconds (UTC); not thread-safe: the recorder's thread.
class CaptureTimeline
{
public:
    // Delivery jitter stays well below this; a larger disagreement means the count is off.
    static constexpr qint64 kResyncMs = 1000;
    // Long enough to hold blocks that came without delay, short enough that a drifting
    // capture clock moves the frames by well under a millisecond meanwhile.
    static constexpr qint64 kFollowMs = 2000;

    // A new capture at `sampleRate`; none of its frames was taken before `notBeforeMs`.
    void reset(int sampleRate, qint64 notBeforeMs);

    // A block of `count` frames arrived at `arrivalMs`. Call before cutting it.
    void arrive(qint64 arrivalMs, qint64 count);
    // `count` frames of the current block have been passed on.
    void advance(qint64 count) { m_frames += count; }
    // The wall clock was stepped by `stepMs` (negative: back).
    void shift(qint64 stepMs);

    bool isAnchored() const { return m_anchored; }
    qint64 anchorMs() const;
    qint64 frames() const { return m_frames; }
    int sampleRate() const { return m_rate; }

    // The frame the wall clock reads `wallMs` at, rounded to the nearest.
    qint64 frameAt(qint64 wallMs) const;
    // Wall-clock time of `frame`, rounded to the millisecond.
    qint64 timeOfFrame(qint64 frame) const;
    // Frames from the next one to pass on up to the frame of `wallMs`; negative when passed.
    qint64 offsetOf(qint64 wallMs) const { return frameAt(wallMs) - m_frames; }
    // Where in the next `count` frames a split at `boundaryMs` cuts: 0 when it is due already,
    // -1 when it lies beyond them.
    qint64 cutIn(qint64 boundaryMs, qint64 count) const;

private:
    void startSpan(qint64 arrivalMs);

    int m_rate = 48000;
    qint64 m_notBeforeMs = 0;
    // Microseconds, so that the ties of many blocks do not add up their rounding.
    qint64 m_anchorUs = 0;
    qint64 m_frames = 0;
    bool m_anchored = false;
    // The span of arrivals whose least delay moves the tie forward.
    qint64 m_spanStartMs = 0;
    qint64 m_spanLeastUs = 0;
};
