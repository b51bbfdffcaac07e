#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include "testcertificate.h"

// A real HTTPS server (python) for one test, on a free port of 127.0.0.1, with a self-signed
// certificate for "localhost" and 127.0.0.1 made for each start, and a plain-HTTP twin on a
// port of its own serving the same routes. Only the server this fixture started is ever
// stopped (by its process). Blocking calls; use from the test's main thread.
//
//     HttpsFixture https;
//     QVERIFY2(https.start(&error), qPrintable(error));
//     https.trustCertificate();                  // before the client's sockets are created
//     https.serve("/doc.json", R"({"a": 1})");
//     ... GET https.url("/doc.json") ...
//     QCOMPARE(https.requests().size(), 1);
class HttpsFixture
{
public:
    // One request as the server read it.
    struct Request
    {
        QString scheme;                            // "https" or "http"
        QString path;                              // without the query
        QString query;                             // as sent, percent-encoded
        QList<QPair<QString, QString>> queryItems; // decoded, in order
        QString userAgent;
    };

    HttpsFixture();
    ~HttpsFixture();

    // Restarts a running server; routes and requests of the last one are gone.
    bool start(QString *error = nullptr);
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    quint16 plainPort() const { return m_plainPort; }
    // https://127.0.0.1:port followed by pathAndQuery (which starts with "/").
    QUrl url(const QString &pathAndQuery) const;
    // The same on the plain-HTTP twin.
    QUrl plainUrl(const QString &pathAndQuery) const;

    // The server's certificate (PEM); valid after start().
    QString certificatePath() const;
    // Adds the certificate to the process's default TLS configuration, which sockets created
    // afterwards use. Stays for the life of the process.
    bool trustCertificate() const;

    // Routes by path, on both ports, from the next request on; unknown paths answer 404.
    void serve(const QString &path, const QByteArray &body, int status = 200,
               const QByteArray &contentType = "application/json");
    void redirect(const QString &path, const QUrl &target, int status = 302);
    // Reads the request, then holds the connection without a byte of answer.
    void hang(const QString &path);
    // Answers 200 and sends bytes without end (paced at about 6 MB/s).
    void stream(const QString &path);

    // Requests received so far, oldest first; each is recorded before it is answered.
    QList<Request> requests() const;

private:
    void setRoute(const QString &path, const QJsonObject &route);

    std::unique_ptr<QTemporaryDir> m_dir;
    TestCertificate m_certificate;
    std::unique_ptr<QProcess> m_server;
    QJsonObject m_routes;
    quint16 m_port = 0;
    quint16 m_plainPort = 0;
};
