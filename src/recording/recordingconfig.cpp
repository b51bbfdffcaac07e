#include "recording/recordingconfig.h"

#include <algorithm>
#include <iterator>

namespace {

// Nominal Ogg Vorbis bit rates in kbit/s for qualities -1 to 10.
constexpr int kbpsForQuality[] = {45, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500};

} // namespace

QString RecordingConfig::fileExtension() const
{
    return codecInfo(encoder.codec).extension();
}

qint64 RecordingConfig::estimatedBytesPerSecond() const
{
    const qint64 rate = format.sampleRate;
    const qint64 ch = format.channels;
    switch (encoder.codec) {
    case Codec::Wav:
        return rate * ch * 2;
    case Codec::Flac:
        return rate * ch * 110 / 100;
    case Codec::Ogg: {
        const int index =
            std::clamp(encoder.vorbisQuality + 1, 0, int(std::size(kbpsForQuality)) - 1);
        const qint64 kbps = kbpsForQuality[index];
        if (ch >= 2)
            return kbps * 125;
        return kbps <= 65 ? 4000 : (kbps / 2) * 125;
    }
    case Codec::Mp3:
    case Codec::M4a:
    case Codec::Opus: // the bit rate is the whole stream's, whatever the channels
        break;
    }
    return qint64(encoder.bitrate) * 125;
}
