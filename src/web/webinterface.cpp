/*
 * Serves the station's web interface: apply turns the settings into a listening WebHttpServer,
 * whose requests arrive in handle and are sorted by route. route checks sizes, lets the sign-in
 * resources through, authenticates, checks the CSRF token of cookie POSTs and picks the method
 * that builds a WebReply. Methods that use the responder themselves set answered, so that handle
 * does not reply twice. Station signals keep the levels, lamps, log lines and day records current
 * for the JSON methods. Archive checks and clip exports are started by one request and polled by
 * later ones.
 */
#include "web/webinterface.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QHttpHeaders>
#endif

#include <algorithm>

#include "app/appsettings.h"
#include "app/operatorlog.h"
#include "archive/daytimeline.h"
#include "buildconfig.h"
#include "recording/recorder.h"
#include "station/station.h"
#include "web/byterange.h"
#include "web/filepump.h"
#include "web/levelstream.h"
#include "web/webhttpserver.h"
#include "web/webpassword.h"
#include "web/webreply.h"
#if __has_include("web/webtexts.h")
#include "web/webtexts.h"
#define CORVELLE_HAS_WEBTEXTS 1
#endif

namespace {

const QByteArray kCookie = "corvelle_session";
// How long an overload keeps its lamp lit.
constexpr qint64 kOverloadLampMs = 3000;

bool isLoopback(const QHostAddress &address)
{
    return address.isLoopback();
}

QHostAddress addressOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    if (t == QLatin1String("*"))
        return QHostAddress(QHostAddress::Any);
    return QHostAddress(t);
}

// Finds the session token in a header such as "a=1; corvelle_session=abc": the second part is
// trimmed, matches the name with its equals sign, and mid(17) returns abc. Comparing the equals
// sign too keeps a longer name with the same beginning from matching. The first match wins, and no
// match gives an empty token.
QByteArray cookieToken(const QHttpServerRequest &request)
{
    const QByteArray header = webhttp::headerValue(request, "Cookie");
    for (const QByteArray &part : header.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.startsWith(kCookie + '='))
            return p.mid(kCookie.size() + 1);
    }
    return QByteArray();
}

QString scheduleTime(int hour)
{
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

bool isPost(const QHttpServerRequest &request)
{
    return request.method() == QHttpServerRequest::Method::Post;
}

// HEAD is not served: nothing here needs it, and a body must then never follow the headers.
bool isGet(const QHttpServerRequest &request)
{
    return request.method() == QHttpServerRequest::Method::Get;
}

WebReply notAllowed(const QByteArray &allow)
{
    return WebReply::error(405, "method not allowed").header("Allow", allow);
}

// The suffix after the last dot decides, in lower case, so LOGO.SVG becomes image/svg+xml. A new
// kind of page resource needs its suffix here, or it goes out as application/octet-stream.
QByteArray contentTypeOf(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("html"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("css"))
        return "text/css; charset=utf-8";
    if (suffix == QLatin1String("js"))
        return "text/javascript; charset=utf-8";
    if (suffix == QLatin1String("svg"))
        return "image/svg+xml";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("json"))
        return "application/json";
    if (suffix == QLatin1String("woff2"))
        return "font/woff2";
    return "application/octet-stream";
}

QJsonObject verifyProgressJson(const VerifyProgress &p)
{
    return {{QStringLiteral("filesDone"), p.filesDone},
            {QStringLiteral("filesTotal"), p.filesTotal},
            {QStringLiteral("bytesDone"), p.bytesDone},
            {QStringLiteral("bytesTotal"), p.bytesTotal}};
}

// Four 32-bit words from the system's random source make 16 bytes, written as 32 lower-case hex
// digits. isExportId expects this form, so the two have to change together.
QString randomId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

bool isExportId(const QString &id)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(id).hasMatch();
}

} // namespace

// Who a request comes from.
struct WebInterface::Auth
{
    bool signedIn = false;
    bool basic = false;   // by an Authorization header, not a cookie
    bool refused = false; // the address is shut out for now
    // Filled together with refused; route rounds it up to seconds for Retry-After.
    qint64 retryAfterMs = 0;
    // Not owned. Null when the client signed in by Basic or not at all.
    const WebSessions::Session *session = nullptr;
};

WebInterface::WebInterface(Station &station, QObject *parent)
    : WebInterface(station, Options(), parent)
{
}

// m_sessions and m_limiter are built from m_options, because options has already been moved from
// by then. m_options therefore has to be initialised before them.
WebInterface::WebInterface(Station &station, Options options, QObject *parent)
    : QObject(parent), m_station(station), m_options(std::move(options)),
      m_sessions(m_options.sessions), m_limiter(m_options.signIn)
{
    // now() calls the clock unchecked, so an empty one is replaced before a signal or request can
    // need it.
    if (!m_options.clock)
        m_options.clock = m_station.clock();
    if (m_options.stationName.isEmpty())
        m_options.stationName = QCoreApplication::applicationName();

    // log and fail emit these station signals too, so the interface's own messages come back
    // through the connections and enter m_log in the same way as the station's.
    connect(&m_station, &Station::logMessage, this, [this](const QString &text) {
        remember(OperatorLog::formatLine(now(), OperatorLog::Level::Info, text));
    });
    connect(&m_station, &Station::errorOccurred, this, [this](const QString &text) {
        remember(OperatorLog::formatLine(now(), OperatorLog::Level::Error, text));
    });
    connect(&m_station, &Station::channelLevels, this, [this](double left, double right) {
        m_left = left;
        m_right = right;
    });
    // rebuildDays takes the open file from the recorder, so it runs again when a file begins and
    // when recording starts or ends.
    connect(&m_station, &Station::fileStarted, this, &WebInterface::rebuildDays);
    connect(&m_station, &Station::recordingChanged, this, [this](bool on) {
        rebuildDays();
        if (!on) {
            // Without this reset, the last levels and a lit silence lamp would carry over into the
            // next recording until new signals arrive.
            m_left = m_right = -120.0;
            m_silence = false;
        }
    });
    connect(&m_station, &Station::silenceDetected, this, [this] { m_silence = true; });
    connect(&m_station, &Station::audioRestored, this, [this] { m_silence = false; });
    // Keeping the time is enough: status compares it with kOverloadLampMs, so no timer has to
    // switch the lamp off.
    connect(&m_station, &Station::overloadDetected, this, [this] { m_lastOverload = now(); });
    connect(&m_station, &Station::triggerStateChanged, this, [this](bool on) { m_trigger = on; });

    LevelStream::Options levelOptions;
    levelOptions.intervalMs = m_options.levelIntervalMs;
    // The stream pulls its values through this callback, from the levels cached by the signal
    // above. Without a running recording it reports -120 on both sides and 0 seconds. Elapsed time
    // is cut to whole seconds, so 1999 ms is 1.
    m_levels = std::make_unique<LevelStream>(
        [this] {
            LevelStream::Snapshot s;
            const Recorder *recorder = m_station.recorder();
            s.recording = recorder && recorder->isRecording();
            s.left = s.recording ? m_left : -120.0;
            s.right = s.recording ? m_right : -120.0;
            s.elapsedSeconds = s.recording ? recorder->elapsedMs() / 1000 : 0;
            return s;
        },
        levelOptions);

    if (ArchiveIndex *index = m_station.index())
        connect(index, &ArchiveIndex::changed, this, &WebInterface::rebuildDays);
    // The signals report later changes, so the records that exist already are read once here.
    rebuildDays();

    // Sets the interval to 5 minutes without starting the timer: startExport starts it, and
    // sweepExports stops it once no export is left.
    m_exportSweep.setInterval(5 * 60 * 1000);
    connect(&m_exportSweep, &QTimer::timeout, this, &WebInterface::sweepExports);
}

WebInterface::~WebInterface()
{
    // The followers' responders go before the server that owns their sockets.
    m_levels->clear();
    m_server.reset();
    // Runners wait for their threads before their folders go.
    m_verifier.reset();
    m_exports.clear();
}

QDateTime WebInterface::now() const
{
    return m_options.clock();
}

void WebInterface::log(const QString &text)
{
    emit m_station.logMessage(text);
}

// Used where apply gives up and returns false. The warning about missing HTTPS is emitted directly
// instead, so m_error stays empty while the server runs.
void WebInterface::fail(const QString &text)
{
    m_error = text;
    emit m_station.errorOccurred(text);
}

// Stores a line without its trailing newlines and drops lines from the front until logLines are
// left. With a limit of 200, the 201st line pushes out the first.
void WebInterface::remember(const QString &line)
{
    QString l = line;
    while (l.endsWith(QLatin1Char('\n')))
        l.chop(1);
    m_log.push_back(l);
    while (int(m_log.size()) > m_options.logLines)
        m_log.pop_front();
}

QStringList WebInterface::logLines() const
{
    return QStringList(m_log.begin(), m_log.end());
}

int WebInterface::levelFollowers() const
{
    return m_levels->followers();
}

// Renews m_dayRecords and the index m_days built from it. timeline reads the list and audio looks
// up ids in the index, so both have to be rebuilt together. Without an archive index the list
// starts empty but can still gain the file being recorded.
void WebInterface::rebuildDays()
{
    m_dayRecords.clear();
    if (ArchiveIndex *index = m_station.index())
        m_dayRecords = index->records();
    // The catalogue lists a file once it is closed; the day's timeline shows it while it grows.
    if (const Recorder *recorder = m_station.recorder()) {
        // Comparing file names keeps the file from appearing twice once the archive index lists
        // it.
        const RecordInfo current = recorder->currentRecord();
        const bool listed =
            std::any_of(m_dayRecords.cbegin(), m_dayRecords.cend(),
                        [&](const RecordInfo &r) { return r.fileName == current.fileName; });
        if (!current.path.isEmpty() && current.start.isValid() && !listed)
            m_dayRecords.append(current);
    }
    m_days.rebuild(m_dayRecords, now());
}

bool WebInterface::isListening() const
{
    return m_server && m_server->port() != 0;
}

quint16 WebInterface::serverPort() const
{
    return m_server ? m_server->port() : 0;
}

QUrl WebInterface::url() const
{
    if (!isListening())
        return QUrl();
    QUrl u;
    u.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    QHostAddress host = m_listening.address;
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4)
        host = QHostAddress(QHostAddress::LocalHost);
    else if (host == QHostAddress::AnyIPv6)
        host = QHostAddress(QHostAddress::LocalHostIPv6);
    u.setHost(host.toString());
    u.setPort(serverPort());
    u.setPath(QStringLiteral("/"));
    return u;
}

// Ends the server but leaves running checks and exports alone. The level followers go first
// because their responders use the server's sockets. Without a server it returns silently, so
// apply can call it on its error paths without adding a log line.
void WebInterface::stop()
{
    if (!m_server)
        return;
    m_levels->clear();
    m_server.reset();
    m_listening = Listening();
    log(tr("Web interface stopped."));
}

// Brings the server in line with the settings and may be called repeatedly. It works out the
// wanted state, rejects unusable values, returns early if the running server already matches, and
// otherwise replaces the server. A rejected value also stops a running server, so it does not go
// on under settings that no longer hold. False means that the interface is switched on but cannot
// be served; being switched off counts as success.
bool WebInterface::apply()
{
    const AppSettings &s = m_station.settings();
    m_error.clear();
    if (!s.webEnabled) {
        stop();
        return true;
    }

    Listening wanted;
    const bool passwordSet = !s.webPasswordHash.isEmpty();
    // Without a password the configured address is ignored, so only this machine can reach the
    // sign-in page. Once a password is set, the next call sees a different wanted address and
    // listens again there.
    wanted.address = passwordSet ? addressOf(s.webAddress) : QHostAddress(QHostAddress::LocalHost);
    if (wanted.address.isNull()) {
        stop();
        fail(tr("The web interface cannot listen on %1: not an address.").arg(s.webAddress));
        return false;
    }
    // Checked before the cast, because quint16 would silently turn 65616 into 80.
    if (s.webPort < 0 || s.webPort > 65535) {
        stop();
        fail(tr("The web interface cannot listen on port %1.").arg(s.webPort));
        return false;
    }
    wanted.port = quint16(s.webPort);
    wanted.certificate = s.webCertificate.trimmed();
    wanted.key = s.webKey.trimmed();
    // True when exactly one of the two is set. Both empty means plain HTTP, and both set means
    // HTTPS.
    if (wanted.certificate.isEmpty() != wanted.key.isEmpty()) {
        stop();
        fail(tr("The web interface needs both a certificate and a key for HTTPS; only one is "
                "set."));
        return false;
    }

    // A changed password leaves the server running; its sessions end by themselves.
    if (m_server && wanted == m_listening && (wanted.port != 0 || m_listening.port == 0))
        return true;

    std::optional<QSslConfiguration> tls;
    if (!wanted.certificate.isEmpty()) {
        QFile certFile(wanted.certificate);
        QFile keyFile(wanted.key);
        // A file that cannot be opened counts as an empty chain and ends in the same error as one
        // that holds no certificate.
        const QList<QSslCertificate> chain = certFile.open(QIODevice::ReadOnly)
                                                 ? QSslCertificate::fromDevice(&certFile)
                                                 : QList<QSslCertificate>();
        QSslKey key;
        if (keyFile.open(QIODevice::ReadOnly)) {
            const QByteArray pem = keyFile.readAll();
            // QSslKey has to be told the algorithm, so the candidates are tried in turn until one
            // gives a key. An EC key fails as RSA and is accepted in the second round.
            for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
                key = QSslKey(pem, algorithm);
                if (!key.isNull())
                    break;
            }
        }
        if (chain.isEmpty() || key.isNull()) {
            stop();
            fail(tr("The web interface cannot use its certificate %1 and key %2: they cannot "
                    "be read.")
                     .arg(wanted.certificate, wanted.key));
            return false;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificateChain(chain);
        config.setPrivateKey(key);
        // Clients are not asked for a certificate of their own; they identify themselves by the
        // password.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls = config;
    }

    // The old server has to give up its port before the new one can listen: if just the
    // certificate changed, both want the same port. A failed start therefore leaves no server, and
    // m_listening is cleared to match.
    m_levels->clear();
    m_server.reset();
    auto server = std::make_unique<WebHttpServer>(
        [this](const QHttpServerRequest &request, QHttpServerResponder &responder) {
            handle(request, responder);
        },
        m_options.limits);
    QString why;
    if (!server->start(wanted.address, wanted.port, tls, &why)) {
        m_listening = Listening();
        fail(tr("The web interface cannot listen on %1 port %2: %3")
                 .arg(wanted.address.toString())
                 .arg(wanted.port)
                 .arg(why));
        return false;
    }
    m_server = std::move(server);
    // Keeps the port as wanted, even 0, so the next call compares settings with settings and not
    // with the free port that was found.
    m_listening = wanted;
    m_tls = tls.has_value();
    log(tr("Web interface at %1").arg(url().toString()));
    if (!passwordSet) {
        // The flag limits this message to one until a password has been set, however often the
        // server is replaced. m_warnedPlain does the same for the HTTPS warning below.
        if (!m_warnedNoPassword)
            log(tr("No web interface password is set: it listens on 127.0.0.1 only and serves "
                   "only its sign-in page."));
        m_warnedNoPassword = true;
    } else {
        m_warnedNoPassword = false;
    }
    if (!m_tls && !isLoopback(wanted.address)) {
        if (!m_warnedPlain)
            emit m_station.errorOccurred(
                tr("The web interface is reachable from the network without HTTPS: the password "
                   "and the recordings cross it unencrypted."));
        m_warnedPlain = true;
    } else {
        m_warnedPlain = false;
    }
    return true;
}

// ---- requests ----

void WebInterface::handle(const QHttpServerRequest &request, QHttpServerResponder &responder)
{
    // route returns a reply in any case, but it counts only while answered is false. Once a method
    // has taken the responder over, sending on it here would be a second answer.
    bool answered = false;
    const WebReply reply = route(request, responder, &answered);
    if (!answered)
        webhttp::send(responder, reply);
}

// Checks a Basic password, which scripts send with each request, and remembers the digests of up
// to 8 that passed to spare them another verify. A digest covers the stored hash, a zero byte and
// the password, so the password itself is not kept. Wrong passwords are not remembered and reach
// verify each time.
bool WebInterface::basicPasswordMatches(const QByteArray &password)
{
    const QString &stored = m_station.settings().webPasswordHash;
    // A changed password empties the cache; otherwise the old password would still be accepted
    // from it.
    if (stored != m_basicHash) {
        m_basicHash = stored;
        m_basicGood.clear();
    }
    const QByteArray digest =
        QCryptographicHash::hash(stored.toUtf8() + '\0' + password, QCryptographicHash::Sha256);
    for (const QByteArray &good : std::as_const(m_basicGood)) {
        if (webpassword::constantTimeEquals(good, digest))
            return true;
    }
    if (!webpassword::verify(QString::fromUtf8(password), stored))
        return false;
    // The ninth digest pushes out the oldest, which costs its sender one more verify but no
    // refusal.
    if (m_basicGood.size() >= 8)
        m_basicGood.removeFirst();
    m_basicGood.append(digest);
    return true;
}

// Tries the session cookie first and Basic second; without a stored password nobody is signed in.
// A valid cookie returns before the limiter is asked, so a locked address keeps the sessions it
// already has. refused is set for a Basic attempt from a locked address, whatever password it
// carries.
WebInterface::Auth WebInterface::authenticate(const QHttpServerRequest &request)
{
    Auth auth;
    const QString &stored = m_station.settings().webPasswordHash;
    if (stored.isEmpty())
        return auth;
    const QDateTime t = now();
    const QByteArray token = cookieToken(request);
    if (!token.isEmpty()) {
        // The stored hash is passed along because login created the session under it; this is how
        // a changed password can end older sessions.
        auth.session = m_sessions.find(token, stored, t);
        if (auth.session) {
            auth.signedIn = true;
            return auth;
        }
    }
    // Basic is for scripts on the API; pages take the cookie only.
    if (!request.url().path().startsWith(QLatin1String("/api/")))
        return auth;
    const QByteArray authorization = webhttp::headerValue(request, "Authorization").trimmed();
    if (authorization.size() > 6 && authorization.left(6).toLower() == "basic ") {
        const QString address = request.remoteAddress().toString();
        const qint64 ms = t.toMSecsSinceEpoch();
        if (m_limiter.isBlocked(address, ms)) {
            auth.refused = true;
            auth.retryAfterMs = m_limiter.retryAfterMs(address, ms);
            return auth;
        }
        const QByteArray decoded = QByteArray::fromBase64(authorization.mid(6).trimmed());
        // The decoded text reads user:password and is split at the first colon, so admin:a:b gives
        // the password a:b. The user name is not checked. Text without a colon counts as a failed
        // attempt, just like a wrong password.
        const int colon = decoded.indexOf(':');
        if (colon >= 0 && basicPasswordMatches(decoded.mid(colon + 1))) {
            m_limiter.recordSuccess(address);
            auth.signedIn = true;
            auth.basic = true;
        } else {
            m_limiter.recordFailure(address, ms);
        }
    }
    return auth;
}

// The order of the checks is what protects the paths: sizes, open paths, sign-in, CSRF token, then
// the rest. A path added above authenticate is open to everyone. Paths that accept POST have to
// stand before the general GET check further down. A client that is not signed in gets 401 or a
// redirect to /login for a path that is not open, whether it exists or not.
WebReply WebInterface::route(const QHttpServerRequest &request, QHttpServerResponder &responder,
                             bool *answered)
{
    // The guard on the connection stops most oversized requests early; this catches the rest.
    qint64 headerBytes = 0;
    // The 4 added bytes are the colon, the space and the line end of a header line: a 4-byte name
    // with a 7-byte value counts as 15.
    for (const auto &h : webhttp::headersOf(request))
        headerBytes += h.first.size() + h.second.size() + 4;
    if (headerBytes > m_options.limits.maxHeaderBytes)
        return WebReply::error(431, "request headers too large");
    if (request.body().size() > m_options.limits.maxBodyBytes)
        return WebReply::error(413, "request body too large");

    // Segments as sent: an encoded slash or dot stays encoded and matches nothing.
    const QString path = request.url().path(QUrl::FullyEncoded);
    // /api/records/ID/audio splits into an empty part, api, records, ID and audio. Dropping the
    // empty part leaves 4, with api at index 0, and the size and index tests below count from
    // there.
    QStringList parts = path.split(QLatin1Char('/'));
    if (!parts.isEmpty() && parts.constFirst().isEmpty())
        parts.removeFirst();
    const bool api = parts.value(0) == QLatin1String("api");

    // Open to everyone: the sign-in, its page and what it needs.
    if (path == QLatin1String("/login"))
        return isGet(request) ? page(QStringLiteral("login.html")) : notAllowed("GET");
    if (parts.size() == 2 && parts.at(0) == QLatin1String("static"))
        return isGet(request) ? staticFile(parts.at(1)) : notAllowed("GET");
    if (path == QLatin1String("/api/texts"))
        return isGet(request) ? texts() : notAllowed("GET");
    if (path == QLatin1String("/api/login"))
        return isPost(request) ? login(request) : notAllowed("POST");

    const Auth auth = authenticate(request);
    // Answered ahead of the refusal and sign-in checks, so that a page can ask for the state
    // before anyone has signed in.
    if (path == QLatin1String("/api/session"))
        return isGet(request) ? session(auth) : notAllowed("GET");
    if (auth.refused) {
        // Rounds up to whole seconds: 1500 ms gives 2 and 1 ms gives 1. Rounding down would invite
        // the client back while the lock still holds.
        return WebReply::error(429, "too many failed sign-ins")
            .header("Retry-After", QByteArray::number((auth.retryAfterMs + 999) / 1000));
    }
    if (!auth.signedIn) {
        if (api)
            return WebReply::error(401, "not signed in");
        WebReply reply;
        reply.status = 302;
        reply.header("Location", "/login");
        return reply;
    }
    // State changes by a cookie carry the session's token, which other sites cannot read.
    if (isPost(request) && !auth.basic) {
        const QByteArray token = webhttp::headerValue(request, "X-CSRF-Token");
        // A browser attaches the cookie by itself, so the cookie alone does not show that one of
        // these pages sent the request. The comparison takes constant time so that its duration
        // does not tell how much of a guess was right.
        if (!auth.session || !webpassword::constantTimeEquals(token, auth.session->csrf))
            return WebReply::error(403, "missing or wrong X-CSRF-Token");
    }

    if (path == QLatin1String("/"))
        return isGet(request) ? page(QStringLiteral("index.html")) : notAllowed("GET");
    if (path == QLatin1String("/archive"))
        return isGet(request) ? page(QStringLiteral("archive.html")) : notAllowed("GET");
    if (!api)
        return WebReply::error(404, "not found");

    const QString what = parts.mid(1).join(QLatin1Char('/'));
    if (what == QLatin1String("logout"))
        return isPost(request) ? logout(request, auth) : notAllowed("POST");
    if (what == QLatin1String("recording/start") || what == QLatin1String("recording/stop"))
        return isPost(request) ? recording(what.endsWith(QLatin1String("start")))
                               : notAllowed("POST");
    if (what == QLatin1String("auto"))
        return isPost(request) ? autoMode(request) : notAllowed("POST");
    // The one path here with two methods: POST starts a check and GET reports on it.
    if (what == QLatin1String("verify"))
        return isPost(request)  ? startVerify()
               : isGet(request) ? verifyJson()
                                : notAllowed("GET, POST");
    if (what == QLatin1String("export"))
        return isPost(request) ? startExport(request) : notAllowed("POST");
    if (!isGet(request))
        return notAllowed("GET");
    if (what == QLatin1String("status"))
        return status();
    if (what == QLatin1String("log"))
        return logJson();
    if (what == QLatin1String("levels")) {
        // The responder now belongs to a lasting stream, so answered is set and the empty reply
        // below is a placeholder that handle ignores.
        m_levels->follow(responder);
        *answered = true;
        return WebReply();
    }
    if (what == QLatin1String("days"))
        return days();
    if (parts.size() == 3 && parts.at(1) == QLatin1String("days"))
        return day(parts.at(2));
    if (parts.size() == 4 && parts.at(1) == QLatin1String("days") &&
        parts.at(3) == QLatin1String("timeline"))
        return timeline(parts.at(2));
    if (parts.size() == 3 && parts.at(1) == QLatin1String("export"))
        return exportJson(parts.at(2));
    if (parts.size() == 4 && parts.at(1) == QLatin1String("export"))
        return exportFile(request, responder, parts.at(2), parts.at(3), answered);
    if (what == QLatin1String("records/at"))
        return recordAt(request);
    if (parts.size() == 4 && parts.at(1) == QLatin1String("records") &&
        parts.at(3) == QLatin1String("audio"))
        return audio(request, responder, parts.at(2), answered);
    return WebReply::error(404, "not found");
}

// Exchanges the password for a session. The lock is checked before verify, so the right password
// is refused too while it lasts, and a refused attempt is not counted. An unreadable body yields
// an empty password, which counts as a failure without calling verify. On success the CSRF token
// goes into the body for the page to send back, while the session token travels in an HttpOnly
// cookie that page scripts cannot read.
WebReply WebInterface::login(const QHttpServerRequest &request)
{
    const QString &stored = m_station.settings().webPasswordHash;
    if (stored.isEmpty())
        return WebReply::json({{QStringLiteral("error"), QStringLiteral("no password set")},
                               {QStringLiteral("passwordSet"), false}},
                              401);
    const QString address = request.remoteAddress().toString();
    const QDateTime t = now();
    const qint64 ms = t.toMSecsSinceEpoch();
    if (m_limiter.isBlocked(address, ms)) {
        return WebReply::error(429, "too many failed sign-ins")
            .header("Retry-After",
                    QByteArray::number((m_limiter.retryAfterMs(address, ms) + 999) / 1000));
    }
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QString password = body.value(QStringLiteral("password")).toString();
    if (password.isEmpty() || !webpassword::verify(password, stored)) {
        m_limiter.recordFailure(address, ms);
        return WebReply::error(401, "wrong password");
    }
    m_limiter.recordSuccess(address);
    const WebSessions::Session session = m_sessions.create(stored, t);
    // Max-Age is taken from m_sessions, so a changed session lifetime reaches the browser as well.
    // Secure is added under HTTPS alone, because browsers generally withhold such a cookie on
    // plain HTTP and the sign-in would have no effect.
    QByteArray cookie = kCookie + '=' + session.token +
                        "; HttpOnly; SameSite=Strict; Path=/; Max-Age=" +
                        QByteArray::number(m_sessions.lifetimeSeconds());
    if (m_tls)
        cookie += "; Secure";
    return WebReply::json({{QStringLiteral("csrf"), QString::fromLatin1(session.csrf)}})
        .header("Set-Cookie", cookie);
}

// Ends the session on the server and has the browser drop its cookie through Max-Age=0. A browser
// replaces a cookie only if its name and path match, so both have to stay as login sets them.
WebReply WebInterface::logout(const QHttpServerRequest &request, const Auth &)
{
    m_sessions.remove(cookieToken(request));
    QByteArray cookie = kCookie + "=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0";
    if (m_tls)
        cookie += "; Secure";
    return WebReply::json({{QStringLiteral("ok"), true}}).header("Set-Cookie", cookie);
}

// Also answers clients that are not signed in. The CSRF token is added for a cookie session, so a
// reloaded page can fetch it again without a new sign-in.
WebReply WebInterface::session(const Auth &auth) const
{
    QJsonObject o{{QStringLiteral("signedIn"), auth.signedIn},
                  {QStringLiteral("passwordSet"), !m_station.settings().webPasswordHash.isEmpty()}};
    if (auth.session)
        o.insert(QStringLiteral("csrf"), QString::fromLatin1(auth.session->csrf));
    return WebReply::json(o);
}

WebReply WebInterface::status() const
{
    const AppSettings &s = m_station.settings();
    const Recorder *recorder = m_station.recorder();
    const bool recording = recorder->isRecording();
    const QDateTime t = now();

    QString source;
    switch (s.captureSource) {
    case CaptureSource::Loopback:
        source = QStringLiteral("loopback: ") + recorder->sourceLabel();
        break;
    case CaptureSource::InputDevice:
        source = QStringLiteral("device: ") + recorder->sourceLabel();
        break;
    case CaptureSource::Stream:
        source = QStringLiteral("stream: ") + s.streamUrl;
        break;
    }

    // -1 stands for unknown and stays if the volume cannot be read or the data rate is not
    // positive. Otherwise the recorder's reserve is taken off first: 10,000,000 bytes above it at
    // 16,000 bytes per second give 625 seconds. With less than the reserve free, the result is 0.
    qint64 diskSeconds = -1;
    const QStorageInfo volume(s.folder);
    const qint64 rate = s.recordingConfig().estimatedBytesPerSecond();
    if (volume.isValid() && volume.bytesAvailable() >= 0 && rate > 0)
        diskSeconds = std::max<qint64>(0, volume.bytesAvailable() - Recorder::kReserveBytes) / rate;

    // Today's marked hours as stretches.
    QJsonArray schedule;
    // Qt counts Monday as 1, while the schedule's days are counted from 0.
    const int weekday = t.date().dayOfWeek() - 1;
    // Joins neighbouring marked hours. With 8, 9 and 14 marked, h stops at 8 and end runs on to
    // 10, which adds 08:00 to 10:00; the search resumes at 10 and later adds 14:00 to 15:00. The
    // end is exclusive, so a stretch reaching the last hour ends at kHours.
    for (int h = 0; h < Schedule::kHours;) {
        if (!s.schedule.isMarked(weekday, h)) {
            ++h;
            continue;
        }
        int end = h;
        while (end < Schedule::kHours && s.schedule.isMarked(weekday, end))
            ++end;
        schedule.append(QJsonObject{{QStringLiteral("start"), scheduleTime(h)},
                                    {QStringLiteral("end"), scheduleTime(end)}});
        h = end;
    }

    // The validity check covers the time before the first overload. One from 2999 ms ago still
    // lights the lamp, one from 3000 ms ago does not.
    const bool overload =
        m_lastOverload.isValid() && m_lastOverload.msecsTo(t) < kOverloadLampMs && recording;
    return WebReply::json({
        {QStringLiteral("recording"), recording},
        {QStringLiteral("source"), source},
        {QStringLiteral("codec"), QString(codecInfo(s.codec).text)},
        {QStringLiteral("file"), QFileInfo(recorder->currentFile()).fileName()},
        {QStringLiteral("elapsedSeconds"), recording ? recorder->elapsedMs() / 1000 : 0},
        {QStringLiteral("autoMode"), s.autoMode},
        {QStringLiteral("diskSecondsLeft"), diskSeconds},
        {QStringLiteral("lamps"), QJsonObject{{QStringLiteral("silence"), recording && m_silence},
                                              {QStringLiteral("overload"), overload},
                                              {QStringLiteral("trigger"), m_trigger}}},
        {QStringLiteral("schedule"), schedule},
        {QStringLiteral("version"), QString::fromLatin1(buildconfig::kVersion)},
        {QStringLiteral("station"), m_options.stationName},
    });
}

WebReply WebInterface::logJson() const
{
    return WebReply::json({{QStringLiteral("lines"), QJsonArray::fromStringList(logLines())}});
}

WebReply WebInterface::days() const
{
    WebReply reply;
    // The index delivers its JSON as finished bytes, so the reply is put together by hand and
    // needs its own content type.
    reply.body = m_days.daysJson();
    reply.header("Content-Type", "application/json");
    return reply;
}

WebReply WebInterface::day(const QString &text) const
{
    // The size check holds the text to the ten characters of yyyy-MM-dd; a date with more text
    // behind it could otherwise still parse.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        return WebReply::error(404, "no such day");
    return WebReply::json(m_days.dayJson(date, now()));
}

WebReply WebInterface::recordAt(const QHttpServerRequest &request) const
{
    const QString text = request.query().queryItemValue(QStringLiteral("time"), QUrl::FullyDecoded);
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return WebReply::error(400, "time is not an ISO 8601 date and time");
    // findAt reports a miss by a record with an empty path.
    const RecordInfo found = m_station.index()->findAt(time);
    if (found.path.isEmpty())
        return WebReply::error(404, "no recording at that time");
    // offsetSeconds tells how far into the file the time lies: a file that starts at 12:00:00 and
    // a time of 12:01:30 give 90.
    return WebReply::json(
        {{QStringLiteral("record"), DayIndex::recordJson(found, now())},
         {QStringLiteral("offsetSeconds"), double(found.start.msecsTo(time)) / 1000.0}});
}

// A request for the state that already holds gets 409 and leaves the recorder alone. A start that
// the recorder turns down is also a 409, and the client is pointed to the log for the reason.
WebReply WebInterface::recording(bool start)
{
    Recorder *recorder = m_station.recorder();
    if (start) {
        if (recorder->isRecording())
            return WebReply::error(409, "already recording");
        if (!recorder->start(tr("web interface")))
            return WebReply::error(409, "the recording did not start: see the log");
    } else {
        if (!recorder->isRecording())
            return WebReply::error(409, "not recording");
        recorder->stop(tr("web interface"));
    }
    return WebReply::json({{QStringLiteral("ok"), true}});
}

WebReply WebInterface::autoMode(const QHttpServerRequest &request)
{
    // A broken body parses to an empty object, which leaves on undefined, and isBool then refuses
    // it. Numbers and the quoted text "true" are refused as well, so nothing is switched by a
    // loose conversion.
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QJsonValue on = body.value(QStringLiteral("on"));
    if (!on.isBool())
        return WebReply::error(400, "body must be {\"on\":true} or {\"on\":false}");
    m_station.setAutoMode(on.toBool());
    return WebReply::json({{QStringLiteral("ok"), true}});
}

// Reads from the resources built into the program, which the :/ prefix stands for, not from the
// disk. name is appended as it is, so callers pass a fixed name or one that staticFile has
// checked.
WebReply WebInterface::page(const QString &name) const
{
    QFile file(QStringLiteral(":/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return WebReply::error(404, "not found");
    WebReply reply;
    reply.body = file.readAll();
    reply.header("Content-Type", contentTypeOf(name));
    return reply;
}

WebReply WebInterface::staticFile(const QString &name) const
{
    // A name may not begin with a dot or contain a slash, so .. cannot lead out of static/.
    // Encoded characters arrive with their percent sign and are refused too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    if (!plain.match(name).hasMatch())
        return WebReply::error(404, "not found");
    return page(QStringLiteral("static/") + name);
}

// The header is looked for at compile time. Without it the answer is an empty object, so the page
// still receives valid JSON.
WebReply WebInterface::texts() const
{
#ifdef CORVELLE_HAS_WEBTEXTS
    return WebReply::json(WebTexts::all());
#else
    return WebReply::json(QJsonObject());
#endif
}

WebReply WebInterface::audio(const QHttpServerRequest &request, QHttpServerResponder &responder,
                             const QString &id, bool *answered)
{
    // The client names an id, and the path comes from the matching record, so a request cannot
    // point at a file of its own choosing.
    const RecordInfo *record = m_days.recordById(id);
    if (!record)
        return WebReply::error(404, "no such recording");
    return sendFile(request, responder, record->path, record->fileName,
                    DayIndex::mimeOf(record->fileName), answered);
}

// Sends a whole file or one range of it, and takes the responder over when it does. Errors found
// before that are returned as ordinary replies with answered still false. The path is not checked
// against a folder here, so callers have to pass one they have chosen themselves.
WebReply WebInterface::sendFile(const QHttpServerRequest &request, QHttpServerResponder &responder,
                                const QString &path, const QString &fileName,
                                const QByteArray &mime, bool *answered)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return WebReply::error(404, "the file is gone");
    // The size is read once and fixes both range and length, so a file that is still growing is
    // sent up to the size it has now.
    const qint64 size = info.size();
    const ByteRange range = ByteRange::parse(webhttp::headerValue(request, "Range"), size);

    QList<QPair<QByteArray, QByteArray>> headers = webhttp::commonHeaders();
    headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        // This reply does not use the headers list, so it sets Accept-Ranges itself.
        WebReply reply = WebReply::error(416, "range not satisfiable");
        reply.header("Accept-Ranges", "bytes");
        reply.header("Content-Range", range.contentRange());
        return reply;
    }
    headers.append(qMakePair(QByteArray("Content-Type"), mime));
    if (request.query().queryItemValue(QStringLiteral("download")) == QLatin1String("1")) {
        QString name = fileName;
        // A quote inside the name would end the quoted value of the header too early.
        name.remove(QLatin1Char('"'));
        headers.append(qMakePair(QByteArray("Content-Disposition"),
                                 "attachment; filename=\"" + name.toUtf8() + "\""));
    }
    const bool partial = range.kind == ByteRange::Kind::Partial;
    if (partial)
        headers.append(qMakePair(QByteArray("Content-Range"), range.contentRange()));
    // A request for bytes=100-199 gives first 100 and length 100; without a usable range it is 0
    // and the full size.
    const qint64 first = partial ? range.first : 0;
    const qint64 length = partial ? range.length() : size;
    const auto status = partial ? QHttpServerResponder::StatusCode::PartialContent
                                : QHttpServerResponder::StatusCode::Ok;

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Fetched before the responder is moved away, since the moved-from object can no longer be
    // asked for it.
    QTcpSocket *socket = responder.socket();
    auto kept = std::make_unique<QHttpServerResponder>(std::move(responder));
    kept->writeStatusLine(status);
    for (const auto &h : headers)
        kept->writeHeader(h.first, h.second);
    kept->writeHeader("Content-Length", QByteArray::number(length));
    // The empty write ends the header block, which a file of length 0 needs as well, as no body
    // follows it.
    kept->writeBody("", 0);
    *answered = true;
    if (length == 0)
        return WebReply();
    auto *pump = new FilePump(std::move(kept), socket, path, first, length, this);
    if (!pump->start()) {
        delete pump;
        // The status line and length are already out, so no error reply is possible; aborting
        // shows the client that the transfer is incomplete.
        if (socket)
            socket->abort();
    }
#else
    QHttpHeaders h;
    for (const auto &pair : headers)
        h.append(pair.first, pair.second);
    *answered = true;
    auto *device = new RangeDevice(path, first, length);
    // Opened before the responder is used, so a failure can still be answered: answered is set
    // back and the 404 goes out through handle.
    if (!device->open(QIODevice::ReadOnly)) {
        delete device;
        *answered = false;
        return WebReply::error(404, "the file cannot be read");
    }
    // Qt takes ownership of the device here, so it is not deleted in this method.
    responder.write(device, h, status);
#endif
    return WebReply();
}

// ---- the day's timeline, the check, clips ----

WebReply WebInterface::timeline(const QString &text) const
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || text.size() != 10)
        return WebReply::error(404, "no such day");
    const ArchiveIndex *index = m_station.index();
    if (!index)
        return WebReply::error(404, "no archive");
    // Uses the list that m_days was built from, so the ids added below are ones that audio can
    // look up.
    QJsonObject o = DayTimeline::forFolder(index->folder(), m_dayRecords, date, now()).toJson();
    // Recorded stretches name their file's record, so that the page can play it.
    QHash<QString, const RecordInfo *> byName;
    // The pointers lead into m_dayRecords and hold because the list does not change during this
    // call. If two records share a file name, the later one wins.
    for (const RecordInfo &r : m_dayRecords)
        byName.insert(r.fileName, &r);
    QJsonArray segments = o.value(QStringLiteral("segments")).toArray();
    // at(i).toObject() gives a copy, so the extended segment has to be put back with replace. A
    // segment whose file has no record stays as it is.
    for (int i = 0; i < segments.size(); ++i) {
        QJsonObject s = segments.at(i).toObject();
        const RecordInfo *r = byName.value(s.value(QStringLiteral("file")).toString());
        if (!r)
            continue;
        const QString id = DayIndex::idOf(*r);
        s.insert(QStringLiteral("id"), id);
        s.insert(QStringLiteral("url"), QStringLiteral("/api/records/%1/audio").arg(id));
        s.insert(QStringLiteral("recordStart"), DayIndex::isoTime(r->start));
        segments.replace(i, s);
    }
    o.insert(QStringLiteral("segments"), segments);
    o.insert(QStringLiteral("now"), DayIndex::isoTime(now()));
    return WebReply::json(o);
}

// Starts a check and answers 202 at once; the client follows it through verifyJson. A second
// request during a check gets 409.
WebReply WebInterface::startVerify()
{
    ArchiveIndex *index = m_station.index();
    if (!index || index->folder().isEmpty())
        return WebReply::error(409, "no archive folder");
    // The runner is made at the first request and used again later, so its signals are connected
    // once and a finished check is logged once.
    if (!m_verifier) {
        m_verifier = std::make_unique<ArchiveVerifyRunner>(index);
        connect(m_verifier.get(), &ArchiveVerifyRunner::progress, this,
                [this](const VerifyProgress &p) { m_verifyProgress = p; });
        connect(m_verifier.get(), &ArchiveVerifyRunner::finished, this,
                [this](const VerifyReport &report) {
                    m_verifyReport = report;
                    m_verifyFinished = now();
                    log(report.summary());
                });
    }
    if (m_verifier->isRunning())
        return WebReply::error(409, "a check is running");
    ArchiveVerifier::Options options;
    // The file being written changes while it is read.
    if (const Recorder *recorder = m_station.recorder()) {
        const QString current = QFileInfo(recorder->currentFile()).fileName();
        if (!current.isEmpty())
            options.skip << current;
    }
    if (!m_verifier->start(index->folder(), options))
        return WebReply::error(409, "a check is running");
    // The previous result is cleared after the start has succeeded, so a refused request leaves
    // the last report readable.
    m_verifyProgress = VerifyProgress();
    m_verifyReport.reset();
    log(tr("Verifying the archive in %1 (web interface)...").arg(index->folder()));
    return WebReply::json({{QStringLiteral("ok"), true}}, 202);
}

WebReply WebInterface::verifyJson() const
{
    QJsonObject o{{QStringLiteral("running"), m_verifier && m_verifier->isRunning()},
                  {QStringLiteral("progress"), verifyProgressJson(m_verifyProgress)}};
    // Until a check has finished, report is an explicit null, so the key is present in either case
    // and a client can tell "no result yet" from a clean one.
    if (!m_verifyReport) {
        o.insert(QStringLiteral("report"), QJsonValue());
        return WebReply::json(o);
    }
    const VerifyReport &r = *m_verifyReport;
    o.insert(QStringLiteral("report"),
             QJsonObject{{QStringLiteral("clean"), r.isClean()},
                         {QStringLiteral("summary"), r.summary()},
                         {QStringLiteral("matched"), r.matched},
                         {QStringLiteral("bytes"), r.bytes},
                         {QStringLiteral("cancelled"), r.cancelled},
                         {QStringLiteral("changed"), QJsonArray::fromStringList(r.changed)},
                         {QStringLiteral("missing"), QJsonArray::fromStringList(r.missing)},
                         {QStringLiteral("stray"), QJsonArray::fromStringList(r.stray)},
                         {QStringLiteral("unhashed"), QJsonArray::fromStringList(r.unhashed)},
                         {QStringLiteral("unreadable"), QJsonArray::fromStringList(r.unreadable)},
                         {QStringLiteral("finishedAt"), DayIndex::isoTime(m_verifyFinished)}});
    return WebReply::json(o);
}

// Returns the configured folder, or a temporary one made at the first export and removed along
// with its QTemporaryDir. If it cannot be made, the member is reset so that the next request tries
// again, and the empty result tells startExport to answer 500.
QString WebInterface::exportRoot()
{
    if (!m_options.exportFolder.isEmpty())
        return m_options.exportFolder;
    if (!m_exportTemp) {
        m_exportTemp = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                       QStringLiteral("/corvelle-clips-XXXXXX"));
        if (!m_exportTemp->isValid()) {
            m_exportTemp.reset();
            return QString();
        }
    }
    return m_exportTemp->path();
}

// Removes exports by their age since creation, finished or not: with a lifetime of one hour, one
// created at 12:00 goes at the first sweep from 13:00 on. The runner goes before the folder so
// that its thread is not still writing there. The export methods call this as well as the timer,
// so an expired clip is not served between two ticks.
void WebInterface::sweepExports()
{
    const QDateTime t = now();
    for (auto it = m_exports.begin(); it != m_exports.end();) {
        Export &e = *it->second;
        if (e.created.msecsTo(t) < m_options.exportLifetimeMs) {
            ++it;
            continue;
        }
        e.runner.reset(); // cancels and waits
        QDir(e.folder).removeRecursively();
        // erase invalidates the iterator and returns the next one, which is why the loop header
        // does not advance it.
        it = m_exports.erase(it);
    }
    if (m_exports.empty())
        m_exportSweep.stop();
}

// Starts one clip export and answers 202 with the URL to poll. Input is checked before anything is
// created on disk. An export that is not done blocks a new one, while finished ones stay available
// until they expire.
WebReply WebInterface::startExport(const QHttpServerRequest &request)
{
    sweepExports();
    const ArchiveIndex *index = m_station.index();
    if (!index || index->folder().isEmpty())
        return WebReply::error(409, "no archive folder");
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QDateTime from =
        QDateTime::fromString(body.value(QStringLiteral("from")).toString(), Qt::ISODate);
    const QDateTime to =
        QDateTime::fromString(body.value(QStringLiteral("to")).toString(), Qt::ISODate);
    if (!from.isValid() || !to.isValid())
        return WebReply::error(400, "from and to must be ISO 8601 dates and times");
    if (to <= from)
        return WebReply::error(400, "to must be after from");
    // A missing format means wav, and "recording" stands for the codec in the settings. The value
    // becomes the file suffix below, so nothing outside this list may pass.
    QString format = body.value(QStringLiteral("format")).toString(QStringLiteral("wav")).toLower();
    const QString recorded = QString(codecInfo(m_station.settings().codec).text);
    if (format == QLatin1String("recording"))
        format = recorded;
    if (format != QLatin1String("wav") && format != QLatin1String("flac") && format != recorded)
        return WebReply::error(400, "format must be wav, flac or that of the recordings");
    for (const auto &e : m_exports) {
        if (!e.second->done)
            return WebReply::error(409, "an export is running");
    }
    const QString root = exportRoot();
    if (root.isEmpty())
        return WebReply::error(500, "no folder for exports");

    auto e = std::make_unique<Export>();
    e->id = randomId();
    e->folder = QDir(root).filePath(e->id);
    e->created = now();
    if (!QDir().mkpath(e->folder))
        return WebReply::error(500, "no folder for exports");
    // A clip from 14:00:00 to 14:05:30 gets the date, then 140000-140530 and the format as suffix.
    const QString name = QStringLiteral("clip-%1-%2.%3")
                             .arg(from.toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                  to.toString(QStringLiteral("HHmmss")), format);
    const ClipExportRequest clip =
        ClipExporter::requestForFolder(index->folder(), m_options.stationName, from.toLocalTime(),
                                       to.toLocalTime(), QDir(e->folder).filePath(name), now());
    e->runner = std::make_unique<ClipExportRunner>(m_station.index());
    // Moving e into the map hands over the pointer and leaves the Export where it is, so raw stays
    // valid for the lambdas. The Export owns the runner, so destroying it ends these connections
    // too.
    Export *raw = e.get();
    connect(raw->runner.get(), &ClipExportRunner::progress, this,
            [raw](const ClipExportProgress &p) { raw->fraction = p.fraction(); });
    connect(raw->runner.get(), &ClipExportRunner::finished, this,
            [this, raw](const ClipExportResult &result) {
                raw->done = true;
                raw->result = result;
                raw->fraction = 1;
                if (result.ok())
                    log(tr("Clip exported for the web interface: %1")
                            .arg(QFileInfo(result.outPath).fileName()));
                else
                    log(tr("Clip export failed: %1").arg(result.errorString));
            });
    if (!raw->runner->start(clip, m_options.exportOptions)) {
        // This export never enters the map, so no sweep would find its folder later.
        QDir(e->folder).removeRecursively();
        return WebReply::error(409, "an export is running");
    }
    // Copied because e is empty after the move, while the reply still needs the id.
    const QString id = e->id;
    m_exports.emplace(id, std::move(e));
    m_exportSweep.start();
    return WebReply::json(
        {{QStringLiteral("id"), id}, {QStringLiteral("url"), QStringLiteral("/api/export/") + id}},
        202);
}

WebReply WebInterface::exportJson(const QString &id)
{
    sweepExports();
    const auto it = isExportId(id) ? m_exports.find(id) : m_exports.end();
    if (it == m_exports.end())
        return WebReply::error(404, "no such export");
    const Export &e = *it->second;
    QJsonObject o{{QStringLiteral("id"), e.id},
                  {QStringLiteral("running"), !e.done},
                  {QStringLiteral("fraction"), e.fraction},
                  {QStringLiteral("expires"),
                   DayIndex::isoTime(e.created.addMSecs(m_options.exportLifetimeMs))}};
    // The result fields appear once the export is done. A failed one has ok false and an error,
    // while a successful one lists the file, its hash and the URLs that exportFile serves, so the
    // last URL parts have to match the words tested there.
    if (e.done) {
        o.insert(QStringLiteral("ok"), e.result.ok());
        if (!e.result.ok()) {
            o.insert(QStringLiteral("error"), e.result.errorString);
        } else {
            const QString base = QStringLiteral("/api/export/") + e.id;
            o.insert(QStringLiteral("file"), QFileInfo(e.result.outPath).fileName());
            o.insert(QStringLiteral("bytes"), e.result.bytes);
            o.insert(QStringLiteral("sha256"), e.result.sha256);
            o.insert(QStringLiteral("url"), base + QStringLiteral("/clip"));
            o.insert(QStringLiteral("download"), base + QStringLiteral("/clip?download=1"));
            o.insert(QStringLiteral("manifest"), base + QStringLiteral("/manifest"));
            o.insert(QStringLiteral("manifestText"), base + QStringLiteral("/manifest.txt"));
            o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(e.result.warnings));
        }
    }
    return WebReply::json(o);
}

// Serves the clip or one of its two manifests. which is compared with three fixed words and the
// path comes from the result, so the client supplies no path. An export that is running or has
// failed gets the same 404 as an unknown id.
WebReply WebInterface::exportFile(const QHttpServerRequest &request,
                                  QHttpServerResponder &responder, const QString &id,
                                  const QString &which, bool *answered)
{
    sweepExports();
    const auto it = isExportId(id) ? m_exports.find(id) : m_exports.end();
    if (it == m_exports.end() || !it->second->done || !it->second->result.ok())
        return WebReply::error(404, "no such export");
    const ClipExportResult &r = it->second->result;
    QString path;
    QByteArray mime;
    if (which == QLatin1String("clip")) {
        path = r.outPath;
        mime = DayIndex::mimeOf(QFileInfo(path).fileName());
    } else if (which == QLatin1String("manifest")) {
        path = r.manifestJsonPath;
        mime = "application/json";
    } else if (which == QLatin1String("manifest.txt")) {
        path = r.manifestTextPath;
        mime = "text/plain; charset=utf-8";
    } else {
        return WebReply::error(404, "not found");
    }
    // Only files of that export's own folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(it->second->folder).absoluteFilePath())
        return WebReply::error(404, "not found");
    return sendFile(request, responder, path, QFileInfo(path).fileName(), mime, answered);
}
