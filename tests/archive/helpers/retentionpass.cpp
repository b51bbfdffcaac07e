// Test helper: the program's start-up over a recordings folder (recovery pass, then the archive
// index loads records.json and lists the folder), then two retention passes, as the main window
// runs them, for a user the test chooses.
//   retentionpass FOLDER DAYS [--wait]
// Prints "loaded N" once the index is loaded; with --wait it then waits for a line on standard
// input, so that the test can change the folder in between. Every log line of the passes
// follows as "log: TEXT", then "done". Single-threaded.
#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

#include "archive/archiveindex.h"
#include "archive/housekeeper.h"
#include "archive/recovery.h"
#include "archive/retentionconfig.h"

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    const QString folder = args.at(1);
    RetentionConfig retention;
    retention.enabled = true;
    retention.days = args.at(2).toInt();

    recovery::recoverFolder(folder);
    ArchiveIndex index;
    index.setFolder(folder);
    say(QStringLiteral("loaded %1").arg(index.records().size()));
    if (args.contains(QStringLiteral("--wait"))) {
        std::string line;
        std::getline(std::cin, line);
    }

    Housekeeper keeper(&index, retention);
    QObject::connect(&keeper, &Housekeeper::logMessage,
                     [](const QString &text) { say(QStringLiteral("log: ") + text); });
    keeper.runNow();
    keeper.runNow();
    say(QStringLiteral("done"));
    return 0;
}
