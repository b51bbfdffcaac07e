#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Length of a compressed recording read from its container, also when its writer was cut off
// before it could finish the file: Ogg from the last whole page, FLAC from the stream header or
// else the last frame header, MPEG-4 from its header or else the whole fragments. 0 when the
// length cannot be told. Reads only; any thread, one device at a time.
namespace mediaduration {

// The device must be open for reading and random access.
qint64 oggMs(QIODevice &device);
qint64 flacMs(QIODevice &device);
qint64 mp4Ms(QIODevice &device);

// By the file's suffix ("ogg", "flac", "m4a"); 0 for any other.
qint64 fileMs(const QString &path);

} // namespace mediaduration
