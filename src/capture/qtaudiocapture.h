#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include "capture/audiocapture.h"

#include <memory>

class QAudioSource;
class QIODevice;
class QThread;
class QtAudioCaptureReader;

// Records from an audio input device through the multimedia library.
//
// Lives on the GUI thread: start/stop are called there, and every signal (dataReady included)
// is emitted there. The device itself is drained by a QtAudioCaptureReader on a thread of its
// own, so a stalled GUI thread only delays delivery; blocks wait in the event queue instead
// of overflowing the device buffer. Audio goes to the GUI thread in rounds of about 100 ms
// rather than at every notification of the device (each one would wake it).
class QtAudioCapture : public AudioCapture
{
    Q_OBJECT

public:
    explicit QtAudioCapture(const QByteArray &deviceId, QObject *parent = nullptr);
    ~QtAudioCapture() override;

    bool start(const AudioFormat &format) override;
    void stop() override;
    bool isRunning() const override;
    QString deviceLabel() const override;

    // Input devices as the settings dialog lists them: id() is what capture/deviceId holds,
    // description() what the list shows.
    static QList<QAudioDevice> availableDevices();

private slots:
    void onReadyRead(const QByteArray &bytes);
    void onStateChanged(int error);

private:
    void shutDownReader();

    QByteArray deviceId;
    QAudioDevice device;
    QAudioFormat deviceFormat;
    AudioFormat target;
    std::unique_ptr<QThread> readerThread;
    std::unique_ptr<QtAudioCaptureReader> reader; // lives on readerThread
    pcm::Resampler resampler;
    // Counts runs, so blocks still queued from a stopped run are dropped.
    quint64 run = 0;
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
    // read is passed on once there are at least roundBytes of it.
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
    std::unique_ptr<QAudioSource> source;
    QPointer<QIODevice> io;
    QByteArray collected;
    qint64 roundBytes = 0;
};
