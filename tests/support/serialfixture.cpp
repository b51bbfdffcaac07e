/*
 * Starts socat to join two pseudo terminals and holds the far one open for the test to write into.
 * start() waits for both links in the temporary folder to appear, then opens the far end as
 * m_farFd, which write() depends on. stop() closes that descriptor and ends socat, and is also the
 * clean-up for each failure in start(). The folder and the port names stay until the next start()
 * or the destructor.
 */
#include "serialfixture.h"

#include "childprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

#include <atomic>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

SerialFixture::SerialFixture() = default;

SerialFixture::~SerialFixture()
{
    stop();
}

bool SerialFixture::start(QString *error)
{
    // The message is built by the caller before stop() runs, so it can still use the log, m_socat
    // and errno.
    const auto fail = [this, error](const QString &text) {
        if (error)
            *error = text;
        stop();
        return false;
    };
    stop();
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        return fail(QStringLiteral("socat is not installed"));
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    // Names unique within the process too: the serial port layer keeps lock files by name.
    static std::atomic<int> counter{0};
    // With process id 4711 the first start gives "ttyNear-4711-1" and the next one
    // "ttyNear-4711-2", even for another fixture or a restart.
    const QString tag =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    m_near = m_dir->filePath(QStringLiteral("ttyNear-") + tag);
    m_far = m_dir->filePath(QStringLiteral("ttyFar-") + tag);

    // The modifier set below runs in the child between fork and exec, where little more than a
    // plain system call is allowed; the setting survives exec. Linux sends the signal when the
    // thread that started socat ends, so start() belongs on a thread that outlives the fixture's
    // use.
    m_socat = std::make_unique<QProcess>();
#ifdef Q_OS_LINUX
    // Ends with this process even when a test crashes.
    m_socat->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    m_socat->setStandardInputFile(QProcess::nullDevice());
    m_socat->setStandardOutputFile(m_dir->filePath(QStringLiteral("socat.log")));
    // Append, so that opening the same file a second time does not cut off what standard output
    // wrote.
    m_socat->setStandardErrorFile(m_dir->filePath(QStringLiteral("socat.log")), QIODevice::Append);
    m_socat->start(socat, {QStringLiteral("-d"), QStringLiteral("-d"),
                           QStringLiteral("pty,raw,echo=0,link=") + m_near,
                           QStringLiteral("pty,raw,echo=0,link=") + m_far});
    if (!m_socat->waitForStarted(5000))
        return fail(QStringLiteral("socat did not start: ") + m_socat->errorString());

    QElapsedTimer timer;
    timer.start();
    // The names are links to the terminals, and exists() follows links, so both the link and its
    // target must be there.
    while (!QFileInfo::exists(m_near) || !QFileInfo::exists(m_far)) {
        if (m_socat->state() != QProcess::Running || timer.elapsed() > 5000) {
            QFile log(m_dir->filePath(QStringLiteral("socat.log")));
            log.open(QIODevice::ReadOnly);
            return fail(QStringLiteral("socat made no pty pair: ") +
                        QString::fromLocal8Bit(log.readAll()));
        }
        QThread::msleep(5); // waiting for an external program to come up, not for test timing
    }
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    m_farFd = ::open(QFile::encodeName(m_far).constData(), O_RDWR | O_NOCTTY);
    if (m_farFd < 0)
        return fail(QStringLiteral("cannot open the far end: ") +
                    QString::fromLocal8Bit(strerror(errno)));
    return true;
}

void SerialFixture::stop()
{
    if (m_farFd >= 0) {
        ::close(m_farFd);
        m_farFd = -1;
    }
    endChild(m_socat.get());
    m_socat.reset();
}

bool SerialFixture::isRunning() const
{
    return m_socat && m_socat->state() == QProcess::Running;
}

bool SerialFixture::write(const QByteArray &bytes)
{
    if (m_farFd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the data: if 4 of 10 bytes go out, the next round offers
        // the remaining 6. The descriptor is blocking, so a full terminal buffer makes this wait.
        // An interrupted call is repeated; any other error returns false, possibly after some
        // bytes were sent.
        const ssize_t n = ::write(m_farFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
