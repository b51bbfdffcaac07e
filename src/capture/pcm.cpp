#include "capture/pcm.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
inline IntLanes widenShorts(const uchar *p)
{
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    return (IntLanes)_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16);
}
inline void widenHigh(WideShorts v, IntLanes &a, IntLanes &b)
{
    a = (IntLanes)_mm_unpacklo_epi16(_mm_setzero_si128(), (__m128i)v);
    b = (IntLanes)_mm_unpackhi_epi16(_mm_setzero_si128(), (__m128i)v);
}
inline IntLanes widenBytes(const uchar *p)
{
    quint32 word;
    std::memcpy(&word, p, sizeof word);
    const __m128i zero = _mm_setzero_si128();
    const __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), zero);
    return (IntLanes)_mm_unpacklo_epi16(x, zero);
}
inline IntLanes truncateLanes(FloatLanes v)
{
    return (IntLanes)_mm_cvttps_epi32((__m128)v);
}
inline IntLanes widen24(const uchar *p)
{
    IntLanes v;
    for (int k = 0; k < kLanes; ++k)
        v[k] = DecodeS24::raw(p + 3 * k);
    return v;
}
// The byte, made signed, goes into the high byte of its 16-bit lane.
inline bool shapeU8Unity(const uchar *in, qint16 *out)
{
    const __m128i flip = _mm_set1_epi8(char(0x80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i over = _mm_set1_epi8(char(kU8Limit - 1));
    const __m128i under = _mm_set1_epi8(char(1 - kU8Limit));
    __m128i special = zero;
    for (int i = 0; i < kChunk; i += 16) {
        const __m128i y =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i)), flip);
        special =
            _mm_or_si128(special, _mm_or_si128(_mm_cmpgt_epi8(y, over), _mm_cmplt_epi8(y, under)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(zero, y));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(zero, y));
    }
    return _mm_movemask_epi8(special) != 0;
}
inline void storeShorts(IntLanes a, IntLanes b, qint16 *out)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packs_epi32((__m128i)a, (__m128i)b));
}
inline void storeWidened(IntLanes a, IntLanes b, qint16 *out)
{
    storeShorts(a, b, out);
}
#else
inline IntLanes widenShorts(const uchar *p)
{
    ShortLanes s;
    std::memcpy(&s, p, sizeof s);
    return __builtin_convertvector(s, IntLanes);
}
inline void widenHigh(WideShorts v, IntLanes &a, IntLanes &b)
{
    Pairs<kLanes>::halves(v, a, b);
    a *= 65536;
    b *= 65536;
}
inline IntLanes widenBytes(const uchar *p)
{
    typedef uchar ByteLanes __attribute__((vector_size(kLanes)));
    ByteLanes b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, IntLanes);
}
// Lanes out of range are zeroed first: the generic conversion defines no result for them.
inline IntLanes truncateLanes(FloatLanes v)
{
    const IntLanes inRange = (v > -32768.0f) & (v < 32768.0f);
    return __builtin_convertvector((FloatLanes)((IntLanes)v & inRange), IntLanes);
}
inline IntLanes widen24(const uchar *p)
{
    IntLanes v;
    for (int k = 0; k < kLanes; ++k)
        v[k] = DecodeS24::raw(p + 3 * k);
    return v;
}
inline bool shapeU8Unity(const uchar *in, qint16 *out)
{
    return shapeShortUnity<DecodeU8, false>(in, out);
}
inline void storeShorts(IntLanes a, IntLanes b, qint16 *out)
{
    const IntLanes low = IntLanes{} - 32768;
    const IntLanes high = IntLanes{} + 32767;
    const ShortLanes s[2] = {
        __builtin_convertvector(a < low ? low : (a > high ? high : a), ShortLanes),
        __builtin_convertvector(b < low ? low : (b > high ? high : b), ShortLanes)};
    std::memcpy(out, s, sizeof s);
}
inline void storeWidened(IntLanes a, IntLanes b, qint16 *out)
{
    storeShorts(a, b, out);
}
#endif
} // namespace baseline

// The same loops for AVX2 (four doubles a step), chosen at run time. Without FMA, so that no
// multiply and add fuse and the results stay those of the baseline.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr bool kWideLanes = true;
#include "capture/pcmkernels.inc"

inline IntLanes widenShorts(const uchar *p)
{
    return (IntLanes)_mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}
// Within halves, as the unpacks work: a holds samples 0-3 and 8-11, b the others.
inline void widenHigh(WideShorts v, IntLanes &a, IntLanes &b)
{
    a = (IntLanes)_mm256_unpacklo_epi16(_mm256_setzero_si256(), (__m256i)v);
    b = (IntLanes)_mm256_unpackhi_epi16(_mm256_setzero_si256(), (__m256i)v);
}
inline IntLanes widenBytes(const uchar *p)
{
    return (IntLanes)_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}
inline IntLanes truncateLanes(FloatLanes v)
{
    return (IntLanes)_mm256_cvttps_epi32((__m256)v);
}
// Each sample's three bytes to the top of its lane, then shifted down with its sign. The upper
// half is read from byte 8, so that nothing past the 24 bytes is touched.
inline IntLanes widen24(const uchar *p)
{
    const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i *>(p + 8),
                                              reinterpret_cast<const __m128i *>(p));
    const __m256i order = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                           4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15);
    return (IntLanes)_mm256_srai_epi32(_mm256_shuffle_epi8(bytes, order), 8);
}
// The byte, made signed, goes into the high byte of its 16-bit lane; the quarters are put in
// order first, as the unpacks work within halves.
inline bool shapeU8Unity(const uchar *in, qint16 *out)
{
    const __m256i flip = _mm256_set1_epi8(char(0x80));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i over = _mm256_set1_epi8(char(kU8Limit - 1));
    const __m256i under = _mm256_set1_epi8(char(1 - kU8Limit));
    __m256i special = zero;
    for (int i = 0; i < kChunk; i += 32) {
        const __m256i y =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i)), flip);
        special = _mm256_or_si256(
            special, _mm256_or_si256(_mm256_cmpgt_epi8(y, over), _mm256_cmpgt_epi8(under, y)));
        const __m256i ordered = _mm256_permute4x64_epi64(y, 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i),
                            _mm256_unpacklo_epi8(zero, ordered));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i + 16),
                            _mm256_unpackhi_epi8(zero, ordered));
    }
    return _mm256_movemask_epi8(special) != 0;
}
inline void storeShorts(IntLanes a, IntLanes b, qint16 *out)
{
    // The pack works within halves; the permutation puts the quarters back in order.
    const __m256i packed = _mm256_packs_epi32((__m256i)a, (__m256i)b);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_permute4x64_epi64(packed, 0xd8));
}
// The pack within halves puts the lanes of widenHigh back in order.
inline void storeWidened(IntLanes a, IntLanes b, qint16 *out)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out),
                        _mm256_packs_epi32((__m256i)a, (__m256i)b));
}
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
