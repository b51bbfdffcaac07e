/*
 * Runs a Python server script as a child process and exchanges data with it through files in a
 * temporary folder. start() makes the folder and the certificate, launches the script with both
 * and learns the two ports from the first line it prints. Routes then go out as routes.json, and
 * the requests received come back from requests.jsonl, parsed afresh by each requests() call.
 * stop() returns the fixture to its unstarted state, and start() calls it first.
 */
#include "httpsfixture.h"

#include "childprocess.h"
#include "files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#ifndef CORVELLE_HTTPSD_SCRIPT
#error "CORVELLE_HTTPSD_SCRIPT must name tests/support/httpsd.py"
#endif

HttpsFixture::HttpsFixture() = default;

HttpsFixture::~HttpsFixture()
{
    stop();
}

QString HttpsFixture::certificatePath() const
{
    return m_certificate.certificatePath();
}

bool HttpsFixture::start(QString *error)
{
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
    if (!m_certificate.create(d, &certificateError))
        return fail(certificateError);

    const QString log = d + QStringLiteral("/httpsd.log");
    m_server = std::make_unique<QProcess>();
    m_server->setStandardInputFile(QProcess::nullDevice());
    m_server->setStandardErrorFile(log);
    m_server->start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(CORVELLE_HTTPSD_SCRIPT), d, certificatePath(), m_certificate.keyPath()});
    if (!m_server->waitForStarted(5000))
        return fail(QStringLiteral("python3 did not start: ") + m_server->errorString());

    QByteArray out;
    const QDeadlineTimer deadline(15000);
    // The ready line may arrive in pieces. Waiting in steps of 100 ms notices a script that exits
    // early instead of sitting out the 15 seconds.
    while (!out.contains('\n')) {
        // The log is read while the argument is built, before fail() calls stop() and so removes
        // the folder the log lies in.
        if (m_server->state() != QProcess::Running || deadline.hasExpired())
            return fail(QStringLiteral("httpsd.py not ready: ") + readText(log));
        m_server->waitForReadyRead(100);
        out += m_server->readAllStandardOutput();
    }
    // The line must hold three words: "READY 40001 40002" gives m_port 40001 and m_plainPort
    // 40002. Another word count, a number beyond 16 bits such as 70000, or a port of 0 counts as
    // failure.
    const QList<QByteArray> words = out.left(out.indexOf('\n')).trimmed().split(' ');
    bool ok = words.size() == 3 && words.at(0) == "READY";
    bool plainOk = false;
    m_port = ok ? words.at(1).toUShort(&ok) : 0;
    m_plainPort = ok ? words.at(2).toUShort(&plainOk) : 0;
    if (!ok || !plainOk || m_port == 0 || m_plainPort == 0)
        return fail(QStringLiteral("httpsd.py said: ") + QString::fromLocal8Bit(out));
    return true;
}

void HttpsFixture::stop()
{
    // The process ends before its folder is removed, since it reads and writes files there.
    endChild(m_server.get());
    m_server.reset();
    m_dir.reset();
    m_certificate = TestCertificate();
    m_routes = QJsonObject();
    m_port = 0;
    m_plainPort = 0;
}

bool HttpsFixture::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

QUrl HttpsFixture::url(const QString &pathAndQuery) const
{
    // The path goes in last: a "%20" in it would be taken for a place marker if another arg()
    // followed.
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

QUrl HttpsFixture::plainUrl(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_plainPort).arg(pathAndQuery));
}

bool HttpsFixture::trustCertificate() const
{
    return m_certificate.trust();
}

void HttpsFixture::serve(const QString &path, const QByteArray &body, int status,
                         const QByteArray &contentType)
{
    // The body travels as a JSON string, so it has to be UTF-8 text; other bytes would not arrive
    // unchanged.
    setRoute(path, {{QStringLiteral("kind"), QStringLiteral("body")},
                    {QStringLiteral("status"), status},
                    {QStringLiteral("type"), QString::fromLatin1(contentType)},
                    {QStringLiteral("body"), QString::fromUtf8(body)}});
}

void HttpsFixture::redirect(const QString &path, const QUrl &target, int status)
{
    setRoute(path, {{QStringLiteral("kind"), QStringLiteral("redirect")},
                    {QStringLiteral("status"), status},
                    {QStringLiteral("location"), target.toString(QUrl::FullyEncoded)}});
}

void HttpsFixture::hang(const QString &path)
{
    setRoute(path, {{QStringLiteral("kind"), QStringLiteral("hang")}});
}

void HttpsFixture::stream(const QString &path)
{
    setRoute(path, {{QStringLiteral("kind"), QStringLiteral("stream")}});
}

void HttpsFixture::setRoute(const QString &path, const QJsonObject &route)
{
    // Without a started server there is no folder, and the route is dropped silently. Set routes
    // after start().
    if (!m_dir)
        return;
    // A path has one route: hang() after serve() on the same path replaces the body.
    m_routes.insert(path, route);
    // Whole files only: the server reads the routes at every request.
    QSaveFile f(m_dir->filePath(QStringLiteral("routes.json")));
    if (f.open(QIODevice::WriteOnly)) {
        // QSaveFile writes beside the target and commit() renames it into place, so the server
        // finds either the old set or the new one.
        f.write(QJsonDocument(m_routes).toJson(QJsonDocument::Compact));
        f.commit();
    }
}

// Reads from the start of the file each time, so a line skipped as unfinished turns up in a later
// call. The list is empty before start() and while no request file exists.
QList<HttpsFixture::Request> HttpsFixture::requests() const
{
    QList<Request> result;
    if (!m_dir)
        return result;
    QFile f(m_dir->filePath(QStringLiteral("requests.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return result;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.endsWith('\n'))
            break; // still being written
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        Request r;
        r.scheme = o.value(QLatin1String("scheme")).toString();
        r.path = o.value(QLatin1String("path")).toString();
        r.query = o.value(QLatin1String("query")).toString();
        r.userAgent = o.value(QLatin1String("userAgent")).toString();
        const QJsonArray items = o.value(QLatin1String("items")).toArray();
        // Pairs in an array keep order and repeated names, so "a=1&a=2" gives two entries.
        for (const QJsonValue &item : items) {
            const QJsonArray pair = item.toArray();
            r.queryItems.append({pair.at(0).toString(), pair.at(1).toString()});
        }
        result.append(r);
    }
    return result;
}
