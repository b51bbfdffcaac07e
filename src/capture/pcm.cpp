#include "capture/pcm.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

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

// Rare path: above the threshold. NaN (a broken float stream) becomes silence rather than an
// undefined conversion.
int shapeOver(double v, bool softLimit)
{
    if (std::isnan(v))
        return 0;
    if (softLimit) {
        const double magnitude =
            kLimiterThreshold +
            kLimiterKnee * std::tanh((std::fabs(v) - kLimiterThreshold) / kLimiterKnee);
        v = std::copysign(magnitude, v);
    }
    if (v > 32767.0)
        return 32767;
    if (v < -32768.0)
        return -32768;
    return roundHalfAway(v);
}

namespace baseline {
constexpr bool kWideLanes = false;
#include "capture/pcmkernels.inc"
} // namespace baseline

// The same loops for AVX2 (four doubles a step), chosen at run time. Without FMA, so that no
// multiply and add fuse and the results stay those of the baseline.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr bool kWideLanes = true;
#include "capture/pcmkernels.inc"
} // namespace avx2
#pragma GCC pop_options

qint64 convertBlock(const uchar *in, qint64 frames, int inChannels, int bitsPerSample, bool isFloat,
                    int outChannels, qint16 *out, double gain, bool softLimit)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 ? avx2::convertBlock(in, frames, inChannels, bitsPerSample, isFloat, outChannels,
                                        out, gain, softLimit)
                   : baseline::convertBlock(in, frames, inChannels, bitsPerSample, isFloat,
                                            outChannels, out, gain, softLimit);
}
#else
using baseline::convertBlock;
#endif

} // namespace

QByteArray toS16Raw(const char *data, qint64 length, int inChannels, int bitsPerSample,
                    bool isFloat, int outChannels, const GainOptions &options)
{
    if (!data || bitsPerSample <= 0 || length <= 0 || inChannels <= 0 || outChannels <= 0)
        return {};
    const int bytesPerSample = bitsPerSample / 8;
    // Widths under one byte describe no frame at all (and would divide by zero).
    if (bytesPerSample <= 0)
        return {};
    const qint64 frameSize = qint64(inChannels) * bytesPerSample;
    const qint64 frames = length / frameSize;
    if (frames <= 0)
        return {};
    const qint64 outBytes = frames * outChannels * 2;
    if (outBytes / 2 / outChannels != frames || outBytes > std::numeric_limits<int>::max())
        return {};

    QByteArray result(qsizetype(outBytes), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(result.data());
    const auto *in = reinterpret_cast<const uchar *>(data);
    const qint64 overs = convertBlock(in, frames, inChannels, bitsPerSample, isFloat, outChannels,
                                      out, options.gain, options.softLimit);
    if (options.overloadCount)
        *options.overloadCount += overs;
    return result;
}

QByteArray toS16(const char *data, qint64 length, const QAudioFormat &format, int outChannels,
                 const GainOptions &options)
{
    int bits = 0;
    bool isFloat = false;
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        bits = 8;
        break;
    case QAudioFormat::Int16:
        bits = 16;
        break;
    case QAudioFormat::Int32:
        bits = 32;
        break;
    case QAudioFormat::Float:
        bits = 32;
        isFloat = true;
        break;
    default:
        return {};
    }
    return toS16Raw(data, length, format.channelCount(), bits, isFloat, outChannels, options);
}

void applyGainS16(QByteArray &block, const GainOptions &options)
{
    const double gain = options.gain;
    const bool unity = std::fabs(gain - 1.0) * 1e12 <= std::min(std::fabs(gain), 1.0);
    if (unity && !options.softLimit)
        return;
    const qsizetype samples = block.size() / 2;
    if (samples <= 0)
        return;
    // Each pass is decoded before it is written over, so the block is both input and output.
    auto *p = reinterpret_cast<uchar *>(block.data());
    const qint64 overs = convertBlock(p, samples, 1, 16, false, 1, reinterpret_cast<qint16 *>(p),
                                      gain, options.softLimit);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (qsizetype i = 0; i < samples; ++i)
            qToLittleEndian<qint16>(reinterpret_cast<qint16 *>(p)[i], p + 2 * i);
    }
    if (options.overloadCount)
        *options.overloadCount += overs;
}

} // namespace pcm
