#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

#include "capture/pulsesession.h"
#include "capture/qtaudiocapture.h"

class QThread;

// An input device recorded through PulseAudio (and PipeWire's PulseAudio service) itself: a
// record stream of one source, on a connection of its own. Each stream connects afresh, so a
// server that restarted is simply there again for the next one (the multimedia library's
// engine is made once per process and stays with the server it first met).
//
// The stream is never moved: when its source goes, the server ends it and that is reported as
// DeviceGone, rather than the server carrying it over to its default source unnoticed. The
// server does the conversion to the target format.
//
// open() and close() on the GUI thread; between them the session belongs to the stream's own
// thread, which emits every signal. `m_stopping` is the only state both threads touch.
class PulseInputStream final : public InputDeviceStream
{
    Q_OBJECT

public:
    explicit PulseInputStream(const QByteArray &server);
    ~PulseInputStream() override;

    bool open(const QByteArray &id, const AudioFormat &target, qint64 roundUs, Opened *opened,
              Failure *failure, int *code) override;
    void close() override;
    // code: a libpulse error number.
    QString errorText(int code) const override;

    static QList<QPair<QByteArray, QString>> devices(const QByteArray &server);

private:
    // The stream's thread: waits for the server, passes on whole rounds, reports the end.
    void drain();
    // Takes what has arrived into `m_collected`.
    void takeReadable();
    // Why a stream that is no longer ready ended: the server or its source gone, else
    // `otherwise`.
    Failure endOf(const std::string &source, Failure otherwise);
    void release();

    const QByteArray m_server;
    std::atomic_bool m_stopping{false};
    PulseSession m_session{&m_stopping};
    pa_stream *m_stream = nullptr;
    std::string m_sourceName;
    size_t m_roundBytes = 1;
    QByteArray m_collected;
    std::unique_ptr<QThread> m_thread;
};
