#include "app/appsettings.h"
#include "capture/audiocapture.h"
#include "capture/loopbackcapture.h"
#include "capture/qtaudiocapture.h"
#include "capture/streamcapture.h"

AudioCapture *AudioCapture::create(QObject *parent)
{
    const AppSettings *s = AppSettings::instance();
    switch (s->backend) {
    case 0:
        return new LoopbackCapture(s->deviceId, s->deviceLabel, {}, parent);
    case 2:
        return new StreamCapture(parent);
    default:
        return new QtAudioCapture(s->deviceId, s->deviceLabel, {}, parent);
    }
}
