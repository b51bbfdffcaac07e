#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Puts right the two size fields of a PCM WAV file whose writer never finished it (a killed
// program, a power cut): the data chunk then says 0, or the size of an earlier refresh, or
// more than the file holds. Only the RIFF size and the data size are ever written; the file
// keeps its length. Files that are not PCM WAV of a layout understood here are only read.
// Plain functions over a device; any thread, one device at a time.
namespace wavrepair {

enum class Outcome {
    Intact,      // the sizes agree with the file; nothing written
    NeedsRepair, // examine() only: the sizes disagree and can be put right
    Repaired,    // the size fields were rewritten
    Skipped,     // not a PCM WAV file of a known layout, or too large for its fields; untouched
    Failed,      // could not be read, or the fields could not be written
};

struct Report
{
    Outcome outcome = Outcome::Skipped;
    qint64 fileSize = 0;
    qint64 dataOffset = 0; // position of the first sample byte
    quint32 oldRiffSize = 0;
    quint32 oldDataSize = 0;
    qint64 dataBytes = 0;     // what the data size should be (or now is): whole frames only
    qint64 trailingBytes = 0; // a torn last frame, left in the file outside the data chunk
    quint32 byteRate = 0;     // bytes per second of the format chunk
    QString errorString;      // Failed only
};

// Reads the header and compares it with the device's size. The device must be open for
// reading and random access; its position is left undefined.
Report examine(QIODevice &device);
// examine(), then on NeedsRepair writes the two fields: Repaired, or Failed when the device
// is not writable or a write fails.
Report repair(QIODevice &device);
// Opens the file read-only to examine it and read-write only when it needs repair, so a file
// that is right (or not understood) keeps its modification time.
Report repairFile(const QString &path);

} // namespace wavrepair
