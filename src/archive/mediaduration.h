#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Length of a recording as it decodes from the file on disk, also when its writer was cut off
// before it could finish the file or lost the end of it to a failed write: WAV from the whole
// sample frames present, MP3 from its whole frames less the encoder delay its tag declares,
// Ogg from the last whole page, FLAC from the last whole frame, MPEG-4 from the samples whose
// bytes are all in the file. A header that claims more than the file holds (a writer that
// lost data and then finished its header) is not believed. 0 when nothing decodes or the file
// cannot be read as its format. Reads only; any thread, one device at a time.
namespace mediaduration {

// The device must be open for reading and random access.
qint64 wavMs(QIODevice &device);
qint64 mp3Ms(QIODevice &device);
qint64 oggMs(QIODevice &device);
qint64 flacMs(QIODevice &device);
qint64 mp4Ms(QIODevice &device);

} // namespace mediaduration

// What decodes from a recording of any of the recorded formats, told by its suffix ("wav",
// "mp3", "ogg", "opus", "flac", "m4a", in any case), as it is on disk, also one that its writer
// left unfinished or lost the end of: never more than a player gets from it, and at most a frame or
// page less. 0 when nothing decodes, the file cannot be read, or the suffix is another one.
// The one length reader of the recorder, the catalogue's scan and the start-up recovery.
qint64 mediaDurationMs(const QString &path);
// The same for a device open for reading and random access, holding a file of that suffix.
qint64 mediaDurationMs(QIODevice &device, const QString &suffix);
