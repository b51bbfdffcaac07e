#pragma once

// Known signals in and the real ffmpeg/ffprobe to read files back.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QtEndian>

#include <cmath>

#include "core/audioformat.h"

namespace enctest {

// A 1 kHz sine at half scale, a quarter period ahead on the right channel.
inline QByteArray sine(const AudioFormat &format, qint64 frames, qint64 firstFrame = 0)
{
    QByteArray pcm(int(frames * format.channels * 2), '\0');
    char *d = pcm.data();
    for (qint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < format.channels; ++c) {
            const double t = double(firstFrame + i) / format.sampleRate + c * 0.00025;
            const auto v = qint16(std::lround(16384.0 * std::sin(2 * M_PI * 1000.0 * t)));
            qToLittleEndian<qint16>(v, d);
            d += 2;
        }
    }
    return pcm;
}

inline double rms(const QByteArray &pcm)
{
    const qint64 n = pcm.size() / 2;
    if (n == 0)
        return 0;
    double sum = 0;
    for (qint64 i = 0; i < n; ++i) {
        const double v = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        sum += v * v;
    }
    return std::sqrt(sum / double(n));
}

inline QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The file decoded by ffmpeg as 16-bit PCM in `format`; whatever it could read of a broken file.
inline QByteArray decode(const QString &path, const AudioFormat &format)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(tool("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("quiet"),
             QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("s16le"),
             QStringLiteral("-ar"), QString::number(format.sampleRate), QStringLiteral("-ac"),
             QString::number(format.channels), QStringLiteral("pipe:1")});
    if (!p.waitForFinished(30000))
        return QByteArray();
    return p.readAllStandardOutput();
}

// Waits, running the event loop, until the file decodes to at least `bytes` of PCM; bounded by
// wall-clock time, as each decode itself takes a while.
inline bool waitForDecoded(const QString &path, const AudioFormat &format, qint64 bytes, int ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (decode(path, format).size() >= bytes)
            return true;
        if (timer.hasExpired(ms))
            return false;
        QTest::qWait(100);
    }
}

// ffprobe's container duration in seconds, or -1.
inline double probeDuration(const QString &path)
{
    QProcess p;
    p.start(tool("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                              QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                              QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double d = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? d : -1;
}

} // namespace enctest
