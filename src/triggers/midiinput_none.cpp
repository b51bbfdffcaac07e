// Builds without a MIDI library: there is no MIDI system to open.
#include "triggers/midiinput.h"

std::unique_ptr<MidiInput> MidiInput::create(const QString &)
{
    return nullptr;
}

bool MidiInput::supported()
{
    return false;
}
