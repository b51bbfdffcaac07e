#include "capture/audiocapture.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "capture/streamcapture.h"

AudioCapture *AudioCapture::create(const CaptureConfig &config, QObject *parent)
{
    const CaptureConfig *s = &config;
    switch (s->source) {
    case CaptureSource::Loopback:
        return new LoopbackCapture(s->deviceId, s->deviceLabel, {}, parent);
    case CaptureSource::Stream:
        return new StreamCapture(parent);
    case CaptureSource::InputDevice:
        break;
    }
    return new QtAudioCapture(s->deviceId, s->deviceLabel, {}, parent);
}
