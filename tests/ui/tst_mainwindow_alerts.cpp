// The window's overload line, capture diagnostics and closing without a tray, offscreen, with a
// stand-in source feeding the real recorder.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "panel/vfdpanel.h"
#include "recording/levelanalyzer.h"
#include "recording/recorder.h"
#include "standincapture.h"
#include "testhome.h"
#include "ui/mainwindow.h"
#include "windowtest.h"

namespace {

// Answers message boxes from inside the event loop they run, noting what they showed.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        // The box under test blocks its caller in an event loop of its own. This timer still fires
        // there, so poll() can close the box while the call that opened it has not yet returned.
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(10);
    }

    // Counts the boxes accepted so far. The title and text are overwritten by each new box, so
    // they describe the last one.
    int count = 0;
    QString title;
    QString text;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box not yet on screen is left for a later tick, 10 ms on. An accepted box is hidden,
        // so it is not counted twice.
        if (!box || !box->isVisible())
            return;
        ++count;
        title = box->windowTitle();
        text = box->text();
        box->accept();
    }

    QTimer m_timer;
};

} // namespace

// Drives a real window whose two clocks stand still unless a test moves them. init() makes the
// clocks and resets shared settings, makeWindow() hands the clocks and the source factory to the
// window, and the tests then reach the recorder and the panel as children of that window. A test
// sets its AppSettings values before it calls makeWindow().
class MainWindowAlertsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void overloadFlashesAlwaysLogsOnceAMinute();
    void diagnostics_data();
    void diagnostics();
    void diagnosticsNeedARecording();
    void closingWithoutATrayExits();
    void metersRestWhileUnseen_data();
    void metersRestWhileUnseen();

private:
    void makeWindow(std::optional<qint16> signal = std::nullopt);
    QStringList logLines() const { return windowLogLines(m_window.get()); }

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the lambda given to the window, so a test moves the window's time by writing
    // through this pointer.
    std::shared_ptr<QDateTime> m_now;
    std::shared_ptr<qint64> m_panelMs;
    // Declared after the directories, so that it is destroyed before them.
    std::unique_ptr<MainWindow> m_window;
    // The source the factory made last, null until the recorder has asked for one. It is a plain
    // pointer for calling into the source and does not delete it.
    StandInCapture *m_source = nullptr;
};

void MainWindowAlertsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void MainWindowAlertsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    m_panelMs = std::make_shared<qint64>(100000);
    useWindowTestSettings(m_dir->filePath(QStringLiteral("rec")));
    AppSettings *s = AppSettings::instance();
    // AppSettings is one instance shared by the whole program, so a value left by an earlier test
    // would otherwise carry over into this one.
    s->schedule = Schedule();
    s->silenceNotify = false;
}

void MainWindowAlertsTest::cleanup()
{
    // The window goes while its recordings folder still exists: m_dir is replaced no sooner than
    // the next init().
    m_window.reset();
    m_source = nullptr;
}

void MainWindowAlertsTest::makeWindow(std::optional<qint16> signal)
{
    MainWindow::Options options;
    // The lambda holds its own copy of the shared pointer. The clock value therefore lives as long
    // as the window's options need it, even after init() has put a new one in m_now.
    const auto now = m_now;
    options.clock = [now] { return *now; };
    const auto panelMs = m_panelMs;
    // Read through the pointer at each call, so adding 2000 to the value lets two panel seconds
    // pass without waiting.
    options.panelTiming.monotonicMs = [panelMs] { return *panelMs; };
    options.panelTiming.runTimers = false;
    // The signal is captured by value because the factory runs after this function's parameter is
    // gone. The assignment notes the new source for the test and returns it in the same step.
    options.recorder.createCapture = [this, signal] {
        StandInCapture::Options source;
        source.steadyValue = signal;
        return m_source = new StandInCapture(source);
    };
    m_window = std::make_unique<MainWindow>(options);
    m_window->show();
}

void MainWindowAlertsTest::overloadFlashesAlwaysLogsOnceAMinute()
{
    makeWindow();
    // The loop below calls overload() on m_source, which is null until the recorder has had a
    // source made.
    QVERIFY(m_window->findChild<Recorder *>()->start(QStringLiteral("manual")));
    auto *panel = m_window->findChild<VfdPanel *>();
    // The lamp row holds the CLIP lamp; the rest of the panel moves with the elapsed time.
    const QRect lamps = panel->regions().indicators.toAlignedRect();
    const auto lampRow = [panel, lamps] { return panel->grab().toImage().copy(lamps); };
    // Taken while recording but before the first overload, so that a later difference in this row
    // comes from the lamp and not from the recording state.
    const QImage dark = lampRow();
    const QString line = QStringLiteral("Input above full scale - peaks are being limited. Reduce "
                                        "the input gain if this persists.");
    const QDateTime start = *m_now;

    struct Step
    {
        int second;
        int lines;
    };
    // More than 59 s must lie between two lines.
    const Step steps[] = {{0, 1},  {1, 1},   {30, 1},  {59, 1}, {60, 2},
                          {61, 2}, {119, 2}, {120, 3}, {150, 3}};
    // Lines are spaced from the last one logged. The one at 0 s holds back those at 1, 30 and 59
    // s; 60 s logs the second. Then 119 s is just 59 s after that one and stays silent, while 120
    // s is 60 s after it and logs the third.
    for (const Step &step : steps) {
        *m_now = start.addSecs(step.second);
        // Lamp and log are read straight after this call with no wait between, so the overload has
        // to reach the window before the call returns.
        m_source->overload();
        QVERIFY2(lampRow() != dark,
                 qPrintable(QStringLiteral("no flash at %1 s").arg(step.second)));
        QCOMPARE(logLines().count(line), step.lines);
        *m_panelMs += 2000; // the CLIP lamp goes dark again
        // The lamp must be dark here, or the next step could take this flash for its own.
        QCOMPARE(lampRow(), dark);
    }
    // A normal line, not an error.
    const auto *list = m_window->findChild<QListWidget *>();
    // 180, 0, 0 is the red that the tray test expects on silence lines.
    for (int i = 0; i < list->count(); ++i)
        QVERIFY(list->item(i)->foreground().color() != QColor(180, 0, 0));
}

void MainWindowAlertsTest::diagnostics_data()
{
    QTest::addColumn<bool>("audio");
    QTest::newRow("steady signal at -6 dBFS") << true;
    QTest::newRow("no audio at all") << false;
}

void MainWindowAlertsTest::diagnostics()
{
    QFETCH(bool, audio);
    // 16384 is half of the 16-bit full scale of 32768, and 20 * log10(0.5) is -6.02, shown as -6.0
    // dBFS. Without a value the source is expected to deliver no buffers at all.
    makeWindow(audio ? std::optional<qint16>(16384) : std::nullopt);
    QVERIFY(m_window->findChild<Recorder *>()->start(QStringLiteral("manual")));
    // Text left from an earlier row must not pass for this row's report.
    QGuiApplication::clipboard()->clear();

    // Reachable by name, as the operator's menu entry reaches it.
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "runCaptureDiagnostics"));
    QVERIFY(QMetaObject::invokeMethod(m_window.get(),
                                      "runCaptureDiagnostics")); // ignored: one at a time
    QCOMPARE(logLines().count(QStringLiteral("Capture diagnostics: measuring for 10 seconds...")),
             1);
    // The measurement takes ten real seconds, so the limit leaves five to spare. The end line is
    // the report's last, so the lines before it are in the log by then.
    QTRY_VERIFY_WITH_TIMEOUT(logLines().contains(QStringLiteral("--- end ---")), 15000);

    const QStringList lines = logLines();
    const int first = lines.indexOf(QStringLiteral("--- Capture diagnostics ---"));
    // indexOf() gives -1 for a missing line, and 0 would be wrong too, because the "measuring"
    // line comes earlier in the log.
    QVERIFY(first > 0);
    // Takes everything up to the end of the log, so the size check below also fails if something
    // is logged after the report.
    const QStringList report = lines.mid(first);
    QCOMPARE(report.size(), 8);
    QCOMPARE(QGuiApplication::clipboard()->text(), report.join(QLatin1Char('\n')));
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Diagnostics copied to the clipboard"));

    QCOMPARE(report.at(1), QStringLiteral("Source: stand-in"));
    QCOMPARE(report.at(2), QStringLiteral("Format: 44100 Hz, 2 channel(s)"));
    QCOMPARE(report.at(7), QStringLiteral("--- end ---"));
    // Matches the whole report line and returns the match for its captured numbers. A line that
    // does not fit is printed, since the combined check below would not show which one failed or
    // what it said.
    const auto match = [&report](int line, const QString &pattern) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'))
                .match(report.at(line));
        if (!m.hasMatch())
            qWarning("line %d: %s", line, qPrintable(report.at(line)));
        return m;
    };
    const QRegularExpressionMatch buffers =
        match(3, QStringLiteral("Audio buffers: (\\d+) in (\\d+\\.\\d) s \\(avg (\\d+) bytes = "
                                "(\\d+) ms\\), largest gap (\\d+) ms"));
    const QRegularExpressionMatch received =
        match(4, QStringLiteral("Audio received: (\\d+\\.\\d) % of real time"));
    const QRegularExpressionMatch meters =
        match(5, QStringLiteral(
                     "Meter updates: (\\d+) \\((\\d+\\.\\d) per second\\), largest gap (\\d+) ms"));
    // Has to come before the captures are used: a failed match gives empty strings, which convert
    // to 0.
    QVERIFY(buffers.hasMatch() && received.hasMatch() && meters.hasMatch());
    // A coarse timer: about ten seconds.
    const double seconds = buffers.captured(2).toDouble();
    // A coarse Qt timer may be off by about 5 %, which for 10 s means 9.5 to 10.5 s. The upper
    // limit is wider to allow for a busy machine.
    QVERIFY2(seconds >= 9.4 && seconds <= 12.0, qPrintable(report.at(3)));

    if (audio) {
        // Buffers of 20 ms make about 500 in ten seconds, so 100 leaves a slow machine plenty of
        // room.
        QVERIFY(buffers.captured(1).toInt() > 100);
        QCOMPARE(buffers.captured(3), QStringLiteral("3528")); // 882 stereo frames
        // 882 frames at 44100 per second last 0.02 s.
        QCOMPARE(buffers.captured(4), QStringLiteral("20"));
        // Delivered in real time: the share is about all of it, whatever the timers did.
        const double share = received.captured(1).toDouble();
        QVERIFY2(share > 90.0 && share < 110.0, qPrintable(report.at(4)));
        QVERIFY(meters.captured(1).toInt() > 0);
        // The signal has one constant value, so the lowest and the highest level are the same.
        QCOMPARE(report.at(6), QStringLiteral("Level range: -6.0 to -6.0 dBFS"));
    } else {
        // With no buffers the average, the gap and the rates have nothing to be worked out from,
        // and the report must show plain zeros for them.
        QCOMPARE(buffers.captured(1), QStringLiteral("0"));
        QCOMPARE(buffers.captured(3), QStringLiteral("0"));
        QCOMPARE(buffers.captured(4), QStringLiteral("0"));
        QCOMPARE(buffers.captured(5), QStringLiteral("0"));
        QCOMPARE(received.captured(1), QStringLiteral("0.0"));
        QCOMPARE(meters.captured(1), QStringLiteral("0"));
        QCOMPARE(meters.captured(2), QStringLiteral("0.0"));
        QCOMPARE(report.at(6), QStringLiteral("Level range: no updates received"));
    }
}

void MainWindowAlertsTest::diagnosticsNeedARecording()
{
    makeWindow();
    QAction *entry = nullptr;
    // The entry is looked up by its text, where the ampersand marking the shortcut letter counts.
    // It stays null if the menu or the entry is missing.
    for (QAction *menu : m_window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help"))
            for (QAction *a : menu->menu()->actions())
                if (a->text() == QStringLiteral("Capture diagnostics"))
                    entry = a;
    QVERIFY(entry && entry->isEnabled());
    // Must exist before trigger(), which does not return until the box has been answered.
    BoxAnswerer boxes;
    entry->trigger();
    QCOMPARE(boxes.count, 1);
    QCOMPARE(boxes.title, QStringLiteral("Capture Diagnostics"));
    QCOMPARE(boxes.text,
             QStringLiteral("Start recording first - diagnostics measure the live capture "
                            "path, which only runs while recording."));
    // The refusal is told in the box alone and leaves no line in the log.
    QCOMPARE(logLines().filter(QStringLiteral("Capture diagnostics")), QStringList());
}

void MainWindowAlertsTest::closingWithoutATrayExits()
{
    // Offscreen there is no tray: a stored "minimise" cannot hide the window where no one finds it.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    AppSettings::instance()->closeAction = CloseAction::MinimiseToTray;
    makeWindow();
    QVERIFY(!m_window->findChild<QSystemTrayIcon *>());
    auto *recorder = m_window->findChild<Recorder *>();
    QVERIFY(recorder->start(QStringLiteral("manual")));
    // close() returns true when the window accepted the close event, so the stored minimise was
    // not followed.
    QVERIFY(m_window->close());
    QVERIFY(!recorder->isRecording());
    QCOMPARE(logLines().count(QStringLiteral("Recording stopped (exit)")), 1);
}

void MainWindowAlertsTest::metersRestWhileUnseen_data()
{
    QTest::addColumn<bool>("minimise");
    QTest::newRow("hidden") << false;
    QTest::newRow("minimised") << true;
}

void MainWindowAlertsTest::metersRestWhileUnseen()
{
    QFETCH(bool, minimise);
    AppSettings *s = AppSettings::instance();
    // The old values are read here, before they are changed, and put back when the function is
    // left, also when a failed check returns early.
    const auto restore = qScopeGuard([s, seconds = s->silenceSeconds, threshold = s->thresholdDb] {
        s->silenceSeconds = seconds;
        s->thresholdDb = threshold;
    });
    s->silenceSeconds = 1;
    s->thresholdDb = -20.0; // the -30 dBFS signal counts as silence
    // 1036 / 32768 is 0.0316, or -30 dBFS. That lies below the -20 dB silence threshold yet above
    // the panel's resting -40, so one signal both moves the meters and counts as silence.
    makeWindow(qint16(1036));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *recorder = m_window->findChild<Recorder *>();
    auto *panel = m_window->findChild<VfdPanel *>();
    LevelAnalyzer *analyzer = recorder->analyzer();
    QVERIFY(m_window->isDisplayActive());
    QVERIFY(recorder->start(QStringLiteral("manual")));
    // The meters must have moved before the window goes, or finding them at -40 afterwards would
    // prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(panel->peakLeft() > -40.0, 5000);
    const QString silence = QStringLiteral("Silence detected (longer than 1 second(s))");
    QTRY_COMPARE_WITH_TIMEOUT(logLines().count(silence), 1, 5000);

    if (minimise)
        m_window->showMinimized();
    else
        m_window->hide();
    // This change may take a few turns of the event loop. Once it shows, the panel and the
    // analyzer must already be at rest, so the checks after it do not wait.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isDisplayActive(), 5000);
    QVERIFY(!panel->isActive());
    QCOMPARE(panel->peakLeft(), -40.0);
    QVERIFY(!analyzer->metersActive());
    // Samples must not pile up for meters that are not being drawn.
    QCOMPARE(analyzer->queuedSamples(), 0);
    QVERIFY(!analyzer->isPacing());

    // Silence is still watched: the next recording's episode is reported unseen.
    recorder->stop(QStringLiteral("manual"));
    // The silence of the first recording has already been reported. Starting again begins a new
    // episode, which brings the count to 2.
    QVERIFY(recorder->start(QStringLiteral("manual")));
    QTRY_COMPARE_WITH_TIMEOUT(logLines().count(silence), 2, 5000);
    QCOMPARE(analyzer->queuedSamples(), 0);
    QCOMPARE(panel->peakLeft(), -40.0);

    // The diagnostics count meter updates even while nobody looks.
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "runCaptureDiagnostics"));
    // Starting the measurement wakes the display within the call, though the window is still
    // hidden or minimised. Pacing needs audio to arrive first, so that is waited for.
    QVERIFY(m_window->isDisplayActive());
    QTRY_VERIFY_WITH_TIMEOUT(analyzer->isPacing(), 5000);

    m_window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->isDisplayActive());
    QVERIFY(panel->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(panel->peakLeft() > -40.0, 5000);
}

QTEST_MAIN(MainWindowAlertsTest)
#include "tst_mainwindow_alerts.moc"
