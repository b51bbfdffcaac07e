#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLockFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardPaths>

#include <memory>

#include "app/appsettings.h"
#include "app/crashguard.h"
#include "app/theme.h"
#include "app/translations.h"

namespace {

void installCrashHandlers()
{
    crashguard::install(QCoreApplication::applicationFilePath(),
                        &AppSettings::instance()->restartOnCrash);
}

// Stands in for the operator's window until it exists. Closing the last window does not end
// the program, so this one quits explicitly when it is closed.
class PlaceholderWindow : public QMainWindow
{
protected:
    void closeEvent(QCloseEvent *event) override
    {
        QMainWindow::closeEvent(event);
        QCoreApplication::quit();
    }
};

std::unique_ptr<QMainWindow> createMainWindow()
{
    auto window = std::make_unique<PlaceholderWindow>();
    window->setWindowTitle(QStringLiteral("Corvelle"));
    window->resize(720, 480);
    return window;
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
        QMessageBox::information(nullptr, QCoreApplication::translate("main", "Corvelle"),
                                 QCoreApplication::translate("main", "Corvelle is already running."),
                                 QMessageBox::Ok);
        return 0;
    }

    QApplication::setQuitOnLastWindowClosed(false);
    int result = 0;
    {
        std::unique_ptr<QMainWindow> window = createMainWindow();
        window->show();
        result = app.exec();
    }
    lock.reset();
    return result;
}
