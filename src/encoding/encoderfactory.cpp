// The writers' factory: the one place that knows every Encoder subclass, so that encoder.h
// names none of them.

#include "encoding/encoder.h"

#include "encoding/ffmpegencoder.h"
#include "encoding/ffmpegprogram.h"
#include "encoding/wavencoder.h"

Encoder *Encoder::create(const EncoderOptions &options)
{
    return create(options, ffmpegprogram::path());
}

Encoder *Encoder::create(const EncoderOptions &options, const QString &ffmpegProgram)
{
    if (!needsFfmpeg(options.codec) || ffmpegProgram.isEmpty())
        return new WavEncoder;
    const CodecInfo &info = codecInfo(options.codec);
    return new FfmpegEncoder(info.ffmpegCodec, info.ffmpegFormat,
                             info.usesBitrate ? options.bitrate : 0, ffmpegProgram);
}
