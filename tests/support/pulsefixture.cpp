/*
 * Runs a PulseAudio daemon in its own temporary folder and steers it through the pactl tool.
 * start() makes the folder and hands over to launch(), which spawns the daemon and polls until it
 * answers; revive() uses the same launch() with the folder kept. environment() derives its paths
 * from that folder, and the daemon, pactl() and play() run with it, so they meet at one socket.
 * What is kept differs: kill() drops only the process, while stop() drops process and folder,
 * after which only start() brings a server back.
 */
#include "pulsefixture.h"

#include "childprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

PulseFixture::PulseFixture() = default;

PulseFixture::~PulseFixture()
{
    stop();
}

QProcessEnvironment PulseFixture::environment() const
{
    // Without a folder (before start(), after stop()) this is the plain system environment, so
    // pactl() and play() reach the private server only while the fixture is started.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!m_dir)
        return env;
    const QString d = m_dir->path();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d + QStringLiteral("/run"));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), d + QStringLiteral("/run/pulse"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), d + QStringLiteral("/state"));
    // Must name the same socket as address(): "native" inside the PULSE_RUNTIME_PATH folder set
    // above.
    env.insert(QStringLiteral("PULSE_SERVER"),
               QStringLiteral("unix:") + d + QStringLiteral("/run/pulse/native"));
    env.insert(QStringLiteral("PULSE_COOKIE"), d + QStringLiteral("/home/cookie"));
    env.insert(QStringLiteral("HOME"), d + QStringLiteral("/home"));
    return env;
}

namespace {

// The remap source the toolkit lists as an input device, as start() and replugMic() load it.
QStringList micModuleArguments()
{
    // The master is the null sink's monitor, so ci_sink has to exist before this is loaded.
    // launch() joins the items with spaces into one --load option while replugMic() passes them as
    // separate arguments, so no item may contain a space.
    return {QStringLiteral("module-remap-source"), QStringLiteral("master=ci_sink.monitor"),
            QStringLiteral("source_name=ci_mic"),
            QStringLiteral("source_properties=device.description=CI_Virtual_Mic")};
}

} // namespace

bool PulseFixture::start(QString *error, Reach reach)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // A repeated start() begins afresh in a new folder, so clients must ask address() again.
    stop();
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        return fail(QStringLiteral("pulseaudio is not installed"));
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    m_reach = reach;
    const QString d = m_dir->path();
    for (const char *sub : {"run/pulse", "home", "state"})
        QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
    // mkpath() leaves the modes to the umask, so the socket's folder and its parent are narrowed
    // to 0700 before the server starts.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(d + QStringLiteral("/run"), ownerOnly);
    QFile::setPermissions(d + QStringLiteral("/run/pulse"), ownerOnly);
    if (!launch(error))
        return false;

    if (m_reach == ThisProcess) {
        // This process talks to the server too (toolkit audio, libpulse).
        const QProcessEnvironment env = environment();
        // Exported only once the server answers, so a failed start leaves this process's variables
        // alone. HOME is left out: only child processes get the private one.
        for (const QString &key :
             {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("PULSE_RUNTIME_PATH"),
              QStringLiteral("PULSE_STATE_PATH"), QStringLiteral("PULSE_SERVER"),
              QStringLiteral("PULSE_COOKIE")})
            qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    }
    return true;
}

bool PulseFixture::launch(QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString d = m_dir->path();
    const QProcessEnvironment env = environment();
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(env);
    m_server->setStandardInputFile(QProcess::nullDevice());
    // Both streams append to one file: neither cuts off the other, and the log from before a
    // kill() survives revive().
    m_server->setStandardOutputFile(d + QStringLiteral("/pulse.log"), QIODevice::Append);
    m_server->setStandardErrorFile(d + QStringLiteral("/pulse.log"), QIODevice::Append);
    // norewinds: without it the monitor starts late and in bursts. exit-idle-time -1: stay up.
    m_server->start(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                    {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                     QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit=no"),
                     QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                     QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                     QStringLiteral("--load=module-null-sink sink_name=ci_sink norewinds=1 "
                                    "sink_properties=device.description=CI_Null_Output"),
                     QStringLiteral("--load=") + micModuleArguments().join(QLatin1Char(' '))});
    if (!m_server->waitForStarted(5000))
        return fail(QStringLiteral("pulseaudio did not start: ") + m_server->errorString());

    QElapsedTimer timer;
    timer.start();
    // A null result means that pactl failed, so the loop ends with the first answered query. The
    // time limit is checked between queries only, and one query may itself take 5 s or more, so
    // giving up can come later than 10 s.
    while (pactl({QStringLiteral("info")}).isNull()) {
        if (m_server->state() != QProcess::Running || timer.elapsed() > 10000) {
            QFile log(d + QStringLiteral("/pulse.log"));
            log.open(QIODevice::ReadOnly);
            // Read before stop(), which deletes the folder with the log in it.
            const QString text = QString::fromLocal8Bit(log.readAll());
            stop();
            return fail(QStringLiteral("pulseaudio not answering: ") + text);
        }
        QThread::msleep(20); // waiting for an external server to come up, not for test timing
    }
    // Clients that name no device now get the fixture's own sink and microphone. A fresh daemon
    // needs this again, so it is done here and not in start().
    pactl({QStringLiteral("set-default-sink"), sinkName()});
    pactl({QStringLiteral("set-default-source"), sourceName()});
    return true;
}

QByteArray PulseFixture::address() const
{
    if (!m_dir)
        return QByteArray();
    return QByteArrayLiteral("unix:") +
           m_dir->filePath(QStringLiteral("run/pulse/native")).toLocal8Bit();
}

void PulseFixture::kill()
{
    if (!m_server)
        return;
    // QProcess::kill: SIGKILL to the process id of the server this fixture started.
    m_server->kill();
    // Waits until the process is gone, so that revive() does not start a new daemon next to a
    // dying one on the same socket path.
    m_server->waitForFinished(5000);
    m_server.reset();
}

bool PulseFixture::revive(QString *error)
{
    if (!m_dir) {
        if (error)
            *error = QStringLiteral("the server was never started");
        return false;
    }
    // Does nothing after an earlier kill(); otherwise it ends the running server before launch()
    // replaces m_server. The folder is unchanged, so the variables that start() exported still
    // fit.
    kill();
    return launch(error);
}

bool PulseFixture::unplugMic()
{
    const QString modules =
        pactl({QStringLiteral("list"), QStringLiteral("modules"), QStringLiteral("short")});
    for (const QString &line : modules.split(QLatin1Char('\n'))) {
        // The short list has one module per line with tabs between index, name and arguments:
        // "3<tab>module-remap-source<tab>master=ci_sink.monitor source_name=ci_mic ..." gives
        // index "3". If pactl fails, the split yields one empty line and the result is false.
        if (line.contains(QLatin1String("module-remap-source")) &&
            line.contains(QLatin1String("source_name=ci_mic")))
            return unloadModule(line.section(QLatin1Char('\t'), 0, 0).trimmed());
    }
    return false;
}

bool PulseFixture::replugMic()
{
    // load-module prints the new index, so empty output means failure here. set-default-source
    // prints nothing when it works, so there only a null string counts as failure.
    if (pactl(QStringList{QStringLiteral("load-module")} + micModuleArguments())
            .trimmed()
            .isEmpty())
        return false;
    // As start() left it, whatever the server chose meanwhile.
    return !pactl({QStringLiteral("set-default-source"), sourceName()}).isNull();
}

QString PulseFixture::addSink(const QString &name, const QString &description)
{
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                  QStringLiteral("sink_name=") + name, QStringLiteral("norewinds=1"),
                  QStringLiteral("sink_properties=device.description=") + description})
        .trimmed();
}

bool PulseFixture::unloadModule(const QString &index)
{
    // Refusing an empty index lets the result of a failed addSink() be passed straight in.
    return !index.isEmpty() && !pactl({QStringLiteral("unload-module"), index}).isNull();
}

void PulseFixture::stop()
{
    // The server ends before its folder is deleted, since its socket, state and log live there.
    endChild(m_server.get());
    m_server.reset();
    m_dir.reset();
}

bool PulseFixture::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

QString PulseFixture::pactl(const QStringList &args) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("pactl"), args);
    // waitForFinished() is also false when pactl could not be started, so a missing tool, a hang,
    // a crash and a non-zero exit code all end in the null string.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return out.isNull() ? QStringLiteral("") : out; // success with no output is still success
}

std::unique_ptr<QProcess> PulseFixture::play(const QString &wavFile, const QString &sink,
                                             int latencyMs) const
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(
        QStringLiteral("paplay"),
        {QStringLiteral("-d"), sink, QStringLiteral("--latency-msec=%1").arg(latencyMs), wavFile});
    // The result is not checked here: the process is returned even if paplay did not start, so the
    // caller looks at its state. The caller must also keep the pointer until playback ends,
    // because destroying a running QProcess kills it.
    p->waitForStarted(5000);
    return p;
}
