#pragma once

#include <QByteArray>

// What a request's Range header asks of a file of a given size: the whole file (200), one byte
// range of it (206 with Content-Range) or nothing it has (416). Of several ranges only the first
// is served. A header in another unit or of bad syntax is ignored (the whole file), as HTTP
// has it. A plain value; reentrant.
struct ByteRange
{
    enum class Kind { Whole, Partial, Unsatisfiable };

    Kind kind = Kind::Whole;
    qint64 first = 0; // first byte served
    qint64 last = -1; // last byte served, inclusive
    qint64 size = 0;  // the file's size

    qint64 length() const { return kind == Kind::Unsatisfiable ? 0 : last - first + 1; }
    // "bytes a-b/N" for a 206, "bytes */N" for a 416.
    QByteArray contentRange() const;

    static ByteRange parse(const QByteArray &header, qint64 size);
};
