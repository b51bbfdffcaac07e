#pragma once

#include "capture/audiocapture.h"

// Internet stream source. Until stream decoding arrives it refuses to start, so that an
// operator who chose a stream never gets silence that looks like a recording. GUI thread.
class StreamCapture : public AudioCapture
{
    Q_OBJECT

public:
    explicit StreamCapture(QObject *parent = nullptr);

    bool start(const AudioFormat &format) override;
    void stop() override;
    bool isRunning() const override;
    QString deviceLabel() const override;
};
