// The single-instance lock and the crash guard, exercised on real processes: the shipped
// program under a private X server and offscreen, and a helper that faults for real.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "files.h"

namespace {

// The build supplies both paths as string-literal macros, because QStringLiteral accepts nothing
// but a literal.
const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);
const QString kCrashHelper = QStringLiteral(CORVELLE_CRASH_HELPER);

// Splits the NUL-separated argument block of a process: "prog\0--restarted\0" loses its last NUL
// and gives two entries. Without the chop, the split would add an empty third one and the count
// check on the restarted copy could never match. Empty content returns an empty list, since
// splitting it would still yield one empty string.
QStringList cmdline(qint64 pid)
{
    QByteArray raw = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (raw.endsWith('\0'))
        raw.chop(1);
    QStringList args;
    for (const QByteArray &a : raw.split('\0'))
        args << QString::fromLocal8Bit(a);
    return raw.isEmpty() ? QStringList() : args;
}

// A zombie keeps its /proc entry until its parent reaps it, so the entry alone does not prove that
// a process is alive.
bool isZombieOrGone(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return true;
    // The name in parentheses may itself contain spaces and parentheses, so the state letter is
    // located from the last ')'. In "42 (a) b) Z 1" that is index 8, and index 10 holds the Z.
    // Content without any ')' counts as gone.
    const int close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

} // namespace

// Each test run, including each data row, gets its own directory tree and a fresh tag from init().
// environment() passes both to whatever is started, so the lock, settings and logs stay apart from
// the user's own, and children inherit the tag. The tests then judge the outside view only: exit
// codes, the pid in the lock file, and /proc entries. cleanup() uses the tag to end processes that
// QProcess knows nothing about.
class ProcessGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondInstanceExitsAndFirstKeepsRunning();
    void programRestartsAfterFatalSignal_data();
    void programRestartsAfterFatalSignal();
    void restartedCopyIsGuardedToo();
    void guardHandlesRealFaults_data();
    void guardHandlesRealFaults();

private:
    QProcessEnvironment environment() const;
    QProcess *start(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                    const QString &log);
    qint64 lockOwner() const;
    // Live processes carrying this test's tag in their environment: whatever we started,
    // directly or through a restart (and their children, such as an encoder), or only those
    // running `program`.
    QList<qint64> taggedProcesses(const QString &program = QString()) const;
    void writeSettings(bool restartOnCrash);
    QString startXServer();

    // Holds the lock, settings and logs, so it has to outlive every process started in it.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_tag;
    // Owns the processes. Growing the vector moves only the smart pointers, so the raw pointers
    // handed out by start() stay valid until cleanup() clears it.
    std::vector<std::unique_ptr<QProcess>> m_children;
};

void ProcessGuardTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    for (const char *d : {"tmp", "config", "data", "cache", "home", "run"})
        QVERIFY(QDir(m_root->path()).mkpath(QString::fromLatin1(d)));
    // The XDG rules require the runtime directory to be accessible to its owner alone, mode 0700.
    QFile::setPermissions(m_root->filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The order matters: kill by tag, reap our own children, wait until no tagged process is left, and
// only then delete the directory they were using. SIGKILL cannot be caught, so the crash guard
// gets no chance to start yet another copy here.
void ProcessGuardTest::cleanup()
{
    // Restarted copies are not our children: find them by tag.
    for (qint64 pid : taggedProcesses())
        ::kill(pid_t(pid), SIGKILL);
    for (auto &p : m_children) {
        // QProcess may still report a child as running although the loop above has killed it;
        // waiting lets it notice the exit and reap the zombie.
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    m_children.clear();
    QTRY_VERIFY_WITH_TIMEOUT(taggedProcesses().isEmpty(), 5000);
    m_root.reset();
}

// Starts from the caller's environment, so things like PATH survive, and redirects every directory
// variable into the temporary tree.
QProcessEnvironment ProcessGuardTest::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = m_root->path();
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    // The default for tests that need no window; the two-instance test overrides it with xcb.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CORVELLE_TEST_TAG"), m_tag); // read by nobody; finds our processes
    return env;
}

// Returns a borrowed pointer that m_children owns, or null if the program did not start within
// five seconds. The log name is relative to the temporary root, which is also the working
// directory, so files a child creates by relative name end up there.
QProcess *ProcessGuardTest::start(const QString &program, const QStringList &args,
                                  const QProcessEnvironment &env, const QString &log)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(program);
    p->setArguments(args);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_root->path());
    // Files, not pipes: a restarted copy inherits them and may outlive the process we wait for.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(m_root->filePath(log));
    p->setStandardErrorFile(m_root->filePath(log), QIODevice::Append);
    p->start();
    if (!p->waitForStarted(5000))
        return nullptr;
    m_children.push_back(std::move(p));
    return m_children.back().get();
}

// The first line of the lock file is the owner's pid. Empty or non-numeric content gives 0, which
// no started process has, so a polling caller simply keeps waiting.
qint64 ProcessGuardTest::lockOwner() const
{
    const QByteArray content = readAll(m_root->filePath(QStringLiteral("run/corvelle.lock")));
    return content.split('\n').value(0).toLongLong();
}

// Scans /proc rather than the list of children, because a restarted copy is a child of the crashed
// process and not of this one.
QList<qint64> ProcessGuardTest::taggedProcesses(const QString &program) const
{
    const QString wanted = program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
    const QByteArray needle = "CORVELLE_TEST_TAG=" + m_tag.toLatin1();
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid == ::getpid() || isZombieOrGone(pid))
            continue;
        const QByteArray env = readAll(QStringLiteral("/proc/%1/environ").arg(pid));
        // Compares whole NUL-separated entries, so a variable that merely contains the tag text
        // does not match.
        if (!env.split('\0').contains(needle))
            continue;
        // The exe link names the binary really running, whatever argv[0] says. Both sides are
        // canonical, so a symlink in the build path makes no difference.
        if (!wanted.isEmpty() &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != wanted)
            continue;
        pids << pid;
    }
    return pids;
}

void ProcessGuardTest::writeSettings(bool restartOnCrash)
{
    const QString dir = m_root->filePath(QStringLiteral("config/Penmarrow"));
    QVERIFY(QDir().mkpath(dir));
    // Written the way the program's own store writes it ("general" is a special INI section).
    QSettings store(dir + QStringLiteral("/Corvelle.conf"), QSettings::IniFormat);
    // QSettings reserves [General] for keys without a group, so it writes this group under an
    // escaped section name. Going through QSettings gets that right, where a hand-written file
    // could easily not.
    store.setValue(QStringLiteral("general/restartOnCrash"), restartOnCrash);
    // Forces the write now, so that status() reports its outcome and the file is on disk before
    // the program starts.
    store.sync();
    QCOMPARE(store.status(), QSettings::NoError);
}

// Returns a display name such as ":5", or an empty string if Xvfb is not installed, does not start
// or prints no number.
QString ProcessGuardTest::startXServer()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return QString();
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment());
    p->setStandardErrorFile(m_root->filePath(QStringLiteral("xvfb.log")));
    // -displayfd picks a free display and prints its number once the server accepts clients.
    p->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x700x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    if (!p->waitForStarted(5000))
        return QString();
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // Output may arrive in pieces, so the number is complete only with its newline: "5\n" becomes
    // ":5". The loop also ends after 30 seconds or as soon as the server dies.
    while (!out.contains('\n') && timer.elapsed() < 30000 && p->state() == QProcess::Running) {
        p->waitForReadyRead(500);
        out += p->readAllStandardOutput();
    }
    // Stored even when no number came, so that cleanup() still ends the server.
    m_children.push_back(std::move(p));
    const QByteArray number = out.trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

void ProcessGuardTest::secondInstanceExitsAndFirstKeepsRunning()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool.isEmpty(), "xdotool is needed (installed by scripts/install-deps.sh)");
    const QString display = startXServer();
    QVERIFY2(!display.isEmpty(), "could not start Xvfb");

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QProcess *first = start(kProgram, {}, env, QStringLiteral("first.log"));
    QVERIFY(first);
    // The second copy may start only once the first holds the lock; otherwise it could win the
    // race and the roles would be swapped.
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), first->processId(), 30000);

    QElapsedTimer timer;
    timer.start();
    QProcess *second = start(kProgram, {}, env, QStringLiteral("second.log"));
    QVERIFY(second);

    // The second copy shows its message box and nothing else.
    QProcess search;
    search.setProcessEnvironment(env);
    // With --sync, xdotool blocks until a matching window appears, so the wait below is what
    // bounds the search.
    search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--sync"),
                           QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(second->processId())});
    QVERIFY(search.waitForFinished(30000));
    const QStringList windows = QString::fromLatin1(search.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(windows.size(), 1);
    // A copy that queued on the lock would wait for the first to end and not be here at all; the
    // bound leaves room for a slow start on a loaded machine under the sanitizers.
    QVERIFY2(timer.elapsed() < 15000,
             qPrintable(QStringLiteral("message after %1 ms").arg(timer.elapsed())));
    QCOMPARE(second->state(), QProcess::Running);

    QProcess name;
    name.setProcessEnvironment(env);
    name.start(xdotool, {QStringLiteral("getwindowname"), windows.first()});
    QVERIFY(name.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(name.readAllStandardOutput()).trimmed(), QStringLiteral("Corvelle"));

    // OK closes the box, and the copy ends with 0.
    QProcess press;
    press.setProcessEnvironment(env);
    press.start(xdotool, {QStringLiteral("key"), QStringLiteral("--window"), windows.first(),
                          QStringLiteral("Return")});
    QVERIFY(press.waitForFinished(5000));
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QCOMPARE(first->state(), QProcess::Running);
    // The second copy's exit must not have removed or rewritten the first one's lock.
    QCOMPARE(lockOwner(), first->processId());
}

void ProcessGuardTest::programRestartsAfterFatalSignal_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<bool>("restart");
    QTest::newRow("SIGSEGV") << int(SIGSEGV) << true;
    QTest::newRow("SIGABRT") << int(SIGABRT) << true;
    QTest::newRow("SIGFPE") << int(SIGFPE) << true;
    QTest::newRow("SIGILL") << int(SIGILL) << true;
    QTest::newRow("SIGSEGV, restart off") << int(SIGSEGV) << false;
    QTest::newRow("SIGABRT, restart off") << int(SIGABRT) << false;
}

void ProcessGuardTest::programRestartsAfterFatalSignal()
{
    QFETCH(int, sig);
    QFETCH(bool, restart);
    writeSettings(restart);

    QProcess *first = start(kProgram, {}, environment(), QStringLiteral("first.log"));
    QVERIFY(first);
    const qint64 firstPid = first->processId();
    // The lock is taken after the guard is installed.
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), firstPid, 30000);

    QCOMPARE(::kill(pid_t(firstPid), sig), 0);
    QVERIFY(first->waitForFinished(30000));
    // A normal exit shows that the handler ended the process itself, instead of the signal killing
    // it. The code follows the shell convention: SIGSEGV is 11, so 139 is expected.
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), sig + 128);

    // Any restart was started before the crashing process ended, so it exists by now.
    // (The program may also have left an encoder behind: only copies of itself count.)
    const QList<qint64> restarted = taggedProcesses(kProgram);
    if (!restart) {
        QVERIFY2(restarted.isEmpty(), "a process was started although restart is off");
        return;
    }
    QCOMPARE(restarted.size(), 1);
    const qint64 pid = restarted.first();
    // Between fork and exec a child still shows its parent's command line, here a single argument,
    // so the count is polled until the new program's two arguments appear.
    QTRY_COMPARE_WITH_TIMEOUT(cmdline(pid).size(), 2, 15000);
    const QStringList args = cmdline(pid);
    QCOMPARE(QFileInfo(args.at(0)).canonicalFilePath(), QFileInfo(kProgram).canonicalFilePath());
    QCOMPARE(args.at(1), QStringLiteral("--restarted"));
    // The new copy takes over the lock its crashed predecessor left behind.
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), pid, 30000);
}

// The guard's handler runs with the signal blocked; a copy that inherited that mask would
// not even notice its own crash.
void ProcessGuardTest::restartedCopyIsGuardedToo()
{
    writeSettings(true);
    QProcess *first = start(kProgram, {}, environment(), QStringLiteral("first.log"));
    QVERIFY(first);
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), first->processId(), 30000);
    QCOMPARE(::kill(pid_t(first->processId()), SIGSEGV), 0);
    QVERIFY(first->waitForFinished(30000));

    QCOMPARE(taggedProcesses(kProgram).size(), 1);
    const qint64 second = taggedProcesses(kProgram).first();
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), second, 30000);

    QCOMPARE(::kill(pid_t(second), SIGSEGV), 0);
    // The second copy is not our child, so waitForFinished() cannot be used. Its pid stays in the
    // lock until a successor takes over, and for a moment both copies may be alive; requiring a
    // new owner and exactly one live copy waits out both states.
    QTRY_VERIFY_WITH_TIMEOUT(lockOwner() != second && taggedProcesses(kProgram).size() == 1, 30000);
    const qint64 third = taggedProcesses(kProgram).first();
    QVERIFY(third != second);
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), third, 30000);
}

void ProcessGuardTest::guardHandlesRealFaults_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("null write") << QStringLiteral("segv") << true << int(SIGSEGV) + 128;
    QTest::newRow("abort") << QStringLiteral("abort") << true << int(SIGABRT) + 128;
    QTest::newRow("division by zero") << QStringLiteral("fpe") << true << int(SIGFPE) + 128;
    QTest::newRow("illegal instruction") << QStringLiteral("ill") << true << int(SIGILL) + 128;
    // An uncaught exception is expected to end with plain 1, not with the 134 that abort() gives
    // (SIGABRT is 6, plus 128).
    QTest::newRow("uncaught exception") << QStringLiteral("throw") << true << 1;
    QTest::newRow("null write, restart off")
        << QStringLiteral("segv") << false << int(SIGSEGV) + 128;
    QTest::newRow("uncaught exception, restart off") << QStringLiteral("throw") << false << 1;
}

// Complements the signals sent with kill(): here the helper causes the fault in its own code,
// chosen by its first argument, while the second switches restarting on or off.
void ProcessGuardTest::guardHandlesRealFaults()
{
    QFETCH(QString, mode);
    QFETCH(bool, restart);
    QFETCH(int, exitCode);

    QProcess *helper =
        start(kCrashHelper, {mode, restart ? QStringLiteral("1") : QStringLiteral("0")},
              environment(), QStringLiteral("helper.log"));
    QVERIFY(helper);
    QVERIFY(helper->waitForFinished(10000));
    QCOMPARE(helper->exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper->exitCode(), exitCode);
    // The exit code alone does not tell which exception it was.
    if (mode == QLatin1String("throw"))
        QVERIFY(readAll(m_root->filePath(QStringLiteral("helper.log")))
                    .contains("corvelle: terminate called: uncaught\n"));

    // A restarted helper either still runs or has left its marker.
    QDir dir(m_root->path());
    // A lambda, so that each poll lists the directory anew.
    const auto markers = [&dir] {
        return dir.entryList({QStringLiteral("restarted-*")}, QDir::Files);
    };
    if (!restart) {
        QVERIFY(taggedProcesses().isEmpty());
        QVERIFY(markers().isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(markers().size(), 1, 10000);
    // Once every tagged process has ended, the marker is fully written and no further one can
    // appear. Counting again after that catches a helper that was restarted more than once.
    QTRY_VERIFY_WITH_TIMEOUT(taggedProcesses().isEmpty(), 10000);
    QCOMPARE(markers().size(), 1);
    QCOMPARE(readAll(dir.filePath(markers().first())), QByteArray("--restarted"));
}

// The test itself needs only a QCoreApplication; everything graphical happens in the child
// processes.
QTEST_GUILESS_MAIN(ProcessGuardTest)
#include "tst_processguard.moc"
