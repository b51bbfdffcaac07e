/*
 * Keeps one named value under the current user's Run key: apply() writes the quoted program path
 * there or deletes it, then syncs, so that the returned status covers the registry access itself.
 */
#include "app/autostart.h"

#include <QDir>
#include <QSettings>

namespace autostart {

namespace {
const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString location()
{
    return kRunKey;
}

bool apply(bool enabled, const QString &program)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (enabled)
        run.setValue(QStringLiteral("Corvelle"),
                     QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"'));
    else
        run.remove(QStringLiteral("Corvelle"));
    run.sync();
    return run.status() == QSettings::NoError;
}

} // namespace autostart
