// The resampler without libsoxr: linear interpolation, for builds that lack the library.

#include "capture/pcm.h"

#include <cstring>

namespace pcm {

namespace {

// Exact for the magnitudes met here (well below 2^31): trunc and the fraction carry no error,
// unlike floor(v + 0.5), which rounds 0.49999999999999994 up.
inline int roundHalfAway(double v)
{
    const int r = static_cast<int>(v);
    const double fraction = v - r;
    return r + (fraction >= 0.5) - (fraction <= -0.5);
}

// Output frames of the resampler: frame k lies at (phase + k * inRate) / outRate input frames,
// where frame -1 is the previous block's last. CH is the channel count when fixed, else 0.
template <int CH>
void interpolate(const qint16 *in, const qint16 *previous, qint64 phase, qint64 count,
                 qint64 inRate, qint64 outRate, int channels, qint16 *out)
{
    const int ch = CH > 0 ? CH : channels;
    const double scale = 1.0 / double(outRate);
    const auto emitFrame = [&out, ch](const qint16 *a, const qint16 *b, double f) {
        for (int c = 0; c < ch; ++c) {
            double v = a[c] + (double(b[c]) - double(a[c])) * f;
            v = v > 32767.0 ? 32767.0 : (v < -32768.0 ? -32768.0 : v);
            *out++ = static_cast<qint16>(roundHalfAway(v));
        }
    };
    qint64 produced = 0;
    qint64 p = phase;
    // Between the previous block's last frame and this block's first.
    for (; p < 0 && produced < count; p += inRate, ++produced)
        emitFrame(previous, in, double(p + outRate) * scale);
    qint64 i = p / outRate;
    qint64 rem = p % outRate;
    const qint64 whole = inRate / outRate;
    const qint64 part = inRate % outRate;
    for (; produced < count; ++produced) {
        emitFrame(in + i * ch, in + (i + 1) * ch, double(rem) * scale);
        i += whole;
        rem += part;
        if (rem >= outRate) {
            rem -= outRate;
            ++i;
        }
    }
}

} // namespace

struct Resampler::State
{
    // Read position of the next output frame relative to the next block's first frame, in
    // units of 1/outRate input frames: kept exact, so block sizes never change the output.
    qint64 phase = 0;
    QVector<qint16> lastFrame;
};

Resampler::Resampler() = default;
Resampler::~Resampler() = default;
Resampler::Resampler(Resampler &&other) noexcept = default;
Resampler &Resampler::operator=(Resampler &&other) noexcept = default;

// The position is kept as an exact fraction, not a double: a double rounds differently at
// different magnitudes, so the same stream cut into other blocks could come out one step
// apart.
void Resampler::configure(int channelCount, int inputRate, int outputRate)
{
    m_channels = qMax(1, channelCount);
    m_inRate = qMax(1, inputRate);
    m_outRate = qMax(1, outputRate);
    m_passthrough = m_inRate == m_outRate;
    m_state = std::make_unique<State>();
    reset();
}

void Resampler::reset()
{
    if (!m_state)
        m_state = std::make_unique<State>();
    m_state->phase = 0;
    m_state->lastFrame.fill(0, m_channels);
}

QByteArray Resampler::process(const QByteArray &block)
{
    if (m_passthrough || block.isEmpty())
        return block;
    const qint64 frames = block.size() / (qint64(m_channels) * 2);
    if (frames <= 0)
        return {};
    if (!m_state)
        m_state = std::make_unique<State>();
    if (m_state->lastFrame.size() != m_channels)
        m_state->lastFrame.fill(0, m_channels);

    // Positions are phase / outRate input frames; each output frame advances by inRate.
    const qint64 end = (frames - 1) * m_outRate;
    const qint64 count =
        m_state->phase < end ? (end - m_state->phase + m_inRate - 1) / m_inRate : 0;
    QByteArray result(qsizetype(count * m_channels * 2), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const qint16 *>(block.constData());
    qint64 p = m_state->phase;
    auto *out = reinterpret_cast<qint16 *>(result.data());
    // Mono and stereo get a loop with a fixed channel count.
    if (m_channels == 1)
        interpolate<1>(in, m_state->lastFrame.constData(), p, count, m_inRate, m_outRate, 1, out);
    else if (m_channels == 2)
        interpolate<2>(in, m_state->lastFrame.constData(), p, count, m_inRate, m_outRate, 2, out);
    else
        interpolate<0>(in, m_state->lastFrame.constData(), p, count, m_inRate, m_outRate,
                       m_channels, out);
    p = m_state->phase + count * m_inRate;

    std::memcpy(m_state->lastFrame.data(), in + (frames - 1) * m_channels, size_t(m_channels) * 2);
    m_state->phase = p - frames * m_outRate;
    return result;
}

// The frames between the last block's last frame and where the next block would have begun
// hold that last frame: there is nothing after it to interpolate toward.
QByteArray Resampler::flush()
{
    if (m_passthrough || !m_state || m_state->lastFrame.size() != m_channels)
        return {};
    const qint64 phase = m_state->phase;
    const qint64 count = phase < 0 ? (-phase + m_inRate - 1) / m_inRate : 0;
    QByteArray result(qsizetype(count * m_channels * 2), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(result.data());
    for (qint64 k = 0; k < count; ++k) {
        std::memcpy(out, m_state->lastFrame.constData(), size_t(m_channels) * 2);
        out += m_channels;
    }
    reset();
    return result;
}

} // namespace pcm
