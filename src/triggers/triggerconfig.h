#pragma once

#include <QString>

#include "triggers/triggersource.h"

// The external trigger as set up: which kind, its port or device, and the run-on after it
// goes off. A plain value, copied into the trigger and its controller.
struct TriggerConfig
{
    TriggerKind kind = TriggerKind::Off;

    // Serial triggers.
    QString serialPort;
    int baud = 9600;
    int line = 0; // modem-status line of a contact trigger: 0 CTS, 1 DSR, else DCD
    bool invert = false;
    QString onCommand = QStringLiteral("REC ON");
    QString offCommand = QStringLiteral("REC OFF");

    // MIDI trigger: the port by index and by name (the name wins when both are known).
    int midiDevice = 0;
    QString midiDeviceName;
    int midiChannel = 0;
    int midiNumber = 60;

    // Seconds the recording runs on after the trigger goes off.
    int holdSeconds = 5;
};
