// The window's tray icon, balloon messages and closing rules on a private X display with a tray
// host, and its silence alerts mailed to a real SMTP server.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/appsettings.h"
#include "displayfixture.h"
#include "net/smtpclient.h"
#include "recording/recorder.h"
#include "smtpfixture.h"
#include "standincapture.h"
#include "testhome.h"
#include "ui/mainwindow.h"
#include "windowtest.h"

namespace {

// Stereo 16-bit frames of one sample value.
QByteArray constantPcm(qint64 frames, qint16 value)
{
    // A frame is two samples of two bytes, so 44100 frames take 176400 bytes. The buffer may start
    // uninitialised because the loop writes all of it.
    QByteArray pcm(int(frames * 4), Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    // Left and right alternate in the buffer, hence twice as many samples as frames.
    for (qint64 i = 0; i < frames * 2; ++i)
        samples[i] = value;
    return pcm;
}

// Answers the close dialog from inside the event loop it runs, noting what it showed.
class CloseDialogAnswerer : public QObject
{
public:
    // The answer is a button's exact text, ampersand included, or "escape" for the key. Anything
    // else rejects the dialog, so one that was not expected cannot block the test and still shows
    // in the count.
    CloseDialogAnswerer(const QString &answer, bool remember)
        : m_answer(answer), m_remember(remember)
    {
        // The window's close() does not return while its dialog is open, but this timer keeps
        // firing in the dialog's own event loop.
        connect(&m_timer, &QTimer::timeout, this, &CloseDialogAnswerer::poll);
        m_timer.start(10);
    }

    // Stays 0 when no dialog came up, which is what the rows with an empty answer expect. The
    // fields below describe the last dialog answered.
    int count = 0;
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    bool rememberCheckedAtFirst = false;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Waits for a later tick until the dialog is on screen, so that a click reaches a dialog
        // that is really shown.
        if (!dialog || !dialog->isVisible())
            return;
        ++count;
        title = dialog->windowTitle();
        if (auto *label = dialog->findChild<QLabel *>())
            text = label->text();
        if (auto *box = dialog->findChild<QCheckBox *>()) {
            // Read before the box is set, or the test would see its own choice instead of the
            // dialog's starting state.
            rememberCheckedAtFirst = box->isChecked();
            box->setChecked(m_remember);
        }
        QPushButton *chosen = nullptr;
        buttons.clear();
        // The buttons are noted in full before one is clicked, because the click can close the
        // dialog.
        for (auto *b : dialog->findChildren<QPushButton *>()) {
            buttons << b->text();
            if (b->isDefault())
                defaultButton = b->text();
            if (b->text() == m_answer)
                chosen = b;
        }
        // The order of dialog buttons differs between desktop styles, so the names are compared
        // sorted.
        buttons.sort();
        if (chosen)
            chosen->click();
        else if (m_answer == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->reject();
    }

    QString m_answer;
    bool m_remember;
    QTimer m_timer;
};

// The text of the tray balloon on screen, empty when none is shown.
QString balloonText()
{
    // The balloon's class is private to Qt and has no public header, so it is recognised by its
    // class name among the top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->inherits("QBalloonTip") || !w->isVisible())
            continue;
        // Labels without text are left out. The rest are joined, so a title and its message read
        // as "Corvelle|Still running. Double-click to reopen."
        QStringList texts;
        for (auto *label : w->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    }
    return QString();
}

void hideBalloon()
{
    // Hiding is enough, since balloonText() skips invisible balloons. Without it, a balloon from
    // an earlier step could pass for a new one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QBalloonTip"))
            w->hide();
}

QAction *actionNamed(const QList<QAction *> &actions, const QString &text)
{
    // Returns the first exact match. The text includes the ampersand, so "Exit" would not find
    // "E&xit"; a missing action gives null.
    for (QAction *a : actions)
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// Runs the window against a real tray host. init() sets known settings and a clock that stands
// still, makeWindow() builds the window with or without a tray, and record() and silentEpisode()
// then feed it audio. Settings such as the close action are set before the window is made.
class MainWindowTrayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closing_data();
    void closing();
    void trayMenuAndDoubleClick();
    void taskbarButton_data();
    void taskbarButton();
    void silenceMailedAtMostEvery15Minutes();
    void silenceMailThrottle_data();
    void silenceMailThrottle();
    void exitEndsTheEventLoop();
    void trayThatAppearsLaterIsUsed();

private:
    // With false the window is told that there is no tray, although the display has one.
    std::unique_ptr<MainWindow> makeWindow(bool tray = true);
    QStringList logLines() const { return windowLogLines(m_window.get()); }
    // Starts recording from the stand-in source.
    bool record();
    void silentEpisode();

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The window's clock reads this value through a shared pointer, so a test can move it by
    // minutes without waiting.
    std::shared_ptr<QDateTime> m_now;
    std::unique_ptr<MainWindow> m_window;
    StandInCapture *m_source = nullptr;
};

void MainWindowTrayTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
    // A failure here stops the whole run, as the tests below would mean little without a tray
    // host.
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
}

void MainWindowTrayTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    useWindowTestSettings(m_dir->filePath(QStringLiteral("rec")));
    AppSettings *s = AppSettings::instance();
    s->deviceLabel = QStringLiteral("Studio A");
    s->schedule = Schedule();
    s->taskbarButton = true;
    s->silenceNotify = false;
    // Belongs together with silentEpisode(), whose two seconds of zeros are just long enough for
    // this limit. Both values also appear in the text of the mail.
    s->silenceSeconds = 2;
    s->thresholdDb = -60.0;
    // Starts without mail details, so that a test which expects mail has to set them itself.
    s->email.clear();
    s->smtpHost.clear();
    s->smtpUser.clear();
    s->smtpPass.clear();
    s->from.clear();
}

void MainWindowTrayTest::cleanup()
{
    m_window.reset();
    m_source = nullptr;
    // After the window is gone, so that the next test starts with no balloon on screen.
    hideBalloon();
}

std::unique_ptr<MainWindow> MainWindowTrayTest::makeWindow(bool tray)
{
    MainWindow::Options options;
    const auto now = m_now;
    options.clock = [now] { return *now; };
    options.recorder.createCapture = [this] { return m_source = new StandInCapture; };
    // Overridden just for the case without a tray; otherwise the option keeps its default.
    if (!tray)
        options.trayAvailable = [] { return false; };
    auto w = std::make_unique<MainWindow>(options);
    w->show();
    return w;
}

bool MainWindowTrayTest::record()
{
    // Also checks that the factory has made a source, because silentEpisode() calls into it
    // without a check of its own.
    return m_window->findChild<Recorder *>()->start(QStringLiteral("manual")) && m_source;
}

// The audio is handed over in two calls, so an episode takes no real time. It relies on the
// settings from init(): with a longer silence limit than 2 s no episode would come about.
void MainWindowTrayTest::silentEpisode()
{
    // Silence is counted in audio frames: two seconds of zeros end one episode, a loud block
    // restores the audio for the next.
    m_source->deliver(constantPcm(2 * 44100, 0));
    // A tenth of a second at 12000 / 32768, or about -8.7 dBFS, far above the -60 dB threshold.
    m_source->deliver(constantPcm(4410, 12000));
}

void MainWindowTrayTest::closing_data()
{
    QTest::addColumn<QString>("tray"); // shown, hidden or none
    // Kept as a number so that a row can also store a value that stands for no known choice.
    QTest::addColumn<int>("closeAction");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QString>("via");    // window, menu (Exit) or tray (Exit)
    QTest::addColumn<QString>("answer"); // button of the dialog; empty: no dialog expected
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("outcome"); // 0 stays, 1 in the tray, 2 exit
    // The close action expected in the settings afterwards, in the same numbers as closeAction.
    QTest::addColumn<int>("stored");
    // The line expected in the log about a remembered choice, empty when none may appear.
    QTest::addColumn<QString>("logged");

    const QString tray = QStringLiteral("&Minimise to Tray");
    const QString exit = QStringLiteral("E&xit");
    const QString cancel = QStringLiteral("&Cancel");
    const QString esc = QStringLiteral("escape");
    const QString shown = QStringLiteral("shown");
    const QString hidden = QStringLiteral("hidden");
    const QString none = QStringLiteral("none");
    const QString window = QStringLiteral("window");
    const QString rememberedTray = QStringLiteral("Close button set to: minimise to tray");
    const QString rememberedExit = QStringLiteral("Close button set to: exit");

    QTest::newRow("tray, ask: minimise")
        << shown << 0 << false << window << tray << false << 1 << 0 << QString();
    QTest::newRow("tray, ask: minimise while recording")
        << shown << 0 << true << window << tray << false << 1 << 0 << QString();
    QTest::newRow("tray, ask: exit while recording")
        << shown << 0 << true << window << exit << false << 2 << 0 << QString();
    QTest::newRow("tray, ask: cancel")
        << shown << 0 << true << window << cancel << false << 0 << 0 << QString();
    QTest::newRow("tray, ask: escape")
        << shown << 0 << false << window << esc << false << 0 << 0 << QString();
    QTest::newRow("tray, ask: remember minimise")
        << shown << 0 << false << window << tray << true << 1 << 1 << rememberedTray;
    QTest::newRow("tray, ask: remember exit")
        << shown << 0 << false << window << exit << true << 2 << 2 << rememberedExit;
    // Ticking the box has no effect when the question is cancelled: nothing is stored or logged.
    QTest::newRow("tray, ask: remember, cancel")
        << shown << 0 << false << window << cancel << true << 0 << 0 << QString();
    QTest::newRow("tray, ask: remember, escape")
        << shown << 0 << false << window << esc << true << 0 << 0 << QString();
    QTest::newRow("tray, stored minimise")
        << shown << 1 << true << window << QString() << false << 1 << 1 << QString();
    QTest::newRow("tray, stored exit")
        << shown << 2 << true << window << QString() << false << 2 << 2 << QString();
    // 7 is no known choice. The window asks as it does for 0, and cancelling leaves the 7 as it
    // was.
    QTest::newRow("tray, unknown choice asks")
        << shown << 7 << false << window << cancel << false << 0 << 7 << QString();
    // An icon that is not showing counts as no tray. The window exits instead of hiding where it
    // could not be brought back, and the stored choice stays.
    QTest::newRow("hidden tray, stored minimise exits")
        << hidden << 1 << true << window << QString() << false << 2 << 1 << QString();
    QTest::newRow("hidden tray, ask: cancel")
        << hidden << 0 << false << window << cancel << false << 0 << 0 << QString();
    QTest::newRow("no tray, stored minimise exits")
        << none << 1 << true << window << QString() << false << 2 << 1 << QString();
    QTest::newRow("no tray, stored exit")
        << none << 2 << false << window << QString() << false << 2 << 2 << QString();
    QTest::newRow("no tray, ask: exit while recording")
        << none << 0 << true << window << exit << false << 2 << 0 << QString();
    QTest::newRow("no tray, ask: cancel")
        << none << 0 << true << window << cancel << false << 0 << 0 << QString();
    QTest::newRow("no tray, ask: remember, cancel")
        << none << 0 << false << window << cancel << true << 0 << 0 << QString();
    QTest::newRow("no tray, ask: remember exit")
        << none << 0 << false << window << exit << true << 2 << 2 << rememberedExit;
    // An explicit Exit is not questioned, even where the close button would ask, and it leaves the
    // stored choice as it is.
    QTest::newRow("tray Exit while asking") << shown << 0 << true << QStringLiteral("tray")
                                            << QString() << false << 2 << 0 << QString();
    QTest::newRow("tray Exit over stored minimise") << shown << 1 << true << QStringLiteral("tray")
                                                    << QString() << false << 2 << 1 << QString();
    QTest::newRow("menu Exit, no tray")
        << none << 0 << true << QStringLiteral("menu") << QString() << false << 2 << 0 << QString();
    QTest::newRow("menu Exit over stored minimise") << shown << 1 << false << QStringLiteral("menu")
                                                    << QString() << false << 2 << 1 << QString();
}

void MainWindowTrayTest::closing()
{
    QFETCH(QString, tray);
    QFETCH(int, closeAction);
    QFETCH(bool, recording);
    QFETCH(QString, via);
    QFETCH(QString, answer);
    QFETCH(bool, remember);
    QFETCH(int, outcome);
    QFETCH(int, stored);
    QFETCH(QString, logged);

    AppSettings::instance()->closeAction = CloseAction(closeAction);
    // The "hidden" rows also get a tray here; their icon is hidden below, once it exists.
    m_window = makeWindow(tray != QLatin1String("none"));
    auto *icon = m_window->findChild<QSystemTrayIcon *>();
    QCOMPARE(icon != nullptr, tray != QLatin1String("none"));
    if (tray == QLatin1String("hidden"))
        icon->hide();
    auto *recorder = m_window->findChild<Recorder *>();
    if (recording)
        QVERIFY(record());

    // Has to be there before the window is closed, because a dialog would block that call until
    // answered.
    CloseDialogAnswerer answerer(answer, remember);
    bool accepted = false;
    if (via == QLatin1String("window")) {
        // True when the window accepted the close event, which it should do for an exit but not
        // when it stays or goes into the tray.
        accepted = m_window->close();
    } else {
        // Both menus name the action "E&xit"; in the menu bar it sits in the first menu.
        const QList<QAction *> actions =
            via == QLatin1String("tray")
                ? icon->contextMenu()->actions()
                : m_window->menuBar()->actions().first()->menu()->actions();
        QAction *exitAction = actionNamed(actions, QStringLiteral("E&xit"));
        QVERIFY(exitAction);
        exitAction->trigger();
        // trigger() returns nothing, so the window being gone stands for an accepted close. The
        // rows that come this way expect an exit.
        accepted = !m_window->isVisible();
    }

    // The dialog, when one was due.
    QCOMPARE(answerer.count, answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) {
        // Minimising is offered just when the icon is showing; a hidden icon gives the same dialog
        // as no tray.
        const bool trayOffered = tray == QLatin1String("shown");
        QCOMPARE(answerer.title, QStringLiteral("Close Corvelle"));
        QVERIFY(!answerer.rememberCheckedAtFirst);
        QVERIFY2(answerer.text.startsWith(trayOffered
                                              ? QStringLiteral("<b>What would you like to do?</b>")
                                              : QStringLiteral("<b>Exit Corvelle?</b>")),
                 qPrintable(answerer.text));
        // Compared with the row's flag, so the sentence must also be absent when nothing is being
        // recorded.
        QCOMPARE(answerer.text.contains(QStringLiteral("A recording is in progress.")), recording);
        QStringList buttons{QStringLiteral("&Cancel"), QStringLiteral("E&xit")};
        if (trayOffered)
            buttons << QStringLiteral("&Minimise to Tray");
        buttons.sort();
        QCOMPARE(answerer.buttons, buttons);
        QCOMPARE(answerer.defaultButton,
                 trayOffered ? QStringLiteral("&Minimise to Tray") : QStringLiteral("E&xit"));
    }

    // What closing did.
    QCOMPARE(accepted, outcome == 2);
    // The window is gone both in the tray and after an exit. The recorder and the icon below tell
    // the two apart: in the tray the recording goes on and the icon stays.
    QCOMPARE(m_window->isVisible(), outcome == 0);
    QCOMPARE(recorder->isRecording(), recording && outcome != 2);
    // On exit the icon must be taken off the tray although the window object still exists. An icon
    // hidden by the test must not come back.
    if (icon)
        QCOMPARE(icon->isVisible(), tray == QLatin1String("shown") && outcome != 2);
    const QStringList lines = logLines();
    QCOMPARE(lines.count(QStringLiteral("Recording stopped (exit)")),
             recording && outcome == 2 ? 1 : 0);
    // The balloon belongs to going into the tray. After a cancel or an exit there must be none.
    if (outcome == 1)
        QCOMPARE(balloonText(),
                 recording ? QStringLiteral("Corvelle|Still recording. Double-click to reopen.")
                           : QStringLiteral("Corvelle|Still running. Double-click to reopen."));
    else
        QCOMPARE(balloonText(), QString());

    // What was remembered.
    QCOMPARE(AppSettings::instance()->closeAction, CloseAction(stored));
    // Compares the full list of such lines, so a choice logged twice fails as well as one not
    // logged.
    QCOMPARE(lines.filter(QStringLiteral("Close button set to:")),
             logged.isEmpty() ? QStringList() : QStringList{logged});
}

void MainWindowTrayTest::trayMenuAndDoubleClick()
{
    // With the choice stored, close() goes to the tray without a question, so this test needs no
    // answerer.
    AppSettings::instance()->closeAction = CloseAction::MinimiseToTray;
    m_window = makeWindow();
    auto *icon = m_window->findChild<QSystemTrayIcon *>();
    QVERIFY(icon && icon->isVisible());
    // The bare name stands before the first recording; after one has stopped the tip says "idle",
    // as checked further down.
    QCOMPARE(icon->toolTip(), QStringLiteral("Corvelle"));
    QVERIFY(!icon->icon().isNull());
    QStringList texts;
    for (QAction *a : icon->contextMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("&Show"), QStringLiteral("Start/stop &recording"),
                                 QStringLiteral("-"), QStringLiteral("E&xit")}));

    // Recording from the tray shows in its tool tip.
    auto *recorder = m_window->findChild<Recorder *>();
    actionNamed(icon->contextMenu()->actions(), QStringLiteral("Start/stop &recording"))->trigger();
    QVERIFY(recorder->isRecording());
    QCOMPARE(icon->toolTip(), QStringLiteral("Corvelle - recording"));

    // Into the tray and back, by double click and by the menu; a single click does nothing.
    QVERIFY(!m_window->close());
    QVERIFY(!m_window->isVisible());
    // Emitted by hand in place of a real click on the icon, which would depend on the tray host.
    emit icon->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!m_window->isVisible());
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
    QVERIFY(!m_window->close());
    actionNamed(icon->contextMenu()->actions(), QStringLiteral("&Show"))->trigger();
    QVERIFY(m_window->isVisible());
    // Becoming the active window needs an answer from the window system, so this is waited for,
    // while being visible is not.
    QTRY_VERIFY(m_window->isActiveWindow());

    // The same entry that started the recording stops it now.
    actionNamed(icon->contextMenu()->actions(), QStringLiteral("Start/stop &recording"))->trigger();
    QVERIFY(!recorder->isRecording());
    QCOMPARE(icon->toolTip(), QStringLiteral("Corvelle - idle"));
    // "Recording st" matches both the started and the stopped line, so the list shows their order
    // and that neither appears twice.
    QCOMPARE(logLines().filter(QStringLiteral("Recording st")),
             (QStringList{QStringLiteral("Recording started (manual)"),
                          QStringLiteral("Recording stopped (manual)")}));
}

void MainWindowTrayTest::taskbarButton_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("taskbarButton");
    QTest::addColumn<bool>("leavesTaskbar");
    QTest::newRow("tray, no taskbar button") << true << false << true;
    QTest::newRow("tray, taskbar button") << true << true << false;
    // The setting is not followed without a tray: a window with neither button nor icon could not
    // be reached.
    QTest::newRow("no tray, no taskbar button") << false << false << false;
}

void MainWindowTrayTest::taskbarButton()
{
    QFETCH(bool, tray);
    QFETCH(bool, taskbarButton);
    QFETCH(bool, leavesTaskbar);
    AppSettings::instance()->taskbarButton = taskbarButton;
    m_window = makeWindow(tray);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->showMinimized();
    QVERIFY(m_window->isMinimized());
    if (leavesTaskbar) {
        // Waited for, since leaving the taskbar need not happen within showMinimized() itself.
        QTRY_VERIFY(!m_window->isVisible());
        // Still reachable: the tray brings it back.
        emit m_window->findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->isMinimized());
    } else {
        // Lets events that are already queued run first, so that a hide put off until later would
        // show in the next check.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(m_window->isVisible());
    }
}

void MainWindowTrayTest::silenceMailedAtMostEvery15Minutes()
{
    SmtpFixture smtp;
    QString error;
    QVERIFY2(smtp.start(SmtpFixture::Tls::None, QString(), QString(), &error), qPrintable(error));
    AppSettings *s = AppSettings::instance();
    s->silenceNotify = true;
    s->smtpHost = SmtpFixture::host();
    s->smtpPort = smtp.port();
    s->tls = false;
    s->email = QStringLiteral("ops@example.org");
    s->from = QStringLiteral("logger@example.org");
    s->subject = QStringLiteral("Corvelle - Silence");
    const QDateTime start = *m_now;

    m_window = makeWindow();
    QVERIFY(record());
    // Noted now, because the mails are expected to name the file being recorded.
    const QString file = m_window->findChild<Recorder *>()->currentFile();
    const auto silenceLines = [this] {
        return logLines().count(QStringLiteral("Silence detected (longer than 2 second(s))"));
    };
    // A client is a child of the window while it sends, so the count is 0 when no mail is under
    // way.
    const auto inFlight = [this] { return m_window->findChildren<SmtpClient *>().size(); };

    // First episode: red line, balloon, mail.
    silentEpisode();
    QCOMPARE(silenceLines(), 1);
    const auto *list = m_window->findChild<QListWidget *>();
    // Log entries have text before the message, so a silence line is recognised by how it ends.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().endsWith(
                QStringLiteral("Silence detected (longer than 2 second(s))")))
            QCOMPARE(list->item(i)->foreground().color(), QColor(180, 0, 0));
    QCOMPARE(logLines().count(QStringLiteral("Audio restored")), 1);
    QCOMPARE(balloonText(), QStringLiteral("Corvelle|Silence detected on the recorded source."));
    // The server has the message before the window need know of it, so the log line and the end of
    // the client are waited for separately.
    QVERIFY(smtp.waitForMessages(1));
    QTRY_COMPARE(logLines().count(QStringLiteral("Silence notification sent")), 1);
    QTRY_COMPARE(inFlight(), 0);

    // Five minutes later: line and balloon again, no mail.
    hideBalloon();
    *m_now = start.addSecs(5 * 60);
    silentEpisode();
    QCOMPARE(silenceLines(), 2);
    QCOMPARE(balloonText(), QStringLiteral("Corvelle|Silence detected on the recorded source."));
    // Checked straight after the episode: a mail attempt would show as a client here. The count of
    // messages at the end would show a stray one too.
    QCOMPARE(inFlight(), 0);

    // Sixteen minutes after the first: mailed again.
    *m_now = start.addSecs(16 * 60);
    silentEpisode();
    QCOMPARE(silenceLines(), 3);
    // Sixteen minutes are 960 s, past the 900 s that must lie between two mails.
    QVERIFY(smtp.waitForMessages(2));
    QTRY_COMPARE(logLines().count(QStringLiteral("Silence notification sent")), 2);
    // Two mails for three episodes: the one at five minutes was held back and not sent late.
    QCOMPARE(smtp.messages().size(), 2);

    const QList<SmtpFixture::Message> mails = smtp.messages();
    // Each mail has to carry the time of its own episode, taken from the window's clock and not
    // from the machine's.
    const QDateTime times[] = {start, start.addSecs(16 * 60)};
    for (int i = 0; i < 2; ++i) {
        const SmtpFixture::Message &m = mails.at(i);
        QCOMPARE(m.mailFrom, QStringLiteral("logger@example.org"));
        QCOMPARE(m.rcptTo, QStringList{QStringLiteral("ops@example.org")});
        QCOMPARE(m.header(QStringLiteral("Subject")), QStringLiteral("Corvelle - Silence"));
        QCOMPARE(m.header(QStringLiteral("To")), QStringLiteral("ops@example.org"));
        // Source, threshold and seconds are the values from init(). Both arguments are filled in
        // by one arg() call, so a percent sign in the file name is not taken for a place to fill.
        const QString body =
            QStringLiteral("Corvelle detected silence on the recorded source.\r\n\r\n"
                           "Time: %1\r\nSource: Studio A\r\n"
                           "Threshold: -60 dB for 2 seconds\r\nCurrent file: %2\r\n"
                           // the end of data follows the body's own line end
                           "\r\n")
                .arg(times[i].toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), file);
        QCOMPARE(QString::fromUtf8(m.body()), body);
    }
}

void MainWindowTrayTest::silenceMailThrottle_data()
{
    QTest::addColumn<bool>("configured");
    // The first is 0 and stands for the first episode itself. A negative one puts the clock back.
    QTest::addColumn<QList<int>>("offsets"); // seconds after the first episode
    QTest::addColumn<int>("attempts");
    // 15 minutes are 900 s, so this row and the next test the two sides of the limit.
    QTest::newRow("899 s later: held back") << true << QList<int>{0, 899} << 1;
    QTest::newRow("900 s later: sent") << true << QList<int>{0, 900} << 2;
    // The time since the last mail is then -3600 s. Holding the mail back for that would keep
    // alerts silent for over an hour, so it counts as due.
    QTest::newRow("clock set back an hour: sent") << true << QList<int>{0, -3600} << 2;
    // The silence itself is still expected in the log; just the mail is left out.
    QTest::newRow("not configured") << false << QList<int>{0} << 0;
}

void MainWindowTrayTest::silenceMailThrottle()
{
    QFETCH(bool, configured);
    QFETCH(QList<int>, offsets);
    QFETCH(int, attempts);
    // Nothing listens on this port: every attempt fails at once, and still counts.
    QTcpServer probe;
    // With no port given the system picks a free one. Closing the probe leaves a number that was
    // free a moment ago.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    AppSettings *s = AppSettings::instance();
    s->silenceNotify = configured;
    s->smtpHost = SmtpFixture::host();
    s->smtpPort = port;
    s->tls = false;
    s->email = QStringLiteral("ops@example.org");
    const QDateTime start = *m_now;

    m_window = makeWindow();
    QVERIFY(record());
    for (int offset : offsets) {
        *m_now = start.addSecs(offset);
        silentEpisode();
        // The attempt must be over before the clock moves on, so that its result is in the log by
        // the time the lines are counted.
        QTRY_COMPARE(m_window->findChildren<SmtpClient *>().size(), 0);
    }
    // Matches "sent" as well as "failed", so the size counts the attempts whatever came of them.
    const QStringList failed = logLines().filter(QStringLiteral("Silence notification"));
    QCOMPARE(failed.size(), attempts);
    // Beyond the fixed words the line must also give a reason, hence the check on its length.
    for (const QString &line : failed)
        QVERIFY2(line.startsWith(QStringLiteral("Silence notification failed: ")) &&
                     line.size() > QStringLiteral("Silence notification failed: ").size(),
                 qPrintable(line));
    // Holding back mail must not hold back the log: one line is expected for each episode.
    QCOMPARE(logLines().count(QStringLiteral("Silence detected (longer than 2 second(s))")),
             offsets.size());
}

void MainWindowTrayTest::exitEndsTheEventLoop()
{
    AppSettings::instance()->closeAction = CloseAction::Exit;
    m_window = makeWindow();
    QVERIFY(record());
    // Runs once exec() has started. Closed earlier, the window would have no running loop to end.
    QTimer::singleShot(0, m_window.get(), &QWidget::close);
    // Bounds the wait if the program failed to end.
    QTimer guard;
    guard.setSingleShot(true);
    // The guard ends the loop with 1, so the 0 expected below can come from the window's exit but
    // not from the guard.
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    // The window object outlives the loop, so its recorder and log can still be asked what
    // happened.
    QVERIFY(!m_window->findChild<Recorder *>()->isRecording());
    QCOMPARE(logLines().count(QStringLiteral("Recording stopped (exit)")), 1);
}

// At logon the program may start before the desktop's tray exists.
void MainWindowTrayTest::trayThatAppearsLaterIsUsed()
{
    // Shared with the lambda below, so the answer can change from no to yes while the window is
    // open. makeWindow() has no such switch, so the options are filled in here.
    auto trayUp = std::make_shared<bool>(false);
    MainWindow::Options options;
    const auto now = m_now;
    options.clock = [now] { return *now; };
    options.recorder.createCapture = [this] { return m_source = new StandInCapture; };
    options.trayAvailable = [trayUp] { return *trayUp; };
    m_window = std::make_unique<MainWindow>(options);
    m_window->show();
    // Nothing may be made in advance: the icon comes once a tray is reported.
    QVERIFY(!m_window->findChild<QSystemTrayIcon *>());
    QVERIFY(record());

    *trayUp = true;
    // The status refresh runs every 30 s; call it as its timer would.
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "refreshStatus"));
    auto *tray = m_window->findChild<QSystemTrayIcon *>();
    QVERIFY(tray);
    QVERIFY(tray->isVisible());
    // An icon made during a recording has to show that state at once, not the bare name it has
    // before the first recording.
    QCOMPARE(tray->toolTip(), QStringLiteral("Corvelle - recording"));
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "refreshStatus"));
    // A further refresh finds the icon already there and must not add a second.
    QCOMPARE(m_window->findChildren<QSystemTrayIcon *>().size(), 1);
}

CORVELLE_TRAY_TEST_MAIN(MainWindowTrayTest)
#include "tst_mainwindow_tray.moc"
