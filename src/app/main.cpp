#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>

#include <memory>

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("penmarrow.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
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
