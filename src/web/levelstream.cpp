#include "web/levelstream.h"

#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QHttpHeaders>
#endif

#include <algorithm>
#include <cmath>

#include "web/webreply.h"

struct LevelStream::Follower
{
    std::unique_ptr<QHttpServerResponder> responder;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QPointer<QTcpSocket> socket;
#endif
    bool gone() const
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return !socket || socket->state() != QAbstractSocket::ConnectedState;
#else
        return responder->isResponseCanceled();
#endif
    }
    void write(const QByteArray &data)
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        responder->writeBody(data);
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
