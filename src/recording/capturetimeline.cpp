#include "recording/capturetimeline.h"

#include <algorithm>
#include <limits>

namespace {

// a / b rounded to the nearest, halves away from zero; b > 0.
qint64 roundedDiv(qint64 a, qint64 b)
{
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

} // namespace

void CaptureTimeline::reset(int sampleRate, qint64 notBeforeMs)
{
    m_rate = std::max(1, sampleRate);
    m_notBeforeMs = notBeforeMs;
    m_anchorUs = notBeforeMs * 1000;
    m_frames = 0;
    m_anchored = false;
    startSpan(notBeforeMs);
}

void CaptureTimeline::startSpan(qint64 arrivalMs)
{
    m_spanStartMs = arrivalMs;
    m_spanLeastUs = std::numeric_limits<qint64>::max();
}

void CaptureTimeline::arrive(qint64 arrivalMs, qint64 count)
{
    // A block arrives once it has been captured: its last frame is just before the arrival.
    const qint64 startUs = arrivalMs * 1000 - roundedDiv((m_frames + count) * 1000000, m_rate);
    if (!m_anchored) {
        m_anchored = true;
        // No frame is older than the capture itself.
        m_anchorUs = m_frames == 0 ? std::max(startUs, m_notBeforeMs * 1000) : startUs;
        startSpan(arrivalMs);
        return;
    }
    const qint64 disagreementUs = startUs - m_anchorUs;
    if (disagreementUs > kResyncMs * 1000 || disagreementUs < -kResyncMs * 1000) {
        m_anchorUs = startUs;
        startSpan(arrivalMs);
        return;
    }
    // The clock reads whole milliseconds, cut short: the block came up to 1 ms after its
    // reading, so its frames are no older than this.
    m_anchorUs = std::min(m_anchorUs, startUs + 1000);
    m_spanLeastUs = std::min(m_spanLeastUs, startUs - m_anchorUs);
    if (arrivalMs - m_spanStartMs >= kFollowMs) {
        if (m_spanLeastUs > 0)
            m_anchorUs += m_spanLeastUs;
        startSpan(arrivalMs);
    }
}

void CaptureTimeline::shift(qint64 stepMs)
{
    m_anchorUs += stepMs * 1000;
    m_spanStartMs += stepMs;
}

qint64 CaptureTimeline::anchorMs() const
{
    return roundedDiv(m_anchorUs, 1000);
}

qint64 CaptureTimeline::frameAt(qint64 wallMs) const
{
    return roundedDiv((wallMs * 1000 - m_anchorUs) * m_rate, 1000000);
}

qint64 CaptureTimeline::timeOfFrame(qint64 frame) const
{
    return roundedDiv(m_anchorUs + roundedDiv(frame * 1000000, m_rate), 1000);
}

qint64 CaptureTimeline::cutIn(qint64 boundaryMs, qint64 count) const
{
    const qint64 offset = offsetOf(boundaryMs);
    if (offset >= count)
        return -1;
    return std::max<qint64>(0, offset);
}
