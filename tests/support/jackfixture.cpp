#include "jackfixture.h"

#include "childprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

JackFixture::JackFixture() = default;

JackFixture::~JackFixture()
{
    stop();
}

bool JackFixture::start(QString *error)
{
    const auto fail = [this, error](const QString &text) {
        if (error)
            *error = text;
        stop();
        return false;
    };
    stop();
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("jack_lsp")).isEmpty())
        return fail(QStringLiteral("jackd2 is not installed"));
    m_turn = std::make_unique<QLockFile>(
        QDir::temp().filePath(QStringLiteral("corvelle-jack-tests.lock")));
    m_turn->setStaleLockTime(0); // only a lock whose process is gone is stale
    if (!m_turn->tryLock(45000))
        return fail(QStringLiteral("another test process kept its JACK server for too long"));
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    m_name = QStringLiteral("corvelle-%1-%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate() % 1000000);

    const QString logPath = m_dir->filePath(QStringLiteral("jackd.log"));
    m_server = std::make_unique<QProcess>();
#ifdef Q_OS_LINUX
    // Ends with this process even when a test crashes. SIGKILL: a server whose clients vanish
    // with that process can hang in its orderly shutdown.
    m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    m_server->setStandardInputFile(QProcess::nullDevice());
    m_server->setStandardOutputFile(logPath);
    m_server->setStandardErrorFile(logPath, QIODevice::Append);
    // A period of 1024 frames: smaller ones lose MIDI events to xruns on a loaded machine.
    // A long client time-out: under load the default half second refuses new clients.
    // Asynchronous (no -S): in synchronous mode every cycle waits for the slowest client, up to
    // that time-out, so one starved test process holds up the whole server.
    m_server->start(jackd, {QStringLiteral("-n"), m_name, QStringLiteral("--no-realtime"),
                            QStringLiteral("-t"), QStringLiteral("10000"), QStringLiteral("-d"),
                            QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000"),
                            QStringLiteral("-p"), QStringLiteral("1024")});
    if (!m_server->waitForStarted(5000))
        return fail(QStringLiteral("jackd did not start: ") + m_server->errorString());

    QElapsedTimer timer;
    timer.start();
    while (!answers()) {
        if (m_server->state() != QProcess::Running || timer.elapsed() > 10000)
            return fail(QStringLiteral("jackd not answering: ") + log());
        QThread::msleep(20); // waiting for an external server to come up, not for test timing
    }
    qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
    qputenv("JACK_NO_START_SERVER", "1");
    return true;
}

bool JackFixture::answers() const
{
    QProcess lsp;
    lsp.setStandardOutputFile(QProcess::nullDevice());
    lsp.setStandardErrorFile(QProcess::nullDevice());
    lsp.start(QStringLiteral("jack_lsp"), {QStringLiteral("-s"), m_name});
    if (!lsp.waitForFinished(5000)) {
        lsp.kill();
        lsp.waitForFinished(1000);
        return false;
    }
    return lsp.exitStatus() == QProcess::NormalExit && lsp.exitCode() == 0;
}

void JackFixture::stop()
{
    endChild(m_server.get(), 5000);
    m_server.reset();
    m_dir.reset();
    m_turn.reset(); // unlocks
}

QString JackFixture::log() const
{
    if (!m_dir)
        return QString();
    QFile file(m_dir->filePath(QStringLiteral("jackd.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

bool JackFixture::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}
