/*
 * Turns a template into a base name and finds a path that is not taken. expandTemplate cleans what
 * expandTokens returns and falls back to the default template; uniqueFreeName puts one candidate
 * after another to its test.
 */
#include "recording/filenaming.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace filenaming {

namespace {

QString two(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString expandTokens(QString name, const QDateTime &time, int serial)
{
    // Longer tokens first: "%mm" is not "%m" followed by "m", "%sn" not "%s".
    name.replace(QLatin1String("%hh"), two(time.time().hour()));
    name.replace(QLatin1String("%mm"), two(time.time().minute()));
    name.replace(QLatin1String("%ss"), two(time.time().second()));
    name.replace(QLatin1String("%sn"), QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0')));
    name.replace(QLatin1String("%y"),
                 QStringLiteral("%1").arg(time.date().year(), 4, 10, QLatin1Char('0')));
    name.replace(QLatin1String("%m"), two(time.date().month()));
    name.replace(QLatin1String("%d"), two(time.date().day()));
    static const QRegularExpression kForbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    // Path separators go too, so a template cannot name a subfolder: "a/b" gives "ab".
    name.remove(kForbidden);
    return name;
}

} // namespace

QString expandTemplate(const QString &templ, const QDateTime &time, int serial)
{
    const QString pattern = templ.trimmed();
    // A leading dot hides the file from listings, and so from the catalogue and retention.
    static const QRegularExpression kHidden(QStringLiteral("^[.\\s]+"));
    QString name = expandTokens(pattern.isEmpty() ? defaultTemplate() : pattern, time, serial);
    // Done after expansion, since a dropped character can expose a dot: "/.x" becomes ".x", then
    // "x".
    name.remove(kHidden);
    if (name.trimmed().isEmpty())
        return expandTokens(defaultTemplate(), time, serial);
    return name;
}

bool takenOnDisk(const QString &path)
{
    // exists() follows links, so a dangling one needs the second check.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString uniqueFreeName(const QString &folder, const QString &base, const QString &extension,
                       const TakenTest &taken)
{
    const QDir dir(folder);
    // Calling an empty std::function would throw, so the disk test replaces it.
    const TakenTest &isTaken = taken ? taken : TakenTest(takenOnDisk);
    QString candidate = dir.filePath(base + QLatin1Char('.') + extension);
    // Ends only once the test returns false; numbers are padded to two digits, so _99 is followed
    // by _100.
    for (int n = 1; isTaken(candidate); ++n)
        candidate = dir.filePath(
            QStringLiteral("%1_%2.%3").arg(base).arg(n, 2, 10, QLatin1Char('0')).arg(extension));
    return candidate;
}

} // namespace filenaming
