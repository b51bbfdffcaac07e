/*
 * Starts an X server and a tray host as child processes and points the calling process at the new
 * display through its environment. start() finds both programs, launches the server, reads the
 * display number it reports, launches the tray host on that display and then sets the variables Qt
 * reads. A failure on the way stops whatever was launched and returns false. waitForTray() is the
 * second half, run once a QApplication exists, because it asks Qt whether a tray has appeared.
 */
#include "displayfixture.h"

#include "childprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

// A peer left behind by a crashed or killed test would hold its display for ever.
void endWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// Leaves the caller's pointer null, so a second stop() finds nothing to do: endChild() accepts
// null.
void stopProcess(std::unique_ptr<QProcess> &process)
{
    endChild(process.get());
    process.reset();
}

} // namespace

DisplayFixture::DisplayFixture() = default;

DisplayFixture::~DisplayFixture()
{
    stop();
}

bool DisplayFixture::start(QString *error)
{
    const auto fail = [this, error](const QString &text) {
        if (error)
            *error = text;
        stop();
        return false;
    };
    stop();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (xvfb.isEmpty() || trayer.isEmpty())
        return fail(QStringLiteral("Xvfb or trayer is not installed"));

    // The server picks a free display itself and writes its number to standard output.
    m_server = std::make_unique<QProcess>();
    // The modifier runs in the child between fork and exec, so the signal is tied to the server
    // and not to the test itself.
    m_server->setChildProcessModifier(endWithParent);
    m_server->setStandardInputFile(QProcess::nullDevice());
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start(xvfb,
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1024x700x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server->waitForStarted(5000))
        return fail(QStringLiteral("Xvfb did not start: ") + m_server->errorString());
    QByteArray number;
    const QDeadlineTimer deadline(10000);
    // The number may arrive in pieces, so output is gathered up to the newline: "99\n" becomes the
    // display ":99". The short waits let the loop notice early that the server has exited.
    while (!number.contains('\n')) {
        if (m_server->state() != QProcess::Running || deadline.hasExpired())
            return fail(QStringLiteral("Xvfb reported no display"));
        m_server->waitForReadyRead(100);
        number += m_server->readAllStandardOutput();
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tray host gets the display through its own environment. This process's variables change
    // after both programs run, so a failed start leaves them as they were.
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_tray = std::make_unique<QProcess>();
    m_tray->setChildProcessModifier(endWithParent);
    m_tray->setProcessEnvironment(env);
    m_tray->setStandardInputFile(QProcess::nullDevice());
    m_tray->setStandardOutputFile(QProcess::nullDevice());
    m_tray->setStandardErrorFile(QProcess::nullDevice());
    m_tray->start(trayer,
                  {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                   QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                   QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--heighttype"),
                   QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("32"),
                   QStringLiteral("--transparent"), QStringLiteral("false")});
    if (!m_tray->waitForStarted(5000))
        return fail(QStringLiteral("trayer did not start: ") + m_tray->errorString());

    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

void DisplayFixture::stop()
{
    // The tray host is a client of the X server and goes first; otherwise it would lose its
    // connection.
    stopProcess(m_tray);
    stopProcess(m_server);
    m_display.clear();
}

bool DisplayFixture::waitForTray(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (deadline.hasExpired())
            return false;
        // Events are processed between checks so that Qt can take in what the X server reports.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20); // waiting for an external peer to come up, not for test timing
    }
    return true;
}
