/*
 * Runs a Python SMTP server as a child process and reads back the mail it stores as files. start()
 * makes a temporary folder, creates a certificate in it, launches the script and learns the port
 * from the line the script prints. Nothing is cached about the mail: messages() parses the folder
 * anew on each call, and waitForMessages() repeats that until enough have arrived. Certificate,
 * log and mail share the folder, so stop() discards them together, and messages must be fetched
 * before it.
 */
#include "smtpfixture.h"

#include "childprocess.h"
#include "files.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <qtestsupport_core.h>

#ifndef CORVELLE_SMTPD_SCRIPT
#error "CORVELLE_SMTPD_SCRIPT must name tests/support/smtpd.py"
#endif

QString SmtpFixture::Message::header(const QString &name) const
{
    // The colon is part of the key, so "To" does not match a "Topic:" line. For "Subject" the key
    // is "subject:", and the line "SUBJECT: Hi" gives "Hi". Only the line with the name is
    // returned; folded continuation lines are not joined to it.
    const QByteArray key = name.toLatin1().toLower() + ':';
    for (const QByteArray &line : data.split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.left(line.size() - 1) : line;
        if (trimmed.isEmpty())
            break; // end of the headers
        if (trimmed.toLower().startsWith(key))
            return QString::fromUtf8(trimmed.mid(key.size()).trimmed());
    }
    return QString();
}

QByteArray SmtpFixture::Message::body() const
{
    // Needs CRLF line ends, while header() also accepts a bare LF. Without the separator the body
    // is empty.
    const int end = data.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : data.mid(end + 4);
}

SmtpFixture::SmtpFixture() = default;

SmtpFixture::~SmtpFixture()
{
    stop();
}

QString SmtpFixture::certificatePath() const
{
    return m_certificate.certificatePath();
}

bool SmtpFixture::start(Tls tls, const QString &user, const QString &password, QString *error)
{
    // Each message is complete before stop() runs, which matters for the log text because stop()
    // deletes the log.
    const auto fail = [this, error](const QString &text) {
        if (error)
            *error = text;
        stop();
        return false;
    };
    stop();
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString d = m_dir->path();

    QString certificateError;
    // Must come before the launch, since the script is given both file paths in every TLS mode,
    // "none" included.
    if (!m_certificate.create(d, &certificateError))
        return fail(certificateError);

    QStringList args{QStringLiteral(CORVELLE_SMTPD_SCRIPT),
                     d + QStringLiteral("/mail"),
                     QStringLiteral("--tls"),
                     tls == Tls::StartTls   ? QStringLiteral("starttls")
                     : tls == Tls::Implicit ? QStringLiteral("implicit")
                                            : QStringLiteral("none"),
                     QStringLiteral("--cert"),
                     certificatePath(),
                     QStringLiteral("--key"),
                     m_certificate.keyPath()};
    if (!user.isEmpty())
        args << QStringLiteral("--auth") << user + QLatin1Char(':') + password;

    const QString log = d + QStringLiteral("/smtpd.log");
    m_server = std::make_unique<QProcess>();
    m_server->setStandardInputFile(QProcess::nullDevice());
    // Only standard error goes to the log. Standard output stays a pipe, because the READY line is
    // read from it below.
    m_server->setStandardErrorFile(log);
    m_server->start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_server->waitForStarted(5000))
        return fail(QStringLiteral("python3 did not start: ") + m_server->errorString());

    QByteArray out;
    const QDeadlineTimer deadline(15000);
    // The line may arrive in pieces, so output is collected until a newline is seen. Waiting in
    // slices of 100 ms lets the loop notice an exited server or the 15 s deadline soon.
    while (!out.contains('\n')) {
        if (m_server->state() != QProcess::Running || deadline.hasExpired())
            return fail(QStringLiteral("smtpd.py not ready: ") + readText(log));
        m_server->waitForReadyRead(100);
        out += m_server->readAllStandardOutput();
    }
    const QList<QByteArray> words = out.left(out.indexOf('\n')).trimmed().split(' ');
    bool ok = false;
    // "READY 40123" gives port 40123. With any other word or word count ok stays false, and
    // toUShort() clears it for text that is no number or is above 65535; port 0 is refused as
    // well.
    m_port = words.size() == 2 && words.at(0) == "READY" ? words.at(1).toUShort(&ok) : 0;
    if (!ok || m_port == 0)
        return fail(QStringLiteral("smtpd.py said: ") + QString::fromLocal8Bit(out));
    return true;
}

void SmtpFixture::stop()
{
    // The server ends before its folder goes. The certificate object is reset because its files
    // are deleted with the folder.
    endChild(m_server.get());
    m_server.reset();
    m_dir.reset();
    m_certificate = TestCertificate();
    m_port = 0;
}

bool SmtpFixture::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

bool SmtpFixture::trustCertificate() const
{
    return m_certificate.trust();
}

QList<SmtpFixture::Message> SmtpFixture::messages() const
{
    QList<Message> result;
    if (!m_dir)
        return result;
    const QDir mail(m_dir->filePath(QStringLiteral("mail")));
    const QStringList files =
        mail.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name); // NNNN: arrival order
    for (const QString &name : files) {
        QFile f(mail.filePath(name));
        // A file that cannot be opened is left out, so the list can be shorter than the number of
        // files.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Message m;
        // The server's trace lines come first, then the data untouched.
        while (f.peek(6) == "X-Peer") {
            // Split at the first colon only, so a value may contain colons itself. An unknown
            // X-Peer line is consumed and ignored.
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const int colon = line.indexOf(QLatin1Char(':'));
            const QString key = line.left(colon);
            const QString value = line.mid(colon + 1).trimmed();
            if (key == QLatin1String("X-Peer-Mail-From"))
                m.mailFrom = value;
            else if (key == QLatin1String("X-Peer-Rcpt-To"))
                m.rcptTo = value.split(QStringLiteral(", "), Qt::SkipEmptyParts);
            else if (key == QLatin1String("X-Peer-TLS"))
                m.tls = value == QLatin1String("yes");
            else if (key == QLatin1String("X-Peer-Auth-User"))
                m.authUser = value;
        }
        // The read position is now behind the trace lines, so this takes just the message.
        m.data = f.readAll();
        result.append(m);
    }
    return result;
}

bool SmtpFixture::waitForMessages(int count, int timeoutMs) const
{
    // qWaitFor() processes events between checks, so a client living in the same thread can go on
    // sending. More messages than count also succeed.
    return QTest::qWaitFor([&] { return messages().size() >= count; }, timeoutMs);
}
