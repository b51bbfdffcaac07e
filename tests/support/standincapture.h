#pragma once

#include <QByteArray>
#include <QString>

#include "capture/audiocapture.h"

// A capture under the test's control, for what a real device cannot be made to do on cue: it
// delivers the PCM the test hands it and fails when told. GUI thread.
class StandInCapture : public AudioCapture
{
public:
    bool start(const AudioFormat &) override
    {
        m_running = true;
        return true;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QString deviceLabel() const override { return QStringLiteral("stand-in"); }
    void deliver(const QByteArray &pcm) { emit dataReady(pcm); }
    void fail(const QString &text) { emit errorOccurred(text); }

private:
    bool m_running = false;
};
