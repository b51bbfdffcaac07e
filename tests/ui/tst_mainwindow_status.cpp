// The window's status bar, offscreen with a stand-in source and stand-in trigger: what it says
// about the recording and the trigger stays put while menus show their hover texts.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/appsettings.h"
#include "recording/recorder.h"
#include "standincapture.h"
#include "testhome.h"
#include "triggers/triggersource.h"
#include "ui/mainwindow.h"
#include "windowtest.h"

namespace {

// A trigger line the test switches.
class StandInTrigger : public TriggerSource
{
public:
    using TriggerSource::TriggerSource;
    // Just notes the state. Changes of the trigger line come from press() and release(), so a test
    // decides when they happen.
    bool start() override
    {
        m_running = true;
        return true;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QString describe() const override { return QStringLiteral("stand-in trigger"); }
    void press() { emit triggeredOn(); }
    void release() { emit triggeredOff(); }

private:
    bool m_running = false;
};

} // namespace

// Checks the status bar through its labels, found by their text. makeWindow() decides whether the
// window gets a trigger; the tests then work the recorder or the trigger directly and read the
// labels again.
class MainWindowStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recordingStateOutlivesHoverTexts();
    void triggerTexts_data();
    void triggerTexts();

private:
    void makeWindow(bool withTrigger);
    // The visible status bar labels that read `text`.
    int labelsReading(const QString &text) const;
    // The text of the first label that starts with "Trigger: ", or an empty string if there is
    // none.
    QString triggerLabelText() const;

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    // The trigger is a child of the parent the window passes in and is deleted with it. A QPointer
    // turns null then, so a later row without a trigger does not see the old one.
    QPointer<StandInTrigger> m_trigger;
};

void MainWindowStatusTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void MainWindowStatusTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    useWindowTestSettings(m_dir->filePath(QStringLiteral("rec")));
    // No run-on time, so a release shows as soon as the event loop has run instead of seconds
    // later.
    AppSettings::instance()->holdSeconds = 0;
}

void MainWindowStatusTest::cleanup()
{
    m_window.reset();
}

void MainWindowStatusTest::makeWindow(bool withTrigger)
{
    MainWindow::Options options;
    options.recorder.createCapture = [] { return new StandInCapture; };
    options.trayAvailable = [] { return false; };
    options.panelTiming.runTimers = false;
    // The window's factory for its trigger. The configuration is ignored, and a null result stands
    // for having no trigger set up.
    options.createTriggerSource = [this, withTrigger](const TriggerConfig &,
                                                      QObject *parent) -> TriggerSource * {
        if (!withTrigger)
            return nullptr;
        m_trigger = new StandInTrigger(parent);
        return m_trigger;
    };
    m_window = std::make_unique<MainWindow>(options);
    m_window->show();
    // labelsReading() counts visible labels, so the window has to be on screen before the first
    // check.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

int MainWindowStatusTest::labelsReading(const QString &text) const
{
    int count = 0;
    // The condition covers the whole && expression, so a label adds 1 when it is both visible and
    // an exact match, and 0 otherwise.
    for (const QLabel *label : m_window->statusBar()->findChildren<QLabel *>())
        count += label->isVisible() && label->text() == text ? 1 : 0;
    return count;
}

QString MainWindowStatusTest::triggerLabelText() const
{
    // Visibility is not checked here, unlike in labelsReading().
    for (const QLabel *label : m_window->statusBar()->findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("Trigger: ")))
            return label->text();
    return QString();
}

// A menu entry under the mouse puts its hover text in the status bar, replacing any message.
void MainWindowStatusTest::recordingStateOutlivesHoverTexts()
{
    makeWindow(false);
    // Exactly one label may show the state; a second copy would fail as well as a missing one.
    QCOMPARE(labelsReading(QStringLiteral("Idle")), 1);
    auto *recorder = m_window->findChild<Recorder *>();
    QVERIFY(recorder->start(QStringLiteral("manual")));
    QCOMPARE(labelsReading(QStringLiteral("Recording")), 1);

    QMenu *menu = m_window->menuBar()->actions().constFirst()->menu();
    QVERIFY(menu);
    // Sends each entry's status tip to the window. A state shown as a temporary message would be
    // replaced here, while one held in a label comes through.
    for (QAction *entry : menu->actions())
        entry->showStatusText(m_window->menuBar()); // as a hovered menu does
    // No hover text may be left over, since a temporary message hides the ordinary labels of a
    // status bar.
    QVERIFY(m_window->statusBar()->currentMessage().isEmpty());
    QCOMPARE(labelsReading(QStringLiteral("Recording")), 1);

    recorder->stop(QStringLiteral("manual"));
    QCOMPARE(labelsReading(QStringLiteral("Idle")), 1);
    // The old text must be gone too, not merely joined by the new one.
    QCOMPARE(labelsReading(QStringLiteral("Recording")), 0);
}

void MainWindowStatusTest::triggerTexts_data()
{
    QTest::addColumn<bool>("withTrigger");
    QTest::addColumn<QStringList>("steps"); // press or release
    // Has one entry more than the steps, because the first is the text before anything happens.
    QTest::addColumn<QStringList>("texts"); // before the first step, then after each
    // "Off" is what the settings call having no trigger.
    QTest::newRow("none set up") << false << QStringList()
                                 << QStringList{QStringLiteral("Trigger: off")};
    QTest::newRow("set up") << true
                            << QStringList{QStringLiteral("press"), QStringLiteral("release"),
                                           QStringLiteral("press")}
                            << QStringList{QStringLiteral("Trigger: waiting"),
                                           QStringLiteral("Trigger: ON"),
                                           QStringLiteral("Trigger: waiting"),
                                           QStringLiteral("Trigger: ON")};
}

void MainWindowStatusTest::triggerTexts()
{
    QFETCH(bool, withTrigger);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);
    makeWindow(withTrigger);
    // The factory has run by now, so the pointer tells whether the window really got a trigger for
    // this row.
    QCOMPARE(m_trigger != nullptr, withTrigger);
    QCOMPARE(triggerLabelText(), texts.at(0));
    // The text after step i is at i + 1: the first press expects entry 1, "Trigger: ON", and the
    // release after it entry 2, "Trigger: waiting".
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i) == QLatin1String("press"))
            m_trigger->press();
        else
            m_trigger->release();
        // The release passes through the run-on timer, here of no length.
        QTRY_COMPARE(triggerLabelText(), texts.at(i + 1));
    }
}

QTEST_MAIN(MainWindowStatusTest)
#include "tst_mainwindow_status.moc"
