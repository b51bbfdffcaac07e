/*
 * Opens a plain or TLS listening socket and passes parsed requests to the handler given at
 * construction. Both server subclasses override nextPendingConnection, where Qt's HTTP server
 * collects a new socket, so that guard can attach its slot ahead of the parser's. Bytes are judged
 * by the RequestGuard first and reach the parser, and then m_handler, while the verdict is Fine.
 * start has to succeed before port returns anything but 0.
 */
#include "web/webhttpserver.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

QByteArray refusal(RequestGuard::Verdict verdict)
{
    switch (verdict) {
    case RequestGuard::Verdict::HeadersTooLarge:
        return "431 Request Header Fields Too Large";
    case RequestGuard::Verdict::BodyTooLarge:
        return "413 Payload Too Large";
    case RequestGuard::Verdict::LengthRequired:
        return "411 Length Required";
    case RequestGuard::Verdict::Fine:
        break;
    }
    // Covers a verdict without a status of its own; guard does not ask for Fine.
    return "400 Bad Request";
}

// Puts a guard on every connection before the HTTP server sees it: the guard's readyRead
// connection is made first, so it looks at each piece before the parser reads it away.
void guard(QTcpSocket *socket, RequestGuard::Limits limits)
{
    if (!socket)
        return;
    // The lambda holds the shared pointer, so the guard's state for this connection lasts as long
    // as the socket's signal connection.
    auto state = std::make_shared<RequestGuard>(limits);
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, state] {
        const bool refusedBefore = state->verdict() != RequestGuard::Verdict::Fine;
        // peek leaves the bytes in the socket's buffer, where the parser can still read them if
        // the verdict is Fine.
        const QByteArray piece = socket->peek(socket->bytesAvailable());
        const RequestGuard::Verdict verdict = refusedBefore ? state->verdict() : state->feed(piece);
        if (verdict == RequestGuard::Verdict::Fine)
            return;
        // Nothing more of it reaches the parser.
        socket->readAll();
        // The refusal is sent once; whatever the client sends after it is drained without a second
        // answer.
        if (refusedBefore)
            return;
        // Content-Length has to match the body: 21 characters of JSON and the newline make 22.
        socket->write("HTTP/1.1 " + refusal(verdict) +
                      "\r\nContent-Type: application/json\r\nContent-Length: 22\r\n"
                      "Connection: close\r\n\r\n{\"error\":\"too large\"}\n");
        // Closes after the pending refusal has been written, unlike abort, which would discard it.
        socket->disconnectFromHost();
    });
}

class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(RequestGuard::Limits limits, QObject *parent)
        : QTcpServer(parent), m_limits(limits)
    {
    }
    QTcpSocket *nextPendingConnection() override
    {
        QTcpSocket *socket = QTcpServer::nextPendingConnection();
        guard(socket, m_limits);
        return socket;
    }

private:
    RequestGuard::Limits m_limits;
};

class GuardedSslServer : public QSslServer
{
public:
    GuardedSslServer(RequestGuard::Limits limits, QObject *parent)
        : QSslServer(parent), m_limits(limits)
    {
        // A client that never completes the handshake is not kept waiting for ever.
        setHandshakeTimeout(10000);
    }
    QTcpSocket *nextPendingConnection() override
    {
        QTcpSocket *socket = QSslServer::nextPendingConnection();
        guard(socket, m_limits);
        return socket;
    }

private:
    RequestGuard::Limits m_limits;
};

} // namespace

WebHttpServer::WebHttpServer(Handler handler, RequestGuard::Limits limits, QObject *parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_limits(limits)
{
}

WebHttpServer::~WebHttpServer() = default;

bool WebHttpServer::start(const QHostAddress &address, quint16 port,
                          const std::optional<QSslConfiguration> &tls, QString *error)
{
    QTcpServer *server = nullptr;
    if (tls) {
        auto ssl = new GuardedSslServer(m_limits, this);
        ssl->setSslConfiguration(*tls);
        server = ssl;
    } else {
        server = new GuardedTcpServer(m_limits, this);
    }
    // listen comes first because bind expects a server that is already listening.
    if (!server->listen(address, port)) {
        if (error)
            *error = server->errorString();
        // The parent would otherwise keep the failed server until this object is destroyed.
        delete server;
        return false;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    bind(server);
#else
    if (!bind(server)) {
        if (error)
            *error = server->errorString();
        delete server;
        return false;
    }
#endif
    m_server = server;
    return true;
}

quint16 WebHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
bool WebHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    m_handler(request, responder);
    // true tells Qt that the request was dealt with, so missingHandler is not called for it.
    return true;
}

void WebHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
#else
bool WebHttpServer::handleRequest(const QHttpServerRequest &request,
                                  QHttpServerResponder &responder)
{
    m_handler(request, responder);
    return true;
}

void WebHttpServer::missingHandler(const QHttpServerRequest &, QHttpServerResponder &responder)
{
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}
#endif
