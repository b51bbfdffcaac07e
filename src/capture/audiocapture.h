#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include "capture/audioformat.h"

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

    bool isPassthrough() const { return passthrough; }
    int channelCount() const { return channels; }
    int inputRate() const { return inRate; }
    int outputRate() const { return outRate; }

private:
    int channels = 2;
    int inRate = 48000;
    int outRate = 44100;
    bool passthrough = true;
    // Read position of the next output frame relative to the next block's first frame, in
    // units of 1/outRate input frames: kept exact, so block sizes never change the output.
    qint64 phase = 0;
    QVector<qint16> lastFrame;
};

} // namespace pcm

// The face every audio source shows the recorder. Lives on the GUI thread; sources that work
// on threads of their own deliver their signals there through queued connections.
class AudioCapture : public QObject
{
    Q_OBJECT

public:
    explicit AudioCapture(QObject *parent = nullptr) : QObject(parent) {}
    ~AudioCapture() override = default;

    virtual bool start(const AudioFormat &format) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual QString deviceLabel() const = 0;

    // Builds the source chosen by capture/backend; owned by parent (or the caller).
    static AudioCapture *create(QObject *parent = nullptr);

signals:
    void dataReady(const QByteArray &pcm);
    void errorOccurred(const QString &message);
    void runningChanged(bool running);
    void warning(const QString &message);
    void overloadDetected();

protected:
    // Gain and soft limit as the levels settings say, counting over samples into overloads.
    static pcm::GainOptions settingsGain(qint64 *overloads);
};
