// The capture diagnostics' figures and report, on a steady clock of the test's own.
#include <QSignalSpy>
#include <QTest>

#include "ui/capturediagnostics.h"

class CaptureDiagnosticsTest : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void countsOnlyWhileMeasuring();

private:
    // A measurement that ends at once in real time; its length is the test clock's.
    std::unique_ptr<CaptureDiagnostics> newDiagnostics()
    {
        CaptureDiagnostics::Options options;
        options.steadyMs = [this] { return m_now; };
        options.durationMs = 1;
        return std::make_unique<CaptureDiagnostics>(options);
    }

    qint64 m_now = 0;
};

void CaptureDiagnosticsTest::report_data()
{
    QTest::addColumn<bool>("audio");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("blocks and meters with one gap each")
        << true << 44100 << 2
        << QStringList{"--- Capture diagnostics ---",
                       "Source: desk",
                       "Format: 44100 Hz, 2 channel(s)",
                       "Audio buffers: 496 in 10.0 s (avg 3528 bytes = 20 ms), largest gap 100 ms",
                       "Audio received: 99.2 % of real time",
                       "Meter updates: 99 (9.9 per second), largest gap 200 ms",
                       "Level range: -40.0 to -1.5 dBFS",
                       "--- end ---"};
    QTest::newRow("nothing arrives")
        << false << 48000 << 1
        << QStringList{"--- Capture diagnostics ---",
                       "Source: desk",
                       "Format: 48000 Hz, 1 channel(s)",
                       "Audio buffers: 0 in 10.0 s (avg 0 bytes = 0 ms), largest gap 0 ms",
                       "Audio received: 0.0 % of real time",
                       "Meter updates: 0 (0.0 per second), largest gap 0 ms",
                       "Level range: no updates received",
                       "--- end ---"};
}

void CaptureDiagnosticsTest::report()
{
    QFETCH(bool, audio);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QStringList, lines);
    const auto diagnostics = newDiagnostics();
    QSignalSpy finished(diagnostics.get(), &CaptureDiagnostics::finished);
    // Times are measured from the start, not from the clock's zero.
    m_now = 5000;
    QVERIFY(diagnostics->start());
    QVERIFY(diagnostics->isRunning());
    if (audio) {
        // 20 ms blocks of 882 stereo frames; four missing make one gap of 100 ms.
        for (int k = 1; k <= 500; ++k) {
            m_now = 5000 + 20 * k;
            if (k < 200 || k > 203)
                diagnostics->countBlock(3528);
            // A meter update every 100 ms, one missing; the louder channel counts.
            if (k % 5 == 0 && k != 250) {
                if (k == 100)
                    diagnostics->countLevels(-40.0, -50.0);
                else if (k == 300)
                    diagnostics->countLevels(-3.0, -1.5);
                else
                    diagnostics->countLevels(-12.0, -6.0);
            }
        }
    }
    m_now = 15000;
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!diagnostics->isRunning());
    QCOMPARE(diagnostics->report(QStringLiteral("desk"), rate, channels), lines);
}

void CaptureDiagnosticsTest::countsOnlyWhileMeasuring()
{
    const auto diagnostics = newDiagnostics();
    QSignalSpy finished(diagnostics.get(), &CaptureDiagnostics::finished);
    m_now = 0;
    diagnostics->countBlock(1000);
    diagnostics->countLevels(-10.0, -10.0);

    QVERIFY(diagnostics->start());
    QVERIFY(!diagnostics->start()); // one at a time
    m_now = 500;
    diagnostics->countBlock(400);
    m_now = 1000;
    QTRY_COMPARE(finished.count(), 1);
    diagnostics->countBlock(1000);
    diagnostics->countLevels(-10.0, -10.0);
    const QStringList first = diagnostics->report(QStringLiteral("desk"), 200, 2);
    QCOMPARE(
        first.at(3),
        QStringLiteral("Audio buffers: 1 in 1.0 s (avg 400 bytes = 500 ms), largest gap 0 ms"));
    QCOMPARE(first.at(6), QStringLiteral("Level range: no updates received"));

    // The next measurement starts from nothing.
    m_now = 2000;
    QVERIFY(diagnostics->start());
    m_now = 4000;
    QTRY_COMPARE(finished.count(), 2);
    const QStringList second = diagnostics->report(QStringLiteral("desk"), 200, 2);
    QCOMPARE(second.at(3),
             QStringLiteral("Audio buffers: 0 in 2.0 s (avg 0 bytes = 0 ms), largest gap 0 ms"));
    QCOMPARE(second.at(4), QStringLiteral("Audio received: 0.0 % of real time"));
}

QTEST_GUILESS_MAIN(CaptureDiagnosticsTest)
#include "tst_capturediagnostics.moc"
