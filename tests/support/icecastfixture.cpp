/*
 * Runs an Icecast server and an ffmpeg source feeding its /live mount, both as child processes on
 * the loopback address. start() goes through prepare(), startServer() and startSource() to
 * waitForMount(), which polls the server's status page until a mount is listed. The folder,
 * configuration and port outlive killServer() and killSource(), so restart() brings the stream
 * back at the same address. m_frozen records that the server is suspended, so that waitForMount()
 * gives up instead of polling a process that cannot answer.
 */
#include "icecastfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written into the server's configuration and into the source's URL; the two must match or the
// server turns the source away.
constexpr char kSourcePassword[] = "srcpass";

// Stores the text if the caller wants it and returns false, so a failure can be reported in one
// return statement.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The lowest port the kernel hands out to outgoing connections (Linux's default 32768).
int ephemeralLow()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    // The file holds two numbers separated by white space; "32768 60999" yields 32768. An
    // unreadable file yields 0.
    const int low =
        range.open(QIODevice::ReadOnly)
            ? QString::fromLatin1(range.readAll()).simplified().section(' ', 0, 0).toInt()
            : 0;
    // A limit of 11000 or less, or the 0 of a failed read, falls back to the default. That leaves
    // freePort() at least 1001 ports to draw from: a limit of 11001 still allows 10000 to 11000.
    return low > 11000 ? low : 32768;
}

// A port nothing listens on right now, below the range of outgoing connections' own ports:
// while a test has its server down, a connection of any process could otherwise be given the
// server's port as its local one (or connect to itself there), and the restarted server could
// not listen on it again.
int freePort()
{
    const int high = ephemeralLow() - 1;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // bounded() excludes its upper limit, hence high + 1: with the default range the draw runs
        // from 10000 to 32767.
        const int port = int(QRandomGenerator::global()->bounded(10000, high + 1));
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(quint16(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Binding fails if the port is taken. The socket is closed again at once, so the port is
        // probed but not reserved; start() copes with losing it in between.
        const bool free = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (free)
            return port;
    }
    // 0 is also the value port() reads as "not chosen yet", so its next call tries again.
    return 0;
}

// Returns a connected socket, which the caller must close, or -1. The socket does not block, so an
// unresponsive peer costs at most timeoutMs; it stays non-blocking, and readers have to poll
// before receiving.
int connectTo(int port, int timeoutMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        // EINPROGRESS means the attempt is still under way. Becoming writable shows that it has
        // ended, not that it succeeded; SO_ERROR tells which, for example ECONNREFUSED when
        // nothing listens. errno is tested first, before another call can change it.
        if (errno != EINPROGRESS || ::poll(&p, 1, timeoutMs) != 1 ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Children end with this process, even when a test crashes.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void endProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    // SIGKILL also ends a process suspended by freezeServer(), where SIGTERM would stay pending
    // until it was resumed. Waiting afterwards collects the child before the QProcess is
    // destroyed.
    if (process->state() != QProcess::NotRunning) {
        ::kill(pid_t(process->processId()), SIGKILL);
        process->waitForFinished(5000);
    }
    process.reset();
}

} // namespace

IcecastFixture::IcecastFixture() = default;

IcecastFixture::~IcecastFixture()
{
    stop();
}

int IcecastFixture::port()
{
    // The port is chosen at first use and then kept, so a test can ask for the address before the
    // server runs.
    if (m_port == 0)
        m_port = freePort();
    return m_port;
}

QString IcecastFixture::streamUrl()
{
    return QStringLiteral("http://127.0.0.1:%1/live").arg(port());
}

qint64 IcecastFixture::serverPid() const
{
    // 0 stands for "no process". A server suspended by SIGSTOP still has its process and counts as
    // running.
    return m_server && m_server->state() != QProcess::NotRunning ? m_server->processId() : 0;
}

qint64 IcecastFixture::sourcePid() const
{
    return m_source && m_source->state() != QProcess::NotRunning ? m_source->processId() : 0;
}

bool IcecastFixture::isServerRunning() const
{
    return serverPid() != 0;
}

QString IcecastFixture::sourceLog() const
{
    // Without a folder the file name is empty, open() fails and the result is an empty string. The
    // label is part of the result so that it can follow serverLog() directly in a message.
    QFile f(m_dir ? m_dir->filePath(QStringLiteral("source.log")) : QString());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("; source: ") + QString::fromLocal8Bit(f.readAll().right(2000));
}

QString IcecastFixture::serverLog() const
{
    if (!m_dir)
        return QString();
    QString text;
    // Joins the server's own log with what it printed, which covers a server that fails before it
    // opens its log. Each contributes at most its last 2000 bytes.
    for (const char *name : {"log/error.log", "server.out"}) {
        QFile f(m_dir->filePath(QLatin1String(name)));
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(f.readAll().right(2000));
    }
    return text;
}

bool IcecastFixture::prepare(QString *error)
{
    // An existing folder counts as prepared, so a restart reuses the same configuration and port.
    // start() drops the folder when it needs new ones.
    if (m_dir)
        return true;
    if (QStandardPaths::findExecutable(QStringLiteral("icecast2")).isEmpty())
        return fail(error, QStringLiteral("icecast2 is not installed"));
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(error, QStringLiteral("no temporary folder"));
    const QString logDir = m_dir->filePath(QStringLiteral("log"));
    QDir().mkpath(logDir);
    // The server's user must reach the configuration and own its log folder.
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup);
    // As root the server is run under the icecast2 account, which could not write to a log folder
    // that root owns.
    if (::geteuid() == 0) {
        const passwd *pw = ::getpwnam("icecast2");
        if (!pw)
            return fail(error, QStringLiteral("there is no icecast2 user"));
        if (::chown(QFile::encodeName(logDir).constData(), pw->pw_uid, pw->pw_gid) != 0)
            return fail(error, QStringLiteral("cannot hand the log folder to icecast2"));
    }

    QFile templ(QStringLiteral(CORVELLE_ICECAST_TEMPLATE));
    if (!templ.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("missing ") + templ.fileName());
    QString config = QString::fromUtf8(templ.readAll());
    // port() settles the number here at the latest; startServer(), startSource() and httpGet()
    // then use m_port directly.
    config.replace(QLatin1String("@PORT@"), QString::number(port()));
    config.replace(QLatin1String("@LOGDIR@"), logDir);
    config.replace(QLatin1String("@SOURCE_PASSWORD@"), QLatin1String(kSourcePassword));
    QFile out(m_dir->filePath(QStringLiteral("icecast.xml")));
    if (!out.open(QIODevice::WriteOnly) || out.write(config.toUtf8()) < 0)
        return fail(error, QStringLiteral("cannot write the server configuration"));
    // Closing flushes the text before a server is started on it. The read permission for others
    // lets the icecast2 account open the file.
    out.close();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    return true;
}

bool IcecastFixture::startServer(QString *error)
{
    if (!prepare(error))
        return false;
    // An earlier server has to go first, since it would still hold the port. Its replacement
    // starts unsuspended, so the flag is cleared too.
    endProcess(m_server);
    m_frozen = false;
    const QString config = m_dir->filePath(QStringLiteral("icecast.xml"));
    QString program = QStringLiteral("icecast2");
    QStringList args{QStringLiteral("-c"), config};
    if (::geteuid() == 0) {
        const passwd *pw = ::getpwnam("icecast2");
        if (!pw)
            return fail(error, QStringLiteral("there is no icecast2 user"));
        // setpriv execs the server, so the process id is the server's own. The change of
        // user clears a parent-death signal set before it; setpriv sets it afterwards.
        program = QStringLiteral("setpriv");
        args = QStringList{QStringLiteral("--reuid=%1").arg(pw->pw_uid),
                           QStringLiteral("--regid=%1").arg(pw->pw_gid),
                           QStringLiteral("--init-groups"),
                           QStringLiteral("--pdeathsig"),
                           QStringLiteral("KILL"),
                           QStringLiteral("icecast2")} +
               args;
    }
    m_server = std::make_unique<QProcess>();
    m_server->setChildProcessModifier(dieWithParent);
    m_server->setStandardInputFile(QProcess::nullDevice());
    // Both output channels go to one file. Appending keeps them from overwriting each other and
    // keeps the output of earlier starts.
    m_server->setStandardOutputFile(m_dir->filePath(QStringLiteral("server.out")),
                                    QIODevice::Append);
    m_server->setStandardErrorFile(m_dir->filePath(QStringLiteral("server.out")),
                                   QIODevice::Append);
    m_server->start(program, args);
    if (!m_server->waitForStarted(5000))
        return fail(error, QStringLiteral("icecast2 did not start: ") + m_server->errorString());

    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // waitForStarted() shows that the program was launched, not that it listens; a successful
        // connection shows that the port answers.
        const int fd = connectTo(m_port, 200);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // A server that has exited, for instance because its port was taken, ends the wait at once
        // instead of after 5 seconds.
        if (m_server->state() != QProcess::Running || timer.elapsed() > 5000) {
            const QString log = serverLog();
            endProcess(m_server);
            return fail(error, QStringLiteral("icecast2 is not listening: ") + log);
        }
        QThread::msleep(20); // waiting for an external server to come up, not for test timing
    }
}

void IcecastFixture::killServer()
{
    // The folder, configuration and port stay, so startServer() can bring the server back at the
    // same address.
    endProcess(m_server);
    m_frozen = false;
}

bool IcecastFixture::startSource(QString *error)
{
    // Replaces a running source. The port must already be chosen, since the URL below takes m_port
    // as it is; startServer() sees to that.
    endProcess(m_source);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return fail(error, QStringLiteral("ffmpeg is not installed"));
    m_source = std::make_unique<QProcess>();
    QElapsedTimer started;
    started.start();
    // The time since the clock's reference point, comparable with other QElapsedTimer readings on
    // the same clock. It is taken before the launch, so the source cannot have produced audio
    // earlier.
    m_sourceStartedAt = started.msecsSinceReference();
    m_source->setChildProcessModifier(dieWithParent);
    m_source->setStandardInputFile(QProcess::nullDevice());
    m_source->setStandardOutputFile(QProcess::nullDevice());
    m_source->setStandardErrorFile(m_dir ? m_dir->filePath(QStringLiteral("source.log"))
                                         : QProcess::nullDevice(),
                                   QIODevice::Append);
    // Without pacing, ffmpeg would encode the generated signal as fast as it can. "-re" reads at
    // real time; a pace of 1.5 becomes "-readrate 1.5". Both are input options and have to stand
    // before "-i".
    QStringList pace{QStringLiteral("-re")};
    if (m_pace != 1.0)
        pace = QStringList{QStringLiteral("-readrate"), QString::number(m_pace)};
    m_source->start(ffmpeg, QStringList{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                                        QStringLiteral("-loglevel"), QStringLiteral("error")} +
                                pace +
                                QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"),
                                            QStringLiteral("-i"), m_signal, QStringLiteral("-c:a"),
                                            QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                                            QStringLiteral("128k"), QStringLiteral("-content_type"),
                                            QStringLiteral("audio/mpeg"), QStringLiteral("-f"),
                                            QStringLiteral("mp3"),
                                            QStringLiteral("icecast://source:%1@127.0.0.1:%2/live")
                                                .arg(QLatin1String(kSourcePassword))
                                                .arg(m_port)});
    if (!m_source->waitForStarted(5000))
        return fail(error,
                    QStringLiteral("the ffmpeg source did not start: ") + m_source->errorString());
    return true;
}

void IcecastFixture::setSourceSignal(const QString &graph)
{
    // Takes effect at the next startSource(); a source already running keeps its signal. The same
    // goes for the pace.
    m_signal = graph;
}

void IcecastFixture::setSourcePace(double pace)
{
    m_pace = pace;
}

qint64 IcecastFixture::sourceStartedAt() const
{
    // The stored time outlives the process, so it is reported while the source runs and is 0
    // otherwise.
    return sourcePid() != 0 ? m_sourceStartedAt : 0;
}

void IcecastFixture::killSource()
{
    endProcess(m_source);
}

bool IcecastFixture::start(QString *error)
{
    // Another program may take the chosen port before the server binds it, or answer on it in
    // the server's place (the source is then turned away for good): then pick anew.
    constexpr int kTries = 3;
    for (int tries = 1;; ++tries) {
        // The first two tries give the mount 15 seconds each, the last one 30.
        const bool last = tries == kTries;
        if (!startServer(error)) {
            // No folder after a failed startServer() means that prepare() did not find icecast2,
            // and another port would not help.
            if (last || !m_dir)
                return false;
        } else if (!startSource(error)) {
            // ffmpeg is missing or cannot be launched, which does not depend on the port either.
            return false;
        } else if (waitForMount(last ? 30000 : 15000)) {
            return true;
        } else if (last) {
            return fail(error,
                        QStringLiteral("the mount did not come up: ") + serverLog() + sourceLog());
        }
        killSource();
        killServer();
        // Folder and port go together: with the folder left in place, prepare() would return early
        // and the server would read the old port from its configuration. An address read before
        // start() may therefore be out of date after it.
        m_dir.reset();
        m_port = 0;
    }
}

// Unlike start(), it does not move to another port when the server fails to come up, so clients
// can reconnect to the URL they already have.
bool IcecastFixture::restart(QString *error)
{
    killSource();
    killServer();
    if (!startServer(error) || !startSource(error))
        return false;
    if (!waitForMount())
        return fail(error,
                    QStringLiteral("the mount did not come up: ") + serverLog() + sourceLog());
    return true;
}

void IcecastFixture::stop()
{
    // Both processes keep logs in the folder, so they end before it is removed. m_port is kept,
    // and a later start() tries that port first.
    killSource();
    killServer();
    m_dir.reset();
}

void IcecastFixture::freezeServer()
{
    // The test for 0 matters: kill() with process id 0 would signal the test's own process group.
    // A suspended server keeps its sockets open, so clients see silence rather than a closed
    // connection.
    if (const qint64 pid = serverPid()) {
        ::kill(pid_t(pid), SIGSTOP);
        m_frozen = true;
    }
}

void IcecastFixture::thawServer()
{
    if (const qint64 pid = serverPid()) {
        ::kill(pid_t(pid), SIGCONT);
        m_frozen = false;
    }
}

// Returns the raw reply with its headers, or an empty string when nothing came. Connecting and
// reading each get timeoutMs, so a call can take about twice that.
QString IcecastFixture::httpGet(const QString &path, int timeoutMs) const
{
    const int fd = connectTo(m_port, timeoutMs);
    if (fd < 0)
        return QString();
    // With HTTP/1.0 the server closes the connection after its reply, which ends the loop below.
    // From an endless stream the caller gets what arrived in time.
    const QByteArray request = "GET " + path.toUtf8() + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    QByteArray reply;
    // MSG_NOSIGNAL turns a connection the server has closed into an error; otherwise SIGPIPE could
    // end the test process.
    if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) ==
        ssize_t(request.size())) {
        QElapsedTimer timer;
        timer.start();
        char buf[4096];
        while (timer.elapsed() < timeoutMs) {
            pollfd p{fd, POLLIN, 0};
            // Each wait gets the time that is left: with 1000 ms allowed and 300 ms used, it lasts
            // 700 ms at most.
            if (::poll(&p, 1, int(timeoutMs - timer.elapsed())) != 1)
                break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            reply.append(buf, qsizetype(n));
        }
    }
    ::close(fd);
    // Decoded once at the end, because a multi-byte character may be split between two blocks.
    return QString::fromUtf8(reply);
}

bool IcecastFixture::waitForMount(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // A suspended or ended server cannot list the mount, so there is no point in waiting out
        // the time.
        if (m_frozen || !isServerRunning())
            return false;
        // The status page carries a "listenurl" for a connected source, so finding the key means
        // that a mount is up.
        if (httpGet(QStringLiteral("/status-json.xsl"), 1000)
                .contains(QLatin1String("\"listenurl\"")))
            return true;
        // A source turned away (the server still busy starting, on a loaded machine) ends.
        if (m_source && m_source->state() == QProcess::NotRunning && !startSource(nullptr))
            return false;
        QThread::msleep(50); // waiting for the external source to register, not for test timing
    }
    return false;
}
