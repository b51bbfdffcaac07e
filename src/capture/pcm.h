#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QVector>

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

class Resampler
{
public:
    void configure(int channels, int inRate, int outRate);
    void reset();
    QByteArray process(const QByteArray &block);

    bool isPassthrough() const { return m_passthrough; }
    int channelCount() const { return m_channels; }
    int inputRate() const { return m_inRate; }
    int outputRate() const { return m_outRate; }

private:
    int m_channels = 2;
    int m_inRate = 48000;
    int m_outRate = 44100;
    bool m_passthrough = true;
    // Read position of the next output frame relative to the next block's first frame, in
    // units of 1/outRate input frames: kept exact, so block sizes never change the output.
    qint64 m_phase = 0;
    QVector<qint16> m_lastFrame;
};

} // namespace pcm
