/*
 * Starts a fresh copy of the program from a fatal signal or an uncaught exception, then ends the
 * faulting process. install() stores the flag pointer and the two prepared strings before it
 * registers the handlers, which work from these globals alone.
 */
#include "app/crashguard.h"

#include <QDir>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

#include <windows.h>

namespace crashguard {

namespace {

const volatile bool *g_restartFlag = nullptr;
// Prepared at start-up so the handler allocates nothing.
wchar_t *g_commandLine = nullptr;
wchar_t *g_program = nullptr;

void relaunchSelf()
{
    if (!g_commandLine)
        return;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(g_program, g_commandLine, nullptr, nullptr, FALSE,
                       DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

bool restartWanted()
{
    return g_restartFlag && *g_restartFlag;
}

void fatalSignalHandler(int sig)
{
    if (restartWanted())
        relaunchSelf();
    // Ends without running destructors or exit handlers, whose state the fault may have damaged;
    // SIGSEGV (11) gives 139.
    _exit(sig + 128);
}

void terminateHandler()
{
    if (restartWanted())
        relaunchSelf();
    _exit(1);
}

// Returns a heap copy, null when out of memory. CreateProcessW may write into its command line, so
// that buffer must be writable; calloc's extra zeroed element is the terminator.
wchar_t *duplicate(const std::wstring &s)
{
    auto *copy = static_cast<wchar_t *>(std::calloc(s.size() + 1, sizeof(wchar_t)));
    if (copy)
        s.copy(copy, s.size());
    return copy;
}

} // namespace

void install(const QString &program, const bool *restartFlag)
{
    g_restartFlag = restartFlag;
    const std::wstring path = QDir::toNativeSeparators(program).toStdWString();
    g_program = duplicate(path);
    g_commandLine = duplicate(L"\"" + path + L"\" --restarted");

    std::signal(SIGSEGV, fatalSignalHandler);
    std::signal(SIGABRT, fatalSignalHandler);
    std::signal(SIGFPE, fatalSignalHandler);
    std::signal(SIGILL, fatalSignalHandler);
    std::set_terminate(terminateHandler);
}

} // namespace crashguard
