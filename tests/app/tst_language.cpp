// The program speaks the language it is set to: every text its windows show goes through the
// translation catalogues (a text outside them would stay English in every language), and with
// general/language set, the catalogue of that language is the one shown.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "app/appsettings.h"
#include "app/translations.h"
#include "testhome.h"
#include "ui/mainwindow.h"
#include "ui/settingsdialog.h"

namespace {

// Marks every text it is asked for, so a text shown without the marks never asked.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        // The toolkit's own texts (standard buttons, context menus) are its catalogue's business.
        if (QByteArray(context).startsWith('Q'))
            return QString();
        return QStringLiteral("[[") + QString::fromUtf8(sourceText) + QStringLiteral("]]");
    }
};

struct Shown
{
    QString where;
    QString text;
};

QString plain(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.trimmed();
}

// Texts that are data, not words of the program: numbers, the version, the product name, web
// addresses, the format and line names that read the same everywhere, the language names.
bool isData(const QString &text)
{
    static const QRegularExpression data(
        QStringLiteral("^([-+0-9.,: v]*|Corvelle|https?://\\S+|MP3|FLAC|AAC|Ogg Vorbis|CTS|DSR|DCD|"
                       "\\.\\.\\.|\\?|English|Deutsch|Espanol|Francais|Russkiy)$"));
    return data.match(plain(text)).hasMatch();
}

void collect(QWidget *root, QList<Shown> *out)
{
    auto add = [out](const QObject *o, const QString &what, const QString &text) {
        if (!plain(text).isEmpty())
            out->append({o->metaObject()->className() + QStringLiteral(" ") + o->objectName() +
                             QStringLiteral(" ") + what,
                         text});
    };
    add(root, QStringLiteral("title"), root->windowTitle());
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->toolTip().isEmpty())
            add(w, QStringLiteral("tooltip"), w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            add(l, QStringLiteral("text"), l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // Standard buttons are named by the toolkit's own catalogue.
            auto *box = qobject_cast<QDialogButtonBox *>(b->parentWidget());
            if (!box || box->standardButton(b) == QDialogButtonBox::NoButton)
                add(b, QStringLiteral("text"), b->text());
        } else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g, QStringLiteral("title"), g->title());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            add(e, QStringLiteral("placeholder"), e->placeholderText());
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                add(t, QStringLiteral("tab"), t->tabText(i));
        if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            add(s, QStringLiteral("special text"), s->specialValueText());
        if (auto *s = qobject_cast<QSpinBox *>(w))
            add(s, QStringLiteral("suffix"), s->suffix());
        if (auto *s = qobject_cast<QDoubleSpinBox *>(w))
            add(s, QStringLiteral("suffix"), s->suffix());
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            // Device lists hold the names the system gives its devices.
            if (c->objectName().contains(QLatin1String("device"), Qt::CaseInsensitive) ||
                c->objectName().contains(QLatin1String("port"), Qt::CaseInsensitive) ||
                c->objectName().contains(QLatin1String("playback"), Qt::CaseInsensitive))
                continue;
            for (int i = 0; i < c->count(); ++i)
                add(c, QStringLiteral("item"), c->itemText(i));
        }
        if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *menu : bar->actions()) {
                add(bar, QStringLiteral("menu"), menu->text());
                if (menu->menu())
                    for (QAction *a : menu->menu()->actions())
                        add(bar, QStringLiteral("action"), a->text());
            }
        }
    }
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyShownTextIsTranslatable();
    void germanSettingShowsGerman();

private:
    std::unique_ptr<MainWindow> makeWindow();
    QTemporaryDir m_home;
};

void LanguageTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useTestHome(m_home);
    AppSettings *s = AppSettings::instance();
    s->autoMode = false; // no recording, so no sound server is needed
    s->checkAtStartup = false;
    s->triggerKind = TriggerKind::Off;
}

std::unique_ptr<MainWindow> LanguageTest::makeWindow()
{
    MainWindow::Options options;
    options.trayAvailable = [] { return false; };
    return std::make_unique<MainWindow>(options);
}

void LanguageTest::everyShownTextIsTranslatable()
{
    MarkingTranslator marker;
    QVERIFY(QCoreApplication::installTranslator(&marker));

    QList<Shown> shown;
    {
        auto window = makeWindow();
        collect(window.get(), &shown);
        SettingsDialog dialog(window.get());
        collect(&dialog, &shown);
    }
    QCoreApplication::removeTranslator(&marker);

    QVERIFY(shown.size() > 150); // the walk saw the windows' controls
    QStringList untranslated;
    for (const Shown &s : std::as_const(shown)) {
        if (!s.text.contains(QLatin1String("[[")) && !isData(s.text))
            untranslated << s.where + QStringLiteral(": ") + s.text;
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

void LanguageTest::germanSettingShowsGerman()
{
    AppSettings::instance()->language = QStringLiteral("de");
    const translations::Installed installed =
        translations::install(qApp, translations::localeFor(AppSettings::instance()->language));
    QVERIFY(installed.program);

    auto window = makeWindow();
    QList<Shown> shown;
    collect(window.get(), &shown);
    SettingsDialog dialog(window.get());
    collect(&dialog, &shown);

    QStringList texts;
    for (const Shown &s : std::as_const(shown))
        texts << s.text;
    for (const char *german : {"&Einstellungen...", "&Hilfe", "Aufnahmequelle", "&Aufnahme",
                               "Aufnehmen von:", "Dateinamenvorlage:", "Einstellungen"})
        QVERIFY2(texts.contains(QString::fromUtf8(german)), german);
    for (const char *english : {"&Settings...", "Recording source", "Capture from:"})
        QVERIFY2(!texts.contains(QString::fromUtf8(english)), english);
}

QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
