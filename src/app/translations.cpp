#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace translations {

QLocale localeFor(const QString &language)
{
    return language.isEmpty() ? QLocale::system() : QLocale(language);
}

namespace {

bool loadAndInstall(QCoreApplication *app, const QLocale &locale, const QString &name,
                    const QString &dir)
{
    auto *translator = new QTranslator(app);
    if (translator->load(locale, name, QStringLiteral("_"), dir)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    return false; // stays a child of the application, unused
}

} // namespace

Installed install(QCoreApplication *app, const QLocale &locale)
{
    // Numbers, dates and day names shown anywhere follow the chosen language as its texts do.
    QLocale::setDefault(locale);
    Installed result;
    result.toolkit = loadAndInstall(app, locale, QStringLiteral("qtbase"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    result.program =
        loadAndInstall(app, locale, QStringLiteral("corvelle"), QStringLiteral(":/i18n"));
    return result;
}

} // namespace translations
