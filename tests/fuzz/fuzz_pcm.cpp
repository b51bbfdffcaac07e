// What a device or decoder delivers, in any format the conversions accept, through decoding,
// channel mapping, gain, limiting and rate conversion.
#include "fuzzinput.h"

#include "capture/pcm.h"

#include <cmath>

namespace {

// The rates devices and settings use, and the corrected edge values.
constexpr int kRates[] = {-1,     0,      1,      2,      3,     7,     8000,  11025,
                          16000,  22050,  32000,  44100,  47999, 48000, 88200, 96000,
                          176400, 192000, 352800, 384000, 44101, 12345};

int pickRate(FuzzInput &in)
{
    const uint8_t b = in.byte();
    if (b < 0x80)
        return kRates[b % (sizeof kRates / sizeof kRates[0])];
    return in.range(1, 400000);
}

double pickGain(FuzzInput &in)
{
    switch (in.byte() % 4) {
    case 0:
        return 1.0;
    case 1:
        return std::pow(10.0, in.range(-600, 400) / 200.0); // -60 to +40 dB
    case 2:
        return in.real(); // NaN, infinities, negatives, denormals
    default:
        return double(int8_t(in.byte())) / 16.0;
    }
}

void checkResampler(FuzzInput &in, const QByteArray &stream)
{
    const int channels = in.range(-1, 8);
    const int inRate = pickRate(in);
    const int outRate = pickRate(in);
    ChunkSizes chunks(in.byte());
    const int ch = qMax(1, channels);
    const qint64 inR = qMax(1, inRate);
    const qint64 outR = qMax(1, outRate);
    // Upsampling far beyond any real pair of rates only makes the output huge.
    if (outR > inR * 1024)
        return;

    pcm::Resampler whole;
    whole.configure(channels, inRate, outRate);
    pcm::Resampler pieces;
    pieces.configure(channels, inRate, outRate);
    FUZZ_CHECK(whole.isPassthrough() == (inR == outR));

    const QByteArray once = whole.process(stream);
    if (whole.isPassthrough()) {
        FUZZ_CHECK(once == stream);
        return;
    }
    FUZZ_CHECK(once.size() % (ch * 2) == 0);

    // Cut into blocks, the stream gives the same samples: the position is kept exactly.
    const qint64 frameBytes = qint64(ch) * 2;
    const qint64 frames = stream.size() / frameBytes;
    const QByteArray usable = stream.left(frames * frameBytes);
    QByteArray joined;
    qsizetype at = 0;
    while (at < usable.size()) {
        const qsizetype n = qsizetype(chunks.next(size_t(frames > 0 ? frames : 1))) * frameBytes;
        joined += pieces.process(usable.mid(at, n));
        at += n;
    }
    FUZZ_CHECK(joined == once || frames == 0);

    // Output frames over the run: never ahead of the rate ratio, and behind it by no more than
    // the filter holds back (a few hundred frames at the lower rate).
    if (frames > 0) {
        const qint64 out = once.size() / frameBytes;
        const qint64 ideal = (frames - 1) * outR; // in units of 1/inR output frames
        const qint64 heldBack = 256 * ((outR + inR - 1) / inR) + 256;
        FUZZ_CHECK((out - 1) * inR <= ideal && (out + heldBack) * inR >= ideal);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t what = in.byte();
    const int inChannels = in.range(-1, 10);
    const int outChannels = in.range(-1, 8);
    pcm::GainOptions options;
    options.gain = pickGain(in);
    options.softLimit = in.flag();
    qint64 overs = 0;
    options.overloadCount = in.flag() ? &overs : nullptr;

    switch (what % 4) {
    case 0: { // a format of bare numbers (the loopback mix format)
        const int bits = in.range(-8, 72);
        const bool isFloat = in.flag();
        const QByteArray raw = in.rest();
        const QByteArray out = pcm::toS16Raw(raw.constData(), raw.size(), inChannels, bits, isFloat,
                                             outChannels, options);
        const int bytesPerSample = bits / 8;
        if (inChannels > 0 && outChannels > 0 && bytesPerSample > 0) {
            const qint64 frames = raw.size() / (qint64(inChannels) * bytesPerSample);
            FUZZ_CHECK(out.size() == frames * outChannels * 2);
            FUZZ_CHECK(overs <= frames * outChannels);
        } else {
            FUZZ_CHECK(out.isEmpty());
        }
        break;
    }
    case 1: { // a multimedia-library format
        QAudioFormat format;
        format.setSampleFormat(
            QAudioFormat::SampleFormat(in.range(0, QAudioFormat::NSampleFormats)));
        format.setChannelCount(inChannels);
        format.setSampleRate(48000);
        const QByteArray raw = in.rest();
        const QByteArray out = pcm::toS16(raw, format, outChannels, options);
        FUZZ_CHECK(out.size() % 2 == 0);
        break;
    }
    case 2: { // decoder output already in 16 bits
        QByteArray block = in.rest();
        const qsizetype before = block.size();
        pcm::applyGainS16(block, options);
        FUZZ_CHECK(block.size() == before);
        FUZZ_CHECK(overs <= before / 2);
        break;
    }
    default: {
        const uint8_t head = in.byte();
        const QByteArray stream = in.bytes(in.remaining() > head ? in.remaining() - head : 0);
        checkResampler(in, stream);
        break;
    }
    }
    FUZZ_CHECK(overs >= 0);
    return 0;
}
