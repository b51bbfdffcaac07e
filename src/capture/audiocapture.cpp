#include "capture/audiocapture.h"

#include "app/appsettings.h"
#include "capture/pcm.h"

pcm::GainOptions AudioCapture::settingsGain(qint64 *overloads)
{
    const AppSettings *settings = AppSettings::instance();
    pcm::GainOptions options;
    options.gain = settings->captureConfig().inputGainLinear();
    options.softLimit = settings->softLimit;
    options.overloadCount = overloads;
    return options;
}
