#include "app/crashguard.h"

#include <QFile>

#include <exception>
#include <string>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace crashguard {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};

// Everything the handlers touch, prepared by install(). Never freed: the process ends
// through these handlers or normally, and both are fine with it.
const volatile bool *g_restartFlag = nullptr;
char *g_program = nullptr;
char *g_argv[3] = {nullptr, nullptr, nullptr};
posix_spawnattr_t g_attr;
stack_t g_altStack{}; // the kernel uses it until the process ends

// Only posix_spawn and _exit run here: no allocation, no locks, no stdio.
void relaunchSelf()
{
    if (!g_program)
        return;
    pid_t pid = 0;
    posix_spawn(&pid, g_program, nullptr, &g_attr, g_argv, environ);
}

bool restartWanted()
{
    return g_restartFlag && *g_restartFlag;
}

void fatalSignalHandler(int sig)
{
    if (restartWanted())
        relaunchSelf();
    _exit(sig + 128);
}

// Says what ended the program, as the default handler would have (on stderr, which the
// service manager's journal and the tests keep); the exit code alone tells nothing.
void tellWhyTerminated()
{
    const char *what = "no exception";
    std::string text;
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &ex) {
            text = ex.what();
            what = text.c_str();
        } catch (...) {
            what = "an exception of an unknown type";
        }
    }
    const char prefix[] = "corvelle: terminate called: ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    n = write(STDERR_FILENO, what, std::strlen(what));
    n = write(STDERR_FILENO, "\n", 1);
}

void terminateHandler()
{
    tellWhyTerminated();
    if (restartWanted())
        relaunchSelf();
    _exit(1);
}

void prepareSpawn(const QString &program)
{
    const QByteArray path = QFile::encodeName(program);
    g_program = strdup(path.constData());
    g_argv[0] = g_program;
    g_argv[1] = strdup("--restarted");
    g_argv[2] = nullptr;

    posix_spawnattr_init(&g_attr);
    // The handler runs with its signal blocked; the new copy must not inherit that mask.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&g_attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : kSignals)
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&g_attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    // Detached: the new copy must not die with the crashing one's session or terminal.
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&g_attr, flags);
}

void prepareAltStack()
{
    // Lets the handler run after a stack overflow on the GUI thread.
    const size_t size = SIGSTKSZ > 65536 ? size_t(SIGSTKSZ) : size_t(65536);
    g_altStack.ss_sp = std::malloc(size);
    g_altStack.ss_size = size;
    if (g_altStack.ss_sp)
        sigaltstack(&g_altStack, nullptr);
}

} // namespace

void install(const QString &program, const bool *restartFlag)
{
    g_restartFlag = restartFlag;
    prepareSpawn(program);
    prepareAltStack();

    struct sigaction action
    {
    };
    action.sa_handler = fatalSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int sig : kSignals)
        sigaction(sig, &action, nullptr);

    std::set_terminate(terminateHandler);
}

} // namespace crashguard
