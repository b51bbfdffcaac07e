#include "app/appsettings.h"
#include "capture/audiocapture.h"
#include "capture/qtaudiocapture.h"
#include "capture/streamcapture.h"
#include "capture/wasapiloopbackcapture.h"

AudioCapture *AudioCapture::create(QObject *parent)
{
    const AppSettings *s = AppSettings::instance();
    switch (s->backend) {
    case 0:
        return new WasapiLoopbackCapture(s->deviceId, s->deviceLabel, {}, parent);
    case 2:
        return new StreamCapture(parent);
    default:
        return new QtAudioCapture(s->deviceId, s->deviceLabel, {}, parent);
    }
}
