/*
 * Picks the capture class for the configured source and hands the new object to the given parent.
 */
#include "capture/audiocapture.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "capture/streamcapture.h"

AudioCapture *AudioCapture::create(const CaptureConfig &config, QObject *parent)
{
    switch (config.source) {
    case CaptureSource::Loopback:
        return new LoopbackCapture(config, {}, parent);
    case CaptureSource::Stream:
        return new StreamCapture(config, {}, parent);
    case CaptureSource::InputDevice:
        break;
    }
    // A source value outside the enum also ends here, so the result is never null.
    return new QtAudioCapture(config, {}, parent);
}
