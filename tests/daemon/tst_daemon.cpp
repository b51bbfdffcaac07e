// The shipped corvelled, started as a service would start it: no display, a home of its own per
// process, recording from a private sound server or a real icecast stream. It answers over HTTP,
// reloads its settings on SIGHUP (the recording continues in a new file with the new split and
// source), ends in order on SIGTERM (also while a client reads a file slowly), runs as two
// stations side by side with --config, and talks to the service manager over NOTIFY_SOCKET.
//
// The programs of the slower cases start in initTestCase and record while the quicker ones run.
#include <QAuthenticator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "archive/archiveindex.h"
#include "files.h"
#include "icecastfixture.h"
#include "programfixture.h"
#include "pulsefixture.h"
#include "testsignals.h"
#include "web/webpassword.h"

namespace {

const QString kDaemon = QStringLiteral(CORVELLE_DAEMON);
const QString kPassword = QStringLiteral("s3cret horse");
constexpr int kRate = 44100;

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The service manager's end of NOTIFY_SOCKET: a unix datagram socket collecting the messages.
class NotifySocket : public QObject
{
public:
    bool open(const QString &path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return false;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                messages << QByteArray(buffer, int(n));
            }
        });
        return true;
    }
    ~NotifySocket() override
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Messages holding `line` as one of their lines, from message `from` on.
    int count(const QByteArray &line, int from = 0) const
    {
        int n = 0;
        for (int i = from; i < messages.size(); ++i)
            n += messages.at(i).split('\n').contains(line) ? 1 : 0;
        return n;
    }
    int indexOf(const QByteArray &line, int from = 0) const
    {
        for (int i = from; i < messages.size(); ++i) {
            if (messages.at(i).split('\n').contains(line))
                return i;
        }
        return -1;
    }

    QList<QByteArray> messages;

private:
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// One corvelled: its home, its station name (empty: the default settings) and its process.
struct Daemon
{
    QString root;
    QString config;
    int port = 0;
    std::unique_ptr<QProcess> process;

    QString suffix() const { return config.isEmpty() ? QString() : QLatin1Char('-') + config; }
    QString settingsFile() const
    {
        return root + QStringLiteral("/config/Penmarrow/Corvelle") + suffix() +
               QStringLiteral(".conf");
    }
    QString folder() const { return root + QStringLiteral("/rec") + suffix(); }
    QString eventLog() const
    {
        return root + QStringLiteral("/state/Penmarrow/Corvelle/corvelle") + suffix() +
               QStringLiteral(".log");
    }
    QString output() const { return root + QStringLiteral("/output") + suffix() + ".txt"; }
    QString log() const { return readText(eventLog()); }
    QStringList args() const
    {
        return config.isEmpty() ? QStringList() : QStringList{QStringLiteral("--config"), config};
    }

    void writeSettings(const QList<std::pair<QString, QVariant>> &values) const
    {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QSettings store(settingsFile(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            store.setValue(key, value);
        store.sync();
    }
    // Recording from the start (automatic mode, every hour marked), one file per recording.
    void writeBaseSettings(int webPort) const
    {
        writeSettings({
            {QStringLiteral("format/codec"), QStringLiteral("wav")},
            {QStringLiteral("format/sampleRate"), kRate},
            {QStringLiteral("format/channels"), 1},
            {QStringLiteral("output/folder"), folder()},
            {QStringLiteral("output/splitMinutes"), 0},
            {QStringLiteral("updates/checkAtStartup"), false},
            {QStringLiteral("housekeeping/enabled"), false},
            {QStringLiteral("state/auto"), true},
            {QStringLiteral("web/port"), webPort},
        });
    }
    QStringList audioFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    }
    QList<RecordInfo> records() const
    {
        return ArchiveIndex::parseRecords(readAll(folder() + QStringLiteral("/records.json")),
                                          folder());
    }
    bool catalogued(const QString &file) const
    {
        for (const RecordInfo &r : records()) {
            if (r.fileName == file)
                return true;
        }
        return false;
    }
    bool logHas(const QString &levelAndText) const
    {
        return programLogLine(levelAndText).match(log()).hasMatch();
    }
};

// The environment of a service: no display, a home and runtime folder of its own, no session
// bus (the credential store is not waited for), no service manager unless given.
QProcessEnvironment serviceEnvironment(const QString &root, const QProcessEnvironment &base)
{
    QProcessEnvironment env = base;
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "NOTIFY_SOCKET",
                             "WATCHDOG_USEC", "WATCHDOG_PID", "LD_PRELOAD", "FAKETIME"})
        env.remove(QString::fromLatin1(name));
    for (const char *d : {"tmp", "config", "data", "cache", "state", "run"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
    return env;
}

std::unique_ptr<QProcess> launch(const Daemon &d, const QProcessEnvironment &base,
                                 const QProcessEnvironment &extra = {},
                                 const QStringList &more = {})
{
    QProcessEnvironment env = serviceEnvironment(d.root, base);
    env.insert(extra);
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(d.root);
    p->setStandardOutputFile(d.output(), QIODevice::Append);
    p->setStandardErrorFile(d.output(), QIODevice::Append);
    p->setChildProcessModifier(restoreDefaultSignals);
    p->start(kDaemon, d.args() + more);
    p->waitForStarted(10000);
    return p;
}

// Runs corvelled to its end with `input` on stdin; the exit code, or -1.
int runToEnd(const Daemon &d, const QStringList &args, const QByteArray &input,
             QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(serviceEnvironment(d.root, QProcessEnvironment::systemEnvironment()));
    p.start(kDaemon, d.args() + args);
    if (!p.waitForStarted(10000))
        return -1;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Sends SIGTERM and waits for the end; empty when the program ended with 0, else what happened.
QString endInOrder(QProcess &p, int timeoutMs = 20000)
{
    if (!signalProgram(p, SIGTERM))
        return QStringLiteral("not running");
    if (!p.waitForFinished(timeoutMs))
        return QStringLiteral("still running %1 ms after SIGTERM").arg(timeoutMs);
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("crashed");
    return p.exitCode() == 0 ? QString() : QStringLiteral("exit code %1").arg(p.exitCode());
}

// The minutes from the start to the split of the first "Recording HH:mm - HH:mm" line after
// `after` in the log, or -1.
int splitMinutesAfter(const QString &log, const QString &after)
{
    static const QRegularExpression line(
        QStringLiteral(R"(info: Recording (\d\d:\d\d) - (\d\d:\d\d)$)"),
        QRegularExpression::MultilineOption);
    const int from = log.indexOf(after);
    if (from < 0)
        return -1;
    const QRegularExpressionMatch m = line.match(log, from);
    if (!m.hasMatch())
        return -1;
    const QTime start = QTime::fromString(m.captured(1), QStringLiteral("HH:mm"));
    const QTime split = QTime::fromString(m.captured(2), QStringLiteral("HH:mm"));
    return (start.secsTo(split) / 60 + 24 * 60) % (24 * 60);
}

QString why(const Daemon &d)
{
    return QStringLiteral("\n--- event log ---\n") + d.log() + QStringLiteral("--- output ---\n") +
           readText(d.output());
}

} // namespace

class DaemonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandLine_data();
    void commandLine();
    void webPassword();
    void statusOverHttp();
    void serviceNotifications();
    void terminateWhileClientReads();
    void twoStations();
    void watchdogStarved();
    void reloadContinuesInNewFile();

private:
    void startReload();
    QNetworkReply *get(int port, const QString &path, bool signedIn = true);
    QString root(const QString &name) const { return m_dir.filePath(name); }

    PulseFixture m_pulse;
    IcecastFixture m_icecast;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_player;
    QNetworkAccessManager m_network;
    Daemon m_north;
    Daemon m_south;
    Daemon m_watched;
    Daemon m_reload;
    QString m_reloadFirst;
    NotifySocket m_notify;
    QElapsedTimer m_unplugged;
};

QNetworkReply *DaemonTest::get(int port, const QString &path, bool signedIn)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    if (signedIn)
        request.setRawHeader("Authorization",
                             "Basic " + (QByteArray("operator:") + kPassword.toUtf8()).toBase64());
    return m_network.get(request);
}

void DaemonTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
    QVERIFY2(m_icecast.start(&error), qPrintable(error));
    const QString tone = m_dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWav(tone, sineWave(120 * kRate, kRate, 440, 16000), kRate, 2));
    m_player = m_pulse.play(tone);
    QVERIFY(m_player->state() == QProcess::Running);

    // Two stations of one user, each with its settings, folder, port, lock and log.
    for (auto [d, name] : {std::pair{&m_north, "north"}, std::pair{&m_south, "south"}}) {
        d->root = root(QStringLiteral("two"));
        d->config = QString::fromLatin1(name);
        d->port = freePort();
        d->writeBaseSettings(d->port);
        QCOMPARE(runToEnd(*d, {QStringLiteral("--set-web-password")}, kPassword.toUtf8() + '\n'),
                 0);
        d->process = launch(*d, m_pulse.environment());
        QVERIFY(d->process->state() == QProcess::Running);
    }

    // A station under a service manager with a watchdog of 2 s, recording the input device that
    // serviceNotifications unplugs (no other case records it).
    m_watched.root = root(QStringLiteral("watched"));
    m_watched.port = freePort();
    m_watched.writeBaseSettings(m_watched.port);
    m_watched.writeSettings(
        {{QStringLiteral("capture/backend"), 1},
         {QStringLiteral("capture/deviceId"), PulseFixture::sourceName().toUtf8()},
         {QStringLiteral("capture/deviceLabel"), PulseFixture::sourceDescription()}});
    const QString socket = m_dir.filePath(QStringLiteral("notify.sock"));
    QVERIFY(m_notify.open(socket));
    QProcessEnvironment manager;
    manager.insert(QStringLiteral("NOTIFY_SOCKET"), socket);
    manager.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("2000000"));
    m_watched.process = launch(m_watched, m_pulse.environment(), manager);
    QVERIFY(m_watched.process->state() == QProcess::Running);

    // The slowest case waits for a whole minute of its clock: it runs while the others do.
    startReload();
}

void DaemonTest::cleanupTestCase()
{
    for (Daemon *d : {&m_north, &m_south, &m_watched, &m_reload}) {
        if (d->process && d->process->state() != QProcess::NotRunning) {
            d->process->kill();
            d->process->waitForFinished(5000);
        }
    }
    if (m_player) {
        m_player->kill();
        m_player->waitForFinished(3000);
    }
}

void DaemonTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QStringLiteral("--set-web-password") << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringLiteral("corvelled 1.") << QString();
    QTest::newRow("station name with a slash")
        << QStringList{QStringLiteral("--config"), QStringLiteral("a/b")} << 2 << QString()
        << QStringLiteral("Not a station name: a/b");
    QTest::newRow("station name too long")
        << QStringList{QStringLiteral("--config"), QString(65, QLatin1Char('x'))} << 2 << QString()
        << QStringLiteral("Not a station name");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--record")} << 2 << QString() << QStringLiteral("'record'");
}

// No display, no lock, no settings written: these end before anything starts.
void DaemonTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    Daemon d;
    d.root = root(QStringLiteral("cli-") + QString::number(QTest::currentDataTag()[0]));
    QByteArray out;
    QByteArray err;
    QCOMPARE(runToEnd(d, args, QByteArray(), &out, &err), exitCode);
    QVERIFY2(QString::fromLocal8Bit(out).contains(stdoutHas), out.constData());
    QVERIFY2(QString::fromLocal8Bit(err).contains(stderrHas), err.constData());
    QVERIFY(!QFileInfo::exists(d.settingsFile()));
    QVERIFY(QDir(d.root + QStringLiteral("/run")).isEmpty());
}

// Only the hash goes into the (named) settings, nothing else of them changes; empty is refused.
void DaemonTest::webPassword()
{
    Daemon d;
    d.root = root(QStringLiteral("password"));
    d.config = QStringLiteral("studio_2");
    d.writeSettings({{QStringLiteral("output/splitMinutes"), 15}});
    QByteArray out;
    QCOMPARE(runToEnd(d, {QStringLiteral("--set-web-password")}, "\n", &out), 1);
    QVERIFY(!QSettings(d.settingsFile(), QSettings::IniFormat).contains("web/passwordHash"));

    QCOMPARE(runToEnd(d, {QStringLiteral("--set-web-password")}, kPassword.toUtf8() + "\n", &out),
             0);
    QVERIFY2(out.contains("SIGHUP"), out.constData());
    QVERIFY2(out.contains(QFile::encodeName(d.settingsFile())), out.constData());
    const QSettings stored(d.settingsFile(), QSettings::IniFormat);
    const QString hash = stored.value(QStringLiteral("web/passwordHash")).toString();
    QVERIFY(!hash.contains(kPassword));
    QVERIFY(webpassword::verify(kPassword, hash));
    QCOMPARE(stored.value(QStringLiteral("output/splitMinutes")).toInt(), 15);
    QCOMPARE(stored.allKeys().size(), 2);
    // The default settings were not touched.
    QVERIFY(!QFileInfo::exists(d.root + QStringLiteral("/config/Penmarrow/Corvelle.conf")));

    // A store made for the password is the owner's only.
    Daemon fresh;
    fresh.root = d.root;
    fresh.config = QStringLiteral("fresh");
    QCOMPARE(runToEnd(fresh, {QStringLiteral("--set-web-password")}, kPassword.toUtf8() + "\n"), 0);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(fresh.settingsFile()) & others, QFileDevice::Permissions());
}

void DaemonTest::statusOverHttp()
{
    Daemon d;
    d.root = root(QStringLiteral("http"));
    d.port = freePort();
    // "web/enabled" absent: on in this program.
    d.writeBaseSettings(d.port);
    QCOMPARE(runToEnd(d, {QStringLiteral("--set-web-password")}, kPassword.toUtf8() + "\n"), 0);
    d.process = launch(d, m_pulse.environment());
    QTRY_VERIFY2_WITH_TIMEOUT(d.audioFiles().size() == 1, qPrintable(why(d)), 15000);

    std::unique_ptr<QNetworkReply> refused(get(d.port, QStringLiteral("/api/status"), false));
    QTRY_VERIFY_WITH_TIMEOUT(refused->isFinished(), 10000);
    QCOMPARE(refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);

    std::unique_ptr<QNetworkReply> reply(get(d.port, QStringLiteral("/api/status")));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QJsonObject status = QJsonDocument::fromJson(reply->readAll()).object();
    QCOMPARE(status.value(QStringLiteral("recording")).toBool(), true);
    QCOMPARE(status.value(QStringLiteral("file")).toString(), d.audioFiles().constFirst());
    if (const QString end = endInOrder(*d.process); !end.isEmpty())
        QFAIL(qPrintable(end + why(d)));
}

// Started by initTestCase: recording the hour from the playback device, then the settings
// changed and SIGHUP sent.
void DaemonTest::startReload()
{
    Daemon &d = m_reload;
    d.root = root(QStringLiteral("reload"));
    d.writeBaseSettings(freePort());
    d.writeSettings({{QStringLiteral("output/splitMinutes"), 60},
                     {QStringLiteral("output/alignToClock"), true},
                     {QStringLiteral("capture/backend"), 0}});
    // Its clock starts at second 44 of a minute: started and recording, the reload comes before
    // the minute is over.
    QVERIFY2(QFileInfo(QStringLiteral(CORVELLE_FAKETIME_LIB)).isFile(), "faketime is needed");
    const int offset = (44 - QTime::currentTime().second() + 60) % 60;
    QProcessEnvironment clock;
    clock.insert(QStringLiteral("FAKETIME"), QStringLiteral("+%1").arg(offset));
    clock.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    clock.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORVELLE_FAKETIME_LIB));
    // In a sanitizer build the preloaded library comes before the sanitizer's runtime.
    const QString asan =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        clock.insert(QStringLiteral("ASAN_OPTIONS"),
                     asan + QStringLiteral(":verify_asan_link_order=0"));
    d.process = launch(d, m_pulse.environment(), clock);
    // An hour's file, with audio in it (an empty one is not kept).
    QTRY_VERIFY2_WITH_TIMEOUT(
        d.audioFiles().size() == 1 &&
            QFileInfo(d.folder() + QLatin1Char('/') + d.audioFiles().constFirst()).size() > 65536 &&
            d.logHas(QStringLiteral("info: Recording \\d\\d:\\d\\d - \\d\\d:00")),
        qPrintable(why(d)), 10000);
    m_reloadFirst = d.audioFiles().constFirst();

    d.writeSettings({{QStringLiteral("output/splitMinutes"), 1},
                     {QStringLiteral("capture/backend"), 2},
                     {QStringLiteral("capture/streamUrl"), m_icecast.streamUrl()}});
    QVERIFY(signalProgram(*d.process, SIGHUP));
}

// A changed split and source by SIGHUP: the recording goes on in a new file, from the stream,
// with one-minute files cut at the minute. The program's clock is set so that the next whole
// minute comes a few seconds after the reload.
void DaemonTest::reloadContinuesInNewFile()
{
    Daemon &d = m_reload;
    const QString first = m_reloadFirst;
    QVERIFY(!first.isEmpty());
    QTRY_VERIFY2_WITH_TIMEOUT(d.logHas(QStringLiteral("info: Settings reloaded")),
                              qPrintable(why(d)), 10000);
    QVERIFY2(d.logHas(QStringLiteral("info: Recording stopped \\(settings changed\\)")),
             qPrintable(why(d)));
    // By now the next minute may have begun too.
    QTRY_VERIFY2_WITH_TIMEOUT(d.audioFiles().size() >= 2, qPrintable(why(d)), 10000);
    QVERIFY(d.catalogued(first));
    const QString second = d.audioFiles().at(1);
    // From the stream now, in files of a minute.
    QTRY_VERIFY2_WITH_TIMEOUT(d.logHas(QStringLiteral("info: Stream connected: 127.0.0.1/live")),
                              qPrintable(why(d)), 10000);
    QCOMPARE(splitMinutesAfter(d.log(), QStringLiteral("Recording stopped (settings changed)")), 1);
    // The next file is cut at the whole minute and named after it.
    QTRY_VERIFY2_WITH_TIMEOUT(d.audioFiles().size() == 3, qPrintable(why(d)), 25000);
    const QString third = d.audioFiles().at(2);
    QVERIFY2(third.endsWith(QStringLiteral("00.wav")), qPrintable(third));
    QTRY_VERIFY_WITH_TIMEOUT(d.catalogued(second), 10000);

    if (const QString end = endInOrder(*d.process); !end.isEmpty())
        QFAIL(qPrintable(end + why(d)));
    QVERIFY2(d.logHas(QStringLiteral("info: Recording stopped \\(exit\\)")), qPrintable(why(d)));
    QVERIFY(d.catalogued(third));
    QVERIFY(d.logHas(QStringLiteral("info: Exit requested \\(SIGTERM\\)")));
}

// A client reading a long file slowly holds nothing up: the program ends in order.
void DaemonTest::terminateWhileClientReads()
{
    Daemon d;
    d.root = root(QStringLiteral("reader"));
    d.port = freePort();
    d.writeBaseSettings(d.port);
    // A long recording from before, catalogued by the start-up recovery.
    QDir().mkpath(d.folder());
    QVERIFY(writeWav(d.folder() + QStringLiteral("/20260101-000000.wav"),
                     QByteArray(kRate * 2 * 120, '\0'), kRate, 1));
    QCOMPARE(runToEnd(d, {QStringLiteral("--set-web-password")}, kPassword.toUtf8() + "\n"), 0);
    d.process = launch(d, m_pulse.environment());
    QTRY_VERIFY2_WITH_TIMEOUT(d.audioFiles().size() == 2, qPrintable(why(d)), 15000);

    {
        std::unique_ptr<QNetworkReply> day(get(d.port, QStringLiteral("/api/days/2026-01-01")));
        QTRY_VERIFY_WITH_TIMEOUT(day->isFinished(), 10000);
        const QJsonArray records =
            QJsonDocument::fromJson(day->readAll()).object().value("records").toArray();
        QVERIFY2(!records.isEmpty(), qPrintable(why(d)));
        const QString url = records.at(0).toObject().value(QStringLiteral("url")).toString();
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(d.port).arg(url)));
        request.setRawHeader("Authorization",
                             "Basic " + (QByteArray("x:") + kPassword.toUtf8()).toBase64());
        std::unique_ptr<QNetworkReply> slow(m_network.get(request));
        // Read nothing: the program's socket fills and its writes wait.
        slow->setReadBufferSize(16 * 1024);
        QTRY_VERIFY_WITH_TIMEOUT(slow->bytesAvailable() > 0, 10000);
        QElapsedTimer ending;
        ending.start();
        if (const QString end = endInOrder(*d.process, 15000); !end.isEmpty())
            QFAIL(qPrintable(end + why(d)));
        qInfo("ended %lld ms after SIGTERM with a client reading", ending.elapsed());
        QVERIFY(slow->bytesAvailable() < 10 * 1024 * 1024);
    }
    QVERIFY2(d.logHas(QStringLiteral("info: Recording stopped \\(exit\\)")), qPrintable(why(d)));
    QVERIFY(d.catalogued(d.audioFiles().at(1)));
}

void DaemonTest::twoStations()
{
    for (Daemon *d : {&m_north, &m_south}) {
        QTRY_VERIFY2_WITH_TIMEOUT(d->audioFiles().size() == 1, qPrintable(why(*d)), 15000);
        QVERIFY2(
            d->logHas(
                QStringLiteral("info: Corvelle service started \\(settings %1\\)").arg(d->config)),
            qPrintable(why(*d)));
        QVERIFY(!d->log().contains(d == &m_north ? "south" : "north"));
        std::unique_ptr<QNetworkReply> reply(get(d->port, QStringLiteral("/api/status")));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QJsonObject status = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(status.value(QStringLiteral("station")).toString(), d->config);
        QCOMPARE(status.value(QStringLiteral("file")).toString(), d->audioFiles().constFirst());
    }
    // A second copy of one of them finds its lock held.
    QByteArray err;
    QCOMPARE(runToEnd(m_north, {}, QByteArray(), nullptr, &err), 3);
    QVERIFY2(err.contains("already running with the settings north"), err.constData());
    for (Daemon *d : {&m_north, &m_south}) {
        if (const QString end = endInOrder(*d->process); !end.isEmpty())
            QFAIL(qPrintable(end + why(*d)));
        QVERIFY(d->catalogued(d->audioFiles().constFirst()));
    }
}

// READY once recording, STATUS lines, the watchdog fed at half its interval while the device
// delivers and no more once it is gone, RELOADING and READY around a reload, STOPPING at the end.
void DaemonTest::serviceNotifications()
{
    Daemon &d = m_watched;
    QTRY_VERIFY2_WITH_TIMEOUT(m_notify.count("READY=1") == 1, qPrintable(why(d)), 15000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.audioFiles().size() == 1, qPrintable(why(d)), 15000);
    const int beforePings = m_notify.messages.size();
    QTRY_VERIFY_WITH_TIMEOUT(m_notify.count("WATCHDOG=1", beforePings) >= 2, 5000);
    bool statusSeen = false;
    for (const QByteArray &m : m_notify.messages)
        statusSeen = statusSeen || m.contains("STATUS=Recording " + d.audioFiles().at(0).toUtf8());
    QVERIFY2(statusSeen, m_notify.messages.join(" | ").constData());

    const int beforeReload = m_notify.messages.size();
    QVERIFY(signalProgram(*d.process, SIGHUP));
    QTRY_VERIFY_WITH_TIMEOUT(m_notify.indexOf("RELOADING=1", beforeReload) >= 0, 5000);
    const int reloading = m_notify.indexOf("RELOADING=1", beforeReload);
    QTRY_VERIFY_WITH_TIMEOUT(m_notify.indexOf("READY=1", reloading) > reloading, 5000);

    // The source stops delivering: after the limit (10 s at this interval) nothing is fed. (A
    // stream that stalls is no such case: its recording goes on with silence, on time.) The
    // other cases run meanwhile; watchdogStarved() looks at the outcome.
    QVERIFY(m_pulse.unplugMic());
    m_unplugged.start();
}

void DaemonTest::watchdogStarved()
{
    Daemon &d = m_watched;
    QVERIFY(m_unplugged.isValid());
    QTRY_VERIFY2_WITH_TIMEOUT(m_notify.count("STATUS=No audio from the source") == 1,
                              qPrintable(why(d)), 30000);
    qInfo("watchdog starved %lld ms after the device was unplugged", m_unplugged.elapsed());
    // The limit counts from the last tick (1 s apart) that saw audio come in.
    QVERIFY(m_unplugged.elapsed() >= 9000 - 1000);
    const int stalled = m_notify.messages.size();
    QTest::qWait(2500);
    QCOMPARE(m_notify.count("WATCHDOG=1", stalled), 0);
    QVERIFY(m_pulse.replugMic());

    if (const QString end = endInOrder(*d.process); !end.isEmpty())
        QFAIL(qPrintable(end + why(d)));
    QTRY_VERIFY_WITH_TIMEOUT(m_notify.indexOf("STOPPING=1", stalled) >= 0, 5000);
}

QTEST_GUILESS_MAIN(DaemonTest)
#include "tst_daemon.moc"
