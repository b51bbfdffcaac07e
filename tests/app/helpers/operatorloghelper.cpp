// Test helper for the operator's log.
//   operatorloghelper write FOLDER COUNT abort   log COUNT lines "line 1".. into FOLDER, abort()
//   operatorloghelper write FOLDER COUNT wait    the same, then print "logged" on stdout and
//                                                wait (at most 30 s) to be killed
//   operatorloghelper debug                      print which debug categories are on, one
//                                                "name=0|1" a line on stdout, then one
//                                                qCDebug(lcCapture) line
#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/logcategories.h"
#include "app/operatorlog.h"

namespace {

int writeLines(const QString &folder, int count, const QString &end)
{
    OperatorLog::Options options;
    options.folder = folder;
    OperatorLog log(options);
    if (!log.isOpen()) {
        std::fprintf(stdout, "%s\n", qPrintable(log.errorString()));
        return 3;
    }
    const OperatorLog::Level levels[] = {OperatorLog::Level::Info, OperatorLog::Level::Warning,
                                         OperatorLog::Level::Error};
    for (int i = 1; i <= count; ++i)
        log.write(QDateTime::currentDateTime(), levels[i % 3], QStringLiteral("line %1").arg(i));
    if (end == QLatin1String("abort"))
        std::abort();
    std::fputs("logged\n", stdout);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 4;
}

int printCategories()
{
    const QLoggingCategory *categories[] = {&lcCapture(), &lcRecording(), &lcArchive(),
                                            &lcStream(),  &lcNet(),       &lcTriggers()};
    for (const QLoggingCategory *c : categories)
        std::fprintf(stdout, "%s=%d\n", c->categoryName(), c->isDebugEnabled() ? 1 : 0);
    std::fflush(stdout);
    qCDebug(lcCapture) << "capture debug probe";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("write") && argc == 5)
        return writeLines(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt(),
                          QString::fromLatin1(argv[4]));
    if (mode == QLatin1String("debug"))
        return printCategories();
    std::fputs("usage: operatorloghelper write FOLDER COUNT abort|wait | debug\n", stderr);
    return 2;
}
