/*
 * Splits one connection's byte stream into header blocks and bodies, storing only the headers.
 * feed either counts down the body bytes still due or collects header bytes up to the blank line,
 * then headerDone reads the block and sets the count for its body. The members carry the state
 * between calls, so pieces may be cut anywhere but must arrive in order.
 */
#include "web/requestguard.h"

#include <QList>

#include <algorithm>

RequestGuard::Verdict RequestGuard::feed(const char *data, qint64 size)
{
    qint64 at = 0;
    while (m_verdict == Verdict::Fine && at < size) {
        if (m_bodyLeft > 0) {
            const qint64 take = std::min(m_bodyLeft, size - at);
            m_bodyLeft -= take;
            at += take;
            continue;
        }
        // Blank lines before a request line are allowed and not part of it.
        if (m_header.isEmpty()) {
            while (at < size && (data[at] == '\r' || data[at] == '\n'))
                ++at;
            if (at == size)
                break;
        }
        // Keeps the buffer within the limit plus 4 bytes, and is at least 4 here, so each round
        // advances.
        const qint64 room = m_limits.maxHeaderBytes + 4 - m_header.size();
        const qint64 take = std::min(room, size - at);
        // The blank line may be split between pieces, so the search steps back 3 bytes.
        const qsizetype searchFrom = std::max<qsizetype>(0, m_header.size() - 3);
        m_header.append(data + at, take);
        const qsizetype end = m_header.indexOf("\r\n\r\n", searchFrom);
        if (end < 0) {
            at += take;
            if (m_header.size() > m_limits.maxHeaderBytes)
                m_verdict = Verdict::HeadersTooLarge;
            continue;
        }
        // If 100 bytes went into an empty buffer and the block ends at 80, at advances by 80.
        const qsizetype blockSize = end + 4;
        // What followed the header block in this piece belongs to the body or the next request.
        at += take - (m_header.size() - blockSize);
        m_header.truncate(blockSize);
        m_verdict = blockSize > m_limits.maxHeaderBytes ? Verdict::HeadersTooLarge : headerDone();
        m_header.clear();
    }
    return m_verdict;
}

RequestGuard::Verdict RequestGuard::headerDone()
{
    const QList<QByteArray> lines = m_header.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding" && value.toLower() != "identity")
            return Verdict::LengthRequired;
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return Verdict::BodyTooLarge;
            if (length > m_limits.maxBodyBytes)
                return Verdict::BodyTooLarge;
            m_bodyLeft = length;
        }
    }
    return Verdict::Fine;
}
