#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

#include "recording/splitplan.h"

// How recordings are named and when the next file begins: the file-name template, the search
// for a free name, the split times. Plain functions of their arguments (no settings read), so
// the recorder and the settings preview give the same names. Reentrant; uniqueFreeName reads
// the folder unless given its own test.
namespace filenaming {

// What a template left empty, or with nothing usable, stands for.
inline QString defaultTemplate()
{
    return QStringLiteral("%y%m%d-%hh%mm%ss");
}

// The base name (no extension) for a recording started at `time`: %y (four digits), %m, %d,
// %hh, %mm, %ss (two digits each) and %sn (the serial, at least four digits) are replaced, the
// characters that some file system refuses (\ / : * ? " < > |) are dropped, and so are leading
// dots and spaces, which would hide the file. A template that is blank, or leaves nothing,
// gives the default template's name.
QString expandTemplate(const QString &templ, const QDateTime &time, int serial);

// Whether a path is already in use (a file, a folder, a link even to nothing).
using TakenTest = std::function<bool(const QString &path)>;
bool takenOnDisk(const QString &path);

// The path in `folder` for `base`.`extension`, or base_01, base_02... when it is taken.
QString uniqueFreeName(const QString &folder, const QString &base, const QString &extension,
                       const TakenTest &taken = takenOnDisk);

// The next split strictly after `now` (see splitplan::nextSplit); invalid for minutes <= 0.
inline QDateTime nextSplit(const QDateTime &now, int minutes, bool alignToClock)
{
    return splitplan::nextSplit(now, minutes, alignToClock);
}

} // namespace filenaming
