#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <optional>

#include "capture/audiocapture.h"

// A capture under the test's control, for what a real device cannot be made to do on cue: it
// delivers the PCM the test hands it, fails when told, refuses to start when asked to, or plays
// a steady signal in real time. GUI thread; the recorder (or the test) owns it.
class StandInCapture : public AudioCapture
{
public:
    struct Options
    {
        // start() returns this; a refused start leaves the capture stopped.
        bool startWorks = true;
        // When set, a steady square of this amplitude (sign flips every frame, all channels
        // alike) is delivered from start() on in real time, 20 ms blocks, catching up when the
        // timer runs late. Unset: only what deliver() hands over.
        std::optional<qint16> steadyValue;
        // Format of the steady signal; the format start() is given is not looked at.
        AudioFormat format;
    };

    StandInCapture() : StandInCapture(Options()) {}
    explicit StandInCapture(const Options &options) : m_options(options)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &StandInCapture::feed);
    }

    bool start(const AudioFormat &) override
    {
        m_running = m_options.startWorks;
        if (m_running && m_options.steadyValue) {
            m_delivered = 0;
            m_clock.start();
            m_timer.start();
        }
        return m_running;
    }
    void stop() override
    {
        m_running = false;
        m_timer.stop();
    }
    bool isRunning() const override { return m_running; }
    QString deviceLabel() const override { return QStringLiteral("stand-in"); }

    void deliver(const QByteArray &pcm) { emit dataReady(pcm); }
    void fail(const QString &text) { emit errorOccurred(text); }
    void overload() { emit overloadDetected(); }

    // Frames in one block of the steady signal.
    qint64 blockFrames() const { return m_options.format.sampleRate / 50; }

private:
    void feed()
    {
        const AudioFormat &f = m_options.format;
        const qint64 block = blockFrames();
        const qint16 value = *m_options.steadyValue;
        while (m_delivered + block <= m_clock.elapsed() * f.sampleRate / 1000) {
            QByteArray pcm(int(block * f.channels * 2), Qt::Uninitialized);
            auto *samples = reinterpret_cast<qint16 *>(pcm.data());
            for (qint64 i = 0; i < block * f.channels; ++i)
                samples[i] = (i / f.channels) % 2 ? value : qint16(-value);
            m_delivered += block;
            emit dataReady(pcm);
        }
    }

    Options m_options;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_delivered = 0;
    bool m_running = false;
};
