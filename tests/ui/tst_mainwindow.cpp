// The operator's window offscreen, with a real recorder on a private sound server.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "archive/archivedialog.h"
#include "archive/archiveindex.h"
#include "archive/housekeeper.h"
#include "pulsefixture.h"
#include "recording/recorder.h"
#include "serialfixture.h"
#include "testhome.h"
#include "testsignals.h"
#include "triggers/triggersource.h"
#include "ui/mainwindow.h"
#include "ui/settingsdialog.h"

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void remainingTime_data();
    void remainingTime();
    void statusTexts_data();
    void statusTexts();
    void logKeeps500LinesWithErrorsInRed();
    void logLinesGoToTheLogFile();
    void recordButtonTogglesARealRecording();
    void autoBoxFollowsSettingsWithoutSaving();
    void defaultSettingsStartRecordingFromTheSchedule();
    void retentionSparesTheFileBeingRecorded();
    void archiveButtonOpensTheBrowser();
    void serialTextTriggerStartsAndStopsRecording();
    void settingsDialog_data();
    void settingsDialog();

private:
    QStringList logLines(const MainWindow &w) const;

    PulseFixture m_pulse;
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void MainWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The window saves the settings when it closes: keep them out of the real home.
    useTestHome(m_home);
    QString error;
    QVERIFY2(m_pulse.start(&error), qPrintable(error));
}

void MainWindowTest::cleanupTestCase()
{
    m_pulse.stop();
}

void MainWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource::InputDevice;
    s->deviceId = PulseFixture::sourceName().toUtf8();
    s->deviceLabel.clear();
    s->streamUrl.clear();
    s->codec = Codec::Wav;
    s->bitrate = 64;
    s->sampleRate = 44100;
    s->channels = 2;
    s->folder = m_dir->filePath(QStringLiteral("rec"));
    s->splitMinutes = 60;
    s->autoMode = false;
    s->schedule = Schedule();
    s->geometry.clear();
    s->triggerKind = TriggerKind::Off;
    s->serialPort.clear();
    s->holdSeconds = 5;
    s->checkAtStartup = false; // no update service for these windows
}

QStringList MainWindowTest::logLines(const MainWindow &w) const
{
    QStringList lines;
    const auto *list = w.findChild<QListWidget *>();
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

void MainWindowTest::remainingTime_data()
{
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("mp3 128k, 10 GiB")
        << qint64(10737418240) << qint64(16000) << QStringLiteral("7d 18h");
    QTest::newRow("wav 48k stereo, 10 GiB")
        << qint64(10737418240) << qint64(192000) << QStringLiteral("0d 15h");
    QTest::newRow("nothing left") << qint64(0) << qint64(8000) << QStringLiteral("0d 0h");
    QTest::newRow("rate below 1 counts as 1")
        << qint64(90000) << qint64(0) << QStringLiteral("1d 1h");
}

void MainWindowTest::remainingTime()
{
    QFETCH(qint64, available);
    QFETCH(qint64, rate);
    QFETCH(QString, text);
    QCOMPARE(MainWindow::remainingTimeText(available, rate), text);
    QCOMPARE(MainWindow::remainingTimeText(std::nullopt, rate), QStringLiteral("unknown"));
}

void MainWindowTest::statusTexts_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("codecText");
    QTest::newRow("stream without address")
        << 2 << QString() << int(Codec::Mp3) << 1 << QStringLiteral("NET \u00B7 no stream URL")
        << QStringLiteral("MP3 64K MONO");
    QTest::newRow("named input") << 1 << QStringLiteral("Desk") << int(Codec::Flac) << 2
                                 << QStringLiteral("IN \u00B7 Desk")
                                 << QStringLiteral("FLAC STEREO");
    QTest::newRow("default loopback") << 0 << QString() << int(Codec::M4a) << 2
                                      << QStringLiteral("LOOP \u00B7 default playback device")
                                      << QStringLiteral("M4A 64K STEREO");
}

void MainWindowTest::statusTexts()
{
    QFETCH(int, backend);
    QFETCH(QString, label);
    QFETCH(int, codec);
    QFETCH(int, channels);
    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource(backend);
    s->deviceLabel = label;
    s->codec = Codec(codec);
    s->channels = channels;
    QTEST(MainWindow::sourceText(*s), "source");
    QTEST(MainWindow::codecText(*s), "codecText");
}

void MainWindowTest::logKeeps500LinesWithErrorsInRed()
{
    MainWindow w;
    auto *recorder = w.findChild<Recorder *>();
    QVERIFY(recorder);
    for (int i = 1; i <= 510; ++i)
        emit recorder->logMessage(QStringLiteral("line %1").arg(i));
    emit recorder->errorOccurred(QStringLiteral("something failed"));
    const auto *list = w.findChild<QListWidget *>();
    QCOMPARE(list->count(), 500);
    // "Corvelle started" and the oldest lines went first.
    QVERIFY(list->item(0)->text().endsWith(QStringLiteral("] line 12")));
    const QRegularExpression stamp(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] something failed$"));
    QVERIFY(stamp.match(list->item(499)->text()).hasMatch());
    QCOMPARE(list->item(499)->foreground().color(), QColor(180, 0, 0));
    QVERIFY(list->item(498)->foreground().color() != QColor(180, 0, 0));
    QCOMPARE(w.windowTitle(), QStringLiteral("Corvelle"));
    QVERIFY(!w.windowIcon().availableSizes().isEmpty());
    QVERIFY(!w.windowIcon().pixmap(32, 32).isNull());
}

// Every line the window shows also goes, with its level, to the event log in the user's state
// folder, which a later window continues; Help opens that folder. A log that cannot be opened
// is said once, in red.
void MainWindowTest::logLinesGoToTheLogFile()
{
    const QString folder = m_home.filePath(QStringLiteral("state/Penmarrow/Corvelle"));
    const QString file = folder + QStringLiteral("/corvelle.log");
    QFile::remove(file);
    QList<QUrl> opened;
    for (int run = 1; run <= 2; ++run) {
        MainWindow::Options options;
        options.openUrl = [&opened](const QUrl &url) { opened << url; };
        MainWindow w(options);
        auto *recorder = w.findChild<Recorder *>();
        emit recorder->logMessage(QStringLiteral("run %1").arg(run));
        emit recorder->errorOccurred(QStringLiteral("failure %1").arg(run));
        QAction *openFolder = nullptr;
        for (QAction *menu : w.menuBar()->actions())
            for (QAction *a : menu->menu() ? menu->menu()->actions() : QList<QAction *>())
                if (a->text() == QStringLiteral("Open Log Folder"))
                    openFolder = a;
        QVERIFY(openFolder);
        openFolder->trigger();
    }
    QCOMPARE(opened, QList<QUrl>(2, QUrl::fromLocalFile(folder)));

    QFile log(file);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList events;
    const QRegularExpression line(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} [+-]\\d\\d:\\d\\d (\\w+): (.*)$"));
    for (const QString &text : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch() && !m.captured(2).startsWith(QStringLiteral("Recording")))
            events << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    const QStringList expected{QStringLiteral("info Corvelle started"),
                               QStringLiteral("info run 1"),
                               QStringLiteral("error failure 1"),
                               QStringLiteral("info Corvelle started"),
                               QStringLiteral("info run 2"),
                               QStringLiteral("error failure 2")};
    QCOMPARE(events.filter(QRegularExpression(QStringLiteral("started|run|failure"))), expected);

    // A log whose folder cannot be made: the window says why, in red, and goes on.
    QFile blocker(m_home.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OperatorLog::Options broken;
    broken.folder = blocker.fileName() + QStringLiteral("/log");
    broken.echo = false;
    MainWindow::Options options;
    options.log = std::make_shared<OperatorLog>(broken);
    MainWindow w(options);
    const auto *list = w.findChild<QListWidget *>();
    QVERIFY(list->count() >= 2);
    QVERIFY2(list->item(1)->text().contains(broken.folder), qPrintable(list->item(1)->text()));
    QCOMPARE(list->item(1)->foreground().color(), QColor(180, 0, 0));
}

void MainWindowTest::recordButtonTogglesARealRecording()
{
    MainWindow w;
    w.show();
    auto *recorder = w.findChild<Recorder *>();
    QPushButton *record = nullptr;
    for (auto *b : w.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("&Record"))
            record = b;
    QVERIFY(record);
    QSignalSpy audio(recorder, &Recorder::audioReceived);
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(recorder->isRecording());
    QCOMPARE(record->text(), QStringLiteral("\u25A0 &Stop"));
    QTRY_VERIFY_WITH_TIMEOUT(audio.count() > 5, 10000);
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(!recorder->isRecording());
    QCOMPARE(record->text(), QStringLiteral("\u25CF &Record"));
    const QStringList lines = logLines(w);
    QVERIFY(lines.filter(QStringLiteral("Recording started (manual)")).size() == 1);
    QVERIFY(lines.filter(QStringLiteral("Recording stopped (manual)")).size() == 1);
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral(
                              "Saved \\S+\\.wav \\(\\d+(\\.\\d\\d)? (bytes|KiB|MiB)\\)$")))
                     .size() == 1,
             qPrintable(lines.join(QLatin1Char('\n'))));
}

void MainWindowTest::autoBoxFollowsSettingsWithoutSaving()
{
    AppSettings *s = AppSettings::instance();
    s->autoMode = true; // with an empty schedule, nothing starts
    QSignalSpy saved(s, &AppSettings::changed);
    auto w = std::make_unique<MainWindow>();
    auto *box = w->findChild<QCheckBox *>();
    QVERIFY(box->isChecked());
    QCOMPARE(saved.count(), 0);
    box->click();
    QCOMPARE(saved.count(), 1);
    QVERIFY(!s->autoMode);
    QVERIFY(!w->findChild<Recorder *>()->isRecording());
}

void MainWindowTest::defaultSettingsStartRecordingFromTheSchedule()
{
    AppSettings *s = AppSettings::instance();
    s->autoMode = true;
    s->schedule.fill();
    MainWindow w;
    w.show();
    auto *recorder = w.findChild<Recorder *>();
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isRecording(), 10000);
    const QStringList lines = logLines(w);
    QVERIFY(lines.value(0).endsWith(QStringLiteral("] Corvelle started")));
    QCOMPARE(lines.filter(QStringLiteral("] Scheduled block ")).size(), 1);
    QCOMPARE(lines.filter(QStringLiteral("] Recording started (scheduler)")).size(), 1);
}

void MainWindowTest::retentionSparesTheFileBeingRecorded()
{
    // A long unsplit recording that has grown older than the retention period.
    AppSettings *s = AppSettings::instance();
    s->splitMinutes = 0;
    s->housekeepingEnabled = true;
    s->housekeepingDays = 30;
    auto now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    MainWindow::Options options;
    options.clock = [now] { return *now; };
    MainWindow w(options);
    auto *recorder = w.findChild<Recorder *>();
    QVERIFY(recorder->start(QStringLiteral("manual")));
    const QString current = recorder->currentFile();
    QSignalSpy audio(recorder, &Recorder::audioReceived);
    QTRY_VERIFY_WITH_TIMEOUT(audio.count() > 3, 10000);
    w.findChild<ArchiveIndex *>()->rescan(); // lists the file being written, as a browser would
    *now = now->addDays(40);
    w.findChild<Housekeeper *>()->runNow();
    QVERIFY(QFileInfo::exists(current));
    QVERIFY(recorder->isRecording());
    recorder->stop();
}

// The browser opens from the window, and what it logs goes to the window's log: here that its
// playback goes into the default loopback recording.
void MainWindowTest::archiveButtonOpensTheBrowser()
{
    AppSettings *s = AppSettings::instance();
    s->captureSource = CaptureSource::Loopback;
    s->deviceId.clear();
    s->playbackId.clear();
    QVERIFY(QDir().mkpath(s->folder));
    QVERIFY(writeWav(s->folder + QStringLiteral("/20240304-200000.wav"),
                     sineWave(8000, 8000, 440, 3000, 1), 8000, 1));
    MainWindow w;
    w.show();
    QPushButton *archive = nullptr;
    for (auto *b : w.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("&Archive"))
            archive = b;
    QVERIFY(archive && archive->isEnabled());
    bool opened = false;
    QTimer::singleShot(0, &w, [&opened] {
        auto *dialog = qobject_cast<ArchiveDialog *>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (!dialog)
            return;
        dialog->findChild<QTableView *>()->selectRow(0);
        QMetaObject::invokeMethod(dialog, "playSelected");
        dialog->reject();
    });
    QTest::mouseClick(archive, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(logLines(w)
                 .filter(QStringLiteral("] Archive playback goes to the device being "
                                        "recorded: what is played is in the recording."))
                 .size(),
             1);
}

// The whole path an operator wires up: text commands written into a real pty start and stop
// the recording, with the run-on, and the status bar follows.
void MainWindowTest::serialTextTriggerStartsAndStopsRecording()
{
    SerialFixture serial;
    QString error;
    QVERIFY2(serial.start(&error), qPrintable(error));
    AppSettings *s = AppSettings::instance();
    s->triggerKind = TriggerKind::SerialText;
    s->serialPort = serial.nearPort();
    s->holdSeconds = 1;

    MainWindow w;
    w.show();
    auto *recorder = w.findChild<Recorder *>();
    QLabel *trigger = nullptr;
    for (auto *label : w.statusBar()->findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("Trigger: ")))
            trigger = label;
    QVERIFY(trigger);
    QCOMPARE(trigger->text(), QStringLiteral("Trigger: waiting"));
    QTRY_VERIFY(logLines(w).filter(QStringLiteral("Trigger listening on ")).size() == 1);

    QVERIFY(serial.write("REC ON\n"));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->isRecording(), 5000);
    QCOMPARE(trigger->text(), QStringLiteral("Trigger: ON"));
    // The run-on holds the recording, and the trigger's "on", for a second after the release.
    QElapsedTimer released;
    released.start();
    QVERIFY(serial.write("rec off\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording(), 5000);
    QVERIFY2(released.elapsed() >= 900, qPrintable(QString::number(released.elapsed())));
    QCOMPARE(trigger->text(), QStringLiteral("Trigger: waiting"));
    const QStringList lines = logLines(w);
    QCOMPARE(lines.filter(QStringLiteral("] Recording started (trigger)")).size(), 1);
    QCOMPARE(lines.filter(QStringLiteral("] Recording stopped (trigger)")).size(), 1);
}

void MainWindowTest::settingsDialog_data()
{
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("stoppedMeanwhile");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted while recording") << true << false << true;
    QTest::newRow("accepted while stopped") << false << false << true;
    QTest::newRow("rejected while recording") << true << false << false;
    // The trigger's run-on or the schedule may end the recording while the dialog is open.
    QTest::newRow("recording ended while open") << true << true << true;
}

// Accepted settings apply at once: a running recording goes on in a new file in the new
// folder; nothing starts that was not running; a rejected dialog changes nothing.
void MainWindowTest::settingsDialog()
{
    QFETCH(bool, recording);
    QFETCH(bool, stoppedMeanwhile);
    QFETCH(bool, accepted);
    AppSettings *s = AppSettings::instance();
    const QString oldFolder = s->folder;
    const QString newFolder = m_dir->filePath(QStringLiteral("elsewhere"));
    MainWindow w;
    w.show();
    auto *recorder = w.findChild<Recorder *>();
    auto *index = w.findChild<ArchiveIndex *>();
    if (recording)
        QVERIFY(recorder->start(QStringLiteral("manual")));
    const QString firstFile = recorder->currentFile();
    QAction *settings = nullptr;
    for (auto *a : w.menuBar()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("&Settings..."))
            settings = a;
    QVERIFY(settings && settings->isEnabled());

    bool opened = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, &w, [&] {
        auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        answer.stop();
        opened = true;
        if (stoppedMeanwhile)
            recorder->stop(QStringLiteral("trigger"));
        if (!accepted) {
            dialog->reject();
            return;
        }
        dialog->accept();
        // What the operator chose, as the dialog stored it.
        s->folder = newFolder;
    });
    answer.start(10);
    const int before = logLines(w).size();
    settings->trigger();
    QVERIFY(opened);

    const QStringList added = logLines(w).mid(before);
    const auto position = [&added](const QString &text) {
        for (int i = 0; i < added.size(); ++i)
            if (added.at(i).endsWith(QStringLiteral("] ") + text))
                return i;
        return -1;
    };
    const int stopped = position(QStringLiteral("Recording stopped (settings changed)"));
    const int started = position(QStringLiteral("Recording started (settings changed)"));
    const int saved = position(QStringLiteral("Settings saved"));
    const bool restarts = accepted && recording && !stoppedMeanwhile;
    QCOMPARE(saved >= 0, accepted);
    QCOMPARE(stopped >= 0, restarts);
    QCOMPARE(started >= 0, restarts);
    QCOMPARE(recorder->isRecording(), recording && !stoppedMeanwhile);
    QCOMPARE(index->folder(), accepted ? newFolder : oldFolder);
    if (restarts) {
        QVERIFY2(stopped < started && started < saved, qPrintable(added.join(QLatin1Char('\n'))));
        QCOMPARE(QFileInfo(recorder->currentFile()).absolutePath(), newFolder);
    } else if (recorder->isRecording()) {
        QCOMPARE(recorder->currentFile(), firstFile);
    }
    if (recorder->isRecording())
        recorder->stop();
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
