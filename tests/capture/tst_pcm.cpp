/*
 * Checks 16-bit PCM conversion, in-place gain and rate conversion from the capture code. Small
 * builders turn literal numbers into little-endian blocks, which go through pcm::toS16Raw,
 * pcm::toS16, pcm::applyGainS16 or pcm::Resampler and come back as sample lists to compare.
 * Expected values are either written out in table rows or computed by two slow reference loops,
 * one exact in double and one repeating the float arithmetic sample by sample. The resampler tests
 * need no reference: they compare one stream with another, or frame counts with the rate ratio.
 * Resampler objects carry history between blocks, so the order of configure, process, flush and
 * reset matters there.
 */
#include <QAudioFormat>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include "capture/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

using Samples = QVector<qint16>;

namespace {

// Values are narrowed to 16 bits and written low byte first whatever the host order, so 1 becomes
// the bytes 01 00 and -1 becomes ff ff.
QByteArray s16(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) {
        char b[2];
        qToLittleEndian<qint16>(qint16(v), b);
        out.append(b, 2);
    }
    return out;
}

// Three bytes a sample, low byte first. The conversion to unsigned makes the shifts well defined
// for negative values: -128 is 0xffffff80, of which the low three bytes 80 ff ff are kept.
QByteArray s24(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) {
        const quint32 u = quint32(v);
        out.append(char(u & 0xff)).append(char((u >> 8) & 0xff)).append(char((u >> 16) & 0xff));
    }
    return out;
}

// Takes 64-bit values so that products such as 100 * 65536 and the full 32-bit range can be listed
// without a narrowing error; each is then cut to 32 bits.
QByteArray s32(std::initializer_list<qint64> values)
{
    QByteArray out;
    for (qint64 v : values) {
        char b[4];
        qToLittleEndian<qint32>(qint32(v), b);
        out.append(b, 4);
    }
    return out;
}

QByteArray f32(std::initializer_list<float> values)
{
    QByteArray out;
    for (float v : values) {
        quint32 bits;
        // Copying the bits keeps the exact pattern, NaN included, and avoids reading a float
        // through an integer pointer, which the language does not allow.
        std::memcpy(&bits, &v, 4);
        char b[4];
        qToLittleEndian(bits, b);
        out.append(b, 4);
    }
    return out;
}

// Same scheme as f32 with 8 bytes a sample.
QByteArray f64(std::initializer_list<double> values)
{
    QByteArray out;
    for (double v : values) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        out.append(b, 8);
    }
    return out;
}

Samples samplesOf(const QByteArray &block)
{
    Samples out;
    // The bound i + 1 drops an odd last byte instead of reading past the end, so a test that cares
    // about such a byte has to compare the raw blocks.
    for (int i = 0; i + 1 < block.size(); i += 2)
        out.append(qFromLittleEndian<qint16>(block.constData() + i));
    return out;
}

QByteArray blockOf(const Samples &samples)
{
    // The buffer may start uninitialized because the loop writes both bytes of each sample.
    QByteArray out(samples.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out.data() + 2 * i);
    return out;
}

// Mono or stereo ramp with a different slope per channel, so channel swaps show.
QByteArray ramp(int frames, int channels)
{
    // Channel 0 climbs by 7 a frame and channel 1 by 12, so frame 1 holds -29993 and -29988. The
    // remainder wraps the ramp at 60000, which keeps values from -30000 to 29999 and puts sharp
    // jumps in longer blocks.
    Samples s;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.append(qint16((f * (7 + 5 * c)) % 60000 - 30000));
    return blockOf(s);
}

// A plain per-sample loop of the exact result: decode, mix, gain in double, then round half
// away from zero under the limiter's threshold, the limiter and the clip over it (NaN: 0).
double referenceDecode(const uchar *p, int bits, bool isFloat)
{
    // Floats are scaled by 32767, so 1.0 gives 32767 and -1.0 gives -32767, not -32768. The value
    // stays unrounded here, since mixing and gain come first: 0.5 gives 16383.5.
    if (isFloat) {
        if (bits == 64) {
            double d;
            std::memcpy(&d, p, 8);
            return d * 32767.0;
        }
        float f;
        std::memcpy(&f, p, 4);
        return f * 32767.0;
    }
    switch (bits) {
    case 8:
        // Unsigned 8-bit audio has its silence at 128. Byte 0x80 gives 0, 0x00 gives -32768 and
        // 0xff gives 127 * 256 = 32512, so the top of the range is not quite reached.
        return (int(p[0]) - 128) * 256.0;
    case 16:
        return qFromLittleEndian<qint16>(p);
    case 24: {
        qint32 s = qint32(p[0]) | (qint32(p[1]) << 8) | (qint32(p[2]) << 16);
        // Extends the sign by hand, as three bytes leave the top byte of the integer zero.
        // 0xffff80 is 16777088; less 16777216 that is -128, and divided by 256 it is -0.5.
        if (s & 0x800000)
            s -= 0x1000000;
        return s / 256.0;
    }
    default:
        return qFromLittleEndian<qint32>(p) / 65536.0;
    }
}

// Turns one decoded and mixed value into the final sample. It adds to overs and never resets it,
// so the caller starts the count.
qint16 referenceShape(double v, double gain, bool softLimit, qint64 &overs)
{
    v *= gain;
    // This has to come before the rounding, because converting a NaN to an integer is undefined.
    // It also catches an infinite sample at gain 0, whose product is NaN.
    if (std::isnan(v))
        return 0;
    // The comparison is strict and is made before rounding, so a value exactly at the threshold is
    // neither counted nor limited. The count goes up with the limiter on or off.
    if (std::fabs(v) > pcm::kLimiterThreshold) {
        ++overs;
        // The part above the threshold is squeezed through tanh, which starts with slope 1 and
        // levels off at one knee width. The curve therefore joins the straight part without a
        // step, and an infinite value ends at threshold plus knee. The sign is put back last.
        if (softLimit)
            v = std::copysign(
                pcm::kLimiterThreshold +
                    pcm::kLimiterKnee *
                        std::tanh((std::fabs(v) - pcm::kLimiterThreshold) / pcm::kLimiterKnee),
                v);
        // Clipping sits inside the over branch because smaller values are already in range. With
        // gain 2 and no limiter, 20000 becomes 40000 and is cut to 32767, while -20000 ends at
        // -32768.
        if (v > 32767.0)
            return 32767;
        if (v < -32768.0)
            return -32768;
    }
    return qint16(std::round(v));
}

// The value of each output sample before the gain, in double (exact) and in float (as the
// conversion computes it: mixed in float from samples decoded in float).
template <typename T>
QVector<T> referenceValues(const QByteArray &input, int inChannels, int bits, bool isFloat,
                           int outChannels, T (*decode)(const uchar *, int, bool))
{
    // Whole bytes per sample. The frame count below divides by this and by inChannels, so both
    // must be above zero; bytes after the last whole frame are dropped by that integer division.
    const int size = bits / 8;
    const qint64 frames = input.size() / (size * inChannels);
    const auto *in = reinterpret_cast<const uchar *>(input.constData());
    QVector<T> out;
    for (qint64 f = 0; f < frames; ++f) {
        const uchar *frame = in + f * size * inChannels;
        // Stereo to mono is the mean, left unrounded: 1000 and 2001 give 1500.5. In float the
        // order of operations affects the last bit, so this form must stay in step with the
        // conversion for the bit-exact test.
        if (outChannels == 1 && inChannels == 2) {
            out.append((decode(frame, bits, isFloat) + decode(frame + size, bits, isFloat)) *
                       T(0.5));
            continue;
        }
        // More than two channels are added in channel order and divided once at the end. In float
        // another order, or a multiplication by the reciprocal, could round differently.
        if (outChannels == 1 && inChannels > 1) {
            T sum = 0;
            for (int c = 0; c < inChannels; ++c)
                sum += decode(frame + c * size, bits, isFloat);
            out.append(sum / T(inChannels));
            continue;
        }
        // Output channel c copies input channel c, or the last input channel when there are fewer.
        // Mono to stereo repeats the sample, stereo to 3 gives 1, 2, 2, and 6 to 2 keeps the first
        // two without mixing the rest.
        for (int c = 0; c < outChannels; ++c)
            out.append(decode(frame + std::min(c, inChannels - 1) * size, bits, isFloat));
    }
    return out;
}

// The exact result: every sample in double, rounded half away from zero.
Samples referenceConvert(const QByteArray &input, int inChannels, int bits, bool isFloat,
                         int outChannels, double gain, bool softLimit, qint64 &overs)
{
    Samples out;
    for (const double v :
         referenceValues<double>(input, inChannels, bits, isFloat, outChannels, referenceDecode))
        out.append(referenceShape(v, gain, softLimit, overs));
    return out;
}

// The float counterpart of referenceDecode. The rounding of each step is part of the expected
// result, so the order and the float constants matter.
float referenceDecodeFloat(const uchar *p, int bits, bool isFloat)
{
    if (isFloat) {
        if (bits == 64) {
            const double v = referenceDecode(p, bits, isFloat);
            // Huge values, infinities and NaN all become 1e9, since a finite double beyond the
            // float range has no defined conversion. The lost sign does no harm: with the nonzero
            // gains used in the table, 1e9 stays far above 29200, and the sample is then computed
            // again from the exact value.
            return std::fabs(v) < 1e9 ? float(v) : 1e9f;
        }
        float f;
        std::memcpy(&f, p, 4);
        return f * 32767.0f;
    }
    switch (bits) {
    case 8:
    case 16:
        return float(referenceDecode(p, bits, isFloat));
    case 24:
        // Multiplying by 256 restores the original 24-bit integer, which a float holds exactly.
        // The factor 0.00390625 is 1/256, a power of two, so this decoding loses nothing.
        return float(referenceDecode(p, bits, isFloat) * 256.0) * 0.00390625f;
    default:
        // Converting a 32-bit integer to float can round it, as a float keeps 24 significant bits.
        // The factor is 2 to the power -16 and adds no further error.
        return float(qFromLittleEndian<qint32>(p)) * 1.52587890625e-05f;
    }
}

// The conversion's own arithmetic, one sample at a time. Integer input at a gain of exactly 1,
// in its own layout or mono to stereo, is exact. Otherwise the value after the gain in float
// rounds half away from zero, unless it lies at or over 29200 (or is NaN or infinite): then
// the sample takes the exact path, so that the over count and the limiter are those of double.
Samples referenceFastConvert(const QByteArray &input, int inChannels, int bits, bool isFloat,
                             int outChannels, double gain, bool softLimit, qint64 &overs)
{
    // These cases have no mixing and no gain, so they are judged from the double values. With
    // 32-bit input the float route could differ, because the sample may already be rounded when it
    // is decoded.
    const bool integerUnity = !isFloat && gain == 1.0 &&
                              (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
                              (inChannels == outChannels || (inChannels == 1 && outChannels == 2));
    // Both lists come from the same layout code and have the same length, so index i means the
    // same output sample in each.
    const QVector<double> exact =
        referenceValues<double>(input, inChannels, bits, isFloat, outChannels, referenceDecode);
    const QVector<float> fast =
        referenceValues<float>(input, inChannels, bits, isFloat, outChannels, referenceDecodeFloat);
    Samples out;
    for (int i = 0; i < exact.size(); ++i) {
        const float v = fast[i] * float(gain);
        // Written as a negated less-than so that NaN also goes to the exact path. The limit of
        // 29200 lies a few steps under the limiter's threshold, which leaves room for float error:
        // a sample judged quiet here cannot be one that the exact loop would count.
        if (integerUnity || !(std::fabs(v) < 29200.0f)) {
            out.append(referenceShape(exact[i], gain, softLimit, overs));
            continue;
        }
        // Adds the largest float below 0.5 and cuts off the fraction. With 0.5 itself, an input of
        // 0.49999997 would have its sum rounded up to 1.0 and come out as 1 instead of 0. A true
        // tie still goes up: 2.5 plus this constant rounds to 3.0, giving 3.
        const float rounded = std::trunc(v + std::copysign(0.49999997f, v));
        out.append(qint16(rounded));
    }
    return out;
}

// Random samples of the format, mixed with its extremes, exact ties after the gain, values
// right at the limiter's threshold, and for floats NaN and the infinities.
QByteArray randomBlock(quint32 seed, int samples, int bits, bool isFloat)
{
    // The same seed and arguments give the same block. Draws are made in a fixed order, so adding
    // one changes the data that follows it.
    QRandomGenerator gen(seed);
    const int size = bits / 8;
    QByteArray out(samples * size, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        char *p = out.data() + i * size;
        // For floats, kinds 0 to 6 give a random value from -1.5 up to 1.5, so about a third lie
        // beyond full scale, and 7 to 9 pick a special. For integers, kinds 0 to 4 are the fixed
        // patterns below and the rest stay random.
        const int kind = gen.bounded(10);
        if (isFloat) {
            static const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              1.0,
                                              -1.0,
                                              pcm::kLimiterThreshold / 32767.0,
                                              -pcm::kLimiterThreshold / 32767.0,
                                              0.5 / 32767.0,
                                              1e-30,
                                              -0.0};
            // The generator is called inside the choice, so the two kinds may use up different
            // amounts of the random stream.
            const double d = kind < 7 ? gen.generateDouble() * 3.0 - 1.5
                                      : specials[gen.bounded(int(std::size(specials)))];
            if (bits == 64) {
                std::memcpy(p, &d, 8);
            } else {
                const float f = float(d);
                std::memcpy(p, &f, 4);
            }
            continue;
        }
        // Drawn before the kind is looked at, so the stream advances equally for every kind.
        quint32 u = gen.generate();
        if (kind == 0)
            u = 0;
        else if (kind == 1)
            u = 0xffffffffu >> (32 - bits); // all ones: -1 or the u8 maximum
        else if (kind == 2)
            u = quint32(1) << (bits - 1); // most negative (u8: silence)
        else if (kind == 3)
            u = (quint32(1) << (bits - 1)) - 1; // most positive
        else if (kind == 4 && bits > 16)
            u = (u & ~0xffffu) | (quint32(1) << (bits - 17)); // halfway after the shift
        // Writes the low bytes first. Bits above the format's width are never stored, so a random
        // u needs no mask.
        for (int b = 0; b < size; ++b)
            p[b] = char((u >> (8 * b)) & 0xff);
    }
    return out;
}

// Samples whose magnitude after the gain lies just under or just over the limiter's threshold,
// and nothing louder: every over sample must be found on its own.
QByteArray nearThresholdBlock(quint32 seed, int samples, int bits, bool isFloat, double gain)
{
    QRandomGenerator gen(seed);
    const int size = bits / 8;
    QByteArray out(samples * size, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        char *p = out.data() + i * size;
        const double sign = gen.bounded(2) ? 1.0 : -1.0;
        // The offset runs from -100 to 99, and the division by gain cancels the gain applied
        // later, so the product lands beside the threshold. The gain must not be zero.
        const double v = sign * (pcm::kLimiterThreshold + gen.bounded(200) - 100) / gain;
        if (isFloat) {
            const double d = v / 32767.0;
            if (bits == 64) {
                std::memcpy(p, &d, 8);
            } else {
                const float f = float(d);
                std::memcpy(p, &f, 4);
            }
            continue;
        }
        // Steps of the format per 16-bit step: 256 for 24-bit, 65536 for 32-bit, 1 for 16-bit and
        // 1/256 for 8-bit, where the silence offset of 128 is added afterwards.
        const double scale = bits == 8 ? 1.0 / 256.0 : std::ldexp(1.0, bits - 16);
        qint64 q = qRound64(v * scale) + (bits == 8 ? 128 : 0);
        // A small gain would ask for samples louder than the format can hold. Without the clamp
        // the byte loop would drop the high bits and wrap them to unrelated values.
        q = std::clamp<qint64>(q, bits == 8 ? 0 : -(qint64(1) << (bits - 1)),
                               bits == 8 ? 255 : (qint64(1) << (bits - 1)) - 1);
        for (int b = 0; b < size; ++b)
            p[b] = char((quint64(q) >> (8 * b)) & 0xff);
    }
    return out;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared. A slot
// ending in _data is not a test itself: it fills the rows for the slot of the same name, which
// then runs once for each row.
class PcmTest : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void qtFormatSelectsDecoding();
    void unityGainLeavesBlockAlone();
    void gainInPlace_data();
    void gainInPlace();
    void loneLoudSampleTakesTheExactPath_data();
    void loneLoudSampleTakesTheExactPath();
    void matchesReference_data();
    void matchesReference();
    void resamplerPassthrough();
    void resamplerLongRunRatio();
    void resamplerBlocksJoinSeamlessly_data();
    void resamplerBlocksJoinSeamlessly();
    void resamplerResetStartsAFreshStream();
    void resamplerIgnoresSubFrameBlock();
    void resamplerFlushDrainsTheTail_data();
    void resamplerFlushDrainsTheTail();
};

// The columns must match the QFETCH names and types in convert(). The expected samples are written
// out by hand, so these rows also hold where the reference loops might share a mistake with the
// conversion.
void PcmTest::convert_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("inChannels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<int>("outChannels");
    QTest::addColumn<double>("gain");
    QTest::addColumn<bool>("softLimit");
    QTest::addColumn<Samples>("expected");
    QTest::addColumn<qint64>("overs");

    const QByteArray u8("\x80\x00\xff\x81", 4);
    // The count is 2 because -32768 and 32512 both lie over the threshold. Counting goes on with
    // the limiter off.
    QTest::newRow("8-bit unsigned") << u8 << 1 << 8 << false << 1 << 1.0 << false
                                    << Samples{0, -32768, 32512, 256} << qint64(2);
    QTest::newRow("16-bit") << s16({1, -1, 12345, -29203}) << 1 << 16 << false << 1 << 1.0 << true
                            << Samples{1, -1, 12345, -29203} << qint64(0);
    // 24-bit: /256, halves away from zero.
    QTest::newRow("24-bit packed") << s24({256, -128, 384, -8388608}) << 1 << 24 << false << 1
                                   << 1.0 << false << Samples{1, -1, 2, -32768} << qint64(1);
    // One 16-bit step is 65536 here, so 32768 is 0.5 and goes to 1, and -98304 is -1.5 and goes to
    // -2.
    QTest::newRow("32-bit integer") << s32({100 * 65536, 32768, -98304}) << 1 << 32 << false << 1
                                    << 1.0 << true << Samples{100, 1, -2} << qint64(0);
    // 0.5 * 32767 is 16383.5, which rounds to 16384, and -0.25 * 32767 is -8191.75, which rounds
    // to -8192.
    QTest::newRow("float32") << f32({0.5f, -0.25f, 0.0f}) << 1 << 32 << true << 1 << 1.0 << true
                             << Samples{16384, -8192, 0} << qint64(0);
    QTest::newRow("float32 NaN is silence")
        << f32({std::numeric_limits<float>::quiet_NaN(), 0.5f}) << 1 << 32 << true << 1 << 1.0
        << true << Samples{0, 16384} << qint64(0);
    QTest::newRow("float64") << f64({0.5, -1.0}) << 1 << 64 << true << 1 << 1.0 << false
                             << Samples{16384, -32767} << qint64(1);
    // With 48 bits a sample takes 6 bytes, of which the first 4 are read as the float. The two
    // zero bytes are padding, and the second value proves the stride.
    QTest::newRow("float of another width reads 32 bits")
        << f32({0.5f}) + QByteArray(2, '\0') + f32({-0.5f}) + QByteArray(2, '\0') << 1 << 48 << true
        << 1 << 1.0 << true << Samples{16384, -16384} << qint64(0);
    QTest::newRow("float narrower than 32 bits is silence")
        << s16({1000, 2000}) << 1 << 16 << true << 1 << 1.0 << true << Samples{0, 0} << qint64(0);
    // 20 bits make 2 whole bytes, so the four input bytes still count as two samples. The output
    // keeps its length, filled with zeros.
    QTest::newRow("unknown integer width is silence")
        << s16({1000, 2000}) << 1 << 20 << false << 1 << 1.0 << true << Samples{0, 0} << qint64(0);
    // 4 / 8 is 0 bytes a sample, so no frame can be counted and the result is empty. The
    // conversion has to catch this before it divides by the frame size.
    QTest::newRow("width under a byte")
        << s16({1000}) << 1 << 4 << false << 1 << 1.0 << true << Samples{} << qint64(0);

    // The means are 1500.5 and -3.5, and both ties move away from zero, to 1501 and -4.
    QTest::newRow("stereo to mono mean") << s16({1000, 2001, -3, -4}) << 2 << 16 << false << 1
                                         << 1.0 << true << Samples{1501, -4} << qint64(0);
    // Shows that rounding comes after the gain: 1500.5 * 2 is 3001, while rounding the mean first
    // would give 3002.
    QTest::newRow("stereo to mono, gain on the mean")
        << s16({1000, 2001}) << 2 << 16 << false << 1 << 2.0 << true << Samples{3001} << qint64(0);
    QTest::newRow("6 to 2 keeps the first two")
        << s16({1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60}) << 6 << 16 << false << 2 << 2.0 << true
        << Samples{2, 4, 20, 40} << qint64(0);
    QTest::newRow("mono to stereo") << s16({7, -9}) << 1 << 16 << false << 2 << 1.0 << true
                                    << Samples{7, 7, -9, -9} << qint64(0);
    QTest::newRow("stereo to 3 repeats the last")
        << s16({1, 2}) << 2 << 16 << false << 3 << 1.0 << true << Samples{1, 2, 2} << qint64(0);

    // Together with the next two rows this pins the threshold between 29203 and 29203.5. The half
    // step is counted; the limiter pulls it just under 29203.5, so it rounds to 29203, and without
    // the limiter it rounds to 29204.
    QTest::newRow("threshold not counted")
        << s24({29203 * 256, -29203 * 256}) << 1 << 24 << false << 1 << 1.0 << true
        << Samples{29203, -29203} << qint64(0);
    QTest::newRow("half above threshold counted")
        << s24({29203 * 256 + 128, -(29203 * 256 + 128)}) << 1 << 24 << false << 1 << 1.0 << true
        << Samples{29203, -29203} << qint64(2);
    QTest::newRow("half above threshold, no limiter")
        << s24({29203 * 256 + 128}) << 1 << 24 << false << 1 << 1.0 << false << Samples{29204}
        << qint64(1);
    QTest::newRow("float 1.0 without limiter")
        << f32({1.0f}) << 1 << 32 << true << 1 << 1.0 << false << Samples{32767} << qint64(1);
    QTest::newRow("float 1.0 with limiter") << f32({1.0f, -1.0f}) << 1 << 32 << true << 1 << 1.0
                                            << true << Samples{31917, -31917} << qint64(2);
    // Doubling gives 40000 and -40000, which clip at the unequal ends of the 16-bit range.
    QTest::newRow("gain 2 clips") << s16({20000, -20000, 100}) << 1 << 16 << false << 1 << 2.0
                                  << false << Samples{32767, -32768, 200} << qint64(2);
    QTest::newRow("gain 2 limited")
        << s16({20000}) << 1 << 16 << false << 1 << 2.0 << true << Samples{32750} << qint64(1);

    // Five samples in stereo make two whole frames, and the fifth sample is left out, not padded.
    QTest::newRow("partial frame ignored") << s16({1, 2, 3, 4, 5}) << 2 << 16 << false << 2 << 1.0
                                           << true << Samples{1, 2, 3, 4} << qint64(0);
    QTest::newRow("less than a frame")
        << s16({1}) << 2 << 16 << false << 2 << 1.0 << true << Samples{} << qint64(0);
    // Zero channels on either side give an empty result. On the input side the frame size would be
    // zero, so this must be caught before any division.
    QTest::newRow("no input channels")
        << s16({1, 2}) << 0 << 16 << false << 2 << 1.0 << true << Samples{} << qint64(0);
    QTest::newRow("no output channels")
        << s16({1, 2}) << 2 << 16 << false << 0 << 1.0 << true << Samples{} << qint64(0);
}

void PcmTest::convert()
{
    QFETCH(QByteArray, input);
    QFETCH(int, inChannels);
    QFETCH(int, bits);
    QFETCH(bool, isFloat);
    QFETCH(int, outChannels);
    QFETCH(double, gain);
    QFETCH(bool, softLimit);
    QFETCH(Samples, expected);
    QFETCH(qint64, overs);

    // A start other than zero tells adding to the counter apart from assigning it.
    qint64 counter = 1000; // added to, never reset
    pcm::GainOptions options;
    options.gain = gain;
    options.softLimit = softLimit;
    options.overloadCount = &counter;
    const QByteArray out = pcm::toS16Raw(input.constData(), input.size(), inChannels, bits, isFloat,
                                         outChannels, options);
    QCOMPARE(out.size(), expected.size() * 2);
    QCOMPARE(samplesOf(out), expected);
    QCOMPARE(counter, 1000 + overs);

    // Without a counter the result is the same.
    options.overloadCount = nullptr;
    QCOMPARE(pcm::toS16Raw(input.constData(), input.size(), inChannels, bits, isFloat, outChannels,
                           options),
             out);
}

// Checks that toS16 takes the sample width, the float flag and the input channel count from the
// QAudioFormat. All samples are quiet, so the default options do not affect them.
void PcmTest::qtFormatSelectsDecoding()
{
    const pcm::GainOptions options;
    const struct
    {
        QAudioFormat::SampleFormat format;
        QByteArray data;
        Samples expected;
    } cases[] = {
        {QAudioFormat::UInt8, QByteArray("\x81\x7f", 2), {256, -256}},
        {QAudioFormat::Int16, s16({-5, 6}), {-5, 6}},
        {QAudioFormat::Int32, s32({65536 * 3, -65536 * 4}), {3, -4}},
        {QAudioFormat::Float, f32({0.5f, -0.5f}), {16384, -16384}},
    };
    for (const auto &c : cases) {
        QAudioFormat format;
        format.setSampleFormat(c.format);
        format.setChannelCount(2);
        format.setSampleRate(48000);
        // One frame of two channels is mixed to mono. roundf rounds halves away from zero like the
        // conversion: -5 and 6 give 0.5, so 1, and 3 and -4 give -0.5, so -1.
        QCOMPARE(samplesOf(pcm::toS16(c.data, format, 1, options)),
                 Samples{qint16(roundf((c.expected[0] + c.expected[1]) / 2.0f))});
        QCOMPARE(samplesOf(pcm::toS16(c.data, format, 2, options)), c.expected);
    }
    // The sample format is never set and stays unknown, which must give an empty block, not a
    // guess at the width.
    QAudioFormat unknown;
    unknown.setChannelCount(2);
    QVERIFY(pcm::toS16(s16({1, 2}), unknown, 2, options).isEmpty());
}

void PcmTest::unityGainLeavesBlockAlone()
{
    qint64 counter = 7;
    pcm::GainOptions options;
    options.softLimit = false;
    options.overloadCount = &counter;
    // Three samples lie over the threshold and the last byte is half a sample. With the limiter
    // off, unity gain must touch none of them and count nothing, unlike toS16Raw, which does count
    // at unity.
    const QByteArray original = s16({32767, -32768, 0, 29300}) + QByteArray("\x55", 1);
    // Gains within 1e-13 of 1 count as unity too, so a gain worked out with a small rounding error
    // still leaves the block alone.
    for (double gain : {1.0, 1.0 + 1e-13, 1.0 - 1e-13}) {
        options.gain = gain;
        QByteArray block = original;
        pcm::applyGainS16(block, options);
        QCOMPARE(block, original);
        QCOMPARE(counter, qint64(7));
    }
}

void PcmTest::gainInPlace_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<double>("gain");
    QTest::addColumn<bool>("softLimit");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("overs");

    // With the limiter on, unity gain is not skipped: both loud samples are counted and squeezed.
    // The results differ by one in magnitude because -32768 starts one step further out than
    // 32767.
    QTest::newRow("limiter at unity")
        << s16({32767, -32768, 1000}) << 1.0 << true << s16({31917, -31918, 1000}) << qint64(2);
    QTest::newRow("gain above tolerance")
        << s16({10000}) << 1.0 + 1e-9 << false << s16({10000}) << qint64(0);
    // The products 1.5, -1.5 and 0.5 are all ties and move away from zero.
    QTest::newRow("half gain rounds away")
        << s16({3, -3, 1}) << 0.5 << false << s16({2, -2, 1}) << qint64(0);
    QTest::newRow("gain 2 clips") << s16({20000, -100}) << 2.0 << false << s16({32767, -200})
                                  << qint64(1);
    // The last byte belongs to no sample, so it must survive unchanged and must not be multiplied.
    QTest::newRow("odd trailing byte kept")
        << s16({1000, -1000}) + QByteArray("\xab", 1) << 3.0 << true
        << s16({3000, -3000}) + QByteArray("\xab", 1) << qint64(0);
    QTest::newRow("single byte") << QByteArray("\x7f", 1) << 3.0 << true << QByteArray("\x7f", 1)
                                 << qint64(0);
}

void PcmTest::gainInPlace()
{
    QFETCH(QByteArray, block);
    QFETCH(double, gain);
    QFETCH(bool, softLimit);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, overs);

    qint64 counter = 3;
    pcm::GainOptions options;
    options.gain = gain;
    options.softLimit = softLimit;
    options.overloadCount = &counter;
    pcm::applyGainS16(block, options);
    QCOMPARE(block, expected);
    QCOMPARE(counter, 3 + overs);
}

void PcmTest::loneLoudSampleTakesTheExactPath_data()
{
    QTest::addColumn<double>("gain");
    QTest::addColumn<bool>("softLimit");

    QTest::newRow("gain 1.12, limited") << 1.12 << true;
    QTest::newRow("gain 1.12") << 1.12 << false;
    QTest::newRow("gain 0.9, limited") << 0.9 << true;
    QTest::newRow("gain 3") << 3.0 << false;
    QTest::newRow("gain -1.12, limited") << -1.12 << true;
    QTest::newRow("gain just over 1, limited") << 1.0 + 1e-9 << true;
    // There is no unity row without the limiter, since applyGainS16 then leaves the block as it is
    // and counts nothing, which would not match the reference used for both calls.
    QTest::newRow("unity, limited") << 1.0 << true;
    QTest::newRow("gain 0.5, nothing reaches the threshold") << 0.5 << true;
    // As a float this gain is 0 and the one in the next row is beyond the largest finite float,
    // while both are ordinary doubles. In the next row a zero sample times an infinite float gain
    // is NaN, and the exact path still has to return 0.
    QTest::newRow("gain under the least float") << 1e-46 << true;
    QTest::newRow("gain over the largest float") << 1e39 << true;
}

// In 16-bit blocks, in place and converted, a single loud sample in a quiet block takes the
// exact path wherever it lies in a pass (over the threshold it is counted and limited), and
// samples just under the loudness that needs it are rounded as the reference rounds them:
// passes whose samples all stay under it are not looked at again.
void PcmTest::loneLoudSampleTakesTheExactPath()
{
    QFETCH(double, gain);
    QFETCH(bool, softLimit);

    // The least magnitude the reference treats apart: over the threshold at unity gain, else
    // the least whose value after the gain in float reaches 29200 (32768 when none does).
    int least = 0;
    // At gain 1.12 this stops at 26072, since 26071 * 1.12 is 29199.5 and 26072 * 1.12 is 29200.6.
    // A NaN product also ends the loop, as the comparison is then false.
    while (least < 32768 && (gain == 1.0 ? least <= pcm::kLimiterThreshold
                                         : std::fabs(float(least) * float(gain)) < 29200.0f))
        ++least;
    // The least that is over the threshold after the gain.
    int over = 0;
    // At gain 1.12 this stops at 26075, whose product is 29204. The values 26072 to 26074 thus
    // take the exact path without being counted, which is the gap the test is after.
    while (over < 32768 && std::fabs(over * gain) <= pcm::kLimiterThreshold)
        ++over;

    // Five full passes of 64 and a tail of 7, so that the tail code is used as well.
    const int samples = 5 * 64 + 7;
    Samples quiet;
    for (int i = 0; i < samples; ++i)
        quiet.append(qint16(i * 37 % 2001 - 1000));
    pcm::GainOptions options;
    options.gain = gain;
    options.softLimit = softLimit;
    // The first, an inner and the last place of a pass, one place in the second pass, the last
    // place of the final full pass, and one in the tail at 323.
    for (const int at : {0, 1, 31, 63, 64 + 40, 4 * 64 + 63, 5 * 64 + 3}) {
        for (const int magnitude : {least - 1, least, least + 1, over - 1, over, over + 1}) {
            for (const int sign : {1, -1}) {
                const int value = sign * magnitude;
                // When no sample is loud enough, least or over is 32768. Then -32768 can still be
                // tried, but 32768 and anything beyond cannot be stored.
                if (value < -32768 || value > 32767)
                    continue;
                Samples loud = quiet;
                loud[at] = qint16(value);
                const QByteArray input = blockOf(loud);
                qint64 expectedOvers = 0;
                const Samples expected =
                    referenceFastConvert(input, 1, 16, false, 1, gain, softLimit, expectedOvers);
                for (const bool inPlace : {true, false}) {
                    qint64 overs = 0;
                    options.overloadCount = &overs;
                    QByteArray block = input;
                    if (inPlace)
                        pcm::applyGainS16(block, options);
                    else
                        block = pcm::toS16Raw(input.constData(), input.size(), 1, 16, false, 1,
                                              options);
                    // Compared by hand so that a failure names the sample value, its place and the
                    // path, which a plain QCOMPARE inside these nested loops would not show.
                    if (samplesOf(block) != expected || overs != expectedOvers)
                        QFAIL(qPrintable(QStringLiteral("%1 at %2%3: sample %4, over count %5, "
                                                        "expected %6 and %7")
                                             .arg(value)
                                             .arg(at)
                                             .arg(inPlace ? " in place" : "")
                                             .arg(samplesOf(block).value(at))
                                             .arg(overs)
                                             .arg(expected.value(at))
                                             .arg(expectedOvers)));
                }
            }
        }
    }
}

void PcmTest::matchesReference_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<int>("inChannels");
    QTest::addColumn<int>("outChannels");
    QTest::addColumn<double>("gain");
    QTest::addColumn<bool>("softLimit");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("nearThreshold");

    struct Format
    {
        const char *name;
        int bits;
        bool isFloat;
    };
    const Format formats[] = {{"u8", 8, false},   {"s16", 16, false}, {"s24", 24, false},
                              {"s32", 32, false}, {"f32", 32, true},  {"f64", 64, true}};
    struct Layout
    {
        int in;
        int out;
    };
    const Layout layouts[] = {{1, 1}, {2, 2}, {2, 1}, {1, 2}, {6, 1}, {3, 2}};
    // Lengths around the passes of 64 samples, so that a lost or doubled tail shows.
    const int lengths[] = {1, 31, 32, 33, 63, 64, 65, 1001};
    // Gain 0 is included because it turns infinite samples into NaN, which must come out as 0.
    const double gains[] = {1.0, 0.5, 1.12, 3.0, 0.0};
    int row = 0;
    for (const Format &format : formats) {
        for (const Layout &layout : layouts) {
            for (const double gain : gains) {
                // The limiter and the length follow the row number, not loops of their own, which
                // keeps the table small. With five gains per layout, the limiter setting of a
                // given gain flips from one layout to the next. Adding a layout or gain changes
                // the length and limiter of later rows.
                const bool softLimit = row % 2 == 0;
                const int frames = lengths[row % std::size(lengths)];
                QTest::addRow("%s %d>%d gain %g%s, %d frames", format.name, layout.in, layout.out,
                              gain, softLimit ? " limited" : "", frames)
                    << format.bits << format.isFloat << layout.in << layout.out << gain << softLimit
                    << frames << false;
                ++row;
            }
        }
        // Fixed mono rows with 1001 samples and both limiter settings. The gains are nonzero
        // because nearThresholdBlock divides by them.
        for (const double gain : {1.0, 1.12}) {
            for (const bool softLimit : {false, true}) {
                QTest::addRow("%s near the threshold, gain %g%s", format.name, gain,
                              softLimit ? " limited" : "")
                    << format.bits << format.isFloat << 1 << 1 << gain << softLimit << 1001 << true;
            }
        }
    }
}

// Bit-exact against a plain loop of the same arithmetic, and within one step of the exact
// double result, over random blocks with extremes, ties and non-numbers.
void PcmTest::matchesReference()
{
    QFETCH(int, bits);
    QFETCH(bool, isFloat);
    QFETCH(int, inChannels);
    QFETCH(int, outChannels);
    QFETCH(double, gain);
    QFETCH(bool, softLimit);
    QFETCH(int, frames);
    QFETCH(bool, nearThreshold);

    // The row's tag gives the seed, so rows need no stored seed, but renaming a row or changing a
    // part of its tag may change its random block.
    const quint32 seed = quint32(qHash(QByteArray(QTest::currentDataTag())));
    const QByteArray input =
        nearThreshold ? nearThresholdBlock(seed, frames * inChannels, bits, isFloat, gain)
                      : randomBlock(seed, frames * inChannels, bits, isFloat);
    qint64 expectedOvers = 0;
    const Samples expected = referenceFastConvert(input, inChannels, bits, isFloat, outChannels,
                                                  gain, softLimit, expectedOvers);
    // The arithmetic in float is at most one step from the exact result, and counts the same.
    qint64 exactOvers = 0;
    const Samples exact = referenceConvert(input, inChannels, bits, isFloat, outChannels, gain,
                                           softLimit, exactOvers);
    // Checks the references against each other before the conversion is tried. The counts must be
    // equal because samples near the threshold take the exact path in both.
    QCOMPARE(exactOvers, expectedOvers);
    QCOMPARE(expected.size(), exact.size());
    for (int i = 0; i < exact.size(); ++i) {
        // A float product can fall on the other side of a tie than the double one, which moves the
        // rounded sample by one step. More than that would mean the fast arithmetic itself is
        // wrong.
        if (std::abs(int(expected[i]) - int(exact[i])) > 1)
            QFAIL(qPrintable(
                QStringLiteral("sample %1: %2, exactly %3").arg(i).arg(expected[i]).arg(exact[i])));
    }

    qint64 overs = 0;
    pcm::GainOptions options;
    options.gain = gain;
    options.softLimit = softLimit;
    options.overloadCount = &overs;
    // A trailing part frame is ignored.
    const QByteArray block = input + QByteArray(bits / 8 * inChannels - 1, '\x7f');
    QCOMPARE(samplesOf(pcm::toS16Raw(block.constData(), block.size(), inChannels, bits, isFloat,
                                     outChannels, options)),
             expected);
    QCOMPARE(overs, expectedOvers);

    // Gain in place works on 16-bit samples and cannot change the channel count, so it can be
    // compared in these rows alone.
    if (bits == 16 && !isFloat && inChannels == outChannels) {
        QByteArray inPlace = input;
        overs = 0;
        pcm::applyGainS16(inPlace, options);
        // The one case where the two calls part: in place, unity gain without the limiter returns
        // the input and counts nothing, while toS16Raw has counted its loud samples above.
        const bool unity = gain == 1.0 && !softLimit;
        QCOMPARE(samplesOf(inPlace), unity ? samplesOf(input) : expected);
        QCOMPARE(overs, unity ? 0 : expectedOvers);
    }
}

void PcmTest::resamplerPassthrough()
{
    pcm::Resampler r;
    r.configure(2, 48000, 48000);
    QVERIFY(r.isPassthrough());
    // The extra byte is no whole frame. With equal rates the block must come back byte for byte,
    // so it may not be trimmed.
    const QByteArray odd = ramp(100, 2) + QByteArray("\x01", 1);
    QCOMPARE(r.process(odd), odd);

    // Zeros are raised to 1 for the channel count and both rates, which makes the rates equal and
    // the resampler a passthrough.
    r.configure(0, 0, 0);
    QVERIFY(r.isPassthrough());
    QCOMPARE(r.channelCount(), 1);
    QCOMPARE(r.inputRate(), 1);
    QCOMPARE(r.outputRate(), 1);
    QCOMPARE(r.process(odd), odd);

    r.configure(2, 48000, 44100);
    QVERIFY(!r.isPassthrough());
    QVERIFY(r.process(QByteArray()).isEmpty());
}

void PcmTest::resamplerLongRunRatio()
{
    pcm::Resampler r;
    r.configure(2, 48000, 44100);
    // 4800 frames at 48000 are 100 ms and should give 4410 frames at 44100.
    const QByteArray block = ramp(4800, 2);
    // Enough blocks to show slow drift: losing one frame a block would add up to 3000 frames, more
    // than the 2205 allowed below.
    const int blocks = 3000;
    // The filter holds back some milliseconds and hands out what it has in its own pieces.
    const qint64 heldBack = 44100 / 20;
    qint64 total = 0;
    for (int i = 0; i < blocks; ++i) {
        const QByteArray out = r.process(block);
        QCOMPARE(out.size() % 4, 0);
        const int frames = out.size() / 4;
        // The filter may hand out earlier frames along with the current ones, so a single block
        // may exceed 4410, but by no more than could have been held back.
        QVERIFY2(frames <= 4410 + heldBack, qPrintable(QString::number(frames)));
        total += frames;
        // Never behind the ratio by more than what is held back, never ahead of it.
        const qint64 ideal = qint64(i + 1) * 4410;
        QVERIFY2(total <= ideal + 1 && total >= ideal - heldBack,
                 qPrintable(QStringLiteral("%1 of %2").arg(total).arg(ideal)));
    }
}

void PcmTest::resamplerBlocksJoinSeamlessly_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("outRate");
    QTest::newRow("48000 to 44100 stereo") << 2 << 48000 << 44100;
    QTest::newRow("44100 to 48000 mono") << 1 << 44100 << 48000;
    QTest::newRow("8000 to 44100 stereo") << 2 << 8000 << 44100;
}

void PcmTest::resamplerBlocksJoinSeamlessly()
{
    QFETCH(int, channels);
    QFETCH(int, inRate);
    QFETCH(int, outRate);

    const int frames = 20000;
    const QByteArray input = ramp(frames, channels);
    pcm::Resampler whole;
    whole.configure(channels, inRate, outRate);
    // Neither resampler is flushed, so the comparison also requires both to hold back the same
    // number of frames.
    const QByteArray expected = whole.process(input);

    pcm::Resampler pieces;
    pieces.configure(channels, inRate, outRate);
    QRandomGenerator rng(42);
    QByteArray joined;
    const int frameBytes = channels * 2;
    for (int at = 0; at < input.size();) {
        // Pieces of 1 to 39 whole frames, as the upper bound is not included, with the last one
        // cut to what is left. Many are too short to yield output alone, so the result depends on
        // the history carried between calls.
        const int n = qMin(input.size() - at, int(rng.bounded(1, 40)) * frameBytes);
        joined += pieces.process(input.mid(at, n));
        at += n;
    }
    QCOMPARE(joined.size(), expected.size());
    QCOMPARE(samplesOf(joined), samplesOf(expected));
}

void PcmTest::resamplerResetStartsAFreshStream()
{
    const QByteArray before = ramp(3000, 2);
    QByteArray after(20000 * 4, Qt::Uninitialized);
    // A 997 Hz tone at 48000, with i / 2 as the frame number so both channels get the same value.
    // History left over from the ramp would disturb its start.
    for (int i = 0; i < 20000 * 2; ++i)
        qToLittleEndian(qint16(std::lround(12000 * std::sin(2 * M_PI * 997 * (i / 2) / 48000.0))),
                        after.data() + 2 * i);
    pcm::Resampler fresh;
    fresh.configure(2, 48000, 44100);
    const QByteArray expected = fresh.process(after);
    QVERIFY(!expected.isEmpty());

    pcm::Resampler used;
    used.configure(2, 48000, 44100);
    used.process(before);
    // reset() must drop the history but keep the rates and channels, since process() follows
    // without another configure().
    used.reset();
    QCOMPARE(samplesOf(used.process(after)), samplesOf(expected));
    // A new configuration forgets the history too.
    used.process(before);
    // The settings are the same as before, so a configure() that skipped unchanged values would
    // fail here.
    used.configure(2, 48000, 44100);
    QCOMPARE(samplesOf(used.process(after)), samplesOf(expected));
}

void PcmTest::resamplerIgnoresSubFrameBlock()
{
    const QByteArray input = ramp(5000, 2);
    pcm::Resampler a;
    pcm::Resampler b;
    a.configure(2, 48000, 44100);
    b.configure(2, 48000, 44100);
    const QByteArray first = input.left(4000);
    const QByteArray second = input.mid(4000);
    QByteArray withGap = a.process(first);
    // Three bytes are less than one stereo frame of four. They must be dropped, not kept for the
    // next call, or all later samples would be shifted by three bytes.
    QVERIFY(a.process(QByteArray("\x01\x02\x03", 3)).isEmpty());
    withGap += a.process(second);
    QByteArray plain = b.process(first);
    plain += b.process(second);
    QCOMPARE(withGap, plain);
}

void PcmTest::resamplerFlushDrainsTheTail_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("inRate");
    QTest::addColumn<int>("outRate");
    QTest::addColumn<int>("frames");
    // The expected totals are 4410, 44112 (from 44111.94), 1440, 44100 and 1296 (from 1296.17)
    // frames. The short and uneven lengths end in the middle of what the filter works on.
    QTest::newRow("48000 to 44100 stereo, 100 ms") << 2 << 48000 << 44100 << 4800;
    QTest::newRow("48000 to 44100 stereo, 1 s and a bit") << 2 << 48000 << 44100 << 48013;
    QTest::newRow("44100 to 48000 mono, 30 ms") << 1 << 44100 << 48000 << 1323;
    QTest::newRow("8000 to 44100 stereo, 1 s") << 2 << 8000 << 44100 << 8000;
    QTest::newRow("48000 to 8000 six channels") << 6 << 48000 << 8000 << 7777;
}

// At the end of a stream the frames the filter held back come out too: N frames in give
// N * out / in frames in all, whatever the blocks; afterwards a new stream starts afresh.
void PcmTest::resamplerFlushDrainsTheTail()
{
    QFETCH(int, channels);
    QFETCH(int, inRate);
    QFETCH(int, outRate);
    QFETCH(int, frames);

    const QByteArray input = ramp(frames, channels);
    const int frameBytes = channels * 2;
    pcm::Resampler r;
    r.configure(channels, inRate, outRate);
    // Braces are needed here: with round brackets this line would declare a function and not an
    // object.
    QRandomGenerator rng{quint32(frames)};
    QByteArray out;
    for (int at = 0; at < input.size();) {
        const int n = qMin(input.size() - at, int(rng.bounded(1, 2000)) * frameBytes);
        out += r.process(input.mid(at, n));
        at += n;
    }
    // Called once after the last block, as it ends the stream. A second call must find nothing
    // left.
    const QByteArray tail = r.flush();
    QCOMPARE(tail.size() % frameBytes, 0);
    const qint64 total = (out.size() + tail.size()) / frameBytes;
    const qint64 ideal = qRound64(double(frames) * outRate / inRate);
    // One frame either way is allowed for the rounding of the ideal length. Without the flushed
    // tail the total would fall short by whatever the filter still held.
    QVERIFY2(std::abs(total - ideal) <= 1,
             qPrintable(QStringLiteral("%1 frames of %2").arg(total).arg(ideal)));
    QVERIFY(r.flush().isEmpty());

    // The next stream is the same as on a fresh resampler.
    pcm::Resampler fresh;
    fresh.configure(channels, inRate, outRate);
    const QByteArray again = ramp(3000, channels);
    // No reset() comes between, so this shows that flush() itself clears the history.
    QCOMPARE(samplesOf(r.process(again)), samplesOf(fresh.process(again)));
    QCOMPARE(samplesOf(r.flush()), samplesOf(fresh.flush()));

    // With equal rates nothing is held back, so the flush after a processed block has nothing to
    // give.
    pcm::Resampler same;
    same.configure(channels, 48000, 48000);
    same.process(again);
    QVERIFY(same.flush().isEmpty());
}

// Runs the tests with a core application and no display. The generated moc file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(PcmTest)
#include "tst_pcm.moc"
