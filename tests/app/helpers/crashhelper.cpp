// Test helper: installs the crash guard and then dies the way it is told to.
//   crashhelper <segv|abort|fpe|ill|throw> <0|1>   crash, restarting when the flag is 1
//   crashhelper --restarted                       (as started by the guard) leave a marker
// The marker is a file "restarted-<pid>" in the working directory holding the arguments.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <stdexcept>

#include "app/crashguard.h"

namespace {

bool g_restart = false;
// Volatile through and through, so the faulting accesses cannot be optimised away.
volatile int *volatile g_null = nullptr;
volatile int g_one = 1;
volatile int g_zero = 0;
volatile int g_sink = 0;

// Uninstrumented for undefined behaviour: in a sanitizer build the faults must still reach the
// guard as signals rather than end in a sanitizer report.
[[noreturn]] __attribute__((no_sanitize("undefined"))) void crash(const QString &mode)
{
    if (mode == QLatin1String("segv")) {
        *g_null = 1;
    } else if (mode == QLatin1String("fpe")) {
        g_sink = g_one / g_zero;
    } else if (mode == QLatin1String("ill")) {
        __builtin_trap();
    } else if (mode == QLatin1String("throw")) {
        throw std::runtime_error("uncaught");
    }
    std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QLatin1String("--restarted"))) {
        QFile marker(QDir::current().filePath(QStringLiteral("restarted-%1").arg(QCoreApplication::applicationPid())));
        if (!marker.open(QIODevice::WriteOnly))
            return 3;
        marker.write(args.join(QLatin1Char('\n')).toUtf8());
        return 0;
    }
    if (args.size() != 2)
        return 2;
    g_restart = args.at(1) == QLatin1String("1");
    crashguard::install(QCoreApplication::applicationFilePath(), &g_restart);
    crash(args.at(0));
}
