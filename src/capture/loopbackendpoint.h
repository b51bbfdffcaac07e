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

// A packet of the loopback stream as the endpoint hands it over.
struct LoopbackPacket
{
    // Null when the packet is to be read as silence (a hole in the stream).
    const char *data = nullptr;
    quint32 frames = 0;
    bool silent = false;
};

// One conversation with the system's audio service about one playback endpoint, in the order
// the loopback worker goes through it: open, mix format, start, packets, stop. One
// implementation file per platform. An instance is created, used and destroyed on one thread
// (the loopback worker's). Failing steps return false and say which part failed; those that
// can, give the platform's error number in *code, which errorText() puts in words.
class LoopbackEndpoint
{
public:
    using ErrorCode = quint32;

    // What open() or start() could not do, for the worker's message.
    enum class Failure {
        Service,        // the audio service cannot be reached (with a code)
        NoEndpoint,     // there is no such endpoint, or no default one
        Client,         // the endpoint's audio client cannot be had (with a code)
        Stream,         // the loopback stream cannot be set up (with a code)
        CaptureService, // the stream gives no way to read it
        Start,          // the stream does not start
    };

    enum class PacketStatus {
        Ready, // *packet holds one; releasePacket() hands it back
        None,  // nothing to read yet
        Gone,  // the stream has ended
    };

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

    // Reaches the audio service (the first time) and opens the endpoint named by id, or the
    // default one when id is empty. A named one is never replaced by another. After stop()
    // it may be called again, for the same id or the new default.
    virtual bool open(const QByteArray &id, Failure *failure, ErrorCode *code) = 0;
    // The opened endpoint's name; also known after a Client failure.
    virtual QString friendlyName() const = 0;
    virtual bool mixFormat(LoopbackMixFormat *format) = 0;
    // Sets up the loopback stream in the mix format and starts it.
    virtual bool start(Failure *failure, ErrorCode *code) = 0;

    // The next packet, if one is there. Every Ready is followed by releasePacket() before the
    // next call.
    virtual PacketStatus nextPacket(LoopbackPacket *packet) = 0;
    virtual void releasePacket() = 0;
    // Ends the stream (and hands back a packet still held); safe when none runs.
    virtual void stop() = 0;

    // Opened as the default endpoint: the system has named another one its default since the
    // last call. Asked between packets; a platform that cannot tell says false.
    virtual bool defaultChanged() { return false; }
    // The conversation with the audio service itself has ended (not only the stream).
    virtual bool connectionLost() const { return false; }

    // Waits up to maxMs for the next packet, returning early when one may be there or a stop
    // is requested. A platform that cannot wait for its device polls it every 20 ms.
    virtual void waitForData(int maxMs)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(maxMs < 20 ? maxMs : 20));
    }
};
