#include "capture/pcm.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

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

struct Shaper
{
    double gain;
    bool softLimit;
    qint64 overs = 0;

    inline qint16 operator()(double v)
    {
        v *= gain;
        if (std::fabs(v) <= kLimiterThreshold)
            return static_cast<qint16>(roundHalfAway(v));
        if (!std::isnan(v))
            ++overs;
        return static_cast<qint16>(shapeOver(v, softLimit));
    }
};

struct DecodeU8
{
    static constexpr int size = 1;
    static double get(const uchar *p) { return (int(p[0]) - 128) * 256.0; }
};

struct DecodeS16
{
    static constexpr int size = 2;
    static double get(const uchar *p) { return qFromLittleEndian<qint16>(p); }
};

struct DecodeS24
{
    static constexpr int size = 3;
    static double get(const uchar *p)
    {
        const quint32 u = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
        const qint32 s = qint32(u << 8) >> 8;
        return s * 0.00390625;
    }
};

struct DecodeS32
{
    static constexpr int size = 4;
    static double get(const uchar *p) { return qFromLittleEndian<qint32>(p) * 1.52587890625e-05; }
};

struct DecodeF32
{
    static constexpr int size = 4;
    static double get(const uchar *p)
    {
        const quint32 bits = qFromLittleEndian<quint32>(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f * 32767.0;
    }
};

struct DecodeF64
{
    static constexpr int size = 8;
    static double get(const uchar *p)
    {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d * 32767.0;
    }
};

// Other float widths: the first four bytes of each sample, at the sample's own stride.
struct DecodeF32Wide
{
    static constexpr int size = 0;
    static double get(const uchar *p) { return DecodeF32::get(p); }
};

// Widths without a decoding read as silence.
struct DecodeSilence
{
    static constexpr int size = 0;
    static double get(const uchar *) { return 0.0; }
};

template <typename D>
void convertFrames(const uchar *in, qint64 frames, int inChannels, int bytesPerSample,
                   int outChannels, qint16 *out, Shaper &shape)
{
    // The template width is used where it matches, so the common cases keep a constant stride.
    const int stride = D::size > 0 ? D::size : bytesPerSample;
    const qint64 frameBytes = qint64(stride) * inChannels;
    if (outChannels == inChannels) {
        const qint64 samples = frames * inChannels;
        for (qint64 i = 0; i < samples; ++i)
            out[i] = shape(D::get(in + i * stride));
    } else if (outChannels == 1) {
        for (qint64 f = 0; f < frames; ++f) {
            const uchar *frame = in + f * frameBytes;
            double sum = 0.0;
            for (int c = 0; c < inChannels; ++c)
                sum += D::get(frame + c * stride);
            // Halving is exact; other counts divide, as a reciprocal could round differently.
            out[f] = shape(inChannels == 2 ? sum * 0.5 : sum / inChannels);
        }
    } else {
        const int last = inChannels - 1;
        for (qint64 f = 0; f < frames; ++f) {
            const uchar *frame = in + f * frameBytes;
            qint16 *o = out + f * outChannels;
            for (int c = 0; c < outChannels; ++c)
                o[c] = shape(D::get(frame + (c < last ? c : last) * stride));
        }
    }
}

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
    Shaper shape{options.gain, options.softLimit};

    if (isFloat) {
        if (bitsPerSample == 64)
            convertFrames<DecodeF64>(in, frames, inChannels, 8, outChannels, out, shape);
        else if (bytesPerSample == 4)
            convertFrames<DecodeF32>(in, frames, inChannels, 4, outChannels, out, shape);
        else if (bytesPerSample > 4)
            convertFrames<DecodeF32Wide>(in, frames, inChannels, bytesPerSample, outChannels, out,
                                         shape);
        else // narrower than a 32-bit float: reading one would run past the data
            convertFrames<DecodeSilence>(in, frames, inChannels, bytesPerSample, outChannels, out,
                                         shape);
    } else {
        switch (bitsPerSample) {
        case 8:
            convertFrames<DecodeU8>(in, frames, inChannels, 1, outChannels, out, shape);
            break;
        case 16:
            convertFrames<DecodeS16>(in, frames, inChannels, 2, outChannels, out, shape);
            break;
        case 24:
            convertFrames<DecodeS24>(in, frames, inChannels, 3, outChannels, out, shape);
            break;
        case 32:
            convertFrames<DecodeS32>(in, frames, inChannels, 4, outChannels, out, shape);
            break;
        default:
            convertFrames<DecodeSilence>(in, frames, inChannels, bytesPerSample, outChannels, out,
                                         shape);
            break;
        }
    }

    if (options.overloadCount)
        *options.overloadCount += shape.overs;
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
    auto *p = reinterpret_cast<uchar *>(block.data());
    Shaper shape{gain, options.softLimit};
    for (qsizetype i = 0; i < samples; ++i, p += 2)
        qToLittleEndian<qint16>(shape(qFromLittleEndian<qint16>(p)), p);
    if (options.overloadCount)
        *options.overloadCount += shape.overs;
}

} // namespace pcm
