#include "app/shutdownsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t kCount = std::size(kSignals);

// The handlers write into [1], the GUI thread reads [0]. Made once and kept until the process
// ends: a handler running on another thread must never meet a closed or reused descriptor.
int g_pair[2] = {-1, -1};
std::atomic<int> g_requests{0};
// SIGHUP asks for a reload: reported, never counted towards the hard end.
std::atomic<bool> g_hangUpReloads{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler must not take a lock");
static_assert(std::atomic<int>::is_always_lock_free, "the handler must not take a lock");
struct sigaction g_previous[kCount];
bool g_handled[kCount] = {};

// Runs on whichever thread the signal reached: only write, sigaction and raise, all
// async-signal-safe. A full socket already holds requests enough, so the write never blocks.
void requestHandler(int sig)
{
    const int savedErrno = errno;
    if (sig == SIGHUP && g_hangUpReloads.load()) {
        const auto byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t written = write(g_pair[1], &byte, 1);
    } else if (g_requests.fetch_add(1) + 1 >= ShutdownSignals::kHardEndAt) {
        struct sigaction defaults
        {
        };
        defaults.sa_handler = SIG_DFL;
        sigemptyset(&defaults.sa_mask);
        sigaction(sig, &defaults, nullptr);
        // Blocked while this handler runs: the default action follows as it returns.
        raise(sig);
    } else {
        const auto byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t written = write(g_pair[1], &byte, 1);
    }
    errno = savedErrno;
}

bool makePair(QString *error)
{
    if (g_pair[0] >= 0)
        return true;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Not inherited by the encoders the program starts.
    for (int fd : pair) {
        fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    g_pair[0] = pair[0];
    g_pair[1] = pair[1];
    return true;
}

QString nameOf(int sig)
{
    switch (sig) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QStringLiteral("signal %1").arg(sig);
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent) {}

ShutdownSignals::~ShutdownSignals()
{
    if (!m_installed)
        return;
    for (size_t i = 0; i < kCount; ++i) {
        if (g_handled[i])
            sigaction(kSignals[i], &g_previous[i], nullptr);
        g_handled[i] = false;
    }
    g_hangUpReloads = false;
}

bool ShutdownSignals::install(QString *error, HangUp hangUp)
{
    if (m_installed)
        return true;
    if (!makePair(error))
        return false;
    g_requests = 0;
    g_hangUpReloads = hangUp == HangUp::Reloads;
    auto *notifier = new QSocketNotifier(g_pair[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readRequests);

    struct sigaction action
    {
    };
    action.sa_handler = requestHandler;
    // One request at a time on a thread; interrupted system calls go on.
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kCount; ++i) {
        struct sigaction current
        {
        };
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        if (sigaction(kSignals[i], &action, &g_previous[i]) == 0)
            g_handled[i] = true;
    }
    m_installed = true;
    return true;
}

void ShutdownSignals::readRequests()
{
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = read(g_pair[0], bytes, sizeof bytes);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == SIGHUP && g_hangUpReloads.load())
                emit reloadRequested();
            else
                emit requested(nameOf(bytes[i]));
        }
    }
}
