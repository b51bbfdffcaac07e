#pragma once

#include <QString>

#include "core/audioformat.h"
#include "encoding/encoder.h"

// Everything the recorder needs to name, split and write its files. A plain value: the
// recorder keeps its own copy, so a change takes effect at the next start.
struct RecordingConfig
{
    QString folder;
    QString fileTemplate = QStringLiteral("%y%m%d-%hh%mm%ss");
    // The number %sn expands to in the next file's name (1 to 9999).
    int serial = 1;
    int splitMinutes = 60;
    bool alignToClock = true;
    EncoderOptions encoder;
    AudioFormat format{44100, 1};
    // Below this peak level for this long counts as silence.
    double silenceThresholdDb = -60.0;
    int silenceSeconds = 10;

    // The configured codec's extension (the writer actually built may fall back to WAV).
    QString fileExtension() const;
    // About how fast a recording fills the disk, for the start check and the disk-time text.
    qint64 estimatedBytesPerSecond() const;
};
