// corvelled: the station without a window, for services and machines without a desktop.
//
// Exit codes: 0 ended in order (or --help, --version, --set-web-password done, --verify found
// everything intact, --export wrote its clip); 1 cannot start (no safe lock, no password read),
// --verify found a file changed, missing or stray, or --export failed; 2 a usage error; 3
// another copy records with these settings.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

#include "buildconfig.h"

#include "app/appsettings.h"
#include "app/crashguard.h"
#include "app/instancelock.h"
#include "app/operatorlog.h"
#include "app/qtmessages.h"
#include "app/settingsfile.h"
#include "app/shutdownsignals.h"
#include "app/translations.h"
#include "archive/recovery.h"
#include "daemon/archivecommands.h"
#include "daemon/daemon.h"
#include "daemon/servicenotifier.h"
#include "web/webpassword.h"

namespace {

constexpr int kUsage = 2;
constexpr int kCannotStart = 1;
constexpr int kAlreadyRunning = 3;

struct CommandLine
{
    QString config;
    bool setWebPassword = false;
    bool verify = false;
    QString verifyFolder; // empty: the settings' folder
    bool exportClip = false;
    QDateTime exportFrom;
    QDateTime exportTo;
    QString exportOut;
};

// Read before the application object exists, so that --help and --version start nothing.
// Returns the exit code when the program is to end here, else -1.
int readCommandLine(int argc, char **argv, CommandLine *out)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "corvelled records one audio source around the clock into time-stamped files, without a "
        "window, with the settings the desktop program uses. It reloads its settings on SIGHUP "
        "and ends in order on SIGTERM or SIGINT."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral(
            "Uses the settings, lock and event log of the station NAME (letters, digits, "
            "'-' and '_', up to 64) instead of the desktop program's own."),
        QStringLiteral("NAME"));
    parser.addOption(config);
    const QCommandLineOption password(
        QStringLiteral("set-web-password"),
        QStringLiteral("Reads a new password for the web interface from standard input (one "
                       "line), stores its hash in the settings and ends."));
    parser.addOption(password);
    const QCommandLineOption verify(
        QStringLiteral("verify"),
        QStringLiteral("Checks every file of the recordings folder (or of the FOLDER given after "
                       "it) against the catalogue's hashes, lists what is changed, missing or "
                       "not catalogued, and ends: 0 when all is intact, 1 otherwise."));
    parser.addOption(verify);
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Writes the programme from FROM to TO (local times such as "
                       "2026-12-19T10:15:00) into the file OUT, its format taken from OUT's "
                       "extension, with a manifest beside it, and ends."));
    parser.addOption(exportOption);
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("With --verify: the folder to check."),
                                 QStringLiteral("[FOLDER]"));
    parser.addPositionalArgument(QStringLiteral("FROM TO OUT"),
                                 QStringLiteral("With --export: the clip's start, end and file."),
                                 QStringLiteral("[FROM TO OUT]"));
    const bool parsed = parser.parse(args);
    const QString usage = parser.helpText().replace(
        QLatin1String("<executable_name>"),
        args.isEmpty() ? QStringLiteral("corvelled") : QFileInfo(args.constFirst()).fileName());
    QString why;
    const QStringList positional = parser.positionalArguments();
    if (!parsed)
        why = parser.errorText();
    else if (parser.isSet(verify) && parser.isSet(exportOption))
        why = QStringLiteral("--verify and --export are one command each.");
    else if (parser.isSet(verify) && positional.size() > 1)
        why = QStringLiteral("--verify takes at most one folder.");
    else if (parser.isSet(exportOption) && positional.size() != 3)
        why = QStringLiteral("--export needs FROM, TO and OUT.");
    else if (parser.isSet(exportOption) && !archivecommands::parseTime(positional.at(0)).isValid())
        why = QStringLiteral("Not a date and time: %1").arg(positional.at(0));
    else if (parser.isSet(exportOption) && !archivecommands::parseTime(positional.at(1)).isValid())
        why = QStringLiteral("Not a date and time: %1").arg(positional.at(1));
    else if (!parser.isSet(verify) && !parser.isSet(exportOption) && !positional.isEmpty())
        why = QStringLiteral("Unexpected argument: %1").arg(positional.first());
    else if (parser.isSet(config) && !AppSettings::isValidStoreName(parser.value(config)))
        why = QStringLiteral("Not a station name: %1").arg(parser.value(config));
    if (!why.isEmpty()) {
        std::fputs(qPrintable(why + QLatin1String("\n\n") + usage), stderr);
        return kUsage;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("corvelled %s\n", buildconfig::kVersion);
        return 0;
    }
    out->config = parser.value(config);
    out->setWebPassword = parser.isSet(password);
    out->verify = parser.isSet(verify);
    if (out->verify && !positional.isEmpty())
        out->verifyFolder = positional.first();
    out->exportClip = parser.isSet(exportOption);
    if (out->exportClip) {
        out->exportFrom = archivecommands::parseTime(positional.at(0));
        out->exportTo = archivecommands::parseTime(positional.at(1));
        out->exportOut = positional.at(2);
    }
    return -1;
}

// A line on stderr as the event log writes them, before the log is open.
void tell(OperatorLog::Level level, const QString &text)
{
    const QString line = OperatorLog::formatLine(QDateTime::currentDateTime(), level, text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// Progress lines only for someone watching, not into a log or a journal.
bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return false;
#endif
}

// One line of standard input, not shown when it comes from a terminal.
QString readPasswordLine()
{
#ifdef Q_OS_UNIX
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs(qPrintable(QCoreApplication::translate("corvelled", "New web password: ")),
                   stderr);
        std::fflush(stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    std::string line;
    std::getline(std::cin, line);
#ifdef Q_OS_UNIX
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#endif
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int setWebPassword(AppSettings &settings)
{
    const QString password = readPasswordLine();
    if (password.isEmpty()) {
        std::fputs(
            qPrintable(QCoreApplication::translate(
                           "corvelled", "No password given: the web password is unchanged.") +
                       QLatin1Char('\n')),
            stderr);
        return kCannotStart;
    }
    // Only this key: whatever else the store holds stays as it is on disk.
    const std::unique_ptr<QSettings> store = settings.openStore();
    settingsfile::prepareOwnerOnly(*store);
    store->setValue(QStringLiteral("web/passwordHash"), webpassword::hash(password));
    store->sync();
    settingsfile::restrictToOwner(*store);
    if (store->status() != QSettings::NoError) {
        std::fputs(qPrintable(QCoreApplication::translate(
                                  "corvelled", "The web password could not be stored in %1.")
                                  .arg(store->fileName()) +
                              QLatin1Char('\n')),
                   stderr);
        return kCannotStart;
    }
    std::fputs(qPrintable(QCoreApplication::translate(
                              "corvelled",
                              "The web password is set in %1. A running corvelled takes it on "
                              "SIGHUP (systemctl reload).")
                              .arg(store->fileName()) +
                          QLatin1Char('\n')),
               stdout);
    return 0;
}

// The service manager restarts the service: a copy started by the crash guard would run
// outside its control (and with the desktop program's settings).
const bool kNoRestart = false;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("penmarrow.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildconfig::kVersion));
    CommandLine commandLine;
    if (const int code = readCommandLine(argc, argv, &commandLine); code >= 0)
        return code;
    qtmessages::install();

    QCoreApplication app(argc, argv);

    AppSettings *settings = AppSettings::instance();
    settings->setStoreName(commandLine.config);
    if (commandLine.setWebPassword) {
        settings->load();
        translations::install(&app, translations::localeFor(settings->language));
        return setWebPassword(*settings);
    }
    settings->load();
    // One-off commands on the archive: they read it as it is and take no lock, so they also
    // run beside the recording station (the file it writes is left out).
    if (commandLine.verify || commandLine.exportClip) {
        translations::install(&app, translations::localeFor(settings->language));
        std::FILE *progress = stderrIsTerminal() ? stderr : nullptr;
        if (commandLine.verify) {
            return archivecommands::verify(
                commandLine.verifyFolder.isEmpty() ? settings->folder : commandLine.verifyFolder,
                stdout, progress);
        }
        const QString station =
            commandLine.config.isEmpty() ? QCoreApplication::applicationName() : commandLine.config;
        return archivecommands::exportClip(settings->folder, station, commandLine.exportFrom,
                                           commandLine.exportTo, commandLine.exportOut, stdout,
                                           stderr, progress);
    }
    Daemon::applyWebDefault(*settings);
    translations::install(&app, translations::localeFor(settings->language));

    crashguard::install(QCoreApplication::applicationFilePath(), &kNoRestart);

    // The desktop program's lock for the same settings: the two never record into one folder.
    auto lock = std::make_unique<InstanceLock>();
    lock->setName(commandLine.config);
    switch (lock->take()) {
    case InstanceLock::Outcome::Taken:
        break;
    case InstanceLock::Outcome::AlreadyRunning:
        tell(OperatorLog::Level::Error,
             commandLine.config.isEmpty()
                 ? QCoreApplication::translate("main", "Corvelle is already running.")
                 : QCoreApplication::translate("corvelled",
                                               "Corvelle is already running with the settings %1.")
                       .arg(commandLine.config));
        return kAlreadyRunning;
    case InstanceLock::Outcome::Refused:
        tell(OperatorLog::Level::Error, lock->errorString());
        return kCannotStart;
    }

    // SIGTERM and SIGINT end the program in order, SIGHUP reloads the settings. One that comes
    // before the station exists waits for the event loop.
    ShutdownSignals shutdownSignals;
    if (QString error; !shutdownSignals.install(&error, ShutdownSignals::HangUp::Reloads))
        tell(OperatorLog::Level::Warning,
             QCoreApplication::translate("main",
                                         "Requests to end the program will end it at once: %1")
                 .arg(error));

    // Only now is no other copy writing into the folder.
    recovery::recoverFolder(settings->folder);

    OperatorLog::Options logOptions;
    if (!commandLine.config.isEmpty())
        logOptions.fileName = QStringLiteral("corvelle-%1.log").arg(commandLine.config);
    OperatorLog log(logOptions);

    int result = 0;
    {
        Daemon daemon(*settings, log, ServiceNotifier::create());
        QObject::connect(&shutdownSignals, &ShutdownSignals::requested, &daemon,
                         &Daemon::quitInOrder);
        QObject::connect(&shutdownSignals, &ShutdownSignals::reloadRequested, &daemon,
                         &Daemon::reload);
        daemon.start();
        result = app.exec();
    }
    lock.reset();
    return result;
}
