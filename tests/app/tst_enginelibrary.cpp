// The engine library without widgets. The program links every object of corvelle_engine and no
// Qt Widgets, so a widget symbol anywhere in the engine stops this test from building; what the
// build knows about the library (what it links, its include path and definitions, written at
// configure time) must not name Qt Widgets either, and the catalogues must be there without the
// widget library.
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QTranslator>

#include "app/translations.h"

namespace {

QStringList facts(const QString &name)
{
    QFile file(QStringLiteral(CORVELLE_ENGINE_FACTS "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class EngineLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void noWidgets_data();
    void noWidgets();
    void thisProgramSeesNoWidgets();
    void catalogues_data();
    void catalogues();
};

void EngineLibraryTest::cleanup()
{
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

void EngineLibraryTest::noWidgets_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected"); // proves the list is the real one, not empty
    QTest::addColumn<QString>("widgets");

    QTest::newRow("link closure") << "links.txt"
                                  << "Qt6::Multimedia"
                                  << "Widgets";
    QTest::newRow("include path") << "includes.txt"
                                  << "QtMultimedia"
                                  << "QtWidgets";
    QTest::newRow("definitions") << "definitions.txt"
                                 << "QT_MULTIMEDIA_LIB"
                                 << "QT_WIDGETS_LIB";
}

void EngineLibraryTest::noWidgets()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QString, widgets);

    const QStringList items = facts(file);
    QVERIFY2(!items.filter(expected).isEmpty(),
             qPrintable(file + QStringLiteral(" lacks ") + expected + QStringLiteral(": ") +
                        items.join(QLatin1Char(' '))));
    const QStringList found = items.filter(widgets);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
}

void EngineLibraryTest::thisProgramSeesNoWidgets()
{
    // This file is compiled with exactly what linking corvelle_engine gives.
#if defined(QT_WIDGETS_LIB)
    QFAIL("QT_WIDGETS_LIB is defined for a program that links only the engine");
#endif
#if __has_include(<QWidget>)
    QFAIL("<QWidget> is on the engine's include path");
#endif
}

void EngineLibraryTest::catalogues_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("started");

    QTest::newRow("de") << "de"
                        << "Aufnahme gestartet";
    QTest::newRow("en") << "en"
                        << "Recording started";
    QTest::newRow("es") << "es" << QString();
    QTest::newRow("fr") << "fr" << QString();
    QTest::newRow("ru") << "ru" << QString();
}

void EngineLibraryTest::catalogues()
{
    QFETCH(QString, language);
    QFETCH(QString, started);

    const translations::Installed installed =
        translations::install(QCoreApplication::instance(), translations::localeFor(language));
    QVERIFY(installed.program);
    const QString text = QCoreApplication::translate("Recorder", "Recording started");
    if (!started.isEmpty())
        QCOMPARE(text, started);
    else
        QVERIFY(text != QLatin1String("Recording started"));
}

QTEST_GUILESS_MAIN(EngineLibraryTest)
#include "tst_enginelibrary.moc"
