// The window's ways out besides its own Exit. An event loop that ends some other way (at the
// end of a Windows session the process is ended right after it, with no destructor run) finds
// the recording stopped as "exit", its file catalogued and the settings saved. quitInOrder(),
// where the system's requests to end the program lead, gets past whatever dialog is open, even
// one that refuses to close, and ends the loop with 0, once however often it is asked.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "archive/archiveindex.h"
#include "recording/recorder.h"
#include "standincapture.h"
#include "testhome.h"
#include "ui/mainwindow.h"
#include "windowtest.h"

namespace {

// A dialog that will not be closed, as a dialog busy with a task might be.
class StubbornDialog : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

class MainWindowExitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loopEndingOtherwiseFinishesTheRecording();
    void quitInOrderPassesOpenDialogs_data();
    void quitInOrderPassesOpenDialogs();

private:
    void makeRecordingWindow();
    QStringList logLines() const { return windowLogLines(m_window.get()); }
    // Runs the event loop; ends it with 1 after 10 s should nothing else end it.
    int exec();

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    StandInCapture *m_source = nullptr;
};

void MainWindowExitTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
}

void MainWindowExitTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    useWindowTestSettings(m_dir->filePath(QStringLiteral("rec")));
    QSettings().clear();
}

void MainWindowExitTest::cleanup()
{
    m_window.reset();
    m_source = nullptr;
}

void MainWindowExitTest::makeRecordingWindow()
{
    MainWindow::Options options;
    options.recorder.createCapture = [this] { return m_source = new StandInCapture; };
    options.trayAvailable = [] { return false; };
    m_window = std::make_unique<MainWindow>(options);
    m_window->show();
    QVERIFY(m_window->findChild<Recorder *>()->start(QStringLiteral("manual")));
    QVERIFY(m_source);
    // One second of 44.1 kHz stereo.
    m_source->deliver(QByteArray(44100 * 4, '\x10'));
}

int MainWindowExitTest::exec()
{
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    return QApplication::exec();
}

void MainWindowExitTest::loopEndingOtherwiseFinishesTheRecording()
{
    makeRecordingWindow();
    const QString folder = AppSettings::instance()->folder;
    // Connected after the window: sees what the window did by then.
    QList<RecordInfo> records;
    QStringList lines;
    QByteArray geometry;
    const auto seen = connect(qApp, &QCoreApplication::aboutToQuit, this, [&] {
        QFile index(QDir(folder).filePath(QStringLiteral("records.json")));
        if (index.open(QIODevice::ReadOnly))
            records = ArchiveIndex::parseRecords(index.readAll(), folder);
        lines = logLines();
        geometry = QSettings().value(QStringLiteral("state/geometry")).toByteArray();
    });
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCOMPARE(exec(), 0);
    disconnect(seen);

    QCOMPARE(lines.count(QStringLiteral("Recording stopped (exit)")), 1);
    QCOMPARE(records.size(), 1);
    QVERIFY2(qAbs(records.first().durationMs - 1000) <= 50,
             qPrintable(QString::number(records.first().durationMs)));
    QVERIFY(!geometry.isEmpty());
}

void MainWindowExitTest::quitInOrderPassesOpenDialogs_data()
{
    QTest::addColumn<bool>("stubborn");
    // The operator has clicked the window's close button.
    QTest::newRow("close question") << false;
    QTest::newRow("dialog refusing to close") << true;
}

void MainWindowExitTest::quitInOrderPassesOpenDialogs()
{
    QFETCH(bool, stubborn);
    makeRecordingWindow();
    StubbornDialog dialog(m_window.get());
    if (stubborn)
        QTimer::singleShot(0, &dialog, &QDialog::exec);
    else
        QTimer::singleShot(0, m_window.get(), &QWidget::close);
    // The system's request comes while the dialog is open, twice.
    bool dialogOpen = false;
    QTimer::singleShot(0, m_window.get(), [&] {
        dialogOpen = QApplication::activeModalWidget() != nullptr;
        m_window->quitInOrder(QStringLiteral("SIGTERM"));
        m_window->quitInOrder(QStringLiteral("SIGINT"));
    });
    QCOMPARE(exec(), 0);
    QVERIFY(dialogOpen);
    QVERIFY(!m_window->findChild<Recorder *>()->isRecording());
    const QStringList lines = logLines();
    QCOMPARE(lines.count(QStringLiteral("Exit requested (SIGTERM)")), 1);
    QVERIFY2(!lines.contains(QStringLiteral("Exit requested (SIGINT)")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.count(QStringLiteral("Recording stopped (exit)")), 1);
}

QTEST_MAIN(MainWindowExitTest)
#include "tst_mainwindow_exit.moc"
