#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "capture/captureconfig.h"
#include "core/audioformat.h"

namespace pcm {
struct GainOptions;
}

// The face every audio source shows the recorder. Lives on the GUI thread; sources that work
// on threads of their own deliver their signals there through queued connections.
class AudioCapture : public QObject
{
    Q_OBJECT

public:
    explicit AudioCapture(QObject *parent = nullptr) : QObject(parent) {}
    ~AudioCapture() override = default;

    virtual bool start(const AudioFormat &format) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual QString deviceLabel() const = 0;

    // Builds the source `config` chooses; owned by parent (or the caller).
    static AudioCapture *create(const CaptureConfig &config, QObject *parent = nullptr);

signals:
    void dataReady(const QByteArray &pcm);
    void errorOccurred(const QString &message);
    void runningChanged(bool running);
    void warning(const QString &message);
    void overloadDetected();

protected:
    // The gain and soft limit config asks for; a capture takes it at each start, so a run
    // keeps the levels it began with.
    static pcm::GainOptions gainOptions(const CaptureConfig &config);
    // A config naming only a device, whose samples pass unchanged (unity gain, no limiter).
    static CaptureConfig passThroughConfig(const QByteArray &deviceId, const QString &chosenName);
};
