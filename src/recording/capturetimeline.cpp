#include "recording/capturetimeline.h"

#include <algorithm>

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
    m_anchorMs = notBeforeMs;
    m_frames = 0;
    m_anchored = false;
}

void CaptureTimeline::arrive(qint64 arrivalMs, qint64 count)
{
    // A block arrives once it has been captured: its last frame is just before the arrival.
    const qint64 startMs = arrivalMs - roundedDiv((m_frames + count) * 1000, m_rate);
    if (!m_anchored) {
        m_anchored = true;
        // No frame is older than the capture itself.
        m_anchorMs = m_frames == 0 ? std::max(startMs, m_notBeforeMs) : startMs;
        return;
    }
    const qint64 disagreement = startMs - m_anchorMs;
    if (disagreement > kResyncMs || disagreement < -kResyncMs)
        m_anchorMs = startMs;
}

qint64 CaptureTimeline::frameAt(qint64 wallMs) const
{
    return roundedDiv((wallMs - m_anchorMs) * m_rate, 1000);
}

qint64 CaptureTimeline::timeOfFrame(qint64 frame) const
{
    return m_anchorMs + roundedDiv(frame * 1000, m_rate);
}

qint64 CaptureTimeline::cutIn(qint64 boundaryMs, qint64 count) const
{
    const qint64 offset = offsetOf(boundaryMs);
    if (offset >= count)
        return -1;
    return std::max<qint64>(0, offset);
}
