#pragma once

#include <QCoreApplication>
#include <QJsonObject>

// Every text the web pages show, translated into the program's language: the pages hold keys
// only and fill them from this table (served as /api/texts), so one set of catalogues serves
// the desktop program, the program without a window and the browser alike.
//
// Stateless; all() reads the installed translators and the default locale, so call it on the
// thread that installed them (the GUI thread) or after they are installed.
class WebTexts
{
    Q_DECLARE_TR_FUNCTIONS(WebTexts)

public:
    // Key to translated text. Placeholders %1, %2 ... are filled in by the pages. Besides the
    // texts: "lang" is the language tag of the default locale, for the browser's own date and
    // month names.
    static QJsonObject all();
};
