/*
 * Runs a private D-Bus bus with a gnome-keyring-daemon on it and works on the stored secrets
 * through secret-tool. start() builds this in a fixed order: folders and bus configuration, the
 * bus, whose printed address becomes m_address, then the keyring, and last the test process's own
 * DBUS_SESSION_BUS_ADDRESS. The keyring and the command-line tools share the environment from
 * toolEnvironment(), which needs m_dir and m_address, so that they meet on one bus and in one
 * home. stop() takes everything down again and also cleans up after a start() that failed halfway.
 */
#include "keyringfixture.h"

#include "childprocess.h"
#include "files.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/types.h>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// A session bus of the fixture's own: listens in the fixture's folder and activates no
// services, so the real keyring or a password prompt never starts on it.
const char kBusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

const char kLoginPassword[] = "corvelle-test-login";

// Must be called before the process starts, because the modifier runs in the child just before the
// program is executed. Linux ties this signal to the thread that started the child, so that thread
// has to outlive the fixture's use.
void endWithTestProcess(QProcess &process)
{
#ifdef Q_OS_LINUX
    // A crashed test must not leave its bus or keyring behind.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    Q_UNUSED(process);
#endif
}

} // namespace

KeyringFixture::KeyringFixture() = default;

KeyringFixture::~KeyringFixture()
{
    stop();
}

bool KeyringFixture::start(QString *error)
{
    // Callers build the text, log contents included, before this runs: stop() deletes the folder
    // that holds the logs.
    const auto fail = [this, error](const QString &text) {
        if (error)
            *error = text;
        stop();
        return false;
    };
    // A second start() begins with an empty store. Stopping first also puts the outer bus address
    // back, so the address saved further down is not that of the fixture's previous bus.
    stop();
    for (const char *tool : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon", "secret-tool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return fail(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool)));
    }
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QDir d(m_dir->path());
    for (const char *sub : {"home", "run", "data", "config", "cache"}) {
        if (!d.mkpath(QString::fromLatin1(sub)))
            return fail(QStringLiteral("cannot make %1").arg(QString::fromLatin1(sub)));
    }
    // A runtime folder has to be accessible to its owner alone, and mkpath() leaves the mode to
    // the umask.
    QFile::setPermissions(d.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString config = d.filePath(QStringLiteral("bus.conf"));
    {
        // The block closes the file, and so flushes it, before dbus-daemon reads it.
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the bus configuration"));
        f.write(QByteArray(kBusConfig).replace("@DIR@", QFile::encodeName(d.path())));
    }

    const QString busLog = d.filePath(QStringLiteral("dbus.log"));
    m_bus = std::make_unique<QProcess>();
    endWithTestProcess(*m_bus);
    m_bus->setStandardInputFile(QProcess::nullDevice());
    m_bus->setStandardErrorFile(busLog);
    // With --nofork the process object stays tied to the bus itself, so its state and its end are
    // those of the bus. The address comes through standard output, which therefore stays a pipe
    // while errors go to the log.
    m_bus->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (!m_bus->waitForStarted(5000))
        return fail(QStringLiteral("dbus-daemon did not start: ") + m_bus->errorString());
    QByteArray out;
    const QDeadlineTimer busDeadline(10000);
    // The address may arrive in pieces; only the line break shows that it is complete. The short
    // waits let the loop notice a bus that exited or a deadline that passed.
    while (!out.contains('\n')) {
        if (m_bus->state() != QProcess::Running || busDeadline.hasExpired())
            return fail(QStringLiteral("dbus-daemon gave no address: ") + readText(busLog));
        m_bus->waitForReadyRead(100);
        out += m_bus->readAllStandardOutput();
    }
    m_address = QString::fromLocal8Bit(out.left(out.indexOf('\n')).trimmed());

    const QString keyringLog = d.filePath(QStringLiteral("keyring.log"));
    m_keyring = std::make_unique<QProcess>();
    endWithTestProcess(*m_keyring);
    m_keyring->setProcessEnvironment(toolEnvironment());
    m_keyring->setStandardOutputFile(keyringLog);
    m_keyring->setStandardErrorFile(keyringLog, QIODevice::Append);
    // --unlock reads the login password from standard input and creates the login collection
    // with it: an unlocked default collection, so nothing ever asks for a password.
    m_keyring->start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                      QStringLiteral("--unlock")});
    if (!m_keyring->waitForStarted(5000))
        return fail(QStringLiteral("gnome-keyring-daemon did not start: ") +
                    m_keyring->errorString());
    // Sent without a line break; closing the channel marks the end of the password.
    m_keyring->write(kLoginPassword);
    m_keyring->waitForBytesWritten(5000); // the loop below runs no events that would send it
    m_keyring->closeWriteChannel();

    const QDeadlineTimer keyringDeadline(15000);
    // A started process is not yet a usable store. The deadline is checked between probes, so a
    // probe begun at 14.9 s can still run for its own 5 s.
    while (!defaultCollectionReady()) {
        if (m_keyring->state() != QProcess::Running || keyringDeadline.hasExpired())
            return fail(QStringLiteral("no Secret Service on the bus: ") + readText(keyringLog));
        QThread::msleep(20); // waiting for an external server to come up, not for test timing
    }

    // qgetenv() gives an empty value both for an unset and for an empty variable; the flag lets
    // stop() tell them apart.
    m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    m_previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
    return true;
}

void KeyringFixture::stop()
{
    // Restored only while it still holds this fixture's address: a start() that failed earlier
    // never changed it, and a value set by someone else since then stays.
    if (!m_address.isEmpty() && qgetenv("DBUS_SESSION_BUS_ADDRESS") == m_address.toLocal8Bit()) {
        if (m_hadAddress)
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // A process held by SIGSTOP does not act on SIGTERM until it is continued, so it is woken
    // before it is ended.
    thaw();
    // The keyring is a client of the bus and goes first; the folder with their files goes last.
    // After an early failure these pointers are still null.
    endChild(m_keyring.get());
    m_keyring.reset();
    endChild(m_bus.get());
    m_bus.reset();
    m_dir.reset();
    m_address.clear();
    m_frozen = false;
}

// A frozen keyring still counts as running, so lookups against it wait for their time-out.
bool KeyringFixture::isRunning() const
{
    return m_keyring && m_keyring->state() == QProcess::Running && m_bus &&
           m_bus->state() == QProcess::Running;
}

QProcessEnvironment KeyringFixture::toolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir d(m_dir->path());
    env.insert(QStringLiteral("HOME"), d.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), d.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), d.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // No display: nothing may try to show a prompt.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// The service answers ReadAlias with the path "/" when no default collection exists, so a
// successful call is not enough: the reply must hold a path such as
// /org/freedesktop/secrets/collection/login.
bool KeyringFixture::defaultCollectionReady() const
{
    QProcess send;
    send.setProcessEnvironment(toolEnvironment());
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--reply-timeout=2000"),
                QStringLiteral("--dest=org.freedesktop.secrets"),
                QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service.ReadAlias"),
                QStringLiteral("string:default")});
    if (!send.waitForFinished(5000)) {
        endChild(&send);
        return false;
    }
    return send.exitCode() == 0 &&
           send.readAllStandardOutput().contains("/org/freedesktop/secrets/collection/");
}

// The attributes become plain arguments: {"server", "a", "user", "b"} runs "secret-tool lookup
// server a user b". A stopped fixture, a time-out and a failing tool also give nullopt, just like
// no match; success without output gives an empty string.
std::optional<QString> KeyringFixture::lookup(const QStringList &attributes) const
{
    if (!isRunning())
        return std::nullopt;
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + attributes);
    if (!tool.waitForFinished(10000)) {
        endChild(&tool);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    // The secret as stored: the tool adds a line break only when writing to a terminal.
    return QString::fromUtf8(tool.readAllStandardOutput());
}

bool KeyringFixture::store(const QStringList &attributes, const QString &secret) const
{
    if (!isRunning())
        return false;
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(QStringLiteral("secret-tool"),
               QStringList{QStringLiteral("store"), QStringLiteral("--label=corvelle test")} +
                   attributes);
    if (!tool.waitForStarted(5000))
        return false;
    tool.write(secret.toUtf8());
    // The tool reads the secret up to the end of its input and would otherwise keep waiting.
    // QProcess first sends what is still queued, during the wait below.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000)) {
        endChild(&tool);
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool KeyringFixture::clear(const QStringList &attributes) const
{
    if (!isRunning())
        return false;
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("clear")} + attributes);
    if (!tool.waitForFinished(10000)) {
        endChild(&tool);
        return false;
    }
    // The exit code is not part of the result: true means that the tool ran to its end, not that a
    // secret was removed.
    return tool.exitStatus() == QProcess::NormalExit;
}

bool KeyringFixture::freeze()
{
    if (!isRunning() || m_frozen)
        return false;
    // isRunning() has made sure of a real process id; kill() with 0 would stop the test's own
    // process group.
    m_frozen = ::kill(pid_t(m_keyring->processId()), SIGSTOP) == 0;
    return m_frozen;
}

// False when nothing is frozen, which is the usual case when stop() calls it.
bool KeyringFixture::thaw()
{
    if (!m_frozen || !m_keyring || m_keyring->state() != QProcess::Running)
        return false;
    m_frozen = false;
    return ::kill(pid_t(m_keyring->processId()), SIGCONT) == 0;
}
