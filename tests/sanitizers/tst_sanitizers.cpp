// The sanitizer build's own check: with the project's leak suppressions, a leak in our code is
// still reported, wherever it is made from.
#include <QProcess>
#include <QTest>

class SanitizerTest : public QObject
{
    Q_OBJECT

private slots:
    void leakOfOursIsReported_data();
    void leakOfOursIsReported();
};

void SanitizerTest::leakOfOursIsReported_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("slot run by the event loop") << QStringLiteral("loop");
    QTest::newRow("thread") << QStringLiteral("thread");
}

void SanitizerTest::leakOfOursIsReported()
{
    QFETCH(QString, mode);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The run's own options, but the report on standard error instead of in the report folder,
    // where it would count as a finding.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + QStringLiteral(":detect_leaks=1:log_path=stderr:log_exe_name=0"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               QStringLiteral("suppressions=%1").arg(QStringLiteral(CORVELLE_LSAN_SUPPRESSIONS)));

    QProcess canary;
    canary.setProcessEnvironment(env);
    canary.start(QStringLiteral(CORVELLE_LEAK_CANARY), {mode});
    QVERIFY(canary.waitForFinished(30000));
    const QString report = QString::fromLocal8Bit(canary.readAllStandardError());
    QCOMPARE(canary.exitStatus(), QProcess::NormalExit);
    QVERIFY2(canary.exitCode() != 0, qPrintable(report));
    QVERIFY2(report.contains(QLatin1String("LeakSanitizer: detected memory leaks")) &&
                 report.contains(QLatin1String("in leakFromCanary")),
             qPrintable(report));
}

QTEST_GUILESS_MAIN(SanitizerTest)
#include "tst_sanitizers.moc"
