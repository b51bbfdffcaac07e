/*
 * Tests SMTP delivery at two levels. The protocol session is fed reply bytes directly, without a
 * socket, and the steps it returns are compared with the expected dialogue. The client is then run
 * over sockets, against a fixture server and against a scripted peer whose replies a test can
 * replace. Client tests record the finished signal, whose argument 0 is success and argument 1 the
 * text, and wait a little longer afterwards to show that no further outcome arrives. A fixed clock
 * and a shared body make the sent message predictable to the byte.
 */
#include "net/smtpclient.h"

#include <QHash>
#include <QHostInfo>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include "smtpfixture.h"

#include <memory>

using Step = SmtpSession::Step;

namespace {

const QString kUser = QStringLiteral("operator");
// The accented letter makes the encoding matter: the login lines must be base64 of the UTF-8
// bytes.
const QString kPassword = QStringLiteral("s3cr\u00e9t pass");

// Builds the greeting expected from this machine's own host name, with localhost when it reports
// none, so the expected command lists hold on any machine.
QString ehloLine()
{
    const QString name = QHostInfo::localHostName();
    return QStringLiteral("EHLO ") + (name.isEmpty() ? QStringLiteral("localhost") : name);
}

// Encodes the way the login lines are expected on the wire, UTF-8 first and then base64:
// "operator" becomes "b3BlcmF0b3I=".
QString base64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The zone is a fixed offset of 3600 seconds, so the Date header reads 05:06:07 +0100 whatever the
// zone of the machine running the test.
QDateTime fixedNow()
{
    return QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7), QTimeZone(3600));
}

// The default step time-out of 5 s is shorter than the 10 s for which the delivery tests wait, so
// a stalled step shows up as the client's own time-out message.
SmtpClient::Options fastOptions(int timeoutMs = 5000)
{
    SmtpClient::Options o;
    o.stepTimeoutMs = timeoutMs;
    o.clock = fixedNow;
    return o;
}

// A body with every transparency case: a leading full stop on the first line, a lone full
// stop (which would end the data), two full stops, and text beyond ASCII.
const QString kBody = QStringLiteral(".first line\nsecond\n.\n..two\nlast \u00e9\u20ac");
// What kBody must look like in transit: a line starting with a full stop gets one more, so "."
// becomes ".." and "..two" becomes "...two", and each LF becomes CR LF. The end of the last line
// is left out here and added by scripted().
const QByteArray kBodyOnWire = QByteArray("..first line\r\nsecond\r\n..\r\n...two\r\nlast ") +
                               QString(QStringLiteral("\u00e9\u20ac")).toUtf8();

// An SMTP peer on a free port that answers each command from a script: replies by command
// word ("GREETING", "EHLO", "AUTH", "<user>", "<pass>", "MAIL", "RCPT", "DATA", "<message>",
// "QUIT"), each reply a list of pieces written at least 20 ms apart so that they reach the
// client in separate reads. An empty list means no answer.
class ScriptedServer : public QObject
{
public:
    // The defaults carry a delivery through to success. A test overwrites single entries before
    // sending, because answer() looks the key up at the moment a line arrives.
    QHash<QString, QList<QByteArray>> replies{
        {QStringLiteral("GREETING"), {"220 scripted ESMTP\r\n"}},
        {QStringLiteral("EHLO"), {"250 scripted\r\n"}},
        {QStringLiteral("AUTH"), {"334 VXNlcm5hbWU6\r\n"}},
        {QStringLiteral("<user>"), {"334 UGFzc3dvcmQ6\r\n"}},
        {QStringLiteral("<pass>"), {"235 2.7.0 Authentication successful\r\n"}},
        {QStringLiteral("MAIL"), {"250 OK\r\n"}},
        {QStringLiteral("RCPT"), {"250 OK\r\n"}},
        {QStringLiteral("DATA"), {"354 End data with <CR><LF>.<CR><LF>\r\n"}},
        {QStringLiteral("<message>"), {"250 OK queued\r\n"}},
        {QStringLiteral("QUIT"), {"221 Bye\r\n"}}};
    QStringList commands; // lines received; the message as "<message>"
    QByteArray message;   // the data as received, final "." line included
    // Counts accepted connections, so a test can show that a refused message did not even connect.
    int connections = 0;
    // Holds the newest connection only, and turns null by itself when the socket is deleted.
    QPointer<QTcpSocket> peer;

    ScriptedServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            peer = m_server.nextPendingConnection();
            ++connections;
            connect(peer, &QTcpSocket::readyRead, this, &ScriptedServer::onReadyRead);
            // In SMTP the server speaks first, so the greeting goes out without waiting for any
            // input.
            answer(QStringLiteral("GREETING"));
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    // Schedules piece i of the reply after 20 * i ms, so four pieces leave at 0, 20, 40 and 60 ms.
    // With an empty list nothing is scheduled and the client is left waiting. The socket is the
    // timer's context object, so pieces still pending when it is deleted are dropped rather than
    // written to a dead pointer.
    void answer(const QString &key)
    {
        const QList<QByteArray> pieces = replies.value(key);
        for (int i = 0; i < pieces.size(); ++i) {
            QTimer::singleShot(20 * i, peer,
                               [p = peer, bytes = pieces.at(i), quit = key == "QUIT",
                                last = i + 1 == pieces.size()] {
                                   p->write(bytes);
                                   p->flush();
                                   // The peer hangs up only after the last piece of the QUIT
                                   // reply; closing earlier would cut that reply short.
                                   if (quit && last)
                                       p->disconnectFromHost();
                               });
        }
    }

    void onReadyRead()
    {
        // Handles whole lines only. An unfinished line stays in the socket's buffer until a later
        // readyRead completes it.
        while (peer && peer->canReadLine()) {
            const QByteArray raw = peer->readLine();
            if (m_inData) {
                message += raw;
                // Only a line consisting of a single full stop ends the message. The body's own
                // lone full stop arrives doubled, as "..", and is collected like any other line.
                if (raw == ".\r\n") {
                    m_inData = false;
                    commands << QStringLiteral("<message>");
                    answer(QStringLiteral("<message>"));
                }
                continue;
            }
            // Drops the CR LF, so that commands can be compared as plain text.
            const QString line = QString::fromUtf8(raw).chopped(2);
            commands << line;
            QString key = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
            // The two lines after AUTH are bare base64 without a command word, so their place in
            // the dialogue gives the key: with 2 lines left it is the user name, with 1 the
            // password.
            if (m_authLines == 2)
                key = QStringLiteral("<user>");
            else if (m_authLines == 1)
                key = QStringLiteral("<pass>");
            if (m_authLines > 0)
                --m_authLines;
            // Set after the decrement above, so the AUTH line itself does not use up one of the
            // two.
            if (key == QLatin1String("AUTH"))
                m_authLines = 2;
            // Only a script that answers with 354 switches to collecting the message. The test
            // looks at the first piece alone, so a split DATA reply must keep the three digits
            // together in it, as "354 g" does.
            if (key == QLatin1String("DATA") && replies.value(key).value(0).startsWith("354"))
                m_inData = true;
            answer(key);
        }
    }

    QTcpServer m_server;
    bool m_inData = false;
    // Login lines still to come: 2 after AUTH, 1 after the user name, otherwise 0.
    int m_authLines = 0;
};

// Settings for an unencrypted delivery to this machine. The password is filled in only together
// with a user name; callers adjust host, port or TLS afterwards.
SmtpClient::Config plainConfig(quint16 port, const QString &user = QString())
{
    SmtpClient::Config c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = port;
    c.useTls = false;
    c.from = QStringLiteral("logger@station.example");
    if (!user.isEmpty()) {
        c.user = user;
        c.password = kPassword;
    }
    return c;
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. The
// scripted peer lives in the test's own thread, so it accepts and answers only while the event
// loop runs, as it does inside spy.wait(), qTest's qWait() and QTRY_COMPARE.
class SmtpClientTest : public QObject
{
    Q_OBJECT

private slots:
    void stateTable_data();
    void stateTable();
    void plainBytesAfterStartTlsDropped();
    void realServer_data();
    void realServer();
    void untrustedCertificate();
    void scripted_data();
    void scripted();
    void timeoutOnce();
    void refusedBeforeConnecting_data();
    void refusedBeforeConnecting();
    void newSendEndsThePrevious();
};

// The protocol alone, against a well-behaved server, for every combination of encryption,
// port and login: which commands go out, and when encryption starts.
void SmtpClientTest::stateTable_data()
{
    QTest::addColumn<bool>("useTls");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("implicitTls");
    // The dialogue in order, with the message reduced to "<message>", a handshake marked "[tls]"
    // and success marked "[done]".
    QTest::addColumn<QStringList>("expected");

    const QString e = ehloLine();
    const QStringList auth{QStringLiteral("AUTH LOGIN"), base64(kUser), base64(kPassword)};
    const QStringList mail{QStringLiteral("MAIL FROM:<a@b.example>"),
                           QStringLiteral("RCPT TO:<c@d.example>"),
                           QStringLiteral("DATA"),
                           QStringLiteral("<message>"),
                           QStringLiteral("QUIT"),
                           QStringLiteral("[done]")};
    // EHLO appears twice, since the session has to greet again once encrypted. The second one
    // comes in the same step as the handshake, hence the joined "[tls]" and EHLO.
    const QStringList startTls{e, QStringLiteral("STARTTLS"), QStringLiteral("[tls]") + e};

    QTest::newRow("STARTTLS on 587 with login")
        << true << 587 << kUser << false << startTls + auth + mail;
    QTest::newRow("STARTTLS on 25 without login")
        << true << 25 << QString() << false << startTls + mail;
    QTest::newRow("TLS on 465 with login")
        << true << 465 << kUser << true << QStringList{e} + auth + mail;
    QTest::newRow("TLS on 465 without login")
        << true << 465 << QString() << true << QStringList{e} + mail;
    // Port 465 means immediate encryption only when TLS is wanted; with TLS off it is expected to
    // behave like any other port.
    QTest::newRow("plain on 465") << false << 465 << QString() << false << QStringList{e} + mail;
    QTest::newRow("plain on 25 with login")
        << false << 25 << kUser << false << QStringList{e} + auth + mail;
}

void SmtpClientTest::stateTable()
{
    QFETCH(bool, useTls);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(bool, implicitTls);
    QFETCH(QStringList, expected);

    SmtpClient::Config c;
    c.host = QStringLiteral("mail.example");
    c.port = port;
    c.useTls = useTls;
    c.user = user;
    // Set in the rows without a user too, which shows that the user name alone decides whether a
    // login is attempted.
    c.password = kPassword;
    c.from = QStringLiteral("a@b.example");
    SmtpSession session(fixedNow);
    // mid(5) strips "EHLO " and leaves the host name that the session puts back into its greeting.
    QVERIFY(
        session
            .begin(c, QStringLiteral("c@d.example"), QStringLiteral("S"), kBody, ehloLine().mid(5))
            .isEmpty());
    QCOMPARE(session.implicitTls(), implicitTls);

    // The reply a conforming server gives to each command.
    const auto replyTo = [](const QString &command) -> QByteArray {
        if (command.startsWith(QLatin1String("EHLO")))
            return "250-server\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n";
        if (command == QLatin1String("STARTTLS"))
            return "220 Ready to start TLS\r\n";
        if (command == QLatin1String("AUTH LOGIN") || command == base64(kUser))
            return "334 x\r\n";
        if (command == base64(kPassword))
            return "235 ok\r\n";
        if (command == QLatin1String("DATA"))
            return "354 go\r\n";
        if (command == QLatin1String("QUIT"))
            return "221 bye\r\n";
        // Covers MAIL, RCPT and the finished message, which the loop below passes in as an empty
        // string.
        return "250 ok\r\n";
    };

    QStringList seen;
    bool encrypted = implicitTls;
    QByteArray incoming = "220 server ESMTP\r\n";
    // The limit of 30 stops a session that never finishes. The longest expected dialogue has 12
    // entries: 3 for STARTTLS, 3 for the login and 6 for the mail.
    while (session.state() != SmtpSession::State::Done && seen.size() < 30) {
        const QList<Step> steps = session.feed(incoming, encrypted);
        QCOMPARE(steps.size(), 1); // one final reply, one step
        const Step &step = steps.first();
        QString line = QString::fromUtf8(step.bytes);
        // The state is read after feed(), so Message means that this step carries the text itself.
        // Only its terminator is checked here, and the content is replaced by a marker.
        if (session.state() == SmtpSession::State::Message) {
            QCOMPARE(step.bytes.right(5), QByteArray("\r\n.\r\n"));
            line = QStringLiteral("<message>");
        } else if (!step.bytes.isEmpty()) {
            QVERIFY(line.endsWith(QLatin1String("\r\n")));
            line.chop(2);
        }
        switch (step.kind) {
        case Step::Kind::Write:
            seen << line;
            break;
        case Step::Kind::StartTls:
            QVERIFY(!encrypted);
            // The next feed() must report the channel as encrypted, as a socket would after its
            // handshake.
            encrypted = true;
            seen << QStringLiteral("[tls]") + line;
            break;
        case Step::Kind::Succeed:
            seen << QStringLiteral("[done]");
            // Continues the while loop, not the switch: there is no command left to answer, and
            // the state is expected to be Done.
            continue;
        case Step::Kind::Fail:
            QFAIL(qPrintable(step.message));
        }
        incoming = replyTo(line == QLatin1String("<message>") ? QString() : line.section(']', -1));
    }
    QCOMPARE(seen, expected);
}

// Whatever arrives with the 220 to STARTTLS was not encrypted: it must not count as the answer
// to the EHLO that follows the handshake.
void SmtpClientTest::plainBytesAfterStartTlsDropped()
{
    SmtpClient::Config c;
    c.host = QStringLiteral("mail.example");
    c.port = 587;
    c.from = QStringLiteral("a@b.example");
    SmtpSession session(fixedNow);
    QVERIFY(session
                .begin(c, QStringLiteral("c@d.example"), QStringLiteral("S"), QString(),
                       QStringLiteral("host"))
                .isEmpty());
    QCOMPARE(session.feed("220 hi\r\n", false).size(), 1);
    // This EHLO reply announces no extensions, and STARTTLS is expected all the same rather than a
    // delivery in the clear.
    QCOMPARE(session.feed("250 ok\r\n", false).first().bytes, QByteArray("STARTTLS\r\n"));
    // Both lines arrive in one read. If the second were kept, it would pass for the reply to the
    // new EHLO.
    const QList<Step> steps = session.feed("220 go ahead\r\n250 injected\r\n", false);
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.first().kind, Step::Kind::StartTls);
    QCOMPARE(steps.first().bytes, QByteArray("EHLO host\r\n"));

    // Exactly one step shows that the buffer was empty. A leftover 250 would bring out MAIL FROM,
    // and the real reply would then bring out RCPT TO as a second step.
    const QList<Step> after = session.feed("250-server\r\n250 ok\r\n", true);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().bytes, QByteArray("MAIL FROM:<a@b.example>\r\n"));
}

// Deliveries to a real server in each mode; what it received is checked byte for byte.
void SmtpClientTest::realServer_data()
{
    QTest::addColumn<SmtpFixture::Tls>("mode");
    // Empty means no login, for the fixture as well as for the client.
    QTest::addColumn<QString>("user");

    QTest::newRow("plain") << SmtpFixture::Tls::None << QString();
    QTest::newRow("STARTTLS") << SmtpFixture::Tls::StartTls << QString();
    QTest::newRow("implicit TLS") << SmtpFixture::Tls::Implicit << QString();
    QTest::newRow("AUTH LOGIN after STARTTLS") << SmtpFixture::Tls::StartTls << kUser;
    QTest::newRow("AUTH LOGIN over implicit TLS") << SmtpFixture::Tls::Implicit << kUser;
    QTest::newRow("AUTH LOGIN plain") << SmtpFixture::Tls::None << kUser;
}

void SmtpClientTest::realServer()
{
    QFETCH(SmtpFixture::Tls, mode);
    QFETCH(QString, user);

    SmtpFixture server;
    QString error;
    QVERIFY2(server.start(mode, user, kPassword, &error), qPrintable(error));
    // Has to come before sending; untrustedCertificate() leaves this call out and expects the
    // delivery to fail.
    QVERIFY(server.trustCertificate());

    SmtpClient::Options options = fastOptions();
    // The fixture does not listen on 465, so the port that calls for immediate TLS is moved to the
    // one it has.
    if (mode == SmtpFixture::Tls::Implicit)
        options.implicitTlsPort = server.port(); // stands for 465
    SmtpClient client(options);
    QSignalSpy spy(&client, &SmtpClient::finished);
    SmtpClient::Config c = plainConfig(server.port(), user);
    c.host = server.host();
    c.useTls = mode != SmtpFixture::Tls::None;
    const QString subject = QStringLiteral("Silence on air \u00e4");
    client.send(c, QStringLiteral("desk@station.example"), subject, kBody);

    QVERIFY(spy.wait(10000));
    // The text is compared before the success flag, so a failing run prints the client's reason
    // instead of a bare false.
    QCOMPARE(spy.first().at(1).toString(), QStringLiteral("Notification sent."));
    QCOMPARE(spy.first().at(0).toBool(), true);
    // The fixture may record the message slightly later than the client reports success, so its
    // list is read only after this wait.
    QVERIFY(server.waitForMessages(1));
    QTest::qWait(100); // the server closing after QUIT must not add an outcome
    QCOMPARE(spy.size(), 1);

    const QList<SmtpFixture::Message> messages = server.messages();
    QCOMPARE(messages.size(), 1);
    const SmtpFixture::Message &m = messages.first();
    QCOMPARE(m.tls, mode != SmtpFixture::Tls::None);
    QCOMPARE(m.authUser, user);
    QCOMPARE(m.mailFrom, c.from);
    QCOMPARE(m.rcptTo, QStringList{QStringLiteral("desk@station.example")});

    // The server undoes the transparency, so it shows the body with CR LF line ends as given.
    const QByteArray headers = "From: logger@station.example\r\n"
                               "To: desk@station.example\r\n"
                               "Subject: " +
                               subject.toUtf8() +
                               "\r\n"
                               "Date: Mon, 04 Mar 2024 05:06:07 +0100\r\n"
                               "MIME-Version: 1.0\r\n"
                               "Content-Type: text/plain; charset=UTF-8\r\n"
                               "\r\n";
    // The body has no line end after its last line, yet one is expected here, because the
    // terminating full stop must stand on a line of its own.
    QCOMPARE(m.data, headers + ".first line\r\nsecond\r\n.\r\n..two\r\nlast " +
                         QString(QStringLiteral("\u00e9\u20ac\r\n")).toUtf8());
}

// Certificates are never overridden: a server the process does not trust gets nothing.
void SmtpClientTest::untrustedCertificate()
{
    SmtpFixture server;
    QString error;
    QVERIFY2(server.start(SmtpFixture::Tls::Implicit, QString(), QString(), &error),
             qPrintable(error));
    SmtpClient::Options options = fastOptions();
    // Makes the client start TLS at once on this port, so the certificate is judged before any
    // SMTP command.
    options.implicitTlsPort = server.port();
    SmtpClient client(options);
    QSignalSpy spy(&client, &SmtpClient::finished);
    SmtpClient::Config c = plainConfig(server.port());
    c.useTls = true;
    client.send(c, QStringLiteral("desk@station.example"), QStringLiteral("S"),
                QStringLiteral("B"));
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QVERIFY(!spy.first().at(1).toString().isEmpty());
    // The exact wording is left open; there must be some reason, and it must not be the success
    // text.
    QVERIFY(spy.first().at(1).toString() != QStringLiteral("Notification sent."));
    QTest::qWait(100);
    QCOMPARE(spy.size(), 1);
    QVERIFY(server.messages().isEmpty());
}

// Odd but legal server behaviour, and refusals, from a scripted peer.
void SmtpClientTest::scripted_data()
{
    using Replies = QHash<QString, QList<QByteArray>>;
    // Only the replies that differ from the defaults of ScriptedServer; an empty set leaves the
    // successful dialogue as it is.
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("commands");

    const QStringList auth{QStringLiteral("AUTH LOGIN"), base64(kUser), base64(kPassword)};
    // The dialogue up to the recipient, which is where a refused RCPT must stop; full continues it
    // to QUIT.
    const QStringList head{ehloLine(), QStringLiteral("MAIL FROM:<logger@station.example>"),
                           QStringLiteral("RCPT TO:<desk@station.example>")};
    const QStringList full = head + QStringList{QStringLiteral("DATA"), QStringLiteral("<message>"),
                                                QStringLiteral("QUIT")};
    const QString sent = QStringLiteral("Notification sent.");

    // "250-" marks a line with more to follow and "250 " the last one, so these five lines are one
    // reply and must bring out a single MAIL FROM.
    QTest::newRow("multi-line EHLO answered once")
        << Replies{{QStringLiteral("EHLO"),
                    {"250-scripted greets you\r\n250-SIZE 1000000\r\n250-8BITMIME\r\n250-AUTH "
                     "LOGIN\r\n250 HELP\r\n"}}}
        << QString() << true << sent << full;
    // The cuts fall inside the code, between the code and its hyphen, and between CR and LF, so a
    // reply can be judged only once its line is complete.
    QTest::newRow("split replies")
        << Replies{{QStringLiteral("GREETING"), {"2", "20 scripted", " ESMTP\r", "\n"}},
                   {QStringLiteral("EHLO"),
                    {"250-scr", "ipted\r\n250", "-SIZE 10\r\n2", "50 OK\r\n"}},
                   {QStringLiteral("MAIL"), {"250", "\r\n"}},
                   {QStringLiteral("DATA"), {"354 g", "o\r\n"}},
                   {QStringLiteral("<message>"), {"250 OK", " queued\r\n"}}}
        << QString() << true << sent << full;
    QTest::newRow("blank lines between replies skipped")
        << Replies{{QStringLiteral("GREETING"), {"\r\n \t\r\n220 scripted ESMTP\r\n"}},
                   {QStringLiteral("RCPT"), {"\r\n250 OK\r\n"}}}
        << QString() << true << sent << full;
    QTest::newRow("251 accepted") << Replies{{QStringLiteral("RCPT"),
                                              {"251 User not local; will forward\r\n"}}}
                                  << QString() << true << sent << full;
    QTest::newRow("550 to RCPT TO")
        << Replies{{QStringLiteral("RCPT"), {"550 5.1.1 <desk@station.example>: no such user\r\n"}}}
        << QString() << false << QStringLiteral("550 5.1.1 <desk@station.example>: no such user")
        << head;
    // The two bytes of one UTF-8 character arrive in separate reads. Decoding each read by itself
    // would garble it, so the bytes have to be joined first.
    QTest::newRow("550 split inside a character")
        << Replies{{QStringLiteral("RCPT"), {"550 Empf\xc3", "\xa4nger unbekannt\r\n"}}}
        << QString() << false << QStringLiteral("550 Empf\u00e4nger unbekannt") << head;
    // full.mid(1) leaves out the EHLO, which is put in front of the login instead.
    QTest::newRow("login accepted")
        << Replies{} << kUser << true << sent << QStringList{ehloLine()} + auth + full.mid(1);
    // The dialogue ends with the password line: after a rejected login neither MAIL nor QUIT is
    // expected.
    QTest::newRow("login rejected")
        << Replies{{QStringLiteral("<pass>"), {"535 5.7.8 Authentication credentials invalid\r\n"}}}
        << kUser << false
        << QStringLiteral("Authentication failed: 535 5.7.8 Authentication credentials invalid")
        << QStringList{ehloLine()} + auth;
    QTest::newRow("greeting refused")
        << Replies{{QStringLiteral("GREETING"), {"554 No service\r\n"}}} << QString() << false
        << QStringLiteral("554 No service") << QStringList();
    // 102400 bytes without a line end. The client has to give up by itself, since waiting for the
    // end of the line would let its buffer grow without limit.
    QTest::newRow("endless reply line")
        << Replies{{QStringLiteral("GREETING"), {QByteArray(100 * 1024, 'x')}}} << QString()
        << false << QStringLiteral("The SMTP server sent a reply line that is too long.")
        << QStringList();
    // The first five entries, which is everything but QUIT.
    QTest::newRow("data not accepted")
        << Replies{{QStringLiteral("<message>"), {"552 Too much mail data\r\n"}}} << QString()
        << false << QStringLiteral("552 Too much mail data") << full.mid(0, 5);
}

void SmtpClientTest::scripted()
{
    using Replies = QHash<QString, QList<QByteArray>>;
    QFETCH(Replies, replies);
    QFETCH(QString, user);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QStringList, commands);

    ScriptedServer server;
    for (auto it = replies.cbegin(); it != replies.cend(); ++it)
        server.replies.insert(it.key(), it.value());
    SmtpClient client(fastOptions());
    QSignalSpy spy(&client, &SmtpClient::finished);
    client.send(plainConfig(server.port(), user), QStringLiteral("desk@station.example"),
                QStringLiteral("Subject"), kBody);
    QVERIFY(spy.wait(10000));
    QTest::qWait(100); // nothing more may follow
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(0).toBool(), ok);
    QCOMPARE(server.commands, commands);
    // Rows refused earlier transfer no message. The comparison is with the end of the data because
    // the headers come before the body.
    if (commands.contains(QStringLiteral("<message>")))
        QVERIFY(server.message.endsWith(kBodyOnWire + "\r\n.\r\n"));
    // The password goes to the server, never into the outcome.
    QVERIFY(!message.contains(kPassword));
    // The encoded form is checked as well, since base64 hides nothing. The text was found equal to
    // the client's own further up.
    QVERIFY(!message.contains(base64(kPassword)));
}

// A server that greets and then says nothing: one time-out, and nothing after it, not even
// when the socket reports an error afterwards.
void SmtpClientTest::timeoutOnce()
{
    ScriptedServer server;
    // An empty list makes answer() schedule nothing, so the connection stays open and silent after
    // the greeting.
    server.replies.insert(QStringLiteral("EHLO"), {});
    SmtpClient client(fastOptions(300));
    QSignalSpy spy(&client, &SmtpClient::finished);
    client.send(plainConfig(server.port()), QStringLiteral("desk@station.example"),
                QStringLiteral("S"), QStringLiteral("B"));
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(),
             QStringLiteral("The SMTP server did not respond in time."));
    QCOMPARE(server.commands, QStringList{ehloLine()});

    // The socket is looked up among the client's children so that a late error can be raised by
    // hand, after the outcome has been reported.
    QSslSocket *socket = client.findChild<QSslSocket *>();
    QVERIFY(socket);
    emit socket->errorOccurred(QAbstractSocket::RemoteHostClosedError);
    if (server.peer)
        server.peer->close();
    QTest::qWait(400); // longer than the step time-out: no second time-out either
    QCOMPARE(spy.size(), 1);
}

// Line breaks in what goes into commands and headers, or nothing to send to: refused without
// even connecting, and the outcome still comes from the event loop.
void SmtpClientTest::refusedBeforeConnecting_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("port"); // -1: the scripted server's

    const QString injected =
        QStringLiteral("The sender, recipient or subject contains a line break; nothing was sent.");
    const QString unset = QStringLiteral("SMTP server or recipient address is not configured.");
    const QString to = QStringLiteral("desk@station.example");
    const QString from = QStringLiteral("logger@station.example");
    const QString h = QStringLiteral("127.0.0.1");
    // The address closes its own bracket and goes on with a second command. Sent as it stands, it
    // would reach the server as two RCPT TO lines.
    QTest::newRow("CR LF in recipient")
        << h << from << QStringLiteral("desk@station.example>\r\nRCPT TO:<other@x.example")
        << QStringLiteral("S") << injected << -1;
    QTest::newRow("LF in sender") << h << QStringLiteral("a@b.example>\nRCPT TO:<spam@x.example")
                                  << to << QStringLiteral("S") << injected << -1;
    // A lone CR or a lone LF must be refused just like the pair, because some servers end a line
    // at either.
    QTest::newRow("CR in subject")
        << h << from << to << QStringLiteral("Alert\rBcc: all@x.example") << injected << -1;
    QTest::newRow("LF in subject")
        << h << from << to << QStringLiteral("Alert\n\nfake body") << injected << -1;
    QTest::newRow("no recipient") << h << from << QString() << QStringLiteral("S") << unset << -1;
    QTest::newRow("no server") << QString() << from << to << QStringLiteral("S") << unset << -1;
    // A port that does not fit in 16 bits would wrap round to another one.
    const QString badPort = QStringLiteral("The SMTP port must be between 1 and 65535.");
    QTest::newRow("port 0") << h << from << to << QStringLiteral("S") << badPort << 0;
    // Cut down to 16 bits, 65561 - 65536 = 25, so the message would go to the ordinary SMTP port
    // instead of being refused.
    QTest::newRow("port 65561") << h << from << to << QStringLiteral("S") << badPort << 65561;
}

void SmtpClientTest::refusedBeforeConnecting()
{
    QFETCH(QString, host);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, message);
    QFETCH(int, port);

    ScriptedServer server;
    SmtpClient client(fastOptions());
    QSignalSpy spy(&client, &SmtpClient::finished);
    // Starts from the port of a listening server, so that in the rows keeping this address a
    // wrongly made connection would be counted.
    SmtpClient::Config c = plainConfig(server.port());
    c.host = host;
    c.from = from;
    if (port >= 0)
        c.port = port;
    client.send(c, to, subject, QStringLiteral("B"));
    QCOMPARE(spy.size(), 0); // not from inside send()
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), message);
    QTest::qWait(100);
    QCOMPARE(spy.size(), 1);
    // Checked after the extra 100 ms, which give a stray connection time to show up.
    QCOMPARE(server.connections, 0);
}

// One outcome per send: a delivery still waiting ends when the next one starts.
void SmtpClientTest::newSendEndsThePrevious()
{
    ScriptedServer silent;
    // This server accepts the connection but never greets, which keeps the first delivery waiting.
    silent.replies.insert(QStringLiteral("GREETING"), {});
    ScriptedServer good;
    SmtpClient client(fastOptions());
    QSignalSpy spy(&client, &SmtpClient::finished);
    client.send(plainConfig(silent.port()), QStringLiteral("desk@station.example"),
                QStringLiteral("S"), QStringLiteral("B"));
    // Waits until the first delivery is really connected, so that the second send interrupts one
    // under way.
    QTRY_COMPARE(silent.connections, 1);
    client.send(plainConfig(good.port()), QStringLiteral("desk@station.example"),
                QStringLiteral("S"), QStringLiteral("B"));
    QCOMPARE(spy.size(), 0); // not from inside send()
    // Both outcomes arrive through the event loop, the cancelled delivery first and the new one
    // after it.
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).toString(),
             QStringLiteral("Sending was cancelled by a newer message."));
    QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("Notification sent."));
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QTest::qWait(100);
    QCOMPARE(spy.size(), 2);
}

// Runs the tests under a QCoreApplication, which gives sockets and timers their event loop without
// needing a display.
QTEST_GUILESS_MAIN(SmtpClientTest)
#include "tst_smtpclient.moc"
