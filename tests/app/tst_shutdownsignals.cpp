// Requests to end the program reach the GUI thread as a Qt signal, later, from the event loop,
// never from inside the handler; a second one is reported and ends nothing; a signal ignored
// at start (nohup, a background job) stays ignored; and the system's handling comes back when
// the object goes. The third request, which ends the process, is shown by tst_shutdown with
// the real program.
#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include "app/shutdownsignals.h"

namespace {

volatile sig_atomic_t g_previousCalls = 0;

void previousHandler(int)
{
    g_previousCalls = g_previousCalls + 1;
}

// Puts a signal's handling back as it was, whatever a test did to it.
class KeepHandling
{
public:
    explicit KeepHandling(int sig) : m_sig(sig) { sigaction(sig, nullptr, &m_saved); }
    ~KeepHandling() { sigaction(m_sig, &m_saved, nullptr); }

private:
    int m_sig;
    struct sigaction m_saved
    {
    };
};

} // namespace

class ShutdownSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void reportedFromTheEventLoop_data();
    void reportedFromTheEventLoop();
    void ignoredAtStartStaysIgnored();
    void previousHandlingComesBack();
};

void ShutdownSignalsTest::reportedFromTheEventLoop_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<QString>("cause");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("SIGTERM");
    QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("SIGINT");
    QTest::newRow("SIGHUP") << int(SIGHUP) << QStringLiteral("SIGHUP");
}

void ShutdownSignalsTest::reportedFromTheEventLoop()
{
    QFETCH(int, sig);
    QFETCH(QString, cause);
    const KeepHandling keep(sig);
    ::signal(sig, SIG_DFL);
    ShutdownSignals requests;
    QString error;
    QVERIFY2(requests.install(&error), qPrintable(error));
    QSignalSpy spy(&requests, &ShutdownSignals::requested);

    // Both requests are handled before raise() returns; neither may reach Qt from there.
    ::raise(sig);
    ::raise(sig);
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), cause);
    QCOMPARE(spy.at(1).at(0).toString(), cause);
}

void ShutdownSignalsTest::ignoredAtStartStaysIgnored()
{
    const KeepHandling keepHup(SIGHUP);
    const KeepHandling keepTerm(SIGTERM);
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGTERM, SIG_DFL);
    ShutdownSignals requests;
    QVERIFY(requests.install());
    QSignalSpy spy(&requests, &ShutdownSignals::requested);

    // A handled SIGHUP would be read together with the SIGTERM, and first.
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("SIGTERM"));
}

void ShutdownSignalsTest::previousHandlingComesBack()
{
    const KeepHandling keep(SIGTERM);
    ::signal(SIGTERM, previousHandler);
    g_previousCalls = 0;
    {
        ShutdownSignals requests;
        QVERIFY(requests.install());
        QSignalSpy spy(&requests, &ShutdownSignals::requested);
        ::raise(SIGTERM);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(int(g_previousCalls), 0);
    }
    ::raise(SIGTERM);
    QCOMPARE(int(g_previousCalls), 1);
}

QTEST_GUILESS_MAIN(ShutdownSignalsTest)
#include "tst_shutdownsignals.moc"
