#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The toolkit's and the program's translation catalogues. GUI thread only.
namespace translations {

struct Installed
{
    bool toolkit = false;
    bool program = false;
};

// The locale named by the language setting, or the system locale when it is empty.
QLocale localeFor(const QString &language);

// Makes the locale the default one (QLocale()) for numbers and dates, then loads "qtbase" from
// the toolkit's translations and "corvelle" from the compiled-in catalogues for it, installing
// each translator (a child of app) only when its catalogue loaded. Missing catalogues are
// skipped silently.
Installed install(QCoreApplication *app, const QLocale &locale);

} // namespace translations
