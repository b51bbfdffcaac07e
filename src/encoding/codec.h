#pragma once

#include <QList>
#include <QString>

// The formats a recording can be written in. The settings store a codec by its text, which is
// also the file extension; the numbers are those of the format menu. Plain data, any thread.
enum class Codec { Mp3 = 0, Ogg = 1, Wav = 2, Flac = 3, M4a = 4, Opus = 5 };

struct CodecInfo
{
    Codec codec;
    // Stored in the settings, shown on the panel (upper case) and used as the extension.
    QLatin1String text;
    // Written by the ffmpeg program; without it the recording falls back to WAV. False for codecs
    // only written here (Opus: without its library the recording is WAV either way).
    bool needsFfmpeg;
    // The bit rate setting applies (WAV and FLAC are lossless).
    bool usesBitrate;
    // ffmpeg's encoder and container names, empty for formats written here.
    QLatin1String ffmpegCodec;
    QLatin1String ffmpegFormat;

    QString extension() const { return text; }
};

// The entry for `codec`; every enumerator has one.
const CodecInfo &codecInfo(Codec codec);
// Every codec, in the order of the format menu.
QList<Codec> allCodecs();
// The codec a stored text names ("aac" is read as M4A); anything unknown reads as MP3.
Codec codecFromText(const QString &text);
