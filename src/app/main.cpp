#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

#include "buildconfig.h"

#include "app/appsettings.h"
#include "app/crashguard.h"
#include "app/shutdownsignals.h"
#include "app/theme.h"
#include "app/translations.h"
#include "archive/recovery.h"
#include "ui/mainwindow.h"

namespace {

void installCrashHandlers()
{
    crashguard::install(QCoreApplication::applicationFilePath(),
                        &AppSettings::instance()->restartOnCrash);
}

// Read before the application object exists, so that --help and --version need no display, take
// no lock and start nothing. Returns the exit code when the program is to end here, else -1.
int readCommandLine(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Corvelle records one audio source around the clock into time-stamped "
                       "files, with the settings of its settings dialog."));
    // Not the toolkit's help option: it would offer the toolkit's own options, which are not read.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // Given by the crash guard when it starts the program again; nothing else changes.
    parser.addOption(QCommandLineOption(QStringLiteral("restarted"),
                                        QStringLiteral("Started again after a crash.")));
    const bool parsed = parser.parse(args);
    const QString usage = parser.helpText().replace(
        QLatin1String("<executable_name>"),
        args.isEmpty() ? QStringLiteral("corvelle") : QFileInfo(args.constFirst()).fileName());
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString why = parsed ? QStringLiteral("Unexpected argument: %1")
                                         .arg(parser.positionalArguments().constFirst())
                                   : parser.errorText();
        std::fputs(qPrintable(why + QLatin1String("\n\n") + usage), stderr);
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    buildconfig::kVersion);
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("penmarrow.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildconfig::kVersion));
    if (const int code = readCommandLine(argc, argv); code >= 0)
        return code;

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/branding/icon.png")));

    AppSettings *settings = AppSettings::instance();
    settings->load();

    Theme::apply(settings->theme);
    translations::install(&app, translations::localeFor(settings->language));

    installCrashHandlers();

    const QString lockPath = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("corvelle.lock"));
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(200)) {
        QMessageBox::information(
            nullptr, QCoreApplication::translate("main", "Corvelle"),
            QCoreApplication::translate("main", "Corvelle is already running."), QMessageBox::Ok);
        return 0;
    }

    // From here on SIGTERM, SIGINT and SIGHUP end the program in order. One that comes before
    // the window exists waits for the event loop; it outlives the window, so a request while
    // the window finishes the recording cannot end the process half-way.
    ShutdownSignals shutdownSignals;
    if (QString error; !shutdownSignals.install(&error))
        qWarning("%s", qPrintable(QCoreApplication::translate(
                                      "main", "Requests to end the program will end it at once: %1")
                                      .arg(error)));

    // Only now is no other copy writing into the folder: a recording that a crash or a power
    // cut left unfinished is put right before the archive reads it.
    recovery::recoverFolder(settings->folder);

    QApplication::setQuitOnLastWindowClosed(false);
    int result = 0;
    {
        auto window = std::make_unique<MainWindow>();
        QObject::connect(&shutdownSignals, &ShutdownSignals::requested, window.get(),
                         &MainWindow::quitInOrder);
        window->show();
        result = app.exec();
    }
    lock.reset();
    return result;
}
