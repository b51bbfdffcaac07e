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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!m_dir)
        return env;
    const QString d = m_dir->path();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d + QStringLiteral("/run"));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), d + QStringLiteral("/run/pulse"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), d + QStringLiteral("/state"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + d + QStringLiteral("/run/pulse/native"));
    env.insert(QStringLiteral("PULSE_COOKIE"), d + QStringLiteral("/home/cookie"));
    env.insert(QStringLiteral("HOME"), d + QStringLiteral("/home"));
    return env;
}

bool PulseFixture::start(QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    stop();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (daemon.isEmpty())
        return fail(QStringLiteral("pulseaudio is not installed"));
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString d = m_dir->path();
    for (const char *sub : {"run/pulse", "home", "state"})
        QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(d + QStringLiteral("/run"), ownerOnly);
    QFile::setPermissions(d + QStringLiteral("/run/pulse"), ownerOnly);

    const QProcessEnvironment env = environment();
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(env);
    m_server->setStandardInputFile(QProcess::nullDevice());
    m_server->setStandardOutputFile(d + QStringLiteral("/pulse.log"));
    m_server->setStandardErrorFile(d + QStringLiteral("/pulse.log"), QIODevice::Append);
    // norewinds: without it the monitor starts late and in bursts. exit-idle-time -1: stay up.
    m_server->start(daemon, {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit=no"),
                             QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                             QStringLiteral("--load=module-null-sink sink_name=ci_sink norewinds=1 "
                                            "sink_properties=device.description=CI_Null_Output"),
                             QStringLiteral("--load=module-remap-source master=ci_sink.monitor source_name=ci_mic "
                                            "source_properties=device.description=CI_Virtual_Mic")});
    if (!m_server->waitForStarted(5000))
        return fail(QStringLiteral("pulseaudio did not start: ") + m_server->errorString());

    QElapsedTimer timer;
    timer.start();
    while (pactl({QStringLiteral("info")}).isNull()) {
        if (m_server->state() != QProcess::Running || timer.elapsed() > 10000) {
            QFile log(d + QStringLiteral("/pulse.log"));
            log.open(QIODevice::ReadOnly);
            const QString text = QString::fromLocal8Bit(log.readAll());
            stop();
            return fail(QStringLiteral("pulseaudio not answering: ") + text);
        }
        QThread::msleep(20); // waiting for an external server to come up, not for test timing
    }
    pactl({QStringLiteral("set-default-sink"), sinkName()});
    pactl({QStringLiteral("set-default-source"), sourceName()});

    // This process talks to the server too (toolkit audio, libpulse).
    for (const QString &key : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("PULSE_RUNTIME_PATH"),
                               QStringLiteral("PULSE_STATE_PATH"), QStringLiteral("PULSE_SERVER"),
                               QStringLiteral("PULSE_COOKIE")})
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    return true;
}

void PulseFixture::stop()
{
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
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return out.isNull() ? QStringLiteral("") : out; // success with no output is still success
}

std::unique_ptr<QProcess> PulseFixture::play(const QString &wavFile, const QString &sink, int latencyMs) const
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral("paplay"), {QStringLiteral("-d"), sink, QStringLiteral("--latency-msec=%1").arg(latencyMs), wavFile});
    p->waitForStarted(5000);
    return p;
}
