#include "app/appsettings.h"
#include "capture/audiocapture.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "capture/streamcapture.h"

AudioCapture *AudioCapture::create(QObject *parent)
{
    const AppSettings *s = AppSettings::instance();
    switch (s->captureSource) {
    case CaptureSource::Loopback:
        return new LoopbackCapture(s->deviceId, s->deviceLabel, {}, parent);
    case CaptureSource::Stream:
        return new StreamCapture(parent);
    case CaptureSource::InputDevice:
        break;
    }
    return new QtAudioCapture(s->deviceId, s->deviceLabel, {}, parent);
}
