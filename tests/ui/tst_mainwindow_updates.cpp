// The window's side of the update check (when it asks, what it logs, shows and remembers) and
// its about box, offscreen with an injected clock. Outcomes arrive through the window's own
// update checker, as they do from the service.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/appsettings.h"
#include "httpsfixture.h"
#include "net/updatechecker.h"
#include "standincapture.h"
#include "testhome.h"
#include "ui/mainwindow.h"

namespace {

// Runs `handle` on each modal dialog that comes up, from inside the loop that runs it, then
// closes the dialog if the handler left it open.
class ModalAnswerer : public QObject
{
public:
    // Polls every 10 ms from a timer, because a modal dialog blocks the code that opened it while
    // its own event loop still delivers timer events. Create the answerer before the action that
    // may open a dialog. After that line nothing in the test runs until the dialog is closed.
    ModalAnswerer()
    {
        // The member-pointer form of connect needs no slot declaration, so this class works
        // without Q_OBJECT.
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        m_timer.start(10);
    }

    // May stay empty: a dialog is then only counted and rejected.
    std::function<void(QDialog *)> handle;
    // Goes up before `handle` runs, once for each dialog that poll() picks up, so 0 means none was
    // seen.
    int count = 0;

private:
    // Handles at most one dialog per tick and does nothing while no visible modal dialog is up. A
    // modal widget that is not a QDialog fails the cast and is left alone.
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_last)
            return;
        // Set before the handler runs, so a tick that arrives while the handler is still busy with
        // this dialog does not count or answer it twice.
        m_last = dialog;
        ++count;
        if (handle)
            handle(dialog);
        // Ends the dialog's loop so that the blocked test can go on. A handler that clicked a
        // closing button has already hidden the dialog, and its result is then left as it was.
        if (dialog->isVisible())
            dialog->reject();
    }

    QTimer m_timer;
    // A QPointer turns null when the dialog is destroyed, so a later dialog that happens to get
    // the same address is still seen as new.
    QPointer<QDialog> m_last;
};

// What a message box showed.
struct BoxView
{
    // Held as copies, since the dialog may be gone by the time the test compares them.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// For a dialog that is not a QMessageBox only the title is filled in. The text then stays empty
// and the icon NoIcon.
BoxView viewBox(QDialog *dialog)
{
    BoxView view;
    view.title = dialog->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        view.text = box->text();
        view.icon = box->icon();
    }
    return view;
}

// Compares the whole text, including the mnemonic ampersand: "&Later" matches, "Later" does not.
// Returns null when no button matches, and the callers use the result unchecked.
QPushButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (auto *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Sorted, so that expected lists do not depend on how the button box orders its buttons. Gives an
// empty list when the dialog has no button box.
QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    if (auto *box = dialog->findChild<QDialogButtonBox *>())
        for (auto *button : box->buttons())
            texts << button->text();
    texts.sort();
    return texts;
}

// A web address on this machine where nobody listens.
QString closedAddress()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe stops listening when it goes out of scope
    // on return, so a connection to that port is then refused quickly instead of timing out.
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("https://127.0.0.1:%1/latest.json").arg(probe.serverPort());
}

UpdateInfo release(const QString &version)
{
    UpdateInfo info;
    info.latestVersion = version;
    info.downloadUrl =
        QStringLiteral("https://penmarrow.org/download/corvelle-%1.exe").arg(version);
    return info;
}

} // namespace

// Each test follows one order: init() resets the shared settings, the test changes those it is
// about, makeWindow() builds the window, and an outcome is then emitted on the window's checker or
// a check is really run. Results are read from the log list, the dialogs met by a ModalAnswerer,
// the recorded links and the stored settings.
class MainWindowUpdatesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupCheck_data();
    void startupCheck();
    void everyOutcomeIsRemembered_data();
    void everyOutcomeIsRemembered();
    void skippedVersions_data();
    void skippedVersions();
    void updateDialog_data();
    void updateDialog();
    void updateDialogButtons_data();
    void updateDialogButtons();
    void manualCheckWhileOneRunsIsDropped();
    void manualCheckShowsThePublishedRelease();
    void aboutBox();

private:
    // Call it after changing the settings the test depends on. The helpers below that look into
    // the window need it to have run.
    void makeWindow();
    QStringList logLines() const;
    // Whether the window's last log line is shown as an error.
    bool lastLineIsError() const;
    // Looked up in the window's object tree, so signals emitted on it reach the window's own
    // handlers.
    UpdateChecker *checker() const { return m_window->findChild<UpdateChecker *>(); }
    QAction *action(const QString &text) const;
    // The stored settings, as the next start reads them.
    static std::unique_ptr<AppSettings> reloaded();

    // One home directory for the whole run, while `m_dir` is replaced for each test.
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the window's clock function: assigning through the pointer moves the window's
    // time as well.
    std::shared_ptr<QDateTime> m_now;
    // Addresses the window asked to open, in order. Nothing is passed on to the system.
    QList<QUrl> m_opened;
    std::unique_ptr<MainWindow> m_window;
};

void MainWindowUpdatesTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Comes before the first use of AppSettings in this class, which is in init().
    useTestHome(m_home);
    // The expected texts depend on this version: "You are running 1.0.0", the ">v1.0.0</a>" link
    // in the status bar and the about box.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
}

void MainWindowUpdatesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A fixed start at 09:00, so the expected times can be worked out exactly and do not depend on
    // when the test runs.
    m_now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    m_opened.clear();
    // The settings object is one instance shared by the tests in this process, so values left by
    // the previous test or data row are reset by hand. A setting that a new test changes belongs
    // in this list too.
    AppSettings *s = AppSettings::instance();
    s->folder = m_dir->filePath(QStringLiteral("rec"));
    s->autoMode = false;
    s->schedule = Schedule();
    s->geometry.clear();
    s->triggerKind = TriggerKind::Off;
    // Off by default, so only the tests that turn it on can get a start-up check.
    s->checkAtStartup = false;
    s->lastCheck = QDateTime();
    s->skippedVersion.clear();
    // A check that starts without the test having set its own address meets a closed local port
    // and not a service on the network.
    s->updatesUrl = closedAddress();
    s->save(); // what the window stores is then this test's own
}

// Qt Test calls this after a failed test as well. The window is therefore gone before the next
// init() replaces the directory and clock and resets the settings.
void MainWindowUpdatesTest::cleanup()
{
    m_window.reset();
}

void MainWindowUpdatesTest::makeWindow()
{
    MainWindow::Options options;
    // Copies the shared pointer, not the time, so the lambda sees later changes made through
    // `*m_now`. The copy also keeps the time alive for this window when init() points `m_now` at a
    // new one.
    const auto now = m_now;
    options.clock = [now] { return *now; };
    options.recorder.createCapture = [] { return new StandInCapture; };
    options.trayAvailable = [] { return false; };
    options.panelTiming.runTimers = false;
    // Records the address instead of launching a browser, which lets tests compare exactly what
    // would have been opened.
    options.openUrl = [this](const QUrl &url) { m_opened << url; };
    m_window = std::make_unique<MainWindow>(options);
    m_window->show();
}

// Returns the messages without their prefix: section() from field 1 keeps everything after the
// first "] ", including any later "] " in the message. An entry without that separator becomes an
// empty string, and a missing list gives no lines.
QStringList MainWindowUpdatesTest::logLines() const
{
    QStringList lines;
    const auto *list = m_window->findChild<QListWidget *>();
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text().section(QStringLiteral("] "), 1);
    return lines;
}

// Judges by the text colour alone, so a change to the window's error red must be repeated in this
// comparison. An empty or missing list counts as no error.
bool MainWindowUpdatesTest::lastLineIsError() const
{
    const auto *list = m_window->findChild<QListWidget *>();
    return list && list->count() > 0 &&
           list->item(list->count() - 1)->foreground().color() == QColor(180, 0, 0);
}

// Searches all actions below the menu bar in the object tree, so entries of its menus are found
// too. The text must match exactly, ampersand and dots included; otherwise the result is null.
QAction *MainWindowUpdatesTest::action(const QString &text) const
{
    for (auto *a : m_window->menuBar()->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Loads into a separate object, so a comparison fails if a value was changed in the shared
// instance but never saved.
std::unique_ptr<AppSettings> MainWindowUpdatesTest::reloaded()
{
    auto stored = std::make_unique<AppSettings>();
    stored->load();
    return stored;
}

// The limit is 20 h = 20 * 3600 = 72000 s, tested one second below and exactly on it. A check is
// due at the limit itself.
void MainWindowUpdatesTest::startupCheck_data()
{
    QTest::addColumn<bool>("atStartup");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<bool>("checks");
    QTest::newRow("19:59:59 ago") << true << true << qint64(71999) << false;
    QTest::newRow("exactly 20 h ago") << true << true << qint64(72000) << true;
    // The 0 is not used: without an earlier check the test stores an invalid date.
    QTest::newRow("never checked") << true << false << qint64(0) << true;
    // A clock set back leaves the last check in the future: that holds nothing back.
    QTest::newRow("last check ahead of the clock") << true << true << qint64(-3600) << true;
    // 21 days are 1814400 s, far beyond the limit, so only the switched-off setting can hold this
    // check back.
    QTest::newRow("off, last check weeks ago") << false << true << qint64(21 * 86400) << false;
}

void MainWindowUpdatesTest::startupCheck()
{
    QFETCH(bool, atStartup);
    QFETCH(bool, checkedBefore);
    QFETCH(qint64, secondsAgo);
    QFETCH(bool, checks);
    AppSettings *s = AppSettings::instance();
    s->checkAtStartup = atStartup;
    // With the clock at 09:00 on 2 March, 71999 s ago is 13:00:01 on 1 March. The row with -3600
    // gives 10:00 on 2 March, an hour ahead of the clock.
    s->lastCheck = checkedBefore ? m_now->addSecs(-secondsAgo) : QDateTime();
    makeWindow();

    // The window is expected to create this timer only when a check is due, so its mere absence
    // proves that none is planned. Renaming the timer object in the window would break the lookup.
    auto *timer = m_window->findChild<QTimer *>(QStringLiteral("startupUpdateCheck"));
    QCOMPARE(timer != nullptr, checks);
    if (!checks)
        return;
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 8000);
    QCOMPARE(timer->timerType(), Qt::CoarseTimer);
    // Building the window only arms the timer; the check itself must not have begun.
    QVERIFY(!checker()->isChecking());

    // Runs the armed timer now rather than in 8 s; nobody listens at the address.
    ModalAnswerer answerer;
    // Set up before the timer can fire, so the signal cannot be missed.
    QSignalSpy failed(checker(), &UpdateChecker::checkFailed);
    *m_now = m_now->addSecs(8);
    // Changing the interval of a running timer restarts it with the new value, so it fires as soon
    // as the event loop runs, which happens in the wait below.
    timer->setInterval(0);
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.at(0).at(1).toBool(), true); // silent
    const QString reason = failed.at(0).at(0).toString();
    QVERIFY(!reason.isEmpty());
    // A failure of a silent check goes to the log and must not interrupt the user with a box.
    QCOMPARE(answerer.count, 0);
    // Comparing the whole filtered list also proves that the failure was logged exactly once.
    QCOMPARE(logLines().filter(QStringLiteral("Update check failed: ")),
             QStringList{QStringLiteral("Update check failed: ") + reason});
    // The line announcing a check belongs to manual checks; the start-up check leaves it out.
    QCOMPARE(logLines().count(QStringLiteral("Checking for updates...")), 0);
    // Postpones the next start-up check by 20 hours.
    QCOMPARE(reloaded()->lastCheck, *m_now);
}

void MainWindowUpdatesTest::everyOutcomeIsRemembered_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("silent");
    // Empty means that the outcome must add no line to the log.
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("error"); // the line is an error line
    QTest::addColumn<QString>("boxText");
    // Also selects the kind of check made: 0 expects no dialog at all, -1 the update dialog, and a
    // positive value a message box with that icon.
    QTest::addColumn<int>("icon");

    const int info = QMessageBox::Information;
    const QString nothing = QStringLiteral("No update information is currently published.");
    // Being up to date is not logged, even for a manual check; the box is the only sign of it.
    QTest::newRow("up to date") << "upToDate" << false << QString() << false
                                << "You are running the latest version (1.0.0)." << info;
    QTest::newRow("up to date, silent")
        << "upToDate" << true << QString() << false << QString() << 0;
    QTest::newRow("nothing published")
        << "noInformation" << false << nothing << false
        << "The update service has nothing published for Corvelle on this platform at the "
           "moment."
        << info;
    QTest::newRow("nothing published, silent")
        << "noInformation" << true << nothing << false << QString() << 0;
    // The same reason appears twice, after the prefix in the log line and after a blank line in
    // the box.
    QTest::newRow("failed") << "checkFailed" << false << "Update check failed: Host not found"
                            << true << "Could not check for updates.\n\nHost not found"
                            << int(QMessageBox::Warning);
    QTest::newRow("failed, silent")
        << "checkFailed" << true << "Update check failed: Host not found" << true << QString() << 0;
    QTest::newRow("update") << "updateAvailable" << false << "Update available: version 1.2.0"
                            << false << QString() << -1;
    // A silent check still brings up the update dialog, because init() left no skipped version
    // that would hold it back.
    QTest::newRow("update, silent")
        << "updateAvailable" << true << "Update available: version 1.2.0" << false << QString()
        << -1;
}

// Each of the four outcomes, silent or not, stores the time of the check before it shows
// anything; only a manual check shows a box (-1: the update dialog).
void MainWindowUpdatesTest::everyOutcomeIsRemembered()
{
    QFETCH(QString, outcome);
    QFETCH(bool, silent);
    QFETCH(QString, logLine);
    QFETCH(bool, error);
    QFETCH(QString, boxText);
    QFETCH(int, icon);
    // The clock moves on an hour after this, so the expected time is that of the outcome, 10:00,
    // and not that of the window's start.
    makeWindow();
    *m_now = m_now->addSecs(3600);
    ModalAnswerer answerer;
    BoxView shown;
    QDateTime storedWhenShown;
    // Runs while the dialog is open and the window's handler is still waiting on it. Reading the
    // stored time at that moment shows whether it was saved before the dialog came up.
    answerer.handle = [&](QDialog *dialog) {
        shown = viewBox(dialog);
        storedWhenShown = reloaded()->lastCheck;
    };
    // Lines logged while the window was starting are cut off later by this count.
    const QStringList before = logLines();

    // Emitting the checker's signals directly needs no network. The window's handler runs inside
    // the emit, including any dialog, so the comparisons can follow without waiting.
    UpdateChecker *c = checker();
    if (outcome == QLatin1String("upToDate"))
        emit c->upToDate(silent);
    else if (outcome == QLatin1String("noInformation"))
        emit c->noInformation(silent);
    else if (outcome == QLatin1String("checkFailed"))
        emit c->checkFailed(QStringLiteral("Host not found"), silent);
    else
        emit c->updateAvailable(release(QStringLiteral("1.2.0")), silent);

    // Checked both in the store and in the shared instance, so neither a missing save nor a save
    // of some other object goes unnoticed.
    QCOMPARE(reloaded()->lastCheck, *m_now);
    QCOMPARE(AppSettings::instance()->lastCheck, *m_now);
    const QStringList added = logLines().mid(before.size());
    QCOMPARE(added, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    if (!logLine.isEmpty())
        QCOMPARE(lastLineIsError(), error);
    // The dialog checks do not apply to a quiet outcome, but the stored time and the log have been
    // checked by this point.
    if (icon == 0) {
        QCOMPARE(answerer.count, 0);
        return;
    }
    QCOMPARE(answerer.count, 1);
    // Had the window saved only after the dialog closed, this would be the invalid date that
    // init() stored.
    QCOMPARE(storedWhenShown, *m_now);
    // The update dialog is not a message box, so viewBox() has only its title to offer;
    // updateDialog() checks its contents.
    if (icon < 0) {
        QCOMPARE(shown.title, QStringLiteral("Update Available"));
        return;
    }
    QCOMPARE(shown.title, QStringLiteral("Check for Updates"));
    QCOMPARE(shown.text, boxText);
    QCOMPARE(int(shown.icon), icon);
}

void MainWindowUpdatesTest::skippedVersions_data()
{
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QString>("found");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<bool>("shown");
    const QString v120 = QStringLiteral("1.2.0");
    QTest::newRow("silent, skipped one again") << v120 << v120 << true << false << false;
    QTest::newRow("silent, older than skipped") << v120 << "1.1.9" << true << false << false;
    QTest::newRow("silent, newer than skipped") << v120 << "1.2.1" << true << false << true;
    QTest::newRow("silent, nothing skipped") << QString() << v120 << true << false << true;
    QTest::newRow("manual, skipped one") << v120 << v120 << false << false << true;
    QTest::newRow("silent, critical skipped one") << v120 << v120 << true << true << true;
}

void MainWindowUpdatesTest::skippedVersions()
{
    QFETCH(QString, skipped);
    QFETCH(QString, found);
    QFETCH(bool, silent);
    QFETCH(bool, critical);
    QFETCH(bool, shown);
    AppSettings::instance()->skippedVersion = skipped;
    makeWindow();
    // Has no handler: it counts the dialog and rejects it, which stands for a user who closes it
    // without choosing.
    ModalAnswerer answerer;
    UpdateInfo info = release(found);
    info.critical = critical;
    emit checker()->updateAvailable(info, silent);
    QCOMPARE(answerer.count, shown ? 1 : 0);
    // The release is logged even when its dialog is held back.
    QCOMPARE(logLines().last(), QStringLiteral("Update available: version ") + found);
    // Neither showing nor holding back a release may change the remembered version; only the skip
    // button does that.
    QCOMPARE(AppSettings::instance()->skippedVersion, skipped);
}

void MainWindowUpdatesTest::updateDialog_data()
{
    QTest::addColumn<bool>("critical");
    QTest::addColumn<QString>("releaseDate");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("notesUrl");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("buttons");

    // In sorted order, as buttonTexts() returns them.
    const QStringList all{QStringLiteral("&Download..."), QStringLiteral("&Later"),
                          QStringLiteral("&Skip This Version")};
    QTest::newRow("everything published")
        << false << "2026-02-20"
        << "Fixes.\nMore fixes."
        << "https://penmarrow.org/notes?v=1.2.0"
        << QStringList{"<h3>Update available</h3>",
                       "<p><b>Version 1.2.0</b> is available. You are running 1.0.0.</p>"
                       "<p style='color:gray'>Released 2026-02-20</p>",
                       "<a href=\"https://penmarrow.org/notes?v=1.2.0\">Full release notes</a>"}
        << all;
    // Without a date the grey "Released" paragraph is left out, and without a notes address there
    // is no third label. A critical release offers no way to skip it.
    QTest::newRow("critical, bare")
        << true << QString() << QString() << QString()
        << QStringList{"<h3 style='color:#c0392b'>Important update available</h3>",
                       "<p><b>Version 1.2.0</b> is available. You are running 1.0.0.</p>"}
        << QStringList{QStringLiteral("&Download..."), QStringLiteral("&Later")};
    // What the service writes is shown as text: no markup of its own, no other link scheme.
    QTest::newRow("document with markup")
        << false << "<img src=x>" << QString() << "file:///etc/passwd"
        << QStringList{"<h3>Update available</h3>",
                       "<p><b>Version 1.2.0</b> is available. You are running 1.0.0.</p>"
                       "<p style='color:gray'>Released &lt;img src=x&gt;</p>"}
        << all;
}

// Everything of interest is copied out while the dialog is open and compared after the emit
// returns, when the dialog has been closed.
void MainWindowUpdatesTest::updateDialog()
{
    QFETCH(bool, critical);
    QFETCH(QString, releaseDate);
    QFETCH(QString, notes);
    QFETCH(QString, notesUrl);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, buttons);
    makeWindow();
    UpdateInfo info = release(QStringLiteral("1.2.0"));
    info.critical = critical;
    info.releaseDate = releaseDate;
    info.notes = notes;
    info.notesUrl = notesUrl;

    QString title;
    QStringList shownLabels;
    QStringList shownButtons;
    // The starting values are chosen to fail the checks below, so a handler that never ran cannot
    // pass unnoticed.
    bool downloadIsDefault = false;
    // Starts as true because the handler combines it over the labels: a single label in another
    // format turns it false for good.
    bool richText = true;
    QMargins margins;
    int spacing = -1;
    int minimumWidth = -1;
    QString shownNotes;
    bool notesReadOnly = false;
    int notesHeight = -1;
    bool notesPanel = false;
    ModalAnswerer answerer;
    answerer.handle = [&](QDialog *dialog) {
        title = dialog->windowTitle();
        minimumWidth = dialog->minimumWidth();
        margins = dialog->layout()->contentsMargins();
        spacing = dialog->layout()->spacing();
        for (auto *label : dialog->findChildren<QLabel *>()) {
            shownLabels << label->text();
            richText = richText && label->textFormat() == Qt::RichText;
            // Follows the link while the dialog is open, passing an address that must not be the
            // one opened.
            if (label->text().contains(QLatin1String("<a href")))
                emit label->linkActivated(QStringLiteral("ignored"));
        }
        shownButtons = buttonTexts(dialog);
        downloadIsDefault = buttonNamed(dialog, QStringLiteral("&Download..."))->isDefault();
        // The notes box is optional. When it is missing, `shownNotes` stays empty and equals the
        // empty notes of those rows.
        if (auto *box = dialog->findChild<QPlainTextEdit *>()) {
            shownNotes = box->toPlainText();
            notesReadOnly = box->isReadOnly();
            notesHeight = box->maximumHeight();
            notesPanel = box->frameShape() == QFrame::StyledPanel;
        }
        // Closes the dialog through the button under test and not through the answerer's reject(),
        // so the checks at the end cover what Later does.
        QTest::mouseClick(buttonNamed(dialog, QStringLiteral("&Later")), Qt::LeftButton);
    };
    emit checker()->updateAvailable(info, false);

    QCOMPARE(answerer.count, 1);
    QCOMPARE(title, QStringLiteral("Update Available"));
    QCOMPARE(minimumWidth, 420);
    QCOMPARE(margins, QMargins(24, 20, 24, 16));
    QCOMPARE(spacing, 12);
    // Order counts: heading, version paragraph, then the link if there is one.
    QCOMPARE(shownLabels, labels);
    QCOMPARE(shownButtons, buttons);
    QVERIFY(downloadIsDefault);
    QVERIFY(richText);
    QCOMPARE(shownNotes, notes);
    // These properties can only be read from a notes box, and rows without notes have none to look
    // at.
    if (!notes.isEmpty()) {
        QVERIFY(notesReadOnly);
        QCOMPARE(notesHeight, 130);
        QVERIFY(notesPanel);
    }
    // The release-notes link opens its own address, whatever the label passes on.
    QCOMPARE(m_opened, labels.size() == 3 ? QList<QUrl>{QUrl(notesUrl)} : QList<QUrl>());
    // Later stores nothing.
    QVERIFY(AppSettings::instance()->skippedVersion.isEmpty());
    QCOMPARE(logLines().filter(QStringLiteral("Skipping version")).size(), 0);
}

void MainWindowUpdatesTest::updateDialogButtons_data()
{
    QTest::addColumn<QString>("downloadUrl");
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("downloadEnabled");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("skipped");
    // The code the dialog finishes with: Accepted for a download, Rejected for Later and for Skip.
    QTest::addColumn<int>("result");

    const QString url = QStringLiteral("https://penmarrow.org/download/corvelle-1.2.0.exe");
    // The address is padded with spaces, while the expected one is not: the window must trim it
    // before opening it.
    QTest::newRow("download") << QStringLiteral("  %1 ").arg(url) << "&Download..." << true << url
                              << QString() << int(QDialog::Accepted);
    // Skipping opens nothing and stores the offered version.
    QTest::newRow("skip") << url << "&Skip This Version" << true << QString() << "1.2.0"
                          << int(QDialog::Rejected);
    QTest::newRow("no download address")
        << QString() << "&Later" << false << QString() << QString() << int(QDialog::Rejected);
    // Only white space counts as no address, so the download button must be disabled as it is for
    // an empty one.
    QTest::newRow("blank download address")
        << " \t "
        << "&Later" << false << QString() << QString() << int(QDialog::Rejected);
    // The system's handler would run a local program as readily as it opens a web page.
    QTest::newRow("download address not on the web")
        << "file:///usr/bin/env"
        << "&Later" << false << QString() << QString() << int(QDialog::Rejected);
}

void MainWindowUpdatesTest::updateDialogButtons()
{
    QFETCH(QString, downloadUrl);
    QFETCH(QString, click);
    QFETCH(bool, downloadEnabled);
    QFETCH(QString, opened);
    QFETCH(QString, skipped);
    QFETCH(int, result);
    makeWindow();
    UpdateInfo info = release(QStringLiteral("1.2.0"));
    info.downloadUrl = downloadUrl;

    // Starts as the opposite of what is expected, so the comparison fails if the handler never
    // sets it.
    bool enabled = !downloadEnabled;
    QPointer<QDialog> shown;
    int shownResult = -1;
    ModalAnswerer answerer;
    answerer.handle = [&](QDialog *dialog) {
        shown = dialog;
        // Connected before the click, since closing the dialog emits finished() at once. With the
        // dialog as context the connection, which refers to local variables, ends together with
        // it.
        connect(dialog, &QDialog::finished, dialog, [&](int r) { shownResult = r; });
        enabled = buttonNamed(dialog, QStringLiteral("&Download..."))->isEnabled();
        QTest::mouseClick(buttonNamed(dialog, click), Qt::LeftButton);
    };
    // Set up after the window is built, so saves made during its start are not counted.
    QSignalSpy saved(AppSettings::instance(), &AppSettings::changed);
    emit checker()->updateAvailable(info, false);

    QCOMPARE(answerer.count, 1);
    QCOMPARE(enabled, downloadEnabled);
    QCOMPARE(shownResult, result);
    QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    QCOMPARE(AppSettings::instance()->skippedVersion, skipped);
    // The skip must reach the store, or the next start would offer the same version again.
    QCOMPARE(reloaded()->skippedVersion, skipped);
    // The check's own save, and the skip's.
    QCOMPARE(saved.count(), skipped.isEmpty() ? 1 : 2);
    QCOMPARE(logLines().filter(QStringLiteral("Skipping version")),
             skipped.isEmpty() ? QStringList()
                               : QStringList{QStringLiteral("Skipping version 1.2.0")});
}

// The Help entry and the version link ask for a check; while one runs, asking again does
// nothing, not even a log line. Afterwards one may ask again.
void MainWindowUpdatesTest::manualCheckWhileOneRunsIsDropped()
{
    // Takes the connection and never answers, so the check stays in progress.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    // The accepted connections: their number shows that the check has reached the server, and
    // deleting them hangs up on it.
    QList<QTcpSocket *> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        // Takes all waiting connections, since one signal may stand for several.
        while (silent.hasPendingConnections())
            held << silent.nextPendingConnection();
    });
    // Port 0 left the choice of port to the system, so the address can only be put together once
    // the server is listening.
    AppSettings::instance()->updatesUrl =
        QStringLiteral("https://127.0.0.1:%1/latest.json").arg(silent.serverPort());
    makeWindow();
    QAction *check = action(QStringLiteral("Check for &Updates..."));
    QVERIFY(check && check->isEnabled());
    QLabel *version = nullptr;
    // The status bar holds other labels too, so the version link is recognised by the version set
    // in initTestCase().
    for (auto *label : m_window->statusBar()->findChildren<QLabel *>())
        if (label->text().contains(QLatin1String(">v1.0.0</a>")))
            version = label;
    QVERIFY(version);

    ModalAnswerer answerer;
    BoxView shown;
    answerer.handle = [&](QDialog *dialog) { shown = viewBox(dialog); };
    QSignalSpy failed(checker(), &UpdateChecker::checkFailed);
    check->trigger();
    // The check counts as running as soon as the entry has been triggered, before any network
    // traffic; that is what makes a second request droppable.
    QVERIFY(checker()->isChecking());
    // Lets the event loop run until the connection has arrived, so the repeated requests below
    // meet a check that is truly under way.
    QTRY_COMPARE(held.size(), 1);
    check->trigger();
    emit version->linkActivated(QStringLiteral("update"));
    // Three requests, one from the menu, a second from the menu and one from the version link, but
    // a single line in the log.
    QCOMPARE(logLines().count(QStringLiteral("Checking for updates...")), 1);

    // The server hangs up: a failed manual check, shown in a warning box.
    qDeleteAll(held);
    // The list would otherwise hold pointers to deleted sockets.
    held.clear();
    QVERIFY(failed.wait(10000));
    // The check keeps its manual nature to the end, which is why the failure brings up a box.
    QCOMPARE(failed.at(0).at(1).toBool(), false);
    QCOMPARE(answerer.count, 1);
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.text,
             QStringLiteral("Could not check for updates.\n\n") + failed.at(0).at(0).toString());

    // The failure has cleared the running state, so this request is accepted and logs the second
    // line. The test ends with that check still in progress.
    emit version->linkActivated(QStringLiteral("update"));
    QCOMPARE(logLines().count(QStringLiteral("Checking for updates...")), 2);
    QVERIFY(checker()->isChecking());
}

// The whole way: the Help entry asks a real HTTPS service, and its release comes up.
void MainWindowUpdatesTest::manualCheckShowsThePublishedRelease()
{
    HttpsFixture https;
    QString error;
    // Shows the fixture's own error text if the server cannot start.
    QVERIFY2(https.start(&error), qPrintable(error));
    QVERIFY(https.trustCertificate());
    // The path must be the same as in the address stored in the settings below.
    https.serve(QStringLiteral("/corvelle/latest.json"),
                R"({"latest_version": "1.2.0", "release_date": "2026-02-20",
                    "download_url": "https://penmarrow.org/download/corvelle-1.2.0.exe",
                    "notes": "Fixes.", "critical": false})");
    // Replaces the closed address from init() before the window is built.
    AppSettings::instance()->updatesUrl =
        https.url(QStringLiteral("/corvelle/latest.json")).toString();
    makeWindow();
    *m_now = m_now->addSecs(60);

    QString title;
    QStringList labels;
    ModalAnswerer answerer;
    // Only collects and clicks; the comparisons wait until the dialog has closed.
    answerer.handle = [&](QDialog *dialog) {
        title = dialog->windowTitle();
        for (auto *label : dialog->findChildren<QLabel *>())
            labels << label->text();
        QTest::mouseClick(buttonNamed(dialog, QStringLiteral("&Download...")), Qt::LeftButton);
    };
    // Returns before the answer is there, unlike the tests that emit an outcome themselves, so the
    // next line has to wait for it.
    action(QStringLiteral("Check for &Updates..."))->trigger();
    // The count rises before the handler runs, yet title and labels are complete once this passes:
    // the dialog's loop runs inside the waiting one and has to end before the count is looked at
    // again.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count, 1, 15000);

    QCOMPARE(https.requests().size(), 1);
    QCOMPARE(title, QStringLiteral("Update Available"));
    // The second label is the version paragraph. value() gives an empty string if it is missing,
    // so the comparison fails instead of reading past the end.
    QCOMPARE(labels.value(1),
             QStringLiteral("<p><b>Version 1.2.0</b> is available. You are running 1.0.0.</p>"
                            "<p style='color:gray'>Released 2026-02-20</p>"));
    QCOMPARE(m_opened, QList<QUrl>{QUrl(
                           QStringLiteral("https://penmarrow.org/download/corvelle-1.2.0.exe"))});
    const QStringList lines = logLines();
    // Only the last two lines are compared, because the window may have logged others while
    // starting.
    QCOMPARE(lines.mid(lines.size() - 2),
             (QStringList{QStringLiteral("Checking for updates..."),
                          QStringLiteral("Update available: version 1.2.0")}));
    QCOMPARE(reloaded()->lastCheck, *m_now);
}

// Reads the box while it is open and closes it with OK. The trigger returns only after that, so
// the checks need no waiting.
void MainWindowUpdatesTest::aboutBox()
{
    makeWindow();
    QAction *about = action(QStringLiteral("&About Corvelle"));
    QVERIFY(about && about->isEnabled());

    QString title;
    QStringList texts;
    qreal logoWidth = 0;
    bool logoCentred = false;
    bool fixed = false;
    QMargins margins;
    int spacing = -1;
    Qt::TextInteractionFlags flags;
    QStringList buttons;
    int result = -1;
    ModalAnswerer answerer;
    answerer.handle = [&](QDialog *dialog) {
        title = dialog->windowTitle();
        margins = dialog->layout()->contentsMargins();
        spacing = dialog->layout()->spacing();
        // Equal minimum and maximum sizes mean that the user cannot resize the box, and it must
        // also stand at exactly that size.
        fixed = dialog->minimumSize() == dialog->maximumSize() &&
                dialog->size() == dialog->minimumSize();
        for (auto *label : dialog->findChildren<QLabel *>()) {
            // The label with a picture is the logo; it has no text to compare and is kept out of
            // `texts`.
            if (!label->pixmap().isNull()) {
                // Measured in device-independent pixels, so the expected 360 holds on a scaled
                // display too, where the picture itself has more pixels.
                logoWidth = label->pixmap().deviceIndependentSize().width();
                logoCentred = label->alignment() == Qt::AlignCenter;
                continue;
            }
            texts << label->text();
            flags = label->textInteractionFlags();
            // Unlike the notes link in the update dialog, this label holds two links, so the
            // address passed with the signal is the one that must be opened.
            emit label->linkActivated(QStringLiteral("https://penmarrow.org/corvelle"));
        }
        buttons = buttonTexts(dialog);
        connect(dialog, &QDialog::finished, dialog, [&](int r) { result = r; });
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    about->trigger();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(title, QStringLiteral("About Corvelle"));
    QCOMPARE(margins, QMargins(28, 24, 28, 16));
    QCOMPARE(spacing, 16);
    QCOMPARE(logoWidth, 360.0);
    QVERIFY(logoCentred);
    QVERIFY(fixed);
    QCOMPARE(
        texts,
        QStringList{QStringLiteral(
            "<p style='margin-top:0'><b>Version 1.0.0</b><br>Continuous broadcast logging "
            "and archiving, part of the Penmarrow suite.</p><p>Copyright (c) 2026 "
            "Penmarrow. Free software under the GNU General Public License, version 3 or "
            "later.</p><p><a href=\"https://penmarrow.org/corvelle\">https://penmarrow.org/"
            "corvelle</a><br><a href=\"https://penmarrow.org\">https://penmarrow.org</a></p>")});
    QCOMPARE(flags, Qt::TextBrowserInteraction);
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://penmarrow.org/corvelle"))});
    // The expected caption is taken from a fresh button box, so it follows the platform's and the
    // language's own text for OK.
    QCOMPARE(buttons, QStringList{QDialogButtonBox(QDialogButtonBox::Ok).buttons().at(0)->text()});
    QCOMPARE(result, int(QDialog::Accepted));
}

// Creates the application object that widgets need before any test function runs. The moc output
// is included after it because the test class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(MainWindowUpdatesTest)
#include "tst_mainwindow_updates.moc"
