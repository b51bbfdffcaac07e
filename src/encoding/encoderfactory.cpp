// The writers' factory: the one place that knows every Encoder subclass, so that encoder.h
// names none of them.

#include "encoding/encoder.h"

#include "encoding/ffmpegencoder.h"
#include "encoding/ffmpegprogram.h"
#include "encoding/flacencoder.h"
#include "encoding/lameencoder.h"
#include "encoding/opusencoder.h"
#include "encoding/vorbisencoder.h"
#include "encoding/wavencoder.h"

bool Encoder::hasBuiltInWriter(Codec codec)
{
    switch (codec) {
    case Codec::Mp3:
        return LameEncoder::isSupported();
    case Codec::Flac:
        return FlacEncoder::isSupported();
    case Codec::Ogg:
        return VorbisEncoder::isSupported();
    case Codec::Opus:
        return OpusEncoder::isSupported();
    case Codec::Wav:
        return true;
    case Codec::M4a:
        break;
    }
    return false;
}

Encoder *Encoder::create(const EncoderOptions &options)
{
    return create(options, ffmpegprogram::path());
}

Encoder *Encoder::create(const EncoderOptions &options, const QString &ffmpegProgram)
{
    // In-process writers whenever they are built in: no program to start or lose.
    if (options.codec == Codec::Mp3 && LameEncoder::isSupported())
        return new LameEncoder(options.bitrate);
    if (options.codec == Codec::Flac && FlacEncoder::isSupported())
        return new FlacEncoder;
    if (options.codec == Codec::Ogg && VorbisEncoder::isSupported())
        return new VorbisEncoder(options.vorbisQuality);
    // Opus has no ffmpeg path: without its library the recording is WAV.
    if (options.codec == Codec::Opus && OpusEncoder::isSupported())
        return new OpusEncoder(options.bitrate);
    if (!needsFfmpeg(options.codec) || ffmpegProgram.isEmpty())
        return new WavEncoder;
    const CodecInfo &info = codecInfo(options.codec);
    return new FfmpegEncoder(info.ffmpegCodec, info.ffmpegFormat,
                             info.usesBitrate ? options.bitrate : 0, ffmpegProgram);
}
