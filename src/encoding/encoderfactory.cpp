// The writers' factory: the one place that knows every Encoder subclass, so that encoder.h
// names none of them.

#include "encoding/encoder.h"

#include "app/appsettings.h"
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
    switch (options.codec) {
    case AppSettings::Mp3:
        return new FfmpegEncoder(QStringLiteral("libmp3lame"), QStringLiteral("mp3"),
                                 options.bitrate, ffmpegProgram);
    case AppSettings::Ogg:
        return new FfmpegEncoder(QStringLiteral("libvorbis"), QStringLiteral("ogg"),
                                 options.bitrate, ffmpegProgram);
    case AppSettings::Flac:
        return new FfmpegEncoder(QStringLiteral("flac"), QStringLiteral("flac"), 0, ffmpegProgram);
    default:
        return new FfmpegEncoder(QStringLiteral("aac"), QStringLiteral("ipod"), options.bitrate,
                                 ffmpegProgram);
    }
}

bool Encoder::needsFfmpeg(int codec)
{
    return codec == AppSettings::Mp3 || codec == AppSettings::Ogg || codec == AppSettings::Flac ||
           codec == AppSettings::M4a;
}
