/*
 * Checks how a number becomes a theme mode, how a mode is worded, how style and palette are
 * changed by hand and put back, and how a language code leads to a locale, an embedded catalogue
 * and installed translators. Each _data method fills the rows for the test of the same name, which
 * Qt Test then runs once per row. All of them share one application object, so its style, palette
 * and translators outlast a test; only the translators are taken away after each.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTranslator>

#include "app/theme.h"
#include "app/translations.h"

class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fromInt_data();
    void fromInt();
    void describe_data();
    void describe();
    void byHandDarkThenSystem();

    void localeFor();
    void catalogues_data();
    void catalogues();
    void install_data();
    void install();

private:
    static void removeTranslators();
};

void ThemeTest::removeTranslators()
{
    // findChildren returns a list of its own, so deleting a translator, which drops it from the
    // application's children, does not disturb the loop. Only translators parented to the
    // application are found.
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// Qt Test calls this after every row, failed ones too, so the "it" row of install() does not
// inherit the German translator.
void ThemeTest::cleanup()
{
    removeTranslators();
}

void ThemeTest::fromInt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mode");

    QTest::newRow("0") << 0 << int(Theme::System);
    QTest::newRow("1") << 1 << int(Theme::Light);
    QTest::newRow("2") << 2 << int(Theme::Dark);
    // Values on either side of 0 to 2 fall back to System.
    QTest::newRow("7") << 7 << int(Theme::System);
    QTest::newRow("-1") << -1 << int(Theme::System);
}

void ThemeTest::fromInt()
{
    QFETCH(int, value);
    QFETCH(int, mode);
    QCOMPARE(int(Theme::fromInt(value)), mode);
}

void ThemeTest::describe_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    QTest::newRow("system") << 0 << "Follow system";
    QTest::newRow("light") << 1 << "Light";
    QTest::newRow("dark") << 2 << "Dark";
    QTest::newRow("out of range") << 9 << "Follow system";
}

void ThemeTest::describe()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(Theme::describe(Theme::Mode(mode)), text);
}

// One sequence: the platform defaults are captured on the first call in the process.
void ThemeTest::byHandDarkThenSystem()
{
    // A starting point unlike what the dark path sets, so a restore that does nothing shows.
    QVERIFY(QStyleFactory::keys().contains(QStringLiteral("Windows"), Qt::CaseInsensitive));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QPalette start = QApplication::palette();
    // Without a group the colour goes to all groups; the next line then changes Disabled alone, so
    // a restore that ignores groups is caught.
    start.setColor(QPalette::Window, QColor(250, 240, 200));
    start.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 20, 30));
    QApplication::setPalette(start);
    // Copied as text, because the application deletes this style object when another style is set.
    const QString startStyle = QApplication::style()->objectName();
    const QPalette before = QApplication::palette();
    QCOMPARE(startStyle.toLower(), QStringLiteral("windows"));

    Theme::detail::applyByHand(Theme::Dark);
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    const QPalette dark = QApplication::palette();
    QCOMPARE(dark.color(QPalette::Active, QPalette::Window), QColor(37, 40, 43));
    QCOMPARE(dark.color(QPalette::Inactive, QPalette::Window), QColor(37, 40, 43));
    QCOMPARE(dark.color(QPalette::Active, QPalette::Base), QColor(28, 30, 33));
    QCOMPARE(dark.color(QPalette::Active, QPalette::Text), QColor(228, 232, 235));
    QCOMPARE(dark.color(QPalette::Active, QPalette::Highlight), QColor(38, 120, 155));
    QCOMPARE(dark.color(QPalette::Active, QPalette::HighlightedText), QColor(255, 255, 255));
    QCOMPARE(dark.color(QPalette::Active, QPalette::PlaceholderText), QColor(120, 126, 132));
    // The disabled entries override the all-groups ones.
    QCOMPARE(dark.color(QPalette::Disabled, QPalette::Text), QColor(120, 126, 132));
    QCOMPARE(dark.color(QPalette::Disabled, QPalette::WindowText), QColor(120, 126, 132));
    // Only the text roles differ when disabled: Text goes from 228, 232, 235 to 120, 126, 132,
    // while Window stays the same.
    QCOMPARE(dark.color(QPalette::Disabled, QPalette::Window), QColor(37, 40, 43));

    // A second change must not overwrite what was captured first.
    Theme::detail::applyByHand(Theme::Light);
    QCOMPARE(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    QVERIFY(QApplication::palette().color(QPalette::Window) != QColor(37, 40, 43));

    // Had the Light call captured again, this would bring back Fusion and the dark colours instead
    // of the starting ones.
    Theme::detail::applyByHand(Theme::System);
    QCOMPARE(QApplication::style()->objectName(), startStyle);
    const QPalette after = QApplication::palette();
    // Compared colour by colour so that a failure names its place: a lost disabled text colour
    // reads "group 1 role 6".
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (after.color(g, r) != before.color(g, r))
                QFAIL(qPrintable(QStringLiteral("group %1 role %2 differs").arg(group).arg(role)));
        }
    }
}

void ThemeTest::localeFor()
{
    QCOMPARE(translations::localeFor(QString()), QLocale::system());
    QCOMPARE(translations::localeFor(QStringLiteral("de")).language(), QLocale::German);
    QCOMPARE(translations::localeFor(QStringLiteral("fr")).language(), QLocale::French);
}

void ThemeTest::catalogues_data()
{
    QTest::addColumn<QString>("code");

    for (const char *code : {"de", "en", "es", "fr", "ru"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void ThemeTest::catalogues()
{
    QFETCH(QString, code);

    const QString file = QStringLiteral(":/i18n/corvelle_") + code + QStringLiteral(".qm");
    QVERIFY2(QFile::exists(file), qPrintable(file));
    // Found the way the program looks it up: by locale, prefix "_".
    QTranslator t;
    QVERIFY(t.load(QLocale(code), QStringLiteral("corvelle"), QStringLiteral("_"),
                   QStringLiteral(":/i18n")));
    // load() also tries less specific names, so success alone does not prove that this file was
    // the one found.
    QCOMPARE(QDir::cleanPath(t.filePath()), file);
    QVERIFY(!t.isEmpty());
    QCOMPARE(QLocale(t.language()).language(), QLocale(code).language());
}

void ThemeTest::install_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("program");
    QTest::addColumn<QString>("text");

    QTest::newRow("de") << "de" << true << QString::fromUtf8("Corvelle läuft bereits.");
    QTest::newRow("it, no catalogue") << "it" << false << "Corvelle is already running.";
}

void ThemeTest::install()
{
    QFETCH(QString, language);
    QFETCH(bool, program);
    QFETCH(QString, text);

    const QString english = QStringLiteral("Corvelle is already running.");
    // With no translator installed the source text comes back, which shows that the row starts
    // clean.
    QCOMPARE(QCoreApplication::translate("main", "Corvelle is already running."), english);

    const translations::Installed installed =
        translations::install(qApp, translations::localeFor(language));
    // False does not mean that nothing was created: the last check expects a translator under the
    // application in the "it" row too.
    QCOMPARE(installed.program, program);
    QCOMPARE(QCoreApplication::translate("main", "Corvelle is already running."), text);
    // Whatever was created belongs to the application.
    QVERIFY(!qApp->findChildren<QTranslator *>().isEmpty());
}

// Styles and palettes need the QApplication that this macro creates when Qt Widgets is in use.
QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
