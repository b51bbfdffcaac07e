#pragma once

#include <QByteArray>

// Watches the bytes of one connection as they arrive, before the HTTP parser buffers them, and
// says when a request's header block grows past its limit or its declared body is too large,
// so that neither can fill the memory. Follows requests one after another on a kept-alive
// connection. A plain class; one per connection, on the connection's thread.
class RequestGuard
{
public:
    struct Limits
    {
        int maxHeaderBytes = 8 * 1024;
        qint64 maxBodyBytes = 64 * 1024;
    };
    enum class Verdict {
        Fine,
        HeadersTooLarge, // 431
        BodyTooLarge,    // 413
        LengthRequired,  // 411: a body without a length (chunked) is not taken
    };

    RequestGuard() : RequestGuard(Limits()) {}
    explicit RequestGuard(Limits limits) : m_limits(limits) {}

    // The next bytes of the connection. Once not Fine, stays so.
    Verdict feed(const char *data, qint64 size);
    Verdict feed(const QByteArray &data) { return feed(data.constData(), data.size()); }
    Verdict verdict() const { return m_verdict; }

private:
    Verdict headerDone();

    Limits m_limits;
    Verdict m_verdict = Verdict::Fine;
    QByteArray m_header;   // the current request's header block so far
    qint64 m_bodyLeft = 0; // body bytes still to come of the current request
};
