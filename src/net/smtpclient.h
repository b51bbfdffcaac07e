#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "core/clock.h"

class QSslSocket;
class QTimer;
class SmtpSession;

// Sends one plain-text e-mail per send() over SMTP: TLS from the first byte on port 465,
// STARTTLS on any other port, or no encryption; AUTH LOGIN when a user is set. Every send()
// ends in exactly one finished(), always delivered from the event loop (never from inside
// send()), so a caller may deleteLater() the client in its slot. The password is never logged
// or shown. GUI thread only; nothing blocks.
class SmtpClient : public QObject
{
    Q_OBJECT

public:
    struct Config
    {
        QString host;
        qint32 port = 465;
        QString user;     // empty: no authentication
        QString password; // in clear
        QString from;     // MAIL FROM and the From header
        bool useTls = true;
    };

    // Test seams; the program uses the defaults.
    struct Options
    {
        int stepTimeoutMs = 30000;    // no progress for this long ends the attempt
        qint32 implicitTlsPort = 465; // the port that means TLS from the first byte
        Clock clock = systemClock();  // the Date header
    };

    explicit SmtpClient(QObject *parent = nullptr);
    SmtpClient(const Options &options, QObject *parent = nullptr);
    ~SmtpClient() override;

    // Starts one delivery; a delivery still running ends first with its own finished().
    void send(const SmtpClient::Config &config, const QString &to, const QString &subject,
              const QString &body);

signals:
    // ok with "Notification sent.", or not ok with the reason (translated, the server's reply
    // line or the socket's error text).
    void finished(bool ok, const QString &message);

private slots:
    void onConnected();
    void onReadyRead();
    void onErrored();
    void onTimeout();

private:
    void write(const QByteArray &bytes);
    void fail(const QString &message);
    void succeed();

    Options m_options;
    QSslSocket *m_socket = nullptr; // child
    QTimer *m_timer = nullptr;      // child
    std::unique_ptr<SmtpSession> m_session;
    QByteArray m_afterTls; // command that goes out once STARTTLS has encrypted the connection
    bool m_done = true;
    quint64 m_generation = 0; // tells a deferred outcome which send() it belongs to
};

// The protocol of one delivery without any I/O: fed what the server sends, it says what to
// write next. SmtpClient drives it; tests drive it directly.
class SmtpSession
{
public:
    enum class State {
        Greeting,
        Ehlo,
        StartTls,
        EhloTls,
        AuthLogin,
        AuthUser,
        AuthPass,
        MailFrom,
        RcptTo,
        Data,
        Message,
        Quit,
        Done
    };

    struct Step
    {
        enum class Kind { Write, StartTls, Succeed, Fail };
        Kind kind = Kind::Write;
        // Write: the bytes to send, line end included. StartTls: the bytes to send once the
        // connection is encrypted. May carry the password: never log them.
        QByteArray bytes;
        QString message; // Fail: the reason
    };

    explicit SmtpSession(Clock clock = systemClock(), qint32 implicitTlsPort = 465);

    // Starts over in Greeting. Returns the reason when the message cannot be sent at all (no
    // server or recipient, or a line break in the sender, recipient or subject, which would
    // inject commands or headers); empty when the connection may be opened.
    QString begin(const SmtpClient::Config &config, const QString &to, const QString &subject,
                  const QString &body, const QString &localHost);

    // TLS from the first byte.
    bool implicitTls() const;
    const SmtpClient::Config &config() const { return m_config; }

    // Bytes from the server, in any pieces; returns what to do, in order. Nothing follows a
    // StartTls step: bytes that came with it are dropped, as they were not encrypted.
    QList<Step> feed(const QByteArray &bytes, bool encrypted);

    // Ends the delivery; later bytes are ignored.
    void finish() { m_state = State::Done; }
    State state() const { return m_state; }

    // The DATA payload, the final line end excluded.
    QByteArray message() const;

private:
    Step reply(int code, const QString &line, bool encrypted);
    Step command(State next, const QString &line);

    Clock m_clock;
    qint32 m_implicitTlsPort;
    SmtpClient::Config m_config;
    QString m_to;
    QString m_subject;
    QString m_body;
    QString m_localHost;
    State m_state = State::Done;
    QByteArray m_buffer; // bytes not yet split into lines
};
