#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/types.h>

#include "files.h"

// The shipped program started in a home of its own: its settings, data, cache, runtime and
// temporary files under one root folder, its recordings in root/rec, no display, and its output in
// log files there. Each run with a root of its own has its own settings, lock and archive, so
// several run side by side.
//
// A value holding the root's path only. Used on the test's thread; the caller owns the process
// start() returns and ends it (a QProcess destroyed while running kills its program).
class ProgramHome
{
public:
    struct Options
    {
        // Added last, over the home's entries and the caller's base (a clock of its own...).
        QProcessEnvironment environment;
        // Appended to; empty: log().
        QString outputFile;
        QString errorFile;
        // Runs in the child before the program (QProcess::setChildProcessModifier).
        std::function<void()> childSetup;
        // Taken out of the environment last (XDG_RUNTIME_DIR, for a user who has none).
        QStringList removed;
    };

    explicit ProgramHome(QString root) : m_root(std::move(root)) {}

    const QString &root() const { return m_root; }
    QString folder() const { return m_root + QStringLiteral("/rec"); }
    QString log() const { return m_root + QStringLiteral("/program.log"); }
    // The user's runtime folder (mode 0700), where the program keeps its lock.
    QString runtimeFolder() const { return m_root + QStringLiteral("/run"); }
    // The event log the program keeps in its state folder.
    QString logFile() const
    {
        return m_root + QStringLiteral("/state/Penmarrow/Corvelle/corvelle.log");
    }
    // Where the program looks for its settings with XDG_CONFIG_HOME at root/config.
    QString settingsFile() const
    {
        return m_root + QStringLiteral("/config/Penmarrow/Corvelle.conf");
    }

    // Sets these keys ("group/key") in the program's settings file; the rest stays as it is.
    void writeSettings(const QList<std::pair<QString, QVariant>> &values) const
    {
        QDir().mkpath(m_root + QStringLiteral("/config/Penmarrow"));
        QSettings store(settingsFile(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            store.setValue(key, value);
        store.sync();
    }

    // Starts `program` with `base` (the sound server's environment) and its own folders; the
    // process is Running when it started within 10 s.
    std::unique_ptr<QProcess> start(const QString &program, const QProcessEnvironment &base,
                                    const Options &options = {}) const
    {
        QProcessEnvironment env = base;
        for (const char *d : {"tmp", "config", "data", "cache", "state"})
            QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(d));
        env.insert(QStringLiteral("TMPDIR"), m_root + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_root + QStringLiteral("/state"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(options.environment);
        for (const QString &name : options.removed)
            env.remove(name);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(m_root);
        p->setStandardInputFile(QProcess::nullDevice());
        p->setStandardOutputFile(options.outputFile.isEmpty() ? log() : options.outputFile,
                                 QIODevice::Append);
        p->setStandardErrorFile(options.errorFile.isEmpty() ? log() : options.errorFile,
                                QIODevice::Append);
        if (options.childSetup)
            p->setChildProcessModifier(options.childSetup);
        p->start(program, {});
        p->waitForStarted(10000);
        return p;
    }

private:
    QString m_root;
};

// The program's processes as Linux shows them in /proc: only its own children are looked at,
// never every process on the machine.

// The first child of `parent` whose command is `name` (e.g. the encoder, "ffmpeg"), or 0.
inline qint64 childNamed(qint64 parent, const QByteArray &name)
{
    const QByteArray children =
        readAll(QStringLiteral("/proc/%1/task/%1/children").arg(parent)).trimmed();
    for (const QByteArray &child : children.split(' ')) {
        const qint64 pid = child.toLongLong();
        if (pid > 0 && readAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == name)
            return pid;
    }
    return 0;
}

// The state letter of /proc/PID/stat (R, S, T, Z...); '?' for a process that is not there.
inline char processState(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() ? '?' : stat.at(close + 2);
}

inline bool processGone(qint64 pid)
{
    const char state = processState(pid);
    return state == '?' || state == 'Z';
}

// Whether the process's command line holds `text`: a process number may have been reused by
// the time a test cleans up.
inline bool commandLineHas(qint64 pid, const QString &text)
{
    return readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(QFile::encodeName(text));
}

// Sends `sig` to the program by its own process id. False when it has none (not started, or
// ended and reaped): 0 would reach the test's whole process group.
inline bool signalProgram(const QProcess &program, int sig)
{
    const qint64 pid = program.processId();
    return pid > 0 && ::kill(pid_t(pid), sig) == 0;
}

// For QProcess::setChildProcessModifier: a program inherits signals ignored or blocked from
// whoever started the test (a shell without job control ignores SIGINT, nohup SIGHUP); the
// tests need the ordinary start.
inline void restoreDefaultSignals()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// A line of the program's log on stderr: date, time, offset, then `levelAndText` (a pattern,
// e.g. "info: Recording started") to the end of the line.
inline QRegularExpression programLogLine(const QString &levelAndText)
{
    return QRegularExpression(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d\d:\d\d )") + levelAndText +
            QStringLiteral("$"),
        QRegularExpression::MultilineOption);
}

// The rows of a test that runs one copy of the program per row, side by side. Row is the
// test's own struct with a `QString name` and a `std::unique_ptr<QProcess> process`. Rows are
// made in initTestCase and looked up by name in the test functions; endAll() (also run on
// destruction) ends every program still running, by its id, so none outlives the test. Test
// thread only; the list owns its rows and through them their processes.
template <typename Row> class ProgramRows
{
public:
    ProgramRows() = default;
    ProgramRows(const ProgramRows &) = delete;
    ProgramRows &operator=(const ProgramRows &) = delete;
    ~ProgramRows() { endAll(); }

    Row &add(const QString &name)
    {
        m_rows.push_back(std::make_unique<Row>());
        m_rows.back()->name = name;
        return *m_rows.back();
    }

    // The row of that name; a name no row has is a mistake in the test's own tables.
    Row &row(const QString &name) const
    {
        for (const auto &r : m_rows) {
            if (r->name == name)
                return *r;
        }
        qFatal("no row %s", qPrintable(name));
    }

    bool isEmpty() const { return m_rows.empty(); }
    int size() const { return int(m_rows.size()); }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

    // Kills every program still running (SIGKILL, by its own id) and waits for each to end.
    void endAll()
    {
        for (const auto &r : m_rows) {
            if (r->process && r->process->state() != QProcess::NotRunning) {
                r->process->kill();
                r->process->waitForFinished(5000);
            }
        }
    }

private:
    std::vector<std::unique_ptr<Row>> m_rows;
};
