#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

#include "web/requestguard.h"

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpServer;

// The HTTP side of the web interface: one listening socket (plain or TLS), every request handed
// to one handler, and each connection's bytes watched by a RequestGuard before the parser buffers
// them (an oversized request is answered 431/413/411 and the connection closed). The routing is
// the owner's. GUI thread; owns its listening socket and, through it, the connections.
class WebHttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    // Answers through the responder; may move it away to answer later (streams).
    using Handler = std::function<void(const QHttpServerRequest &, QHttpServerResponder &)>;

    WebHttpServer(Handler handler, RequestGuard::Limits limits, QObject *parent = nullptr);
    ~WebHttpServer() override;

    // Listens on address and port (0: any free one), with TLS when tls is given. False with the
    // reason in error.
    bool start(const QHostAddress &address, quint16 port,
               const std::optional<QSslConfiguration> &tls, QString *error);
    quint16 port() const;

protected:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;
#else
    bool handleRequest(const QHttpServerRequest &request, QHttpServerResponder &responder) override;
    void missingHandler(const QHttpServerRequest &request,
                        QHttpServerResponder &responder) override;
#endif

private:
    Handler m_handler;
    RequestGuard::Limits m_limits;
    QPointer<QTcpServer> m_server;
};
