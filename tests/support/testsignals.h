#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstring>

// Signals the tests play into a sound server or hand to a reader, and the WAV files that carry
// them: 16-bit little-endian PCM, channels interleaved.
//
// Plain functions without state: usable from any thread; what they return is the caller's.

// The 44-byte header of a PCM WAV file holding pcmBytes of audio.
inline QByteArray wavHeader(qint64 pcmBytes, int rate, int channels)
{
    QByteArray h(44, '\0');
    char *d = h.data();
    memcpy(d, "RIFF", 4);
    qToLittleEndian<quint32>(quint32(pcmBytes + 36), d + 4);
    memcpy(d + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, d + 16);
    qToLittleEndian<quint16>(1, d + 20);
    qToLittleEndian<quint16>(quint16(channels), d + 22);
    qToLittleEndian<quint32>(quint32(rate), d + 24);
    qToLittleEndian<quint32>(quint32(rate * 2 * channels), d + 28);
    qToLittleEndian<quint16>(quint16(2 * channels), d + 32);
    qToLittleEndian<quint16>(16, d + 34);
    memcpy(d + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(pcmBytes), d + 40);
    return h;
}

inline QByteArray wavFile(const QByteArray &pcm, int rate, int channels)
{
    return wavHeader(pcm.size(), rate, channels) + pcm;
}

// False when the file could not be written whole.
inline bool writeWav(const QString &path, const QByteArray &pcm, int rate, int channels)
{
    QFile f(path);
    const QByteArray file = wavFile(pcm, rate, channels);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

// A sine of `hz` at `amplitude` (in sample steps), the same on every channel.
inline QByteArray sineWave(qint64 frames, int rate, double hz, double amplitude, int channels = 2)
{
    QByteArray pcm(qsizetype(frames * 2 * channels), Qt::Uninitialized);
    char *d = pcm.data();
    for (qint64 i = 0; i < frames; ++i) {
        const auto v = qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate)));
        for (int c = 0; c < channels; ++c)
            qToLittleEndian<qint16>(v, d + 2 * (i * channels + c));
    }
    return pcm;
}
