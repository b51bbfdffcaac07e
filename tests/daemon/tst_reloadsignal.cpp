// A program that reloads on SIGHUP hears it as a reload request, never as a request to end,
// and any number of them never ends the process; SIGTERM still ends it in order.
#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include "app/shutdownsignals.h"

class ReloadSignalTest : public QObject
{
    Q_OBJECT

private slots:
    void hangUpReloads();
    void hangUpEndsByDefault();
};

void ReloadSignalTest::hangUpReloads()
{
    ShutdownSignals requests;
    QString error;
    QVERIFY2(requests.install(&error, ShutdownSignals::HangUp::Reloads), qPrintable(error));
    QSignalSpy reloads(&requests, &ShutdownSignals::reloadRequested);
    QSignalSpy ends(&requests, &ShutdownSignals::requested);

    // More than the requests that end the process at once: none of them counts.
    for (int i = 0; i < ShutdownSignals::kHardEndAt + 2; ++i)
        ::raise(SIGHUP);
    QCOMPARE(reloads.count(), 0); // from the event loop, never from the handler
    QTRY_COMPARE(reloads.count(), ShutdownSignals::kHardEndAt + 2);
    QCOMPARE(ends.count(), 0);

    ::raise(SIGTERM);
    QTRY_COMPARE(ends.count(), 1);
    QCOMPARE(ends.at(0).at(0).toString(), QStringLiteral("SIGTERM"));
}

void ReloadSignalTest::hangUpEndsByDefault()
{
    ShutdownSignals requests;
    QVERIFY(requests.install());
    QSignalSpy reloads(&requests, &ShutdownSignals::reloadRequested);
    QSignalSpy ends(&requests, &ShutdownSignals::requested);
    ::raise(SIGHUP);
    QTRY_COMPARE(ends.count(), 1);
    QCOMPARE(ends.at(0).at(0).toString(), QStringLiteral("SIGHUP"));
    QCOMPARE(reloads.count(), 0);
}

QTEST_GUILESS_MAIN(ReloadSignalTest)
#include "tst_reloadsignal.moc"
