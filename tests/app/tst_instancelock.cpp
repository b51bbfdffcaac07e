// One Corvelle per user. Where the lock goes: the runtime folder when it is the user's own and
// 0700, else a per-user folder in the temporary folder that is refused when anyone else could
// have made or could reach it. Then the shipped program, recording from a private sound
// server: root and nobody with one temporary folder both record at once, the same user twice
// gets "already running", and a lock folder made by another user is refused with a message.
//
// Runs as root (folders are given to nobody with chown, the second user is nobody).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "app/instancelock.h"
#include "programfixture.h"
#include "pulsefixture.h"

// Lets Problem be the type of a test data column, as addColumn and QFETCH require in folder_data()
// and folder(). It must stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(lockfolder::Problem)

namespace {

const QString kProgram = QStringLiteral(CORVELLE_PROGRAM);

using lockfolder::Problem;

// Both ids default to 0, that is root, so a failed lookup shows as uid 0; initTestCase() relies on
// this.
struct Ids
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// User and group are looked up separately, and one that is not found keeps its 0. The values are
// copied out because getpwnam and getgrnam return pointers into storage that later calls may
// overwrite.
Ids nobody()
{
    Ids ids;
    if (const passwd *pw = ::getpwnam("nobody"))
        ids.uid = pw->pw_uid;
    if (const group *gr = ::getgrnam("nogroup"))
        ids.gid = gr->gr_gid;
    return ids;
}

// mkpath is subject to the umask, so the chmod afterwards sets the exact bits, including the
// sticky bit of 01777. An existing folder is accepted and gets the new mode; parents made on the
// way do not.
bool makeFolder(const QString &path, mode_t mode)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Needs root. lchown changes a link itself, not what it points to.
bool giveToNobody(const QString &path)
{
    const Ids n = nobody();
    return ::lchown(QFile::encodeName(path).constData(), n.uid, n.gid) == 0;
}

// When ok is false the other fields hold their defaults, and owner 0 would then look like root:
// check ok first.
struct Stat
{
    bool ok = false;
    bool isLink = false;
    uid_t owner = 0;
    mode_t mode = 0;
};

// Uses lstat, so a link is reported as a link and not as its target. The mask 0777 drops the
// sticky bit: a 01777 folder reads as 0777.
Stat statOf(const QString &path)
{
    struct stat st
    {
    };
    Stat s;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    return {true, S_ISLNK(st.st_mode), st.st_uid, mode_t(st.st_mode & 0777)};
}

// QLockFile writes the process id on the first line. An empty or unreadable number gives 0, which
// matches no copy's pid.
qint64 lockPid(const QString &folder)
{
    return readAll(QDir(folder).filePath(InstanceLock::fileName()))
        .split('\n')
        .value(0)
        .toLongLong();
}

// A copy of the shipped program and what became of it.
struct Run
{
    // What program() expects: Stays records until it is told to end, Second finds the lock held
    // and exits with 0, Refused exits with an error before recording.
    enum class Role { Stays, Second, Refused };
    QString name;
    Role role = Role::Stays;
    bool asNobody = false;
    QString home;         // its ProgramHome root
    QString tempFolder;   // TMPDIR
    bool runtime = true;  // with a runtime folder (else XDG_RUNTIME_DIR unset)
    Run *first = nullptr; // Second: started once this one records, with its home
    QString errLog;

    // Null until startRun(). For a Second whose first copy never recorded it stays null, and
    // program() reports that.
    std::unique_ptr<QProcess> process;
    // Kept apart because QProcess::processId() returns 0 once the process has ended, and the rows
    // are judged after that.
    qint64 pid = 0;
    bool recording = false;
    bool runningAtCheck = false; // when the others were there, before it was asked to end
    qint64 lockOwner = 0;        // read while it recorded, from the folder it should lock in
    bool finished = false;       // ended by itself
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;

    // Works out where the program should lock without asking it. Without a runtime folder, root
    // with TMPDIR tmp-temp gives tmp-temp/corvelle-0, and nobody gets the same path with its own
    // uid at the end.
    QString lockFolder() const
    {
        if (runtime)
            return ProgramHome(home).runtimeFolder();
        return tempFolder + QStringLiteral("/corvelle-%1").arg(asNobody ? nobody().uid : 0);
    }
    // Read from disk on each call, so polling sees what the program has added since.
    QString log() const { return QString::fromLocal8Bit(readAll(errLog)); }
};

} // namespace

// The tests work on two levels. folder(), sameUserFindsItHeld() and staleLockIsTakenOver() call
// the lock code inside this process. The rows of program() judge real copies of the program: the
// first row that needs them has runPrograms() start all of them together, and the results are kept
// in m_runs for the rows after it.
class InstanceLockTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void folder_data();
    void folder();
    void sameUserFindsItHeld();
    void staleLockIsTakenOver();

    void program_data();
    void program();

private:
    void runPrograms();
    bool startRun(Run &r);

    bool m_asRoot = false;
    PulseFixture m_pulse;
    std::unique_ptr<QTemporaryDir> m_programs;
    ProgramRows<Run> m_runs;
    // Why runPrograms() gave up, empty if it did not. Once set, it keeps later rows from trying
    // again and fails each of them with the same reason.
    QString m_programsFailure;
};

void InstanceLockTest::initTestCase()
{
    // Being root is not enough: if nobody could not be found its uid is 0, and giving it a folder
    // would change nothing.
    m_asRoot = ::geteuid() == 0 && nobody().uid != 0;
}

void InstanceLockTest::cleanupTestCase()
{
    // The copies record from the sound server, so they are ended before it stops.
    m_runs.endAll();
    m_pulse.stop();
}

void InstanceLockTest::folder_data()
{
    QTest::addColumn<QString>("runtime"); // ok, unset, 0755, nobody, link
    QTest::addColumn<QString>("perUser"); // missing, ok, nobody, link, 0777, 0750, file, no temp
    QTest::addColumn<int>("mask");        // umask while choosing; -1: as it is
    QTest::addColumn<bool>("inRuntime");
    QTest::addColumn<Problem>("problem");

    QTest::newRow("runtime folder") << "ok"
                                    << "missing" << -1 << true << Problem::None;
    // What others left in the temporary folder does not matter then.
    QTest::newRow("runtime folder, per-user folder of another")
        << "ok"
        << "nobody" << -1 << true << Problem::None;
    // From here to the link row the runtime folder is missing or unfit. That is no error: the
    // choice falls back to the per-user folder without a problem.
    QTest::newRow("runtime unset") << "unset"
                                   << "missing" << -1 << false << Problem::None;
    QTest::newRow("runtime mode 0755") << "0755"
                                       << "missing" << -1 << false << Problem::None;
    QTest::newRow("runtime of another") << "nobody"
                                        << "missing" << -1 << false << Problem::None;
    QTest::newRow("runtime a link") << "link"
                                    << "missing" << -1 << false << Problem::None;
    // This umask takes the owner's write bit: a folder made with 0700 would end up as 0700 & ~0277
    // = 0500. The row passes only if the mode is put right after the folder is made.
    QTest::newRow("per-user made, umask 0277") << "unset"
                                               << "missing" << 0277 << false << Problem::None;
    QTest::newRow("per-user ok") << "unset"
                                 << "ok" << -1 << false << Problem::None;
    QTest::newRow("per-user of another") << "unset"
                                         << "nobody" << -1 << false << Problem::OtherOwner;
    // The link leads to a 0700 folder of the same user, so being a link is the only thing wrong
    // with it.
    QTest::newRow("per-user a link") << "unset"
                                     << "link" << -1 << false << Problem::Symlink;
    QTest::newRow("per-user mode 0777") << "unset"
                                        << "0777" << -1 << false << Problem::OpenToOthers;
    // Access for the group alone is already too much.
    QTest::newRow("per-user mode 0750") << "unset"
                                        << "0750" << -1 << false << Problem::OpenToOthers;
    QTest::newRow("per-user a file") << "unset"
                                     << "file" << -1 << false << Problem::NotFolder;
    // The parent folder does not exist, and it must not be created on the way.
    QTest::newRow("no temporary folder") << "unset"
                                         << "no temp" << -1 << false << Problem::CannotMake;
}

// Builds the two places as the row describes, asks lockfolder::choose() for its verdict, then has
// a real InstanceLock act on the same inputs. Rows without a problem must end with the lock taken
// in the expected folder; the others must be refused and leave what was planted untouched.
void InstanceLockTest::folder()
{
    QFETCH(QString, runtime);
    QFETCH(QString, perUser);
    QFETCH(int, mask);
    QFETCH(bool, inRuntime);
    QFETCH(Problem, problem);
    if ((runtime == QLatin1String("nobody") || perUser == QLatin1String("nobody")) && !m_asRoot)
        QSKIP("needs root to give a folder to nobody");

    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString run = base.filePath(QStringLiteral("run"));
    const QString elsewhere = base.filePath(QStringLiteral("elsewhere")); // a link's target
    QVERIFY(makeFolder(elsewhere, 0700));
    QString temp = base.filePath(QStringLiteral("tmp"));
    // Open to everyone with the sticky bit, like the usual /tmp.
    QVERIFY(makeFolder(temp, 01777));
    // The name the choice must arrive at for this user; whatever the row plants has to be exactly
    // there to be noticed.
    const QString own = temp + QStringLiteral("/corvelle-%1").arg(::geteuid());

    if (runtime == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, run));
    else if (runtime != QLatin1String("unset"))
        QVERIFY(makeFolder(run, runtime == QLatin1String("0755") ? 0755 : 0700));
    // Made with 0700 first, so only the owner is wrong.
    if (runtime == QLatin1String("nobody"))
        QVERIFY(giveToNobody(run));

    if (perUser == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, own));
    } else if (perUser == QLatin1String("file")) {
        QFile f(own);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (perUser == QLatin1String("no temp")) {
        // Points to a folder that is never made. own still names the path below tmp, where nothing
        // exists before or after.
        temp = base.filePath(QStringLiteral("gone"));
    } else if (perUser != QLatin1String("missing")) {
        QVERIFY(makeFolder(own, perUser == QLatin1String("0777")   ? 0777
                                : perUser == QLatin1String("0750") ? 0750
                                                                   : 0700));
        if (perUser == QLatin1String("nobody"))
            QVERIFY(giveToNobody(own));
    }
    // Taken before choose() runs, for comparison at the end of the refused rows.
    const Stat before = statOf(own);

    // An empty string stands for an unset XDG_RUNTIME_DIR.
    const QString runtimeValue = runtime == QLatin1String("unset") ? QString() : run;
    // The umask belongs to the whole process, so it is put back right after the call, ahead of the
    // checks: a failing check returns at once and would leave it changed for later rows.
    const mode_t oldMask = mask >= 0 ? ::umask(mode_t(mask)) : 0;
    const lockfolder::Choice choice = lockfolder::choose(runtimeValue, temp);
    if (mask >= 0)
        ::umask(oldMask);

    QCOMPARE(choice.problem, problem);
    // Uses temp as it is now, so for "no temp" the expected path lies below gone.
    const QString expected =
        inRuntime ? run : temp + QStringLiteral("/corvelle-%1").arg(::geteuid());
    QCOMPARE(choice.folder, expected);

    InstanceLock lock(InstanceLock::Options{runtimeValue, temp, 0});
    if (problem == Problem::None) {
        // Made when missing: the user's own, owner-only, whatever the umask.
        const Stat made = statOf(choice.folder);
        QVERIFY(made.ok && !made.isLink);
        QCOMPARE(made.owner, ::geteuid());
        QCOMPARE(int(made.mode), 0700);
        // A good runtime folder must not leave a stray per-user folder behind.
        if (inRuntime && perUser == QLatin1String("missing"))
            QVERIFY2(!statOf(own).ok, "made a per-user folder it does not use");
        QCOMPARE(lock.take(), InstanceLock::Outcome::Taken);
        QCOMPARE(lock.folder(), expected);
        // The lock must be in the expected folder and name this process, not merely be reported as
        // taken.
        QCOMPARE(lockPid(expected), qint64(QCoreApplication::applicationPid()));
        return;
    }

    QCOMPARE(lock.take(), InstanceLock::Outcome::Refused);
    // The message has to name the folder, so that the user knows which one to deal with.
    QVERIFY2(lock.errorString().contains(expected), qPrintable(lock.errorString()));
    if (problem == Problem::CannotMake)
        QVERIFY(!choice.detail.isEmpty());
    // Left as it was, and nothing written into it or through it.
    const Stat after = statOf(own);
    QCOMPARE(after.ok, before.ok);
    QCOMPARE(after.isLink, before.isLink);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.mode, before.mode);
    QVERIFY(!QFileInfo::exists(own + QLatin1Char('/') + InstanceLock::fileName()));
    // Were the link followed, the lock file would have landed here.
    QVERIFY(QDir(elsewhere).isEmpty());
}

// Two lock objects in one process are enough, since the second finds the first one's lock file.
// Finding it held is an outcome of its own, not an error, so errorString() stays empty.
void InstanceLockTest::sameUserFindsItHeld()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString run = base.filePath(QStringLiteral("run"));
    QVERIFY(makeFolder(run, 0700));
    InstanceLock first(InstanceLock::Options{run, base.path(), 0});
    QCOMPARE(first.take(), InstanceLock::Outcome::Taken);
    InstanceLock second(InstanceLock::Options{run, base.path(), 0});
    QCOMPARE(second.take(), InstanceLock::Outcome::AlreadyRunning);
    QVERIFY(second.errorString().isEmpty());
}

// A crashed copy leaves its lock behind; its process is gone, so the next copy takes it.
void InstanceLockTest::staleLockIsTakenOver()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString run = base.filePath(QStringLiteral("run"));
    QVERIFY(makeFolder(run, 0700));
    // A short-lived child supplies a process id that was real a moment ago.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    QVERIFY(gone.waitForStarted(5000));
    // Read while QProcess still knows it; after the end processId() gives 0.
    const qint64 deadPid = gone.processId();
    // Waiting also collects the child, so the id no longer belongs to any process.
    QVERIFY(gone.waitForFinished(5000));
    // The host name written below has to be this machine's: QLockFile checks the process id only
    // for locks made on the same host.
    QFile stale(run + QLatin1Char('/') + InstanceLock::fileName());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // As QLockFile writes it: process id, program name, host name.
    stale.write(QByteArray::number(deadPid) + "\ncorvelle\n" +
                QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the three lines, so the lock under test finds a complete file.
    stale.close();

    InstanceLock lock(InstanceLock::Options{run, base.path(), 0});
    QCOMPARE(lock.take(), InstanceLock::Outcome::Taken);
    // The file must have been replaced by one with our own id, not just ignored.
    QCOMPARE(lockPid(run), qint64(QCoreApplication::applicationPid()));
}

// Starts one copy with its own TMPDIR and log. Returns false if the process is not running right
// after the start.
bool InstanceLockTest::startRun(Run &r)
{
    ProgramHome::Options options;
    // Both streams share one file, so log() shows messages whichever stream they came by.
    options.outputFile = r.errLog;
    options.errorFile = r.errLog;
    options.environment.insert(QStringLiteral("TMPDIR"), r.tempFolder);
    if (!r.runtime)
        options.removed << QStringLiteral("XDG_RUNTIME_DIR");
    // Otherwise the copy would inherit root's HOME, which nobody may be unable to use.
    if (r.asNobody)
        options.environment.insert(QStringLiteral("HOME"), r.home);
    const Ids user = r.asNobody ? nobody() : Ids{::geteuid(), ::getegid()};
    const bool drop = r.asNobody;
    // The order matters: groups and gid are changed while the process is still root, because after
    // setuid it may no longer do so. If any step fails the child exits with 127 rather than run
    // the program as root. The ids are looked up beforehand and captured by value.
    options.childSetup = [user, drop] {
        restoreDefaultSignals();
        // As setpriv --reuid --regid --clear-groups.
        if (drop &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(127);
    };
    r.process = ProgramHome(r.home).start(kProgram, m_pulse.environment(), options);
    r.pid = r.process->processId();
    return r.process->state() == QProcess::Running;
}

// Prepares folders and settings, starts the copies that have no first, and polls until each Stays
// copy records and each other one has ended. A Second starts as soon as its first records. The
// copies still running are then asked to end and the exit results stored. Judging is left to
// program(); only a failed setup or start is put in m_programsFailure.
void InstanceLockTest::runPrograms()
{
    QString error;
    if (!m_pulse.start(&error)) {
        m_programsFailure = error;
        return;
    }
    const auto fail = [this](const QString &why) { m_programsFailure = why; };
    m_programs = std::make_unique<QTemporaryDir>();
    const QString root = m_programs->path();
    // nobody must get through to its home and to the sound server's socket.
    ::chmod(QFile::encodeName(root).constData(), 0755);
    // The address has the form unix:/path/to/socket; cutting the prefix leaves the path.
    QString socket = QString::fromLocal8Bit(m_pulse.address());
    socket.remove(0, int(qstrlen("unix:")));
    QDir pulseDir = QFileInfo(socket).dir();
    ::chmod(QFile::encodeName(socket).constData(), 0777);
    // Opens the socket's folder and the two above it. For /a/b/c/socket these are c, b and a;
    // nobody needs search permission on each to connect.
    for (int i = 0; i < 3; ++i, pulseDir.cdUp())
        ::chmod(QFile::encodeName(pulseDir.path()).constData(), 0755);

    // One folder per scenario, so that the planted one does not disturb the copies in the others.
    for (const char *t : {"tmp-runtime", "tmp-temp", "tmp-planted"}) {
        if (!makeFolder(root + QLatin1Char('/') + QLatin1String(t), 01777))
            return fail(QStringLiteral("no temporary folder"));
    }
    // Made by nobody before root's first start.
    const QString planted = root + QStringLiteral("/tmp-planted/corvelle-0");
    if (!makeFolder(planted, 0700) || !giveToNobody(planted))
        return fail(QStringLiteral("could not plant a folder for nobody"));

    // Home and log are numbered by position: the first entry gets home0 and 0.log. A Second takes
    // over its first's home, and with it the same runtime folder, so both compete for one lock.
    // The returned pointer is kept in first, so entries must not move when more are added.
    const auto add = [&](const QString &name, Run::Role role, bool asNobody, const QString &temp,
                         bool runtime, Run *first = nullptr) {
        const int index = m_runs.size();
        Run &r = m_runs.add(name);
        r.role = role;
        r.asNobody = asNobody;
        r.tempFolder = root + QLatin1Char('/') + temp;
        r.runtime = runtime;
        r.first = first;
        r.home = first ? first->home : root + QStringLiteral("/home%1").arg(index);
        r.errLog = root + QStringLiteral("/%1.log").arg(index);
        return &r;
    };
    using Role = Run::Role;
    const QString rt = QStringLiteral("tmp-runtime"), tt = QStringLiteral("tmp-temp");
    Run *rootRuntime = add(QStringLiteral("root, runtime folder"), Role::Stays, false, rt, true);
    add(QStringLiteral("nobody, runtime folder"), Role::Stays, true, rt, true);
    Run *rootTemp = add(QStringLiteral("root, temporary folder"), Role::Stays, false, tt, false);
    add(QStringLiteral("nobody, temporary folder"), Role::Stays, true, tt, false);
    add(QStringLiteral("root again, runtime folder"), Role::Second, false, rt, true, rootRuntime);
    add(QStringLiteral("root again, temporary folder"), Role::Second, false, tt, false, rootTemp);
    add(QStringLiteral("root, planted folder"), Role::Refused, false, QStringLiteral("tmp-planted"),
        false);

    for (auto &r : m_runs) {
        // A Second shares the home of its first, whose settings are written already or will be in
        // this loop.
        if (r->first)
            continue;
        const ProgramHome home(r->home);
        home.writeSettings({
            {QStringLiteral("general/language"), QStringLiteral("en")},
            {QStringLiteral("format/codec"), QStringLiteral("wav")},
            {QStringLiteral("format/sampleRate"), 44100},
            {QStringLiteral("format/channels"), 1},
            {QStringLiteral("output/folder"), home.folder()},
            {QStringLiteral("output/splitMinutes"), 0},
            {QStringLiteral("updates/checkAtStartup"), false},
            {QStringLiteral("housekeeping/enabled"), false},
            // Automatic mode with every hour marked (the default schedule) records at once.
            {QStringLiteral("state/auto"), true},
        });
        // nobody cannot create anything in a home made by root, so the folders are made here and
        // then handed over.
        if (r->asNobody) {
            for (const char *d : {"tmp", "config", "data", "cache", "rec"})
                QDir().mkpath(r->home + QLatin1Char('/') + QLatin1String(d));
            makeFolder(home.runtimeFolder(), 0700);
            QProcess chown;
            // Comes last, after the settings and the runtime folder exist, so that everything in
            // the home changes owner.
            chown.start(QStringLiteral("chown"),
                        {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), r->home});
            if (!chown.waitForFinished(10000) || chown.exitCode() != 0)
                return fail(QStringLiteral("chown failed"));
        }
    }
    for (auto &r : m_runs) {
        if (!r->first && !startRun(*r))
            return fail(r->name + QStringLiteral(": did not start"));
    }

    // Until every copy that stays records and every other one has ended by itself; a copy that
    // does neither (a box no one can answer, a lock it cannot get) is judged by its row.
    QElapsedTimer bound;
    bound.start();
    // done is worked out afresh on each pass, and one unfinished copy is enough to make it false.
    // After 45 seconds the loop gives up, and the rows report what is lacking.
    for (bool done = false; !done && !bound.hasExpired(45000);) {
        done = true;
        for (auto &r : m_runs) {
            // Only a Second can be without a process here. It is never done on this pass, even
            // when just started, so the next pass looks at it.
            if (!r->process) {
                // The same user again, once the first holds the lock.
                if (r->first->recording && !startRun(*r))
                    return fail(r->name + QStringLiteral(": did not start"));
                done = false;
                continue;
            }
            // The text is the English one, which the language setting written above ensures.
            if (!r->recording && r->log().contains(QLatin1String("Recording started"))) {
                r->recording = true;
                // Read while the copy is recording, because the lock is gone once it has ended
                // properly.
                r->lockOwner = lockPid(r->lockFolder());
            }
            if (!r->finished && r->process->state() == QProcess::NotRunning) {
                r->finished = true;
                r->exitStatus = r->process->exitStatus();
                r->exitCode = r->process->exitCode();
            }
            // A Stays copy that ended early also counts as done, so a failure does not use up the
            // whole 45 seconds; program() then fails it through recording or runningAtCheck.
            done = done && (r->role == Role::Stays ? r->recording || r->finished : r->finished);
        }
        // qWait runs the event loop, which QProcess needs to notice that a child has ended.
        if (!done)
            QTest::qWait(10);
    }
    qInfo("all there after %lld ms", bound.elapsed());

    // All of them side by side; then asked to end, as a service manager does.
    for (auto &r : m_runs) {
        // Noted before this copy gets its signal, so it tells whether the copy held out by itself.
        r->runningAtCheck = r->process && r->process->state() == QProcess::Running;
        if (r->runningAtCheck)
            signalProgram(*r->process, SIGTERM);
    }
    // Waiting in a second loop lets the copies shut down at the same time instead of one after
    // another.
    for (auto &r : m_runs) {
        if (!r->runningAtCheck)
            continue;
        if (!r->process->waitForFinished(15000)) {
            // A killed process reports CrashExit, so the NormalExit check in program() catches a
            // copy that ignored SIGTERM.
            r->process->kill();
            r->process->waitForFinished(5000);
        }
        r->exitStatus = r->process->exitStatus();
        r->exitCode = r->process->exitCode();
    }
}

// The strings are the names given to add() in runPrograms() and must match them exactly, as
// program() finds its runs by them.
void InstanceLockTest::program_data()
{
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("two users, runtime folders") << QStringList{
        QStringLiteral("root, runtime folder"), QStringLiteral("nobody, runtime folder")};
    QTest::newRow("two users, one temporary folder") << QStringList{
        QStringLiteral("root, temporary folder"), QStringLiteral("nobody, temporary folder")};
    QTest::newRow("same user again, runtime folder")
        << QStringList{QStringLiteral("root again, runtime folder")};
    QTest::newRow("same user again, temporary folder")
        << QStringList{QStringLiteral("root again, temporary folder")};
    QTest::newRow("lock folder made by another user")
        << QStringList{QStringLiteral("root, planted folder")};
}

void InstanceLockTest::program()
{
    QFETCH(QStringList, runs);
    if (!m_asRoot)
        QSKIP("needs root, to run a copy as nobody");
    // The copies run once, for whichever row comes first. After that either m_runs has entries or
    // m_programsFailure has a reason, so the condition is false.
    if (m_runs.isEmpty() && m_programsFailure.isEmpty())
        runPrograms();
    QVERIFY2(m_programsFailure.isEmpty(), qPrintable(m_programsFailure));

    for (const QString &name : runs) {
        const Run &r = m_runs.row(name);
        const QString log = r.log();
        switch (r.role) {
        case Run::Role::Stays:
            QVERIFY2(r.recording, qPrintable(name + QStringLiteral(": never recorded:\n") + log));
            QVERIFY2(r.runningAtCheck, qPrintable(name + QStringLiteral(": ended early:\n") + log));
            // In the folder of its own user, never in the shared temporary folder.
            QVERIFY2(r.lockOwner == r.pid,
                     qPrintable(name + QStringLiteral(": lock in %1 held by %2")
                                           .arg(r.lockFolder())
                                           .arg(r.lockOwner)));
            QVERIFY(!QFileInfo::exists(r.tempFolder + QLatin1Char('/') + InstanceLock::fileName()));
            // The per-user folder was made by the program itself, so owner and mode are its own
            // work.
            if (!r.runtime) {
                const Stat folder = statOf(r.lockFolder());
                QCOMPARE(folder.owner, r.asNobody ? nobody().uid : uid_t(0));
                QCOMPARE(int(folder.mode), 0700);
            }
            QCOMPARE(r.exitStatus, QProcess::NormalExit);
            QVERIFY2(r.exitCode == 0, qPrintable(name + QStringLiteral(":\n") + log));
            break;
        case Run::Role::Second:
            QVERIFY2(r.process, "not started: the first copy never recorded");
            QVERIFY2(r.finished, qPrintable(QStringLiteral("did not end by itself:\n") + log));
            QCOMPARE(r.exitStatus, QProcess::NormalExit);
            // Finding another copy running counts as success, unlike a refusal, which must give
            // another code.
            QVERIFY2(r.exitCode == 0, qPrintable(log));
            QVERIFY2(log.contains(
                         programLogLine(QStringLiteral("info: Corvelle is already running\\."))),
                     qPrintable(log));
            QVERIFY2(!r.recording, qPrintable(log));
            // The first still held its lock when asked to end.
            QVERIFY(r.first->runningAtCheck);
            break;
        case Run::Role::Refused: {
            QVERIFY2(r.finished, qPrintable(QStringLiteral("did not end by itself:\n") + log));
            QCOMPARE(r.exitStatus, QProcess::NormalExit);
            QVERIFY2(r.exitCode != 0, qPrintable(log));
            const QString folder = r.lockFolder();
            // The path is escaped because it goes into a regular expression, where a dot would
            // match any character.
            QVERIFY2(log.contains(programLogLine(
                         QStringLiteral("error: Corvelle cannot start: its lock folder %1 "
                                        "belongs to another user\\.")
                             .arg(QRegularExpression::escape(folder)))),
                     qPrintable(log));
            QVERIFY2(!r.recording, qPrintable(log));
            // No recording was begun either, so the refusal came before any output file was made.
            QVERIFY(QDir(ProgramHome(r.home).folder()).entryList(QDir::Files).isEmpty());
            QVERIFY(QDir(folder).isEmpty());
            // Root could have taken the folder over; it must still belong to nobody.
            QCOMPARE(statOf(folder).owner, nobody().uid);
            break;
        }
        }
    }
}

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "tst_instancelock.moc"
