#pragma once

#include <QByteArray>
#include <QString>

// Where the audio comes from. The settings store the number (capture/backend).
enum class CaptureSource { Loopback = 0, InputDevice = 1, Stream = 2 };

// What a capture needs to start: the source and its device or address, the gain and the
// stream's patience. A plain value, copied into each capture when it is built.
struct CaptureConfig
{
    CaptureSource source = CaptureSource::Loopback;
    // The chosen device (input or playback) as the sound server names it, and its description
    // as the operator chose it; empty for the default.
    QByteArray deviceId;
    QString deviceLabel;
    // The archive browser's playback device; empty for the default.
    QByteArray playbackId;
    bool asio = false;

    double inputGainDb = 0.0;
    bool softLimit = true;

    QString streamUrl;
    bool streamReconnect = true;
    // Seconds without audio after which a connected stream counts as stalled.
    int streamStallSeconds = 15;

    double inputGainLinear() const;
};
