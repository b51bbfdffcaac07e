#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "testcertificate.h"

// A real SMTP server (aiosmtpd) for one test, on a free port of 127.0.0.1, with a self-signed
// certificate for "localhost" and 127.0.0.1. Only the server this fixture started is ever
// stopped (by its process). Blocking calls; use from the test's main thread.
//
//     SmtpFixture smtp;
//     QVERIFY2(smtp.start(SmtpFixture::Tls::StartTls, "user", "secret", &error),
//     qPrintable(error)); smtp.trustCertificate();                 // before the client's socket is
//     created
//     ... send to smtp.host():smtp.port() ...
//     QVERIFY(smtp.waitForMessages(1));
//     const SmtpFixture::Message m = smtp.messages().first();
class SmtpFixture
{
public:
    enum class Tls {
        None,     // plain
        StartTls, // STARTTLS offered and required before MAIL FROM
        Implicit  // TLS from the first byte
    };

    // One received message.
    struct Message
    {
        QString mailFrom;   // envelope sender
        QStringList rcptTo; // envelope recipients
        bool tls = false;   // the session was encrypted
        QString authUser;   // the authenticated login, empty without AUTH
        QByteArray data;    // the DATA bytes as received, transparency undone, final "." excluded
        // The value of a header of data (first match, case-insensitive), a null string if none.
        QString header(const QString &name) const;
        // What follows the empty line that ends the headers.
        QByteArray body() const;
    };

    SmtpFixture();
    ~SmtpFixture();

    // With a user, the server requires AUTH LOGIN with these credentials (after STARTTLS in
    // that mode). Restarts a running server; the messages of the last one are gone.
    bool start(Tls tls = Tls::None, const QString &user = QString(),
               const QString &password = QString(), QString *error = nullptr);
    void stop();
    bool isRunning() const;

    static QString host() { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    // The server's certificate (PEM); valid after start().
    QString certificatePath() const;
    // Adds the certificate to the process's default TLS configuration, which sockets created
    // afterwards use. Stays for the life of the process.
    bool trustCertificate() const;

    // Messages received so far, oldest first.
    QList<Message> messages() const;
    // Runs the event loop until at least count messages are there or the time is up.
    bool waitForMessages(int count, int timeoutMs = 10000) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    TestCertificate m_certificate;
    std::unique_ptr<QProcess> m_server;
    quint16 m_port = 0;
};
