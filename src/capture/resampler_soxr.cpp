// The resampler on libsoxr: band-limited, so that a tone near the top of the band keeps its
// level and gathers no images (linear interpolation leaves a 10 kHz tone at about -22 dB THD+N).

#include "capture/pcm.h"

#include <soxr.h>

#include <algorithm>

namespace pcm {

struct Resampler::State
{
    soxr_t soxr = nullptr;
    ~State()
    {
        if (soxr)
            soxr_delete(soxr);
    }
};

Resampler::Resampler() = default;
Resampler::~Resampler() = default;
Resampler::Resampler(Resampler &&other) noexcept = default;
Resampler &Resampler::operator=(Resampler &&other) noexcept = default;

void Resampler::configure(int channelCount, int inputRate, int outputRate)
{
    m_channels = qMax(1, channelCount);
    m_inRate = qMax(1, inputRate);
    m_outRate = qMax(1, outputRate);
    m_passthrough = m_inRate == m_outRate;
    m_state.reset();
    if (m_passthrough)
        return;
    // No dither: the same input gives the same output, whatever the blocks.
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    // The quality made for 16-bit output: THD+N stays under -80 dB at 1 and 10 kHz both ways
    // between 44.1 and 48 kHz (tst_rateconversion), at about three quarters of the high
    // quality's time.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_16_BITQ, 0);
    // One thread: the caller's, which runs the capture.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    auto state = std::make_unique<State>();
    state->soxr =
        soxr_create(m_inRate, m_outRate, unsigned(m_channels), &error, &io, &quality, &runtime);
    if (!error && state->soxr)
        m_state = std::move(state);
}

void Resampler::reset()
{
    if (m_state)
        soxr_clear(m_state->soxr);
}

QByteArray Resampler::process(const QByteArray &block)
{
    if (m_passthrough || block.isEmpty())
        return block;
    const qint64 frameBytes = qint64(m_channels) * 2;
    const qint64 frames = block.size() / frameBytes;
    if (frames <= 0 || !m_state)
        return {};
    // Room for this block's share and what the filter held back; the loop takes any rest, so
    // that nothing stays inside to come out in pieces that depend on the blocks.
    const qint64 room = frames * m_outRate / m_inRate + 64;
    QByteArray result;
    const char *in = block.constData();
    size_t inLeft = size_t(frames);
    for (;;) {
        const qsizetype at = result.size();
        result.resize(at + qsizetype(room * frameBytes));
        size_t used = 0;
        size_t made = 0;
        if (soxr_process(m_state->soxr, in, inLeft, &used, result.data() + at, size_t(room),
                         &made)) {
            result.resize(at);
            break;
        }
        result.resize(at + qsizetype(qint64(made) * frameBytes));
        in += qint64(used) * frameBytes;
        inLeft -= used;
        if ((made < size_t(room) && inLeft == 0) || (used == 0 && made == 0))
            break;
    }
    return result;
}

QByteArray Resampler::flush()
{
    if (m_passthrough || !m_state)
        return {};
    const qint64 frameBytes = qint64(m_channels) * 2;
    // No input tells the converter that the stream has ended; it hands out its tail in pieces.
    const qint64 room = qint64(m_outRate) / 10 + 64;
    QByteArray result;
    for (;;) {
        const qsizetype at = result.size();
        result.resize(at + qsizetype(room * frameBytes));
        size_t made = 0;
        if (soxr_process(m_state->soxr, nullptr, 0, nullptr, result.data() + at, size_t(room),
                         &made)) {
            result.resize(at);
            break;
        }
        result.resize(at + qsizetype(qint64(made) * frameBytes));
        if (made == 0)
            break;
    }
    soxr_clear(m_state->soxr);
    return result;
}

} // namespace pcm
