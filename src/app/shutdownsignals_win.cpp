#include "app/shutdownsignals.h"

#include <QWinEventNotifier>

#include <atomic>

#include <windows.h>

namespace {

// Kept until the process ends: the console's handler thread may use them until then.
HANDLE g_event = nullptr; // auto-reset, set by the handler
std::atomic<DWORD> g_last{0};
std::atomic<int> g_requests{0};

QString nameOf(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
        return QStringLiteral("CTRL_C_EVENT");
    case CTRL_BREAK_EVENT:
        return QStringLiteral("CTRL_BREAK_EVENT");
    case CTRL_CLOSE_EVENT:
        return QStringLiteral("CTRL_CLOSE_EVENT");
    case CTRL_LOGOFF_EVENT:
        return QStringLiteral("CTRL_LOGOFF_EVENT");
    case CTRL_SHUTDOWN_EVENT:
        return QStringLiteral("CTRL_SHUTDOWN_EVENT");
    }
    return QStringLiteral("console event %1").arg(type);
}

// Runs on a thread the system starts for it; it only sets the event the GUI thread waits on.
BOOL WINAPI consoleHandler(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    // The system's own handler, next in line, ends the process.
    if (g_requests.fetch_add(1) + 1 >= ShutdownSignals::kHardEndAt)
        return FALSE;
    g_last = type;
    SetEvent(g_event);
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT)
        return TRUE;
    // After the other three the system ends the process as soon as this returns: wait here
    // while the GUI thread ends the program, which ends this thread too. The system's own
    // time limit still applies.
    Sleep(INFINITE);
    return TRUE;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent) {}

ShutdownSignals::~ShutdownSignals()
{
    if (m_installed)
        SetConsoleCtrlHandler(consoleHandler, FALSE);
}

bool ShutdownSignals::install(QString *error, HangUp)
{
    if (m_installed)
        return true;
    if (!g_event)
        g_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_event || !SetConsoleCtrlHandler(consoleHandler, TRUE)) {
        if (error)
            *error = QStringLiteral("error %1").arg(GetLastError());
        return false;
    }
    g_requests = 0;
    auto *notifier = new QWinEventNotifier(g_event, this);
    connect(notifier, &QWinEventNotifier::activated, this, &ShutdownSignals::readRequests);
    m_installed = true;
    return true;
}

void ShutdownSignals::readRequests()
{
    // Requests that came together share one wake-up; one report stands for them.
    emit requested(nameOf(g_last.exchange(0)));
}
