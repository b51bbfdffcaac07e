#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Shared-mode format in which a playback endpoint mixes, as the loopback stream delivers it.
struct LoopbackMixFormat
{
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0; // bytes per frame
    int bitsPerSample = 0;
    bool isFloat = false;
};

// One conversation with the system's audio service about one playback endpoint, in the order
// the loopback worker goes through it: enumerator, endpoint, client, mix format, loopback
// stream, capture, packets. One implementation file per platform. An instance is created,
// used and destroyed on one thread (the loopback worker's). Failing steps return false;
// those that can, give the platform's error number in *code, which errorText() puts in words.
class LoopbackEndpoint
{
public:
    using ErrorCode = quint32;

    // Waits inside the endpoint give up once *cancel is set (it may be null). server names the
    // sound server where the platform has a choice of them (empty: the usual one).
    static std::unique_ptr<LoopbackEndpoint> create(const std::atomic_bool *cancel,
                                                    const QByteArray &server = QByteArray());

    // Identifier and friendly name of every active playback endpoint, in the system's order;
    // empty when the service cannot be reached. Opens and closes its own session on the
    // calling thread.
    static QList<QPair<QByteArray, QString>>
    activeEndpoints(const QByteArray &server = QByteArray());

    virtual ~LoopbackEndpoint() = default;

    // The system's own words for an error number of this platform ("Connection refused"),
    // with the number where it means something to a technician.
    virtual QString errorText(ErrorCode code) const = 0;

    virtual bool createEnumerator(ErrorCode *code) = 0;
    // The endpoint named by id, or the default one when id is empty. False: there is no such
    // endpoint (a named one is never replaced by another).
    virtual bool openEndpoint(const QByteArray &id) = 0;
    virtual QString friendlyName() const = 0;
    virtual bool activateClient(ErrorCode *code) = 0;
    virtual bool readMixFormat(LoopbackMixFormat *format) = 0;
    virtual bool initialiseLoopback(ErrorCode *code) = 0;
    virtual bool obtainCaptureService() = 0;
    virtual bool startCapture() = 0;

    // Frames waiting in the next packet (0: none yet). False: the stream is gone.
    virtual bool nextPacketSize(quint32 *frames) = 0;
    // The next packet; *silent marks one whose data is to be read as silence (data may then
    // be null). Every successful call with frames > 0 is followed by releaseBuffer.
    virtual bool getBuffer(const char **data, quint32 *frames, bool *silent) = 0;
    virtual void releaseBuffer(quint32 frames) = 0;
    // Ends the stream; the endpoint may then be opened again, from openEndpoint on.
    virtual void stopCapture() = 0;

    // Opened as the default endpoint: the system has named another one its default since the
    // last call. Asked between packets; a platform that cannot tell says false.
    virtual bool defaultChanged() { return false; }
    // The conversation with the audio service itself has ended (not only the stream).
    virtual bool connectionLost() const { return false; }

    // Waits up to maxMs for the next packet, returning early when one may be there or a stop
    // is requested. A platform that cannot wait for its device polls it every 20 ms.
    virtual void waitForPacket(int maxMs)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(maxMs < 20 ? maxMs : 20));
    }
};
