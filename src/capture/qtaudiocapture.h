#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include "capture/audiocapture.h"
#include "capture/pcm.h"

#include <functional>
#include <memory>
#include <utility>

class QAudioSource;
class QIODevice;
class QThread;
class QtAudioCaptureReader;

// The device side of an input-device capture: one stream from one device, drained on a thread
// of its own. One implementation per platform: PulseAudio's own (pulseinput.cpp), where the
// multimedia library's engine cannot come back once the server has restarted, and the
// multimedia library's elsewhere (QtInputDeviceStream below).
// Owned by the capture that creates it; created, opened and closed on the GUI thread. Its
// signals are emitted on the stream's thread: receivers connect queued.
class InputDeviceStream : public QObject
{
    Q_OBJECT

public:
    enum class Failure {
        None,
        NoDevice,     // no device at all (none chosen, and no default)
        DeviceGone,   // the chosen device is not there, or went while recording
        NoFormat,     // the device accepts nothing usable
        OpenFailed,   // the device refused the stream
        ServerAbsent, // the sound server cannot be reached
        ServerLost,   // the sound server went while recording
        DeviceError,  // a runtime error of the device; code says which
    };
    struct Opened
    {
        QString description;
        QAudioFormat format; // of the bytes bytesRead hands on
    };

    // server: the sound server where the platform has a choice (see QtAudioCapture::Options).
    static std::unique_ptr<InputDeviceStream> create(const QByteArray &server);
    // (identifier, description) of every input device, in the system's order.
    static QList<QPair<QByteArray, QString>> devices(const QByteArray &server);

    ~InputDeviceStream() override = default;

    // Opens the device named by id (an empty id: the default one) for the target format,
    // handing on what it reads in rounds of about roundUs; blocks until the stream runs or
    // fails. On failure *code may tell more (DeviceError, OpenFailed).
    virtual bool open(const QByteArray &id, const AudioFormat &target, qint64 roundUs,
                      Opened *opened, Failure *failure, int *code) = 0;
    // Ends the stream; nothing is emitted after it returns.
    virtual void close() = 0;
    // A code of open() or failed() in the platform's own words ("Connection refused").
    virtual QString errorText(int code) const = 0;

signals:
    void bytesRead(const QByteArray &bytes);
    // Once per stream; it delivers nothing after it.
    void failed(int failure, int code);

protected:
    InputDeviceStream() = default;
};

// Records from an audio input device.
//
// Lives on the GUI thread: start/stop are called there, and every signal (dataReady included)
// is emitted there. The device itself is drained by an InputDeviceStream on a thread of its
// own, so a stalled GUI thread only delays delivery; blocks wait in the event queue instead
// of overflowing the device buffer. Audio goes to the GUI thread in rounds of about 100 ms
// rather than at every notification of the device (each one would wake it).
//
// A chosen device is never replaced by another: when it is not there at the start, or goes
// while recording, that is an error naming it, and the recorder tries again until it is back.
class QtAudioCapture : public AudioCapture
{
    Q_OBJECT

public:
    struct Options
    {
        Options() = default;
        // The server alone, as most callers give it ({address}).
        Options(QByteArray serverAddress) : server(std::move(serverAddress)) {}

        // The sound server where the platform has several (PulseAudio: "unix:/path"); empty
        // for the usual one. Lets tests run private servers side by side in one process.
        QByteArray server;
        // Makes each run's stream; empty for the platform's own (tests give a stand-in).
        std::function<std::unique_ptr<InputDeviceStream>()> stream;
    };

    // The device, its name as chosen and the gain as config has them (copied).
    QtAudioCapture(const CaptureConfig &config, Options options, QObject *parent = nullptr);
    // The device alone, its samples handed on as they come (unity gain, no limiter). An empty
    // deviceId means the default input device; chosenName is how the chosen device was listed
    // when it was picked, for messages about it (the identifier stands in when it is empty).
    explicit QtAudioCapture(const QByteArray &deviceId, QObject *parent = nullptr);
    QtAudioCapture(const QByteArray &deviceId, const QString &chosenName, Options options,
                   QObject *parent = nullptr);
    ~QtAudioCapture() override;

    bool start(const AudioFormat &format) override;
    // What the stream read before it closed, and the rate converter's tail, are delivered
    // before it returns; nothing of the run after.
    void stop() override;
    bool isRunning() const override;
    QString deviceLabel() const override;

    // Input devices as the settings dialog lists them: id() is what capture/deviceId holds,
    // description() what the list shows. The multimedia library's list: after a restart of
    // the sound server it may no longer change; inputDevices() asks the system each time.
    static QList<QAudioDevice> availableDevices();
    // (identifier, description) of every input device, as the system has them now.
    static QList<QPair<QByteArray, QString>> inputDevices(const QByteArray &server = {});

private slots:
    void onReadyRead(const QByteArray &bytes);

private:
    void onStreamFailed(int failure, int code);
    // cause: the stream's words for its error code, empty when it gave none.
    QString failureText(InputDeviceStream::Failure failure, const QString &cause) const;

    CaptureConfig m_config;
    Options m_options;
    pcm::GainOptions m_gain; // as m_config said at the last start
    QString m_label;         // the device of the last run that started
    QAudioFormat m_deviceFormat;
    AudioFormat m_target;
    std::unique_ptr<InputDeviceStream> m_stream;
    pcm::Resampler m_resampler;
    // Counts runs, so blocks still queued from a stopped run are dropped.
    quint64 m_run = 0;
    // In stop(), while the closed stream's queued audio is delivered: its failures are not.
    bool m_draining = false;
    int m_delivering = 0; // inside dataReady
};

// The multimedia library's input stream: a QtAudioCaptureReader on a thread of its own.
// Threads as InputDeviceStream.
class QtInputDeviceStream final : public InputDeviceStream
{
    Q_OBJECT

public:
    QtInputDeviceStream();
    ~QtInputDeviceStream() override;

    bool open(const QByteArray &id, const AudioFormat &target, qint64 roundUs, Opened *opened,
              Failure *failure, int *code) override;
    void close() override;
    // code: a QAudio::Error.
    QString errorText(int code) const override;

    static QList<QPair<QByteArray, QString>> devices();

private:
    std::unique_ptr<QThread> m_readerThread;
    std::unique_ptr<QtAudioCaptureReader> m_reader; // lives on m_readerThread
};

// Owns the capture object and drains it on the reader thread. Created on the GUI thread,
// moved to the reader thread before use; open() and close() are invoked there (blocking),
// and its signals are queued to the GUI thread.
class QtAudioCaptureReader : public QObject
{
    Q_OBJECT

public:
    QtAudioCaptureReader();
    ~QtAudioCaptureReader() override;

    // False when the source returns no pull device (the source is then gone again). What is
    // read is passed on once there are at least m_roundBytes of it.
    bool open(const QAudioDevice &device, const QAudioFormat &format, qint64 bufferBytes,
              qint64 roundBytes);
    void close();

signals:
    void bytesRead(const QByteArray &bytes);
    // A runtime error of the source other than an underrun (QAudio::Error as a number).
    void sourceError(int error);

private slots:
    void onReadyRead();
    void onStateChanged();

private:
    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_io;
    QByteArray m_collected;
    qint64 m_roundBytes = 0;
};
