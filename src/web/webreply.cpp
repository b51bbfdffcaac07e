/*
 * Builds replies and writes them to a responder, hiding the header interface that changes with Qt
 * 6.8. A reply made by json() or error() carries its status, body and own headers until send()
 * puts the common headers in front of them. For requests, headersOf() gives one list type under
 * either Qt, which headerValue() searches.
 */
#include "web/webreply.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QHttpHeaders>
#endif

WebReply WebReply::json(const QJsonObject &object, int status)
{
    WebReply reply;
    reply.status = status;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.header("Content-Type", "application/json");
    return reply;
}

WebReply WebReply::error(int status, const QByteArray &message)
{
    // With status 404 and message "gone" the body is {"error":"gone"}.
    return json(QJsonObject{{QStringLiteral("error"), QString::fromUtf8(message)}}, status);
}

namespace webhttp {

QList<QPair<QByteArray, QByteArray>> commonHeaders()
{
    return {
        {"Cache-Control", "no-cache"},      {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},        {"Content-Security-Policy", "default-src 'self'"},
        {"Referrer-Policy", "no-referrer"},
    };
}

void send(QHttpServerResponder &responder, const WebReply &reply)
{
    const auto status = QHttpServerResponder::StatusCode(reply.status);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Each call writes to the connection at once, so the order must stay status line, headers,
    // body.
    responder.writeStatusLine(status);
    for (const auto &h : commonHeaders())
        responder.writeHeader(h.first, h.second);
    for (const auto &h : reply.headers)
        responder.writeHeader(h.first, h.second);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
#else
    QHttpHeaders headers;
    for (const auto &h : commonHeaders())
        headers.append(h.first, h.second);
    // Appending does not replace: a reply header named like a common one goes out beside it.
    for (const auto &h : reply.headers)
        headers.append(h.first, h.second);
    responder.write(reply.body, headers, status);
#endif
}

QList<QPair<QByteArray, QByteArray>> headersOf(const QHttpServerRequest &request)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    return request.headers();
#else
    QList<QPair<QByteArray, QByteArray>> list;
    const QHttpHeaders headers = request.headers();
    // nameAt() returns a view into the local headers, so its bytes are copied for the list to
    // outlive them.
    for (qsizetype i = 0; i < headers.size(); ++i)
        list.append({QByteArray(headers.nameAt(i).data(), headers.nameAt(i).size()),
                     headers.valueAt(i).toByteArray()});
    return list;
#endif
}

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &h : headersOf(request)) {
        // The first match wins when a header is repeated.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

} // namespace webhttp
