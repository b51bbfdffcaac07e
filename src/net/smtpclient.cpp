/*
 * Delivers one plain-text mail through an SMTP dialogue, split into a protocol state machine and
 * the socket code that drives it. send() primes the session and connects; onReadyRead() passes
 * what arrives to feed(), which cuts it into lines, and reply() turns a final line into a step for
 * onReadyRead() to carry out. Within a delivery the state only moves forward, and an unexpected
 * code ends it. A single-shot timer bounds the waiting. m_done guards the outcome: fail() and
 * succeed() set it before they touch the socket, so late signals change nothing.
 */
#include "smtpclient.h"

#include <QHostInfo>
#include <QLocale>
#include <QSslSocket>
#include <QTimer>

namespace {

// Either character alone counts, since a server may take a lone CR or LF as a line end too.
bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The first three characters as a decimal number, 0 when they are not three digits.
int replyCode(const QString &line)
{
    if (line.size() < 3)
        return 0;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        // Compared with the ASCII digits, as QChar::isDigit() would also accept digits of other
        // scripts, for which the subtraction below gives no digit value.
        const QChar c = line.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        // For "250 OK" the code grows as 2, 25, 250.
        code = code * 10 + (c.unicode() - '0');
    }
    return code;
}

// EHLO needs an argument, so an empty host name is replaced.
QString localHostName()
{
    const QString name = QHostInfo::localHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

} // namespace

// ---- SmtpSession ----

namespace {
// Far above the 512 bytes a reply line may have, so only a broken or hostile peer meets it.
constexpr qsizetype kMaxReplyLine = 64 * 1024;
} // namespace

SmtpSession::SmtpSession(Clock clock, qint32 implicitTlsPort)
    : m_clock(std::move(clock)), m_implicitTlsPort(implicitTlsPort)
{
}

// The fields are stored and the state is set before the checks, so a refused delivery also stands
// in Greeting until finish() is called.
QString SmtpSession::begin(const SmtpClient::Config &config, const QString &to,
                           const QString &subject, const QString &body, const QString &localHost)
{
    m_config = config;
    m_to = to;
    m_subject = subject;
    m_body = body;
    m_localHost = localHost;
    // An unfinished line of an earlier delivery would otherwise be glued to the new server's
    // greeting.
    m_buffer.clear();
    m_state = State::Greeting;
    if (config.host.isEmpty() || to.isEmpty())
        return SmtpClient::tr("SMTP server or recipient address is not configured.");
    if (config.port < 1 || config.port > 65535)
        return SmtpClient::tr("The SMTP port must be between 1 and 65535.");
    // These go into command lines and headers as they are.
    if (hasLineBreak(config.from) || hasLineBreak(to) || hasLineBreak(subject))
        return SmtpClient::tr(
            "The sender, recipient or subject contains a line break; nothing was sent.");
    return QString();
}

// With the default port setting, TLS on 465 gives true; TLS on 587 gives false, and the dialogue
// then asks for STARTTLS. Without useTls even 465 is a plain connection.
bool SmtpSession::implicitTls() const
{
    return m_config.useTls && m_config.port == m_implicitTlsPort;
}

// Takes complete lines out of m_buffer and keeps the rest for the next call: "25" followed by "0
// OK" and CR LF gives one reply with code 250. The list is empty while no reply is complete and
// once the session is Done.
QList<SmtpSession::Step> SmtpSession::feed(const QByteArray &bytes, bool encrypted)
{
    QList<Step> steps;
    if (m_state == State::Done)
        return steps;
    m_buffer += bytes;
    int from = 0;
    for (;;) {
        const int end = m_buffer.indexOf("\r\n", from);
        if (end < 0)
            break;
        // Lines are decoded whole, so a character split between reads survives.
        const QString line = QString::fromUtf8(m_buffer.constData() + from, end - from);
        from = end + 2;
        // Of "250-SIZE" and "250 HELP" only the second reaches reply(); acting on both would send
        // two commands for one reply.
        if (line.size() >= 4 && line.at(3) == QLatin1Char('-'))
            continue; // intermediate line of a multi-line reply
        // A blank line is no reply; failing on it would give the user an empty reason.
        if (line.trimmed().isEmpty())
            continue;
        // A line without three leading digits has code 0, which no state expects; outside Quit it
        // therefore fails with that line as the reason.
        const Step step = reply(replyCode(line), line, encrypted);
        steps.append(step);
        if (step.kind != Step::Kind::Write) {
            m_buffer.clear(); // after STARTTLS's 220, plain bytes must not reach the TLS dialogue
            return steps;
        }
    }
    // Here from is just past the last CR LF, so only the unfinished tail stays.
    m_buffer.remove(0, from);
    // A reply line is at most 512 bytes; a peer that sends no line end must not be able to
    // fill the memory of a program that records around the clock.
    if (m_buffer.size() > kMaxReplyLine) {
        // The size is measured after complete lines were removed, so a long multi-line reply does
        // not count, only a single line without an end.
        m_buffer.clear();
        m_state = State::Done;
        Step step;
        step.kind = Step::Kind::Fail;
        step.message = SmtpClient::tr("The SMTP server sent a reply line that is too long.");
        steps.append(step);
    }
    return steps;
}

// The state is named after the command just sent, so reply() knows which answer it is looking at.
// The kind stays at its default, Write.
SmtpSession::Step SmtpSession::command(State next, const QString &line)
{
    m_state = next;
    Step step;
    step.bytes = line.toUtf8() + "\r\n";
    return step;
}

// Each case checks the answer to the command last sent. A case that breaks out reaches the common
// failure at the end, which gives the server's line as the reason.
SmtpSession::Step SmtpSession::reply(int code, const QString &line, bool encrypted)
{
    const auto failWith = [this](const QString &message) {
        m_state = State::Done;
        Step step;
        step.kind = Step::Kind::Fail;
        step.message = message;
        return step;
    };
    // Shared by both EHLO answers, so that login or sender follow in the same way with and without
    // STARTTLS.
    const auto authOrMail = [this]() {
        if (!m_config.user.isEmpty())
            return command(State::AuthLogin, QStringLiteral("AUTH LOGIN"));
        return command(State::MailFrom, QStringLiteral("MAIL FROM:<%1>").arg(m_config.from));
    };
    const QString ehlo = QStringLiteral("EHLO ") + m_localHost;

    switch (m_state) {
    case State::Greeting:
        if (code == 220)
            return command(State::Ehlo, ehlo);
        break;
    case State::Ehlo:
        if (code == 250) {
            // Comes before authOrMail(), so that on a STARTTLS port neither the login nor the
            // sender goes out before encryption.
            if (m_config.useTls && !implicitTls() && !encrypted)
                return command(State::StartTls, QStringLiteral("STARTTLS"));
            return authOrMail();
        }
        break;
    case State::StartTls:
        if (code == 220) {
            // EHLO is repeated because SMTP starts afresh after the TLS handshake. The kind is
            // changed from Write so that the client holds the bytes back until the connection is
            // encrypted.
            Step step = command(State::EhloTls, ehlo);
            step.kind = Step::Kind::StartTls;
            return step;
        }
        break;
    case State::EhloTls:
        if (code == 250)
            return authOrMail();
        break;
    case State::AuthLogin:
        // AUTH LOGIN prompts with 334 twice, for the user and then for the password. Both go out
        // as Base64, whose output holds no line break whatever the text.
        if (code == 334)
            return command(State::AuthUser, QString::fromLatin1(m_config.user.toUtf8().toBase64()));
        break;
    case State::AuthUser:
        if (code == 334)
            return command(State::AuthPass,
                           QString::fromLatin1(m_config.password.toUtf8().toBase64()));
        break;
    case State::AuthPass:
        if (code == 235)
            return command(State::MailFrom, QStringLiteral("MAIL FROM:<%1>").arg(m_config.from));
        return failWith(SmtpClient::tr("Authentication failed: %1").arg(line));
    case State::MailFrom:
        if (code == 250)
            return command(State::RcptTo, QStringLiteral("RCPT TO:<%1>").arg(m_to));
        break;
    case State::RcptTo:
        // 251 also accepts the recipient: the server will forward the mail.
        if (code == 250 || code == 251)
            return command(State::Data, QStringLiteral("DATA"));
        break;
    case State::Data:
        if (code == 354) {
            // Built without command() because the payload is already UTF-8 bytes. The line end
            // added here completes the lone dot that closes the data.
            m_state = State::Message;
            Step step;
            step.bytes = message() + "\r\n";
            return step;
        }
        break;
    case State::Message:
        if (code == 250)
            return command(State::Quit, QStringLiteral("QUIT"));
        break;
    // The server took the message with the 250 that led here, so whatever it answers to QUIT
    // counts as success.
    case State::Quit: {
        m_state = State::Done;
        Step step;
        step.kind = Step::Kind::Succeed;
        return step;
    }
    case State::Done:
        break;
    }
    return failWith(line);
}

QByteArray SmtpSession::message() const
{
    const QDateTime now = m_clock();
    // The day name is optional in the date form; it is spelled in English whatever the locale.
    const QString date =
        QLocale::c().toString(now, QStringLiteral("ddd, ")) + now.toString(Qt::RFC2822Date);
    QString text;
    text += QStringLiteral("From: %1\r\n").arg(m_config.from);
    text += QStringLiteral("To: %1\r\n").arg(m_to);
    text += QStringLiteral("Subject: %1\r\n").arg(m_subject);
    text += QStringLiteral("Date: %1\r\n").arg(date);
    text += QStringLiteral("MIME-Version: 1.0\r\n");
    text += QStringLiteral("Content-Type: text/plain; charset=UTF-8\r\n");
    // The empty line separates the headers from the body.
    text += QStringLiteral("\r\n");

    // A bare CR is not a line end in SMTP: any CR LF or CR counts as one LF first.
    QString body = m_body;
    // CR LF must go first; replacing CR alone first would turn each CR LF into two line ends.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = body.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        // A body line ".b" goes out as "..b", and the receiver removes the first dot.
        if (lines.at(i).startsWith(QLatin1Char('.')))
            text += QLatin1Char('.'); // transparency: a lone "." would end the data
        text += lines.at(i);
    }
    // Ends the last body line and starts the closing one; the caller adds its line end.
    text += QStringLiteral("\r\n.");
    return text.toUtf8();
}

// ---- SmtpClient ----

SmtpClient::SmtpClient(QObject *parent) : SmtpClient(Options(), parent) {}

SmtpClient::SmtpClient(const Options &options, QObject *parent)
    : QObject(parent), m_options(options), m_socket(new QSslSocket(this)),
      m_timer(new QTimer(this)),
      m_session(std::make_unique<SmtpSession>(options.clock, options.implicitTlsPort))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(m_options.stepTimeoutMs);
    connect(m_timer, &QTimer::timeout, this, &SmtpClient::onTimeout);
    connect(m_socket, &QSslSocket::connected, this, &SmtpClient::onConnected);
    // Shares a slot with connected: under STARTTLS the first signal finds m_afterTls empty and
    // only restarts the timer, the second sends the held EHLO.
    connect(m_socket, &QSslSocket::encrypted, this, &SmtpClient::onConnected);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpClient::onReadyRead);
    connect(m_socket, &QSslSocket::errorOccurred, this, &SmtpClient::onErrored);
}

SmtpClient::~SmtpClient() = default;

void SmtpClient::send(const SmtpClient::Config &config, const QString &to, const QString &subject,
                      const QString &body)
{
    if (!m_done) {
        // The delivery still running gets its own outcome, after this call like every other.
        m_done = true;
        m_session->finish();
        m_timer->stop();
        QMetaObject::invokeMethod(
            this,
            [this, message = tr("Sending was cancelled by a newer message.")] {
                emit finished(false, message);
            },
            Qt::QueuedConnection);
    }
    // m_done is true at this point on either path, so signals raised by the abort are ignored
    // instead of failing the new delivery.
    m_socket->abort();
    m_afterTls.clear();
    m_done = false;
    const quint64 generation = ++m_generation;

    const QString refusal = m_session->begin(config, to, subject, body, localHostName());
    if (!refusal.isEmpty()) {
        // Nothing is opened; the outcome still comes from the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, generation, refusal] {
                // A send() made before this runs has already queued the cancelled outcome for this
                // delivery; failing here as well would end the newer one.
                if (generation == m_generation)
                    fail(refusal);
            },
            Qt::QueuedConnection);
        return;
    }
    // Started before connecting, so that the name lookup and the connection attempt are bounded
    // too.
    m_timer->start();
    if (m_session->implicitTls())
        m_socket->connectToHostEncrypted(config.host, quint16(config.port));
    else
        m_socket->connectToHost(config.host, quint16(config.port));
}

void SmtpClient::onConnected()
{
    if (m_done)
        return;
    m_timer->start();
    if (!m_afterTls.isEmpty() && m_socket->isEncrypted()) {
        const QByteArray bytes = m_afterTls;
        m_afterTls.clear();
        write(bytes);
    }
}

void SmtpClient::onReadyRead()
{
    // Read even when the delivery is over, so that late bytes do not stay in the socket.
    const QByteArray bytes = m_socket->readAll();
    if (m_done)
        return;
    const QList<SmtpSession::Step> steps = m_session->feed(bytes, m_socket->isEncrypted());
    for (const SmtpSession::Step &step : steps) {
        switch (step.kind) {
        case SmtpSession::Step::Kind::Write:
            write(step.bytes);
            break;
        case SmtpSession::Step::Kind::StartTls:
            // Stored before the handshake starts, as onConnected() looks for it once the
            // connection is encrypted.
            m_afterTls = step.bytes;
            m_socket->startClientEncryption();
            break;
        case SmtpSession::Step::Kind::Succeed:
            succeed();
            break;
        case SmtpSession::Step::Kind::Fail:
            fail(step.message);
            break;
        }
        if (m_done)
            return;
    }
}

void SmtpClient::onErrored()
{
    fail(m_socket->errorString());
}

void SmtpClient::onTimeout()
{
    fail(tr("The SMTP server did not respond in time."));
}

// Restarting the timer gives the answer to each command the full step time. Received bytes alone
// do not restart it, so a server that trickles out a reply still runs into the timeout.
void SmtpClient::write(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
    m_timer->start();
}

// The first caller wins. m_done is set before abort(), whose signals could lead back here, and
// finished() is emitted last because its slot may call send(), whose fresh state the other lines
// would undo.
void SmtpClient::fail(const QString &message)
{
    if (m_done)
        return;
    m_done = true;
    m_session->finish();
    m_timer->stop();
    m_afterTls.clear();
    m_socket->abort();
    emit finished(false, message);
}

void SmtpClient::succeed()
{
    if (m_done)
        return;
    m_done = true;
    m_session->finish();
    m_timer->stop();
    // Unlike abort(), this lets bytes still waiting in the socket go out first.
    m_socket->disconnectFromHost();
    emit finished(true, tr("Notification sent."));
}
