/*
 * Keeps the properties of each recording format in one table and answers lookups by codec or by
 * stored text with a linear search through it.
 */
#include "encoding/codec.h"

#include <array>

namespace {

using L = QLatin1String;

// The order matters: allCodecs() returns it as it stands, and codecInfo() falls back to the first
// entry.
const std::array<CodecInfo, 6> kCodecs = {{
    {Codec::Mp3, L("mp3"), true, true, L("libmp3lame"), L("mp3")},
    {Codec::Ogg, L("ogg"), true, true, L("libvorbis"), L("ogg")},
    {Codec::Wav, L("wav"), false, false, L(""), L("")},
    {Codec::Flac, L("flac"), true, false, L("flac"), L("flac")},
    {Codec::M4a, L("m4a"), true, true, L("aac"), L("ipod")},
    {Codec::Opus, L("opus"), false, true, L(""), L("")},
}};

} // namespace

const CodecInfo &codecInfo(Codec codec)
{
    for (const CodecInfo &info : kCodecs) {
        if (info.codec == codec)
            return info;
    }
    return kCodecs.front();
}

QList<Codec> allCodecs()
{
    QList<Codec> codecs;
    for (const CodecInfo &info : kCodecs)
        codecs.append(info.codec);
    return codecs;
}

Codec codecFromText(const QString &text)
{
    const QString t = text.toLower();
    // No table entry has this text, so without the test it would end as MP3. Lower-casing first
    // lets "AAC" match too.
    if (t == QLatin1String("aac"))
        return Codec::M4a;
    for (const CodecInfo &info : kCodecs) {
        if (t == info.text)
            return info.codec;
    }
    return Codec::Mp3;
}
