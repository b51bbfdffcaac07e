#pragma once

#include <QMetaType>
#include <QtGlobal>

// Format of the common PCM stream: always signed 16-bit little-endian, channels interleaved.
struct AudioFormat
{
    qint32 sampleRate = 44100;
    qint32 channels = 2;

    bool operator==(const AudioFormat &o) const
    {
        return sampleRate == o.sampleRate && channels == o.channels;
    }
    bool operator!=(const AudioFormat &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(AudioFormat)
