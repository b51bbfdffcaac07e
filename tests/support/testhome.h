#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

// Points the program's settings, recordings and event log at a folder of the test's own, under the
// names the program uses, so that a window that saves on closing never touches the real home (nor
// the desktop's credential store).
inline void useTestHome(const QTemporaryDir &home)
{
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toLocal8Bit());
    // No session bus: the desktop's credential store must never see a test's password.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            QByteArray("unix:path=") + home.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
}
