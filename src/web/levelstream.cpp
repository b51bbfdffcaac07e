#include "web/levelstream.h"

#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QHttpHeaders>
#endif

#include <QSslSocket>

#include <algorithm>
#include <cerrno>
#include <cmath>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "web/webreply.h"

namespace {
constexpr qint64 kBacklogBytes = 256 * 1024;
} // namespace

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && defined(Q_OS_UNIX)
#define CORVELLE_LEVELS_OWN_DESCRIPTOR 1
#endif

struct LevelStream::Follower
{
    std::unique_ptr<QHttpServerResponder> responder;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QPointer<QTcpSocket> socket;
#endif
    // A plain connection's own descriptor once the server has let go of it (see takeOver).
    int fd = -1;
    bool failed = false;

    ~Follower()
    {
#ifdef CORVELLE_LEVELS_OWN_DESCRIPTOR
        if (fd >= 0)
            ::close(fd);
#endif
    }

    // A follower only ever receives, yet its socket's read notifier is polled at every wake-up
    // of the event loop: with many followers that poll cost more than the events. So a plain
    // (not TLS) connection is taken over once its headers are out: its descriptor is duplicated,
    // the server's socket dropped (without closing the connection, which the duplicate keeps
    // open) and the events written straight to the descriptor, which nothing polls.
    void takeOver()
    {
#ifdef CORVELLE_LEVELS_OWN_DESCRIPTOR
        if (!socket || qobject_cast<QSslSocket *>(socket.data()) || socket->bytesToWrite() > 0)
            return;
        const int own = ::fcntl(int(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            return;
        fd = own;
        // The responder first: it must not outlive the socket it refers to.
        responder.reset();
        QTcpSocket *s = socket;
        socket = nullptr;
        s->abort();
#endif
    }

    bool gone() const
    {
        if (failed)
            return true;
#ifdef CORVELLE_LEVELS_OWN_DESCRIPTOR
        if (fd >= 0) {
            // The other end closed (0) or reset (error); anything it sends counts as leaving.
            char byte;
            const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
#endif
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // One that reads nothing for a long while is let go before its backlog grows.
        return !socket || socket->state() != QAbstractSocket::ConnectedState ||
               socket->bytesToWrite() > kBacklogBytes;
#else
        return responder->isResponseCanceled();
#endif
    }

    void write(const QByteArray &data)
    {
#ifdef CORVELLE_LEVELS_OWN_DESCRIPTOR
        if (fd >= 0) {
            // An event that does not fit in the connection's buffer means a follower that does
            // not read: it is let go rather than queued for.
            const ssize_t n =
                ::send(fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            failed = n != ssize_t(data.size());
            return;
        }
#endif
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        responder->writeBody(data);
        if (socket)
            socket->flush();
#else
        responder->writeChunk(data);
#endif
    }
};

LevelStream::LevelStream(Source source, Options options, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_options(options)
{
    m_timer.setInterval(m_options.intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LevelStream::tick);
}

LevelStream::~LevelStream() = default;

void LevelStream::follow(QHttpServerResponder &responder)
{
    auto follower = std::make_unique<Follower>();
    follower->responder = std::make_unique<QHttpServerResponder>(std::move(responder));
    QHttpServerResponder &r = *follower->responder;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    follower->socket = r.socket();
    // No chunked encoding here: the stream ends when the connection closes.
    r.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
    for (const auto &h : webhttp::commonHeaders())
        r.writeHeader(h.first, h.first == "Cache-Control" ? QByteArray("no-store") : h.second);
    r.writeHeader("Content-Type", "text/event-stream");
    r.writeHeader("Connection", "close");
    r.writeBody("retry: 2000\n\n" + event(m_source()));
    if (follower->socket) {
        follower->socket->flush();
        follower->takeOver();
    }
    if (follower->socket) {
        // Dropped at the next tick; the socket itself is the server's.
        connect(follower->socket, &QAbstractSocket::disconnected, this,
                [this] { QTimer::singleShot(0, this, &LevelStream::dropGone); });
    }
#else
    QHttpHeaders headers;
    for (const auto &h : webhttp::commonHeaders())
        headers.append(h.first, h.first == "Cache-Control" ? QByteArray("no-store") : h.second);
    headers.append("Content-Type", "text/event-stream");
    r.writeBeginChunked(headers);
    r.writeChunk("retry: 2000\n\n" + event(m_source()));
#endif
    m_followers.push_back(std::move(follower));
    if (!m_timer.isActive())
        m_timer.start();
}

void LevelStream::clear()
{
    m_followers.clear();
    m_timer.stop();
}

QByteArray LevelStream::event(const Snapshot &s)
{
    auto level = [](double db) {
        if (!std::isfinite(db) || db < -120.0)
            return -120.0;
        return std::round(std::min(db, 0.0) * 10.0) / 10.0;
    };
    const QJsonObject object{{QStringLiteral("left"), level(s.left)},
                             {QStringLiteral("right"), level(s.right)},
                             {QStringLiteral("recording"), s.recording},
                             {QStringLiteral("elapsedSeconds"), s.elapsedSeconds}};
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

void LevelStream::tick()
{
    dropGone();
    if (m_followers.empty()) {
        m_timer.stop();
        return;
    }
    const QByteArray data = event(m_source());
    for (const auto &f : m_followers)
        f->write(data);
}

void LevelStream::dropGone()
{
    m_followers.erase(std::remove_if(m_followers.begin(), m_followers.end(),
                                     [](const std::unique_ptr<Follower> &f) { return f->gone(); }),
                      m_followers.end());
}
