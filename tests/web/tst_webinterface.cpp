// The web interface in-process over a station with a folder of real recordings (WAV written
// here, MP3 from ffmpeg), spoken to as browsers and scripts do: raw HTTP on a socket where the
// exact bytes matter, Qt's network access for HTTPS with a certificate made by openssl.
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "app/credentialstore.h"
#include "archive/archiveindex.h"
#include "archive/daytimeline.h"
#include "files.h"
#include "standincapture.h"
#include "station/station.h"
#include "testcertificate.h"
#include "testday.h"
#include "testhome.h"
#include "web/webinterface.h"
#include "web/webpassword.h"

namespace {

// init hashes this password into the settings, and basic(kPassword) sends it. The JSON login
// bodies spell the same words out as literals, so a change here must be made in those bodies too.
const QString kPassword = QStringLiteral("correct horse");

// One parsed HTTP answer. Status stays 0 until a whole header block has arrived, so 0 stands for
// "no HTTP answer at all", which the end of the https test relies on.
struct Response
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool complete = false;

    // Returns the first header whose name matches in any letter case. A missing header and an
    // empty one both give an empty array, which is how the tests check that a header is absent.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return QByteArray();
    }
    // A body that is not a JSON object gives an empty object, so lookups fall back to their
    // defaults. That is why tests write toBool(true) where they expect false: a missing key then
    // fails the comparison instead of passing by accident.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Parses one response from raw bytes; complete once the body has its Content-Length (or the
// connection closed for a response without one).
Response parse(const QByteArray &raw, bool closed)
{
    Response r;
    // Without the blank line that ends the headers there is nothing to judge yet, so the default
    // answer (status 0, not complete) is returned, even when the connection has closed.
    const int end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return r;
    // Splitting on the line feed leaves a carriage return at the end of each line, which the
    // trimmed() calls below remove. "HTTP/1.1 206 Partial Content" then gives 206 as its second
    // word.
    const QList<QByteArray> lines = raw.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    r.status = statusLine.value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        // Only the first colon separates name from value, so a value that holds colons itself
        // stays whole. Lines with no colon, or with nothing before it, are skipped.
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            r.headers.append(
                {lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
    }
    r.body = raw.mid(end + 4);
    const QByteArray length = r.header("Content-Length");
    if (!length.isEmpty()) {
        // Bytes past the declared length are cut off, so the body compares exactly. A second
        // answer in the same buffer would be lost here, which is why callers that reuse a
        // connection clear their buffer before each request.
        r.complete = r.body.size() >= length.toLongLong();
        r.body.truncate(length.toLongLong());
    } else {
        // With no declared length only the close marks the end. An event stream that stays open is
        // therefore never complete, and levelStream reads its socket directly instead of going
        // through exchange.
        r.complete = closed;
    }
    return r;
}

// Sends raw bytes to 127.0.0.1:port and reads one response, within a deadline. The server runs
// in this thread, so the wait spins the event loop.
Response exchange(quint16 port, const QByteArray &raw, int timeoutMs = 10000)
{
    // The socket is declared before the buffer and the loop so that it is destroyed after them.
    // The loop is the context object of each connection below, so once it is gone, a signal sent
    // while the socket is torn down can no longer run a lambda over dead locals.
    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(raw); });
    // Data arrives in pieces of any size, so the whole buffer is parsed again after each piece. A
    // kept-alive connection does not close after its answer, so completeness by length is what
    // ends the wait early.
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        if (parse(received, false).complete)
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        closed = true;
        loop.quit();
    });
    // A refused connection ends up here too. Nothing has been received then, and the caller gets
    // status 0 rather than a wait for the full deadline.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] {
        closed = true;
        loop.quit();
    });
    // The deadline is not a failure in itself: the loop ends and whatever has arrived is parsed
    // and returned. Because the loop is the timer's context, a timer still pending when the
    // function returns is dropped with it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    received += socket.readAll();
    return parse(received, closed);
}

// Each entry of headers is a whole line without its line ending. No Connection header is sent, so
// under HTTP/1.1 the connection stays open after the answer. Paths go out exactly as given, which
// lets tests send dot-dot segments that a client library might tidy away.
QByteArray requestText(const QByteArray &method, const QByteArray &path,
                       const QList<QByteArray> &headers = {}, const QByteArray &body = {})
{
    QByteArray raw = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray &h : headers)
        raw += h + "\r\n";
    // A POST states its length even when the body is empty, so the recording and verify requests
    // carry "Content-Length: 0" and the server can tell where they end.
    if (!body.isEmpty() || method == "POST")
        raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return raw + "\r\n" + body;
}

// Builds the complete header line for requestText, with the fixed user name "operator" in front of
// the password. An empty password still gives a well-formed header, which
// noPasswordListensOnLoopbackOnly uses.
QByteArray basic(const QString &password)
{
    return "Authorization: Basic " + ("operator:" + password.toUtf8()).toBase64();
}

// A WAV file of `seconds` of 16-bit stereo at 44.1 kHz, a ramp so every byte range differs.
QByteArray wavFile(int seconds)
{
    // Two channels of two bytes make a frame of 4 bytes, so the 3 seconds made in initTestCase are
    // 3 * 44100 * 4 = 529200 bytes of sound, and 529244 with the 44 bytes of header.
    const quint32 dataBytes = quint32(seconds) * 44100 * 4;
    QByteArray out;
    // Appends the number's bytes in the machine's own order, which on a little-endian machine is
    // the order WAV prescribes.
    auto u32 = [&out](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&out](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make the 36 added to the sound.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out += "data";
    u32(dataBytes);
    QByteArray data(int(dataBytes), Qt::Uninitialized);
    // i * 7 alone would repeat every 256 bytes. The i / 251 term shifts each later stretch: byte 0
    // is 0, while byte 256 is (1792 + 1) & 0xff = 1. An answer cut at the wrong offset therefore
    // shows up as different bytes.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    return out + data;
}

} // namespace

// Runs a real WebInterface on a free local port and checks its answers for sign-in, file ranges,
// the archive, exports, recording control, live levels and TLS. Qt Test calls init and cleanup
// around each test and each data row, so settings, station and web interface are new each time,
// while the temporary folders live as long as the test object. Server and client share one thread:
// waits for an answer must keep the event loop turning. Time is a settable value, so expiry and
// lockout are tested without waiting.
class WebInterfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listensAndAnswersStatus();
    void unsignedRequestsGetNoData_data();
    void unsignedRequestsGetNoData();
    void signInSetsASessionCookie();
    void fiveWrongPasswordsShutTheAddressOut();
    void postWithoutTheSessionsTokenIsRefused();
    void passwordChangeEndsSessions();
    void basicAuthOnTheApi();
    void ranges_data();
    void ranges();
    void keptAliveConnectionAfterAFile();
    void unknownRecordIds_data();
    void unknownRecordIds();
    void oversizedRequests_data();
    void oversizedRequests();
    void daysAndRecords();
    void timelineOfADay();
    void verifyTheArchive();
    void exportAClip();
    void controlRecording();
    void levelStream();
    void noPasswordListensOnLoopbackOnly();
    void https();

private:
    // Builds station and web interface from the present settings without starting to listen, so a
    // test can still change settings before startWeb.
    void makeStation();
    // A station over the timeline's test day (tests/support/testday.h) in m_day.
    void useTestDay();
    bool startWeb();
    // Signs in with the JSON login and returns a ready "Cookie: ..." header line, or an empty
    // array if the login was not answered with 200. When csrf is given, it receives the session's
    // token on success and is left alone on failure.
    QByteArray signIn(QByteArray *csrf = nullptr);
    // Only meaningful after startWeb: the settings ask for port 0, so the real number is known
    // once the server listens.
    quint16 port() const { return m_web->serverPort(); }

    QTemporaryDir m_home;
    QTemporaryDir m_files; // shared recordings, made once
    QString m_wav;
    QString m_mp3;
    // The order of these three matters. The station is built on a reference to the settings and
    // the web interface on one to the station, so each must outlive the one declared after it.
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<Station> m_station;
    std::unique_ptr<WebInterface> m_web;
    // The time that the station and the web interface see. Their clocks hold a copy of this
    // pointer, not of the value, so assigning to *m_now moves both at once. Replacing the pointer
    // itself would leave clocks already handed out on the old time.
    std::shared_ptr<QDateTime> m_now;
    // Filled by the first test that calls useTestDay and then kept, so a test that changes a file
    // in it must put it back.
    QTemporaryDir m_day;
    // Handed to the web interface as its export folder. exportAClip looks here for the folder
    // named after the export's id.
    QTemporaryDir m_clips;
};

void WebInterfaceTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
    QVERIFY(m_files.isValid());
    // The file names carry the start times: daysAndRecords expects this recording to begin at
    // 10:00:00 on 2026-12-19, and the MP3's name puts it at 11:00.
    m_wav = m_files.filePath(QStringLiteral("20261219-100000.wav"));
    QVERIFY(writeFile(m_wav, wavFile(3)));
    m_mp3 = m_files.filePath(QStringLiteral("20261219-110000.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=f=440:r=44100:d=4"), QStringLiteral("-c:a"),
                  QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                  m_mp3});
    // Fails when ffmpeg cannot be started as well as when it takes longer than 20 seconds, so the
    // tests need ffmpeg on the path.
    QVERIFY(ffmpeg.waitForFinished(20000));
    QCOMPARE(ffmpeg.exitCode(), 0);
    // Four seconds at 128 kbit/s come to about 64000 bytes. The check stops the run early when the
    // encoder wrote next to nothing, since the range tests ask for bytes well inside the file.
    QVERIFY(QFileInfo(m_mp3).size() > 10000);
}

void WebInterfaceTest::init()
{
    // Noon lies after both recordings, so the day is still running in daysAndRecords: its last gap
    // must end at 12:00 and not at midnight. A new pointer is made for each test, so hours added
    // by an earlier test do not carry over.
    m_now = std::make_shared<QDateTime>(QDate(2026, 12, 19), QTime(12, 0));
    m_settings = std::make_unique<AppSettings>(std::unique_ptr<CredentialStore>());
    AppSettings *s = m_settings.get();
    s->captureSource = CaptureSource::InputDevice;
    s->codec = Codec::Wav;
    s->folder = m_files.path();
    s->autoMode = false;
    s->checkAtStartup = false;
    s->webEnabled = true;
    // Port 0 lets the system choose a free port, so the tests do not collide with other servers on
    // the machine or with other runs.
    s->webPort = 0;
    // Few iterations: the tests sign in often.
    s->webPasswordHash = webpassword::hash(kPassword, 1000);
    makeStation();
}

void WebInterfaceTest::cleanup()
{
    // Taken down in the reverse order of building, because the web interface refers to the station
    // and the station to the settings. This also runs after a failed check, when some of the
    // objects may already be gone; resetting an empty pointer does nothing.
    m_web.reset();
    m_station.reset();
    m_settings.reset();
}

void WebInterfaceTest::makeStation()
{
    Station::Options options;
    // The lambda owns a share of the time value, so the clock stays valid for as long as the
    // station keeps it, whatever happens to m_now.
    options.clock = [now = m_now] { return *now; };
    options.recorder.createCapture = [] { return new StandInCapture; };
    m_station = std::make_unique<Station>(*m_settings, options);
    WebInterface::Options web;
    web.clock = [now = m_now] { return *now; };
    // A short interval, so that levelStream sees its three events well within its deadline of 5
    // seconds.
    web.levelIntervalMs = 20;
    web.exportFolder = m_clips.path();
    m_web = std::make_unique<WebInterface>(*m_station, web);
}

void WebInterfaceTest::useTestDay()
{
    // A failed check here returns from this helper only. Qt Test records the failure, but the
    // calling test goes on with its next line.
    QVERIFY(m_day.isValid() && m_clips.isValid());
    // The event file serves as the mark that the day has been written. Later tests then find the
    // same folder again, with whatever an earlier test left in it.
    if (!QFileInfo::exists(QDir(m_day.path()).filePath(QStringLiteral("events.jsonl"))))
        QVERIFY(testday::write(m_day.path()));
    // The old web interface has to go before the old station. Letting makeStation replace them
    // would destroy the station first, while the web interface still refers to it.
    m_web.reset();
    m_station.reset();
    // Set before makeStation, so that the new station is built over the test day from the start
    // and not over the shared recordings.
    m_settings->folder = m_day.path();
    makeStation();
    QVERIFY(startWeb());
}

bool WebInterfaceTest::startWeb()
{
    // apply is also what takes over changed settings, so a test may call this again later. A port
    // of 0 counts as failure because the requests would have nothing to connect to.
    return m_web->apply() && m_web->serverPort() != 0;
}

QByteArray WebInterfaceTest::signIn(QByteArray *csrf)
{
    const Response r =
        exchange(port(), requestText("POST", "/api/login", {"Content-Type: application/json"},
                                     R"({"password":"correct horse"})"));
    if (r.status != 200)
        return QByteArray();
    if (csrf)
        *csrf = r.json().value(QStringLiteral("csrf")).toString().toLatin1();
    const QByteArray cookie = r.header("Set-Cookie");
    // Keeps only the name and value: "corvelle_session=<32 digits>; HttpOnly; ..." is cut at the
    // first semicolon, since the attributes are meant for the browser and are not sent back.
    return "Cookie: " + cookie.left(cookie.indexOf(';'));
}

void WebInterfaceTest::listensAndAnswersStatus()
{
    // The spy must exist before startWeb, because the address is logged while the server starts
    // and a spy does not see earlier signals.
    QSignalSpy log(m_station.get(), &Station::logMessage);
    QVERIFY(startWeb());
    QVERIFY(m_web->url().toString().startsWith(QStringLiteral("http://127.0.0.1:")));
    // Other log lines may come before or after, so it is enough that one of them holds the full
    // address.
    bool told = false;
    for (const auto &args : log)
        told = told || args.at(0).toString().contains(m_web->url().toString());
    QVERIFY(told);
    const QByteArray cookie = signIn();
    QVERIFY(!cookie.isEmpty());
    const Response r = exchange(port(), requestText("GET", "/api/status", {cookie}));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    const QJsonObject status = r.json();
    QCOMPARE(status.value(QStringLiteral("recording")).toBool(true), false);
    QCOMPARE(status.value(QStringLiteral("codec")).toString(), QStringLiteral("wav"));
    QVERIFY(status.value(QStringLiteral("lamps")).isObject());
    QVERIFY(!status.value(QStringLiteral("version")).toString().isEmpty());
    QCOMPARE(r.header("X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(r.header("X-Frame-Options"), QByteArray("DENY"));
    QCOMPARE(r.header("Content-Security-Policy"), QByteArray("default-src 'self'"));
}

void WebInterfaceTest::unsignedRequestsGetNoData_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("expected");

    // A record's id is its file name in the URL variant of Base64 without padding. The 19
    // characters of the WAV's name become 26, with two equals signs dropped. With a valid id in
    // the path, the 401 cannot be blamed on an unknown record.
    const QByteArray wavId = QFileInfo(m_wav).fileName().toUtf8().toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Pages answer with a redirect to the login form, while paths under /api/ answer 401, which a
    // script can act on.
    QTest::newRow("page /") << QByteArray("GET") << QByteArray("/") << 302;
    QTest::newRow("page /archive") << QByteArray("GET") << QByteArray("/archive") << 302;
    QTest::newRow("status") << QByteArray("GET") << QByteArray("/api/status") << 401;
    QTest::newRow("log") << QByteArray("GET") << QByteArray("/api/log") << 401;
    QTest::newRow("levels") << QByteArray("GET") << QByteArray("/api/levels") << 401;
    QTest::newRow("days") << QByteArray("GET") << QByteArray("/api/days") << 401;
    QTest::newRow("day") << QByteArray("GET") << QByteArray("/api/days/2026-12-19") << 401;
    QTest::newRow("at") << QByteArray("GET")
                        << QByteArray("/api/records/at?time=2026-12-19T10:00:01") << 401;
    QTest::newRow("audio") << QByteArray("GET") << "/api/records/" + wavId + "/audio" << 401;
    QTest::newRow("download") << QByteArray("GET") << "/api/records/" + wavId + "/audio?download=1"
                              << 401;
    QTest::newRow("start") << QByteArray("POST") << QByteArray("/api/recording/start") << 401;
    QTest::newRow("stop") << QByteArray("POST") << QByteArray("/api/recording/stop") << 401;
    QTest::newRow("auto") << QByteArray("POST") << QByteArray("/api/auto") << 401;
    QTest::newRow("logout") << QByteArray("POST") << QByteArray("/api/logout") << 401;
    QTest::newRow("timeline") << QByteArray("GET") << QByteArray("/api/days/2026-12-19/timeline")
                              << 401;
    QTest::newRow("verify") << QByteArray("POST") << QByteArray("/api/verify") << 401;
    QTest::newRow("verify report") << QByteArray("GET") << QByteArray("/api/verify") << 401;
    QTest::newRow("export") << QByteArray("POST") << QByteArray("/api/export") << 401;
    // The id has the right form, 32 hexadecimal digits, but belongs to no export. The answer must
    // still be 401 and not 404, so an unsigned caller cannot find out which ids exist.
    QTest::newRow("export state") << QByteArray("GET")
                                  << QByteArray("/api/export/0123456789abcdef0123456789abcdef")
                                  << 401;
    QTest::newRow("export clip") << QByteArray("GET")
                                 << QByteArray("/api/export/0123456789abcdef0123456789abcdef/clip")
                                 << 401;
    // A path that does not exist gets the same 401 as one that does: the sign-in check comes
    // before the lookup.
    QTest::newRow("unknown api") << QByteArray("GET") << QByteArray("/api/nothing") << 401;
}

void WebInterfaceTest::unsignedRequestsGetNoData()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, expected);
    QVERIFY(startWeb());
    // A session cookie that was never issued, and a wrong Basic password, change nothing.
    for (const QByteArray &extra :
         {QByteArray(), QByteArray("Cookie: corvelle_session=0123456789abcdef0123456789abcdef"),
          basic(QStringLiteral("wrong"))}) {
        const QList<QByteArray> headers = extra.isEmpty() ? QList<QByteArray>{} : QList{extra};
        // The body is a valid command to turn auto mode on. If a request slipped past the sign-in
        // check, the setting would change and the check after the loop would notice.
        const Response r = exchange(
            port(), requestText(method, path, headers, method == "POST" ? "{\"on\":true}" : ""));
        QCOMPARE(r.status, expected);
        if (expected == 302)
            QCOMPARE(r.header("Location"), QByteArray("/login"));
        // Browsers must not be asked for (and then keep) Basic credentials.
        QVERIFY(r.header("WWW-Authenticate").isEmpty());
        // The recordings' names all begin with 20261219, so neither a listing nor an error text
        // may mention them, and the size limit catches other data that leaks.
        QVERIFY(r.body.size() < 100);
        QVERIFY(!r.body.contains("20261219"));
        QVERIFY(r.header("Content-Type") != "text/event-stream");
    }
    // The refused start and auto requests must also have had no effect, which the status codes
    // alone would not show.
    QVERIFY(!m_station->recorder()->isRecording());
    QCOMPARE(m_settings->autoMode, false);
}

void WebInterfaceTest::signInSetsASessionCookie()
{
    QVERIFY(startWeb());
    const Response r =
        exchange(port(), requestText("POST", "/api/login", {}, R"({"password":"correct horse"})"));
    QCOMPARE(r.status, 200);
    const QByteArray cookie = r.header("Set-Cookie");
    // The pattern is anchored at both ends, so an added or missing attribute fails. Max-Age is 12
    // * 3600 = 43200 seconds. There is no Secure here because the connection is plain HTTP; the
    // https test expects it at the end.
    const QRegularExpression form(QStringLiteral(
        "^corvelle_session=[0-9a-f]{32}; HttpOnly; SameSite=Strict; Path=/; Max-Age=43200$"));
    QVERIFY2(form.match(QString::fromLatin1(cookie)).hasMatch(), cookie.constData());
    QCOMPARE(r.json().value(QStringLiteral("csrf")).toString().size(), 32);

    const QByteArray session = "Cookie: " + cookie.left(cookie.indexOf(';'));
    // A page that holds only its cookie can ask here for the session's token, which must be the
    // one given out at login.
    const Response s = exchange(port(), requestText("GET", "/api/session", {session}));
    QCOMPARE(s.json().value(QStringLiteral("signedIn")).toBool(), true);
    QCOMPARE(s.json().value(QStringLiteral("csrf")).toString(),
             r.json().value(QStringLiteral("csrf")).toString());

    // Twelve hours on, the session is over.
    *m_now = m_now->addSecs(12 * 3600 + 1);
    // The clock stands at 43201 seconds, one past the cookie's Max-Age. The old cookie is still
    // sent, so it is the server that must refuse it, not the browser that forgets it.
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {session})).status, 401);
}

void WebInterfaceTest::fiveWrongPasswordsShutTheAddressOut()
{
    QVERIFY(startWeb());
    // Returns only the status of one login. The password goes into the JSON text unescaped, so it
    // must not hold quotes or backslashes.
    auto attempt = [this](const char *password) {
        return exchange(port(), requestText("POST", "/api/login", {},
                                            QByteArray(R"({"password":")") + password + "\"}"))
            .status;
    };
    // The wrong attempts fall at 0, 5, 10, 15 and 20 seconds and the clock ends at 25. The checks
    // below then fall at 25, 75 and 86 seconds, that is 5, 55 and 66 after the fifth failure.
    // Since 86 succeeds, the refused tries at 25 and 75 have not started the minute again.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(attempt("wrong"), 401);
        *m_now = m_now->addSecs(5);
    }
    // Refused for a minute after the fifth, the right password too, and Basic alike.
    QCOMPARE(attempt("correct horse"), 429);
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {basic(kPassword)})).status, 429);
    *m_now = m_now->addSecs(50);
    QCOMPARE(attempt("correct horse"), 429);
    *m_now = m_now->addSecs(11);
    QCOMPARE(attempt("correct horse"), 200);
}

void WebInterfaceTest::postWithoutTheSessionsTokenIsRefused()
{
    QVERIFY(startWeb());
    QByteArray csrf;
    const QByteArray cookie = signIn(&csrf);
    QVERIFY(!cookie.isEmpty());
    const QByteArray body = "{\"on\":true}";
    QCOMPARE(exchange(port(), requestText("POST", "/api/auto", {cookie}, body)).status, 403);
    // A made-up token of the right length and of valid digits, so it is refused for its value and
    // not for its form.
    QCOMPARE(exchange(port(), requestText("POST", "/api/auto",
                                          {cookie, "X-CSRF-Token: " + QByteArray(32, 'a')}, body))
                 .status,
             403);
    // Checked before the valid request, because that one sets the same value to true.
    QCOMPARE(m_settings->autoMode, false);
    const Response r =
        exchange(port(), requestText("POST", "/api/auto", {cookie, "X-CSRF-Token: " + csrf}, body));
    QCOMPARE(r.status, 200);
    QCOMPARE(m_settings->autoMode, true);
}

void WebInterfaceTest::passwordChangeEndsSessions()
{
    QVERIFY(startWeb());
    const QByteArray cookie = signIn();
    // Shows that the cookie works first, so the 401 below can only come from the changed password.
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {cookie})).status, 200);
    // Changes the stored hash directly, as a settings change would. The running server is told
    // through apply, with no restart by the test.
    m_settings->webPasswordHash = webpassword::hash(QStringLiteral("another one"), 1000);
    QVERIFY(m_web->apply());
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {cookie})).status, 401);
    // Even once the old password is back: the session was made under the other hash.
    m_settings->webPasswordHash = webpassword::hash(kPassword, 1000);
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {cookie})).status, 401);
}

void WebInterfaceTest::basicAuthOnTheApi()
{
    QVERIFY(startWeb());
    const Response ok = exchange(port(), requestText("GET", "/api/status", {basic(kPassword)}));
    QCOMPARE(ok.status, 200);
    QVERIFY(ok.json().contains(QStringLiteral("recording")));
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {basic("nope")})).status, 401);
    // No CSRF token needed: browsers never send Basic credentials on their own here.
    const Response post =
        exchange(port(), requestText("POST", "/api/auto", {basic(kPassword)}, "{\"on\":true}"));
    QCOMPARE(post.status, 200);
    QCOMPARE(m_settings->autoMode, true);
    // Pages are for cookie sessions only.
    QCOMPARE(exchange(port(), requestText("GET", "/", {basic(kPassword)})).status, 302);
}

void WebInterfaceTest::ranges_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    // Values below -1 count from the end, as in a suffix range: -500 means the last 500 bytes.
    // Since -1 already stands for the whole file, a suffix of one byte cannot be written in this
    // table.
    QTest::addColumn<qint64>("first"); // -1: whole file
    QTest::addColumn<qint64>("last");  // inclusive; -1: to the end

    for (const QString &file : {QStringLiteral("wav"), QStringLiteral("mp3")}) {
        const QByteArray f = file.toLatin1() + ' ';
        QTest::newRow(f + "no range") << file << QByteArray() << 200 << qint64(-1) << qint64(-1);
        QTest::newRow(f + "first bytes")
            << file << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(99);
        // Needs a file longer than 30000 bytes, which the WAV (529244) and the MP3 (about 64000)
        // both are.
        QTest::newRow(f + "middle")
            << file << QByteArray("bytes=5000-30000") << 206 << qint64(5000) << qint64(30000);
        QTest::newRow(f + "from to end (Chromium)")
            << file << QByteArray("bytes=0-") << 206 << qint64(0) << qint64(-1);
        QTest::newRow(f + "open end")
            << file << QByteArray("bytes=9000-") << 206 << qint64(9000) << qint64(-1);
        QTest::newRow(f + "suffix")
            << file << QByteArray("bytes=-500") << 206 << qint64(-500) << qint64(-1);
        QTest::newRow(f + "last past the end")
            << file << QByteArray("bytes=100-999999999") << 206 << qint64(100) << qint64(-1);
        // The two positions are placeholders: the test returns after checking the 416 and does not
        // look at them.
        QTest::newRow(f + "beyond the end")
            << file << QByteArray("bytes=999999999-") << 416 << qint64(0) << qint64(0);
        // When several ranges are asked for, only the first is served, as an ordinary 206 and not
        // as a multipart answer.
        QTest::newRow(f + "several")
            << file << QByteArray("bytes=10-19, 30-39") << 206 << qint64(10) << qint64(19);
        // A range that cannot be read is ignored rather than refused, so the whole file comes with
        // status 200.
        QTest::newRow(f + "bad syntax")
            << file << QByteArray("bytes=x-y") << 200 << qint64(-1) << qint64(-1);
    }
}

void WebInterfaceTest::ranges()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, last);

    QVERIFY(startWeb());
    const QString path = file == QLatin1String("wav") ? m_wav : m_mp3;
    const QByteArray content = readAll(path);
    const qint64 size = content.size();
    const QByteArray id = QFileInfo(path).fileName().toUtf8().toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QList<QByteArray> headers{basic(kPassword)};
    if (!range.isEmpty())
        headers << "Range: " + range;
    const Response r =
        exchange(port(), requestText("GET", "/api/records/" + id + "/audio", headers));
    QCOMPARE(r.status, status);
    QCOMPARE(r.header("Accept-Ranges"), QByteArray("bytes"));
    if (status == 416) {
        QCOMPARE(r.header("Content-Range"), "bytes */" + QByteArray::number(size));
        return;
    }
    QCOMPARE(r.header("Content-Type"),
             file == QLatin1String("wav") ? QByteArray("audio/wav") : QByteArray("audio/mpeg"));
    // Must come before the test for -1. For the WAV, -500 becomes 529244 - 500 = 528744, and with
    // the last byte at 529243 the answer holds exactly 500 bytes.
    if (first < -1)
        first += size; // a suffix
    if (first == -1) {
        QVERIFY(r.header("Content-Range").isEmpty());
        QCOMPARE(r.body.size(), size);
        QVERIFY(r.body == content);
        return;
    }
    if (last == -1)
        last = size - 1;
    // The last position is inclusive and cut to the file's end. For the WAV, "bytes=100-999999999"
    // must come back as "bytes 100-529243/529244" with a length of 529144.
    QCOMPARE(r.header("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                            QByteArray::number(last) + '/' +
                                            QByteArray::number(size));
    QCOMPARE(r.header("Content-Length").toLongLong(), last - first + 1);
    QVERIFY(r.body == content.mid(first, last - first + 1));
}

void WebInterfaceTest::keptAliveConnectionAfterAFile()
{
    // Browsers ask for the next range on the same connection once a file has been sent.
    QVERIFY(startWeb());
    const QByteArray id = QFileInfo(m_wav).fileName().toUtf8().toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray content = readAll(m_wav);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port());
    // The server runs in this thread, so the wait goes through the event loop, which also lets it
    // accept the connection.
    QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::ConnectedState, 5000);
    QByteArray got;
    for (const QByteArray &range : {QByteArray("bytes=0-"), QByteArray("bytes=100000-")}) {
        // Cleared before each request, or the first answer, already complete, would be parsed
        // again in place of the new one.
        got.clear();
        socket.write(requestText("GET", "/api/records/" + id + "/audio",
                                 {basic(kPassword), "Range: " + range}));
        // The condition is evaluated again at each try, and each time it adds what has newly
        // arrived to the buffer before parsing it.
        QTRY_VERIFY_WITH_TIMEOUT(parse(got += socket.readAll(), false).complete, 10000);
        const Response r = parse(got, false);
        QCOMPARE(r.status, 206);
        // Takes the digits between "bytes=", which is 6 characters long, and the dash:
        // "bytes=100000-" gives 100000, and the body must be the file from there on.
        const qint64 first = range.mid(6, range.indexOf('-') - 6).toLongLong();
        QVERIFY(r.body == content.mid(first));
    }
    got.clear();
    // A small JSON answer on the same socket shows that the file transfers left nothing behind on
    // the connection.
    socket.write(requestText("GET", "/api/status", {basic(kPassword)}));
    QTRY_VERIFY_WITH_TIMEOUT(parse(got += socket.readAll(), false).complete, 5000);
    QCOMPARE(parse(got, false).status, 200);
}

void WebInterfaceTest::unknownRecordIds_data()
{
    QTest::addColumn<QByteArray>("path");
    // The id is correctly formed and names a file that the test really writes, but one level above
    // the recordings folder. Only the lookup among the catalogued records can turn it down.
    const QByteArray outside =
        QByteArray("elsewhere.wav")
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QTest::newRow("not catalogued") << "/api/records/" + outside + "/audio";
    QTest::newRow("dot dot") << QByteArray("/api/records/../audio");
    QTest::newRow("dot dot inside") << QByteArray("/api/records/../../etc/passwd/audio");
    QTest::newRow("encoded dot dot") << QByteArray("/api/records/%2e%2e/audio");
    QTest::newRow("encoded slashes") << QByteArray("/api/records/..%2F..%2Fetc%2Fpasswd/audio");
    // This one decodes without error, but to a path that climbs out of the folder, so a valid
    // encoding must not be enough.
    QTest::newRow("path as id")
        << "/api/records/" +
               QByteArray("../../etc/passwd").toBase64(QByteArray::Base64UrlEncoding) + "/audio";
    // The name of a real recording, not encoded. Only the encoded form counts as an id.
    QTest::newRow("file name as id") << QByteArray("/api/records/20261219-100000.wav/audio");
    QTest::newRow("empty id") << QByteArray("/api/records//audio");
}

void WebInterfaceTest::unknownRecordIds()
{
    QFETCH(QByteArray, path);
    // A real file beside the folder, which must never be reachable.
    QVERIFY(
        writeFile(QDir(m_files.path()).filePath(QStringLiteral("../elsewhere.wav")), wavFile(1)));
    QVERIFY(startWeb());
    const Response r = exchange(port(), requestText("GET", path, {basic(kPassword)}));
    QCOMPARE(r.status, 404);
    // Guards against a body with sound in it under a 404 status: a WAV file begins with these four
    // letters.
    QVERIFY(!r.body.startsWith("RIFF"));
}

void WebInterfaceTest::oversizedRequests_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    const QByteArray big(9000, 'x');
    QTest::newRow("one long header")
        << requestText("GET", "/api/status", {basic(kPassword), "X-Filler: " + big}) << 431;
    QList<QByteArray> many{basic(kPassword)};
    // No single line is long here: each is about 65 bytes, but 200 of them come to some 13000.
    // This tests the limit on the header block as a whole, while the row above tests one long
    // line.
    for (int i = 0; i < 200; ++i)
        many << "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(50, 'y');
    QTest::newRow("many headers") << requestText("GET", "/api/status", many) << 431;
    QTest::newRow("long body") << requestText("POST", "/api/login", {}, QByteArray(70 * 1024, ' '))
                               << 413;
    // Declares a gigabyte but sends a single byte. The refusal must follow from the declared
    // length alone: a server waiting for the rest would leave exchange to run into its deadline
    // with status 0.
    QTest::newRow("declared huge body")
        << QByteArray("POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\n{")
        << 413;
}

void WebInterfaceTest::oversizedRequests()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QVERIFY(startWeb());
    const Response r = exchange(port(), raw);
    QCOMPARE(r.status, status);
    // Still serving.
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {basic(kPassword)})).status, 200);
}

void WebInterfaceTest::daysAndRecords()
{
    QVERIFY(startWeb());
    const QByteArray auth = basic(kPassword);
    const Response days = exchange(port(), requestText("GET", "/api/days", {auth}));
    QCOMPARE(days.status, 200);
    const QJsonArray list = days.json().value(QStringLiteral("days")).toArray();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0)[QStringLiteral("date")].toString(), QStringLiteral("2026-12-19"));
    QCOMPARE(list.at(0)[QStringLiteral("records")].toInt(), 2);

    const Response day = exchange(port(), requestText("GET", "/api/days/2026-12-19", {auth}));
    QCOMPARE(day.status, 200);
    const QJsonArray records = day.json().value(QStringLiteral("records")).toArray();
    QCOMPARE(records.size(), 2);
    // Records come in order of time, so the WAV of ten o'clock is before the MP3 of eleven.
    const QJsonObject wav = records.at(0).toObject();
    QCOMPARE(wav.value(QStringLiteral("file")).toString(), QStringLiteral("20261219-100000.wav"));
    QCOMPARE(wav.value(QStringLiteral("mime")).toString(), QStringLiteral("audio/wav"));
    QVERIFY2(wav.value(QStringLiteral("start"))
                 .toString()
                 .startsWith(QStringLiteral("2026-12-19T10:00:00")),
             qPrintable(wav.value(QStringLiteral("start")).toString()));
    // 529200 bytes of sound at 176400 bytes a second are exactly 3000 ms.
    QCOMPARE(wav.value(QStringLiteral("durationMs")).toInteger(), 3000);
    // The record's own url serves it.
    const Response audio = exchange(
        port(), requestText("GET", wav.value(QStringLiteral("url")).toString().toLatin1(), {auth}));
    QCOMPARE(audio.status, 200);
    QVERIFY(audio.body == readAll(m_wav));
    const Response download = exchange(
        port(),
        requestText("GET", wav.value(QStringLiteral("download")).toString().toLatin1(), {auth}));
    QCOMPARE(download.header("Content-Disposition"),
             QByteArray("attachment; filename=\"20261219-100000.wav\""));
    // Gaps: midnight to ten, after the WAV to eleven, after the MP3 to now (noon).
    const QJsonArray gaps = day.json().value(QStringLiteral("gaps")).toArray();
    QCOMPARE(gaps.size(), 3);
    QVERIFY(gaps.at(0)[QStringLiteral("start")].toString().startsWith(
        QStringLiteral("2026-12-19T00:00:00")));
    QVERIFY(gaps.at(2)[QStringLiteral("end")].toString().startsWith(
        QStringLiteral("2026-12-19T12:00:00")));

    // 10:00:02 falls inside the WAV that starts at 10:00:00, so the answer gives a position 2.0
    // seconds into it. Nine o'clock lies in a gap and has no record, hence the 404 below.
    const Response at =
        exchange(port(), requestText("GET", "/api/records/at?time=2026-12-19T10:00:02", {auth}));
    QCOMPARE(at.status, 200);
    QCOMPARE(at.json().value(QStringLiteral("offsetSeconds")).toDouble(), 2.0);
    QCOMPARE(
        exchange(port(), requestText("GET", "/api/records/at?time=2026-12-19T09:00:00", {auth}))
            .status,
        404);
}

// The day's timeline over the web is the one the archive browser draws, with the records' ids.
void WebInterfaceTest::timelineOfADay()
{
    useTestDay();
    const QByteArray cookie = signIn();
    const Response r =
        exchange(port(), requestText("GET", "/api/days/2026-12-10/timeline", {cookie}));
    QCOMPARE(r.status, 200);
    const QJsonObject o = r.json();
    // Computed directly from the folder with the same clock, so both sides see the same "now". The
    // fixed counts further down keep the comparison from passing when both sides are equally
    // empty.
    const QJsonObject expected =
        DayTimeline::forFolder(m_day.path(), testday::kDate, *m_now).toJson();
    const QJsonArray segments = o.value(QStringLiteral("segments")).toArray();
    const QJsonArray wanted = expected.value(QStringLiteral("segments")).toArray();
    QCOMPARE(segments.size(), 10);
    QCOMPARE(segments.size(), wanted.size());
    // Compares only the keys both sides share, as the web adds addresses of its own. A key that a
    // segment lacks must be missing on both sides, since an undefined value equals only another
    // undefined one.
    for (int i = 0; i < segments.size(); ++i) {
        for (const char *key : {"kind", "start", "end", "reason", "text", "file"})
            QCOMPARE(segments.at(i)[QLatin1String(key)], wanted.at(i)[QLatin1String(key)]);
    }
    const QJsonObject capture = segments.at(4).toObject();
    QCOMPARE(capture.value(QStringLiteral("reason")).toString(), QStringLiteral("capture-error"));
    QCOMPARE(capture.value(QStringLiteral("text")).toString(), testday::kCaptureText);
    // A recorded stretch plays through its record's url.
    const QJsonObject b = segments.at(3).toObject();
    QCOMPARE(b.value(QStringLiteral("file")).toString(), testday::fileOf(testday::at(10)));
    const Response audio = exchange(
        port(), requestText("GET", b.value(QStringLiteral("url")).toString().toLatin1(), {cookie}));
    QCOMPARE(audio.status, 200);
    QCOMPARE(audio.body, readAll(QDir(m_day.path()).filePath(testday::fileOf(testday::at(10)))));
    QCOMPARE(o.value(QStringLiteral("loudness")), expected.value(QStringLiteral("loudness")));
    QCOMPARE(o.value(QStringLiteral("loudness"))[QStringLiteral("points")].toArray().size(), 719);
    QCOMPARE(o.value(QStringLiteral("episodes")), expected.value(QStringLiteral("episodes")));
    QCOMPARE(o.value(QStringLiteral("episodes")).toArray().size(), 2);
    // A month 13 and a word that is no date are both treated as days that do not exist, with 404
    // and not 400.
    for (const QByteArray &bad :
         {QByteArray("/api/days/2026-13-10/timeline"), QByteArray("/api/days/x/timeline")})
        QCOMPARE(exchange(port(), requestText("GET", bad, {cookie})).status, 404);
}

// A check started from the page: the token is needed, progress then the report, the summary in
// the log; a file changed behind the catalogue's back is named by the second pass.
void WebInterfaceTest::verifyTheArchive()
{
    useTestDay();
    QByteArray csrf;
    const QByteArray cookie = signIn(&csrf);
    QSignalSpy log(m_station.get(), &Station::logMessage);
    QCOMPARE(exchange(port(), requestText("POST", "/api/verify", {cookie})).status, 403);
    // Runs one complete check: the POST is answered at once with 202, then the state is polled
    // until it holds a report. This relies on a new check clearing the previous report; otherwise
    // the second pass would return the first one's result immediately.
    const auto pass = [&](QJsonObject *report) {
        const Response started =
            exchange(port(), requestText("POST", "/api/verify", {cookie, "X-CSRF-Token: " + csrf}));
        QCOMPARE(started.status, 202);
        QJsonObject state;
        QTRY_VERIFY_WITH_TIMEOUT(
            (state = exchange(port(), requestText("GET", "/api/verify", {cookie})).json())
                .value(QStringLiteral("report"))
                .isObject(),
            20000);
        QCOMPARE(state.value(QStringLiteral("running")).toBool(true), false);
        QCOMPARE(state.value(QStringLiteral("progress"))[QStringLiteral("filesTotal")].toInt(), 4);
        *report = state.value(QStringLiteral("report")).toObject();
    };
    QJsonObject first;
    pass(&first);
    // Files without a stored hash do not make the archive unclean. All 4 are listed as unhashed in
    // this first pass; the second has hashes to compare them with.
    QVERIFY(first.value(QStringLiteral("clean")).toBool());
    QCOMPARE(first.value(QStringLiteral("unhashed")).toArray().size(), 4);
    const QString summary = first.value(QStringLiteral("summary")).toString();
    QVERIFY(!summary.isEmpty());
    bool logged = false;
    for (const auto &args : log)
        logged = logged || args.at(0).toString() == summary;
    QVERIFY(logged);

    // Same size, other bytes: only the hash can tell.
    const QString b = QDir(m_day.path()).filePath(testday::fileOf(testday::at(10)));
    QByteArray bytes = readAll(b);
    // Flips bits in the last byte, which leaves the file's length as it was. The same operation a
    // second time gives the original byte back, as the end of the test does.
    bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x55);
    QVERIFY(writeFile(b, bytes));
    QJsonObject second;
    pass(&second);
    QCOMPARE(second.value(QStringLiteral("changed")).toArray(),
             QJsonArray{testday::fileOf(testday::at(10))});
    // Three files match and one has changed, which accounts for all 4.
    QCOMPARE(second.value(QStringLiteral("matched")).toInt(), 3);
    QVERIFY(!second.value(QStringLiteral("clean")).toBool(true));
    // Put back for the tests after this one.
    bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x55);
    QVERIFY(writeFile(b, bytes));
}

// Three seconds cut from a WAV over the web: the clip holds exactly those frames, its manifest
// names its source, files come only by the export's id, and an hour later both are gone.
void WebInterfaceTest::exportAClip()
{
    useTestDay();
    const QByteArray auth = basic(kPassword);
    const auto post = [&](const QByteArray &body) {
        return exchange(port(), requestText("POST", "/api/export",
                                            {auth, "Content-Type: application/json"}, body));
    };
    // The end lies before the start, which is refused before any export is made. The next request
    // has valid times but an unknown format.
    QCOMPARE(post(R"({"from":"2026-12-10T10:00:04","to":"2026-12-10T10:00:01"})").status, 400);
    QCOMPARE(
        post(R"({"from":"2026-12-10T10:00:01","to":"2026-12-10T10:00:04","format":"exe"})").status,
        400);
    const Response started =
        post(R"({"from":"2026-12-10T10:00:01","to":"2026-12-10T10:00:04","format":"wav"})");
    QCOMPARE(started.status, 202);
    const QString id = started.json().value(QStringLiteral("id")).toString();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());
    const QByteArray statePath = "/api/export/" + id.toLatin1();
    QJsonObject state;
    // An answer without "running" counts as still running, so a broken state runs into the timeout
    // instead of passing as finished.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(state = exchange(port(), requestText("GET", statePath, {auth})).json())
             .value(QStringLiteral("running"))
             .toBool(true),
        20000);
    QVERIFY2(state.value(QStringLiteral("ok")).toBool(),
             qPrintable(state.value(QStringLiteral("error")).toString()));

    const Response clip = exchange(
        port(),
        requestText("GET", state.value(QStringLiteral("url")).toString().toLatin1(), {auth}));
    QCOMPARE(clip.status, 200);
    QCOMPARE(clip.header("Content-Type"), QByteArray("audio/wav"));
    const int data = clip.body.indexOf("data");
    QVERIFY(data > 0);
    // Skips the tag "data" and the 4 bytes of length after it, so that the comparison starts with
    // the first frame.
    const QByteArray frames = clip.body.mid(data + 8);
    const QByteArray source = testday::wav(testday::kFileSeconds);
    const int sourceData = source.indexOf("data") + 8;
    QCOMPARE(frames.size(), 3 * testday::kRate * 2);
    // The source file starts at 10:00:00 and the clip at 10:00:01, so it begins one second in. A
    // frame is 2 bytes, so one second is kRate * 2 bytes, and the clip is three times that.
    QVERIFY(frames == source.mid(sourceData + testday::kRate * 2, 3 * testday::kRate * 2));
    // Clips can be fetched in ranges like recordings, which a player needs for seeking.
    const Response part = exchange(
        port(), requestText("GET", state.value(QStringLiteral("url")).toString().toLatin1(),
                            {auth, "Range: bytes=0-3"}));
    QCOMPARE(part.status, 206);
    QCOMPARE(part.body, QByteArray("RIFF"));

    const Response manifest = exchange(
        port(),
        requestText("GET", state.value(QStringLiteral("manifest")).toString().toLatin1(), {auth}));
    QCOMPARE(manifest.status, 200);
    const QJsonArray sources = manifest.json().value(QStringLiteral("sources")).toArray();
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources.at(0)[QStringLiteral("file")].toString(), testday::fileOf(testday::at(10)));

    // Two other names under the real id, one of them an encoded path, then a well-formed id that
    // was never given out, and an encoded step upwards: none of them may reach a file.
    for (const QByteArray &bad : {statePath + "/other", statePath + "/..%2F..%2Fevents.jsonl",
                                  QByteArray("/api/export/0123456789abcdef0123456789abcdef/clip"),
                                  QByteArray("/api/export/..%2F")})
        QCOMPARE(exchange(port(), requestText("GET", bad, {auth})).status, 404);

    const QString folder = QDir(m_clips.path()).filePath(id);
    QVERIFY(QFileInfo::exists(folder));
    *m_now = m_now->addSecs(61 * 60);
    // 61 minutes have passed on the clock. The request comes before the look at the folder, so the
    // test also holds if the removal happens only when the next request arrives.
    QCOMPARE(exchange(port(), requestText("GET", statePath, {auth})).status, 404);
    QVERIFY(!QFileInfo::exists(folder));
}

void WebInterfaceTest::controlRecording()
{
    QVERIFY(startWeb());
    const QByteArray auth = basic(kPassword);
    // Stopping while nothing records is a conflict with the present state (409), as is starting
    // twice further down.
    QCOMPARE(exchange(port(), requestText("POST", "/api/recording/stop", {auth})).status, 409);
    QCOMPARE(exchange(port(), requestText("POST", "/api/recording/start", {auth})).status, 200);
    QVERIFY(m_station->recorder()->isRecording());
    QCOMPARE(exchange(port(), requestText("GET", "/api/status", {auth}))
                 .json()
                 .value(QStringLiteral("recording"))
                 .toBool(),
             true);
    QCOMPARE(exchange(port(), requestText("POST", "/api/recording/start", {auth})).status, 409);
    // The file being written is on the day's timeline before it is catalogued.
    const QString writing = QFileInfo(m_station->recorder()->currentFile()).fileName();
    QVERIFY(!writing.isEmpty());
    // Looks up one file in the listing of the day that the test clock shows. It returns an empty
    // object when the file is not there, so the check on inProgress fails rather than crashes.
    const auto dayRecord = [&](const QString &file) {
        const QJsonArray records =
            exchange(port(), requestText("GET", "/api/days/2026-12-19", {auth}))
                .json()
                .value(QStringLiteral("records"))
                .toArray();
        for (const QJsonValue &r : records) {
            if (r.toObject().value(QStringLiteral("file")).toString() == file)
                return r.toObject();
        }
        return QJsonObject();
    };
    QCOMPARE(dayRecord(writing).value(QStringLiteral("inProgress")).toBool(), true);
    QCOMPARE(exchange(port(), requestText("POST", "/api/recording/stop", {auth})).status, 200);
    QVERIFY(!m_station->recorder()->isRecording());
    // The station's log lines are served.
    const QJsonArray lines = exchange(port(), requestText("GET", "/api/log", {auth}))
                                 .json()
                                 .value(QStringLiteral("lines"))
                                 .toArray();
    QVERIFY(!lines.isEmpty());
    // The path exists but accepts only POST, so the answer is 405 and not 404. In the next request
    // the body is valid JSON without the "on" value, which gives 400.
    QCOMPARE(exchange(port(), requestText("GET", "/api/recording/start", {auth})).status, 405);
    QCOMPARE(exchange(port(), requestText("POST", "/api/auto", {auth}, "{}")).status, 400);
}

void WebInterfaceTest::levelStream()
{
    QVERIFY(startWeb());
    // Works on the socket directly, because the stream does not end and exchange would hold on
    // until its deadline.
    QTcpSocket follower;
    follower.connectToHost(QHostAddress::LocalHost, port());
    // This wait blocks the thread the server runs in. It still succeeds, because the system
    // completes a connection to a listening port before the server accepts it.
    QVERIFY(follower.waitForConnected(5000));
    follower.write(requestText("GET", "/api/levels", {basic(kPassword)}));
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += follower.readAll()).count("data: ") >= 3, 5000);
    QVERIFY(got.startsWith("HTTP/1.1 200"));
    QVERIFY(got.contains("text/event-stream"));
    // Without a recording, silence is reported as -120.
    QVERIFY(got.contains("\"left\":-120"));
    QCOMPARE(m_web->levelFollowers(), 1);
    // The latest levels, not a queue of them.
    emit m_station->channelLevels(-12.34, -6.0);
    QVERIFY(m_station->recorder()->start(QStringLiteral("test")));
    // Sent again now that a recording runs. The stream rounds to one decimal, so -12.34 must
    // appear as -12.3, and the whole number -6.0 is written without decimals.
    emit m_station->channelLevels(-12.34, -6.0);
    QTRY_VERIFY_WITH_TIMEOUT((got += follower.readAll()).contains("\"left\":-12.3,"), 5000);
    QVERIFY(got.contains("\"right\":-6"));
    follower.disconnectFromHost();
    // The server learns of the close through the event loop, so the count falls only while the
    // loop turns.
    QTRY_COMPARE_WITH_TIMEOUT(m_web->levelFollowers(), 0, 5000);
}

void WebInterfaceTest::noPasswordListensOnLoopbackOnly()
{
    // The settings ask for all addresses but hold no password. The server must then fall back to
    // loopback rather than open to the network or refuse to start.
    m_settings->webPasswordHash.clear();
    m_settings->webAddress = QStringLiteral("0.0.0.0");
    QSignalSpy errors(m_station.get(), &Station::errorOccurred);
    QVERIFY(startWeb());
    QCOMPARE(m_web->url().host(), QStringLiteral("127.0.0.1"));
    // Not reachable on another of the machine's addresses.
    QList<QHostAddress> others;
    // Collects the machine's own IPv4 addresses outside loopback. On a machine that has none, the
    // loop below checks nothing.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            others << a;
    }
    for (const QHostAddress &a : others) {
        QTcpSocket s;
        s.connectToHost(a, port());
        QVERIFY(!s.waitForConnected(2000));
    }
    // A missing password is not an empty password: neither Basic nor the login form may let an
    // empty one in. The login answer also says that none is set, so a page can tell this from a
    // wrong entry.
    const Response status = exchange(port(), requestText("GET", "/api/status", {basic("")}));
    QCOMPARE(status.status, 401);
    const Response login =
        exchange(port(), requestText("POST", "/api/login", {}, R"({"password":""})"));
    QCOMPARE(login.status, 401);
    QCOMPARE(login.json().value(QStringLiteral("passwordSet")).toBool(true), false);
    // Falling back to loopback is not reported as an error, so the count starts at 0 for the
    // warning tested next.
    QCOMPARE(errors.count(), 0);

    // With a password on a network address and no HTTPS: a warning, once.
    m_settings->webPasswordHash = webpassword::hash(kPassword, 1000);
    QVERIFY(startWeb());
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().contains(QStringLiteral("HTTPS")));
    // The port setting was already 0, so this applies unchanged settings, which must not repeat
    // the warning.
    m_settings->webPort = 0;
    QVERIFY(m_web->apply());
    QCOMPARE(errors.count(), 1);
}

void WebInterfaceTest::https()
{
    QTemporaryDir dir;
    TestCertificate certificate;
    QString why;
    QVERIFY2(certificate.create(dir.path(), &why), qPrintable(why));
    // The clients below check the certificate as usual and are told to ignore no errors, so it has
    // to be trusted before they connect.
    QVERIFY(certificate.trust());
    m_settings->webCertificate = certificate.certificatePath();
    m_settings->webKey = certificate.keyPath();
    QVERIFY(startWeb());
    QCOMPARE(m_web->url().scheme(), QStringLiteral("https"));

    QNetworkAccessManager manager;
    QNetworkRequest login(QUrl(QStringLiteral("https://localhost:%1/api/login").arg(port())));
    login.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The reply is declared after the manager and so is deleted before it, which keeps the manager
    // from deleting it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.post(login, R"({"password":"correct horse"})"));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(reply->rawHeader("Set-Cookie").endsWith("; Secure"));
    // The cookie jar sends the session back.
    reply.reset(manager.get(
        QNetworkRequest(QUrl(QStringLiteral("https://localhost:%1/api/status").arg(port())))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(
        QJsonDocument::fromJson(reply->readAll()).object().contains(QStringLiteral("recording")));

    // The live levels over TLS, and the follower dropped when it goes.
    QSslSocket follower;
    follower.connectToHostEncrypted(QStringLiteral("localhost"), port());
    QTRY_VERIFY_WITH_TIMEOUT(follower.isEncrypted(), 10000);
    follower.write(requestText("GET", "/api/levels", {basic(kPassword)}));
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += follower.readAll()).count("data: ") >= 3, 5000);
    QCOMPARE(m_web->levelFollowers(), 1);
    follower.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(m_web->levelFollowers(), 0, 5000);

    // Plain HTTP on the TLS port gets nothing.
    const Response plain =
        exchange(port(), requestText("GET", "/api/status", {basic(kPassword)}), 2000);
    QCOMPARE(plain.status, 0);
}

// Starts the tests with a core application only: the event loop is needed for the sockets, but no
// display is.
QTEST_GUILESS_MAIN(WebInterfaceTest)
#include "tst_webinterface.moc"
