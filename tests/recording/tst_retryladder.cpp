// The pauses between retries of a faulted recording, and the count of an error repeated by
// every retry, fed a monotonic "now".
#include <QTest>

#include "recording/retryladder.h"

class RetryLadderTest : public QObject
{
    Q_OBJECT

private slots:
    void pauses_data();
    void pauses();
    void repeatedErrors();
};

void RetryLadderTest::pauses_data()
{
    // Events: 's' started at the time, 'f' fault (expects the pause), 'x' failed start
    // (expects the pause), 'r' reset by the operator.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<qint64>>("pauses");

    QTest::newRow("faults in a row climb and stay at 30 s")
        << QStringLiteral("sfxxxxxx") << QList<qint64>{0, 5000, 0, 0, 0, 0, 0, 0}
        << QList<qint64>{0, 1000, 2000, 5000, 10000, 30000, 30000};
    QTest::newRow("a retry that records for a minute starts the ladder anew")
        << QStringLiteral("sfsfsf") << QList<qint64>{0, 1000, 1000, 2000, 2000, 62000}
        << QList<qint64>{0, 1000, 0};
    QTest::newRow("59 s is not healthy yet")
        << QStringLiteral("sfsfsf") << QList<qint64>{0, 1000, 1000, 2000, 2000, 60999}
        << QList<qint64>{0, 1000, 2000};
    QTest::newRow("the operator's stop resets it")
        << QStringLiteral("sfxxrsf") << QList<qint64>{0, 100, 0, 0, 0, 200, 300}
        << QList<qint64>{0, 1000, 2000, 0};
    QTest::newRow("a start that fails at once retries at once")
        << QStringLiteral("xx") << QList<qint64>{0, 0} << QList<qint64>{0, 1000};
}

void RetryLadderTest::pauses()
{
    QFETCH(QString, events);
    QFETCH(QList<qint64>, times);
    QFETCH(QList<qint64>, pauses);
    RetryLadder ladder;
    QList<qint64> got;
    for (int i = 0; i < events.size(); ++i) {
        switch (events.at(i).toLatin1()) {
        case 's':
            ladder.started(times.at(i));
            break;
        case 'f':
            got << ladder.fault(times.at(i));
            break;
        case 'x':
            got << ladder.failedStart();
            break;
        case 'r':
            ladder.reset();
            break;
        }
    }
    QCOMPARE(got, pauses);
}

void RetryLadderTest::repeatedErrors()
{
    RepeatedErrorFilter filter;
    int ended = -1;
    QVERIFY(filter.admit(QStringLiteral("no folder"), &ended));
    QCOMPARE(ended, 0);
    QVERIFY(!filter.admit(QStringLiteral("no folder"), &ended));
    QVERIFY(!filter.admit(QStringLiteral("no folder"), &ended));
    QCOMPARE(ended, 0);
    // Another error ends the run of the first and tells its repeats.
    QVERIFY(filter.admit(QStringLiteral("no source"), &ended));
    QCOMPARE(ended, 2);
    QVERIFY(!filter.admit(QStringLiteral("no source")));
    QCOMPARE(filter.takeRepeats(), 1);
    // After a run ends (recording again), the same error is news again.
    QVERIFY(filter.admit(QStringLiteral("no source"), &ended));
    QCOMPARE(ended, 0);
    QCOMPARE(filter.takeRepeats(), 0);
}

QTEST_GUILESS_MAIN(RetryLadderTest)
#include "tst_retryladder.moc"
