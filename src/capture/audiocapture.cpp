/*
 * Derives the gain and limiter options from a capture config, and builds a config whose options
 * change nothing.
 */
#include "capture/audiocapture.h"

#include "capture/pcm.h"

pcm::GainOptions AudioCapture::gainOptions(const CaptureConfig &config)
{
    pcm::GainOptions options;
    options.gain = config.inputGainLinear();
    options.softLimit = config.softLimit;
    return options;
}

CaptureConfig AudioCapture::passThroughConfig(const QByteArray &deviceId, const QString &chosenName)
{
    CaptureConfig config;
    config.deviceId = deviceId;
    config.deviceLabel = chosenName;
    // 0 dB becomes a factor of 10^0 = 1 in inputGainLinear().
    config.inputGainDb = 0.0;
    config.softLimit = false;
    return config;
}
