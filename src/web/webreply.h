#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

class QHttpServerResponder;
class QHttpServerRequest;

// One complete answer of the web interface and the calls that send it over either version of
// the HTTP server's responder. Plain values and functions; GUI thread (the responder's).
struct WebReply
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    WebReply &header(const QByteArray &name, const QByteArray &value)
    {
        headers.append({name, value});
        return *this;
    }
    static WebReply json(const QJsonObject &object, int status = 200);
    static WebReply error(int status, const QByteArray &message);
};

namespace webhttp {

// The headers every answer carries: no caching of signed-in pages, no sniffing, no framing, and
// scripts and styles only from the interface itself.
QList<QPair<QByteArray, QByteArray>> commonHeaders();

// Sends reply with the common headers and its Content-Length.
void send(QHttpServerResponder &responder, const WebReply &reply);

// The request's headers as name/value pairs, names as sent.
QList<QPair<QByteArray, QByteArray>> headersOf(const QHttpServerRequest &request);
// A header's value by name in any case; empty when absent.
QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name);

} // namespace webhttp
