#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QVector>

#include <memory>

// Conversion of whatever a device or decoder delivers into the common stream: signed 16-bit
// little-endian, interleaved. Plain reentrant functions; a Resampler is used by one thread at
// a time (the thread on which its source receives data).
namespace pcm {

struct GainOptions
{
    double gain = 1.0;
    bool softLimit = true;
    qint64 *overloadCount = nullptr; // when set, over samples are added (never reset here)
};

inline constexpr double kLimiterThreshold = 29203.0;
inline constexpr double kLimiterKnee = 3564.0;

QByteArray toS16(const char *data, qint64 length, const QAudioFormat &format, int outChannels,
                 const GainOptions &options);
inline QByteArray toS16(const QByteArray &data, const QAudioFormat &format, int outChannels,
                        const GainOptions &options)
{
    return toS16(data.constData(), data.size(), format, outChannels, options);
}
QByteArray toS16Raw(const char *data, qint64 length, int inChannels, int bitsPerSample,
                    bool isFloat, int outChannels, const GainOptions &options);
void applyGainS16(QByteArray &block, const GainOptions &options);

// Converts the sample rate of an interleaved s16 stream. Band-limited (libsoxr, at the quality for
// 16-bit output) where the build has the library, linear interpolation where it has not. The
// conversion keeps its history across blocks, so the same stream cut into other blocks gives the
// same samples; the filter holds back a few milliseconds, which come out with the next blocks or
// flush(). Equal rates pass blocks through untouched. Owns its converter; movable, not copyable.
class Resampler
{
public:
    Resampler();
    ~Resampler();
    Resampler(Resampler &&other) noexcept;
    Resampler &operator=(Resampler &&other) noexcept;
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    void configure(int channels, int inRate, int outRate);
    // Forgets the history: the next block starts a new stream.
    void reset();
    // Whole frames of block in, what the conversion has ready out (a trailing part frame is
    // ignored).
    QByteArray process(const QByteArray &block);
    // Ends the stream (the source stopped): returns the frames the filter still holds, so that
    // N frames in come out as about N * outputRate / inputRate frames in all. The next block
    // then starts a new stream, as after reset(). Empty when passing through.
    QByteArray flush();

    bool isPassthrough() const { return m_passthrough; }
    int channelCount() const { return m_channels; }
    int inputRate() const { return m_inRate; }
    int outputRate() const { return m_outRate; }

private:
    // The converter's state, defined by the implementation the build chose.
    struct State;

    int m_channels = 2;
    int m_inRate = 48000;
    int m_outRate = 44100;
    bool m_passthrough = true;
    std::unique_ptr<State> m_state;
};

} // namespace pcm
