#pragma once

#include <QString>

#include <memory>

// The platform's MIDI input: the devices of one MIDI system and one open device at a time.
// One implementation file per platform library. Created, opened and closed on one thread
// (the GUI thread); the handler runs on the driver's own thread. Nothing here throws.
class MidiInput
{
public:
    // One short message (status, data 1, data 2; missing data bytes are 0).
    using Handler = void (*)(void *context, unsigned char status, unsigned char data1,
                             unsigned char data2);

    // api names one MIDI system of the platform library to use ("jack", "alsa", "winmm"...);
    // empty picks the first one that opens here. Null when none can be used.
    static std::unique_ptr<MidiInput> create(const QString &api = QString());
    // Whether create() with no name gives an input.
    static bool supported();

    virtual ~MidiInput() = default;

    virtual int deviceCount() = 0;
    // Empty when the index names no device (any more).
    virtual QString deviceName(int index) = 0;
    // Starts delivering the device's short messages to handler(context, ...). False with the
    // library's error number in *error when the device cannot be opened.
    virtual bool open(int index, Handler handler, void *context, int *error) = 0;
    // Returns only when no further call of the handler can happen. Safe when not open.
    virtual void close() = 0;
};
