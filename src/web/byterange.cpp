/*
 * Turns a Range header and a file size into an inclusive first/last pair, and formats the
 * Content-Range value to match. parse settles the syntax first, where a fault yields the whole
 * file, and only then compares the start with the size, so a malformed header does not end as
 * unsatisfiable.
 */
#include "web/byterange.h"

#include <QList>

#include <algorithm>

#include <optional>

namespace {

// Digits only, no sign, no overflow; nullopt for anything else (an empty text included).
std::optional<qint64> number(const QByteArray &text)
{
    // At most 18 digits stay below 10^18, which a qint64 holds, so the loop needs no overflow
    // check.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// For an empty file last becomes -1, which makes length() 0.
ByteRange whole(qint64 size)
{
    ByteRange r;
    r.kind = ByteRange::Kind::Whole;
    r.first = 0;
    r.last = size - 1;
    r.size = size;
    return r;
}

} // namespace

QByteArray ByteRange::contentRange() const
{
    if (kind == Kind::Unsatisfiable)
        return "bytes */" + QByteArray::number(size);
    return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
           QByteArray::number(size);
}

ByteRange ByteRange::parse(const QByteArray &header, qint64 size)
{
    const QByteArray text = header.trimmed();
    if (!text.startsWith("bytes="))
        return whole(size);
    const QByteArray spec = text.mid(6).split(',').constFirst().trimmed();
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return whole(size);
    const QByteArray from = spec.left(dash).trimmed();
    const QByteArray to = spec.mid(dash + 1).trimmed();

    ByteRange r;
    r.size = size;
    r.kind = Kind::Partial;
    if (from.isEmpty()) {
        // The last n bytes; a file shorter than n is served whole.
        const auto n = number(to);
        if (!n)
            return whole(size);
        if (*n == 0 || size == 0) {
            r.kind = Kind::Unsatisfiable;
            return r;
        }
        // With n = 500 a file of 1000 bytes gives 500 to 999, and one of 200 bytes gives 0 to 199.
        r.first = size - std::min(*n, size);
        r.last = size - 1;
        return r;
    }
    const auto a = number(from);
    if (!a)
        return whole(size);
    std::optional<qint64> b;
    if (!to.isEmpty()) {
        b = number(to);
        if (!b || *b < *a)
            return whole(size);
    }
    // Also taken for every start in an empty file.
    if (*a >= size) {
        r.kind = Kind::Unsatisfiable;
        return r;
    }
    r.first = *a;
    // "bytes=900-2000" of 1000 bytes gives 900 to 999, length 100.
    r.last = b ? std::min(*b, size - 1) : size - 1;
    return r;
}
