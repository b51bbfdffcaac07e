#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#include "buildconfig.h"

#include "app/appsettings.h"
#include "app/crashguard.h"
#include "app/instancelock.h"
#include "app/operatorlog.h"
#include "app/qtmessages.h"
#include "app/shutdownsignals.h"
#include "app/theme.h"
#include "app/translations.h"
#include "archive/recovery.h"
#include "station/station.h"
#include "ui/mainwindow.h"
#include "web/webinterface.h"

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

// A message at start-up, before the window exists: a line on stderr as the window's log
// writes them (for a service's journal), and a box where someone can see one. Offscreen or
// on the minimal platform a box would wait for ever for a click that cannot come.
void tell(QMessageBox::Icon icon, OperatorLog::Level level, const QString &text)
{
    const QString line = OperatorLog::formatLine(QDateTime::currentDateTime(), level, text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox box(icon, QCoreApplication::translate("main", "Corvelle"), text, QMessageBox::Ok);
    box.exec();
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
    qtmessages::install();

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/branding/icon.png")));

    AppSettings *settings = AppSettings::instance();
    settings->load();

    Theme::apply(settings->theme);
    translations::install(&app, translations::localeFor(settings->language));

    installCrashHandlers();

    // One copy per user; other users' copies neither count nor can block this one.
    auto lock = std::make_unique<InstanceLock>();
    switch (lock->take()) {
    case InstanceLock::Outcome::Taken:
        break;
    case InstanceLock::Outcome::AlreadyRunning:
        tell(QMessageBox::Information, OperatorLog::Level::Info,
             QCoreApplication::translate("main", "Corvelle is already running."));
        return 0;
    case InstanceLock::Outcome::Refused:
        tell(QMessageBox::Critical, OperatorLog::Level::Error, lock->errorString());
        return 1;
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
        // The station outlives the window over it.
        Station station(*settings);
        // Between the two: it serves the station and goes before it, after the window.
        WebInterface web(station);
        // The event log is opened only by the copy that holds the lock: no two write it.
        MainWindow::Options options;
        options.log = std::make_shared<OperatorLog>();
        auto window = std::make_unique<MainWindow>(station, std::move(options));
        QObject::connect(&shutdownSignals, &ShutdownSignals::requested, window.get(),
                         &MainWindow::quitInOrder);
        window->show();
        // Once the window shows the station's log, so that it shows where the interface is.
        web.apply();
        QObject::connect(settings, &AppSettings::changed, &web, [&web] { web.apply(); });
        result = app.exec();
    }
    lock.reset();
    return result;
}
