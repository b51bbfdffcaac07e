// Every text of the program ships translated: each catalogue holds every text the sources
// mark for translation, finished, with the placeholders, accelerators and plural forms of
// its source.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One message element of a .ts file. Context and source together form the key by which complete()
// compares a catalogue with the sources.
struct Message
{
    QString context;
    QString source;
    bool numerus = false;
    // True only when the translation element has no type attribute, so any type at all, such as
    // "unfinished", makes it false.
    bool finished = false;
    QStringList translations; // one, or the plural forms
};

// Writes to *error only on failure, so callers pass an empty string. After an XML error it still
// returns the messages read up to that point, which is why callers must check the error before
// using the list.
QList<Message> readCatalogue(const QString &path, QString *error)
{
    QList<Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    bool inTranslation = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                // readElementText() also consumes the end tag. The name then holds for every
                // message that follows until the next name element.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // A fresh Message drops the translations of the previous one; without this they
                // would pile up from message to message.
                m = Message{context,
                            {},
                            xml.attributes().value("numerus") == QLatin1String("yes"),
                            false,
                            {}};
            } else if (name == QLatin1String("source")) {
                m.source = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                const auto type = xml.attributes().value("type");
                m.finished = type.isEmpty();
                // A plural translation holds numerusform children, on which readElementText()
                // would raise an error by default. They are gathered one by one instead, and the
                // message is added at the closing translation tag.
                if (m.numerus) {
                    inTranslation = true;
                } else {
                    m.translations << xml.readElementText();
                    out << m;
                }
            } else if (name == QLatin1String("numerusform") && inTranslation) {
                m.translations << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("translation") &&
                   inTranslation) {
            inTranslation = false;
            out << m;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

// %1..%99 and %n, each once however often it occurs.
QSet<QString> placeholders(const QString &text)
{
    // The digits match greedily, so "%12" is one placeholder and not "%1" followed by a 2. "%2 of
    // %1, %2" gives the set {%1, %2}, which lets a translation reorder or repeat them.
    static const QRegularExpression kPlaceholder(QStringLiteral("%(\\d+|n)"));
    QSet<QString> found;
    for (const auto &m : kPlaceholder.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// An accelerator: '&' before anything but another '&' or a space.
bool hasAccelerator(const QString &text)
{
    // Stops one short of the end because each '&' is judged by the character after it, so a
    // trailing '&' never counts.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            // Steps over both halves of the pair. In "R&&D" the second '&' would otherwise be
            // taken with the D and count as an accelerator.
            ++i;
            continue;
        }
        if (!text.at(i + 1).isSpace())
            return true;
    }
    return false;
}

const QStringList kLanguages{"de", "en", "es", "fr", "ru"};

// Plural forms as Qt counts them for each language.
int pluralForms(const QString &language)
{
    // Russian has separate forms for 1, 2 and 5, for example. A language added to kLanguages with
    // a count other than 2 needs its own case here.
    return language == QLatin1String("ru") ? 3 : 2;
}

QString cataloguePath(const QString &language)
{
    return QStringLiteral(CORVELLE_SOURCE_DIR "/resources/i18n/corvelle_%1.ts").arg(language);
}

} // namespace

class CataloguesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void complete_data();
    void complete();
    void finishedAndFaithful_data();
    void finishedAndFaithful();

private:
    // What the sources mark for translation today: context and source text.
    QSet<QPair<QString, QString>> m_wanted;
};

void CataloguesTest::initTestCase()
{
    // The output file does not exist yet, so lupdate builds it from the sources alone, with no
    // entries left over from earlier runs.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("corvelle_xx.ts"));
    QProcess lupdate;
    // Puts standard error into readAll(), so the failure message below shows what lupdate
    // complained about.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(CORVELLE_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(CORVELLE_SOURCE_DIR "/src"), QStringLiteral("-ts"), fresh});
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());
    QString error;
    const QList<Message> messages = readCatalogue(fresh, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With few or no texts found, complete() would have next to nothing to look for and would pass
    // without proving anything.
    QVERIFY(messages.size() > 100);
    for (const Message &m : messages)
        m_wanted.insert({m.context, m.source});
}

void CataloguesTest::complete_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

// A text added to the sources and not to a catalogue would ship untranslated.
void CataloguesTest::complete()
{
    // Checks one direction only: an entry that the catalogue has and the sources no longer mark is
    // not reported here.
    QFETCH(QString, language);
    QString error;
    const QList<Message> messages = readCatalogue(cataloguePath(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QSet<QPair<QString, QString>> present;
    for (const Message &m : messages)
        present.insert({m.context, m.source});
    QStringList missing;
    // as_const keeps the loop from detaching the shared set and copying it.
    for (const auto &key : std::as_const(m_wanted)) {
        if (!present.contains(key))
            missing << key.first + QStringLiteral(": ") + key.second;
    }
    // A QSet has no fixed order; sorting keeps the report the same from run to run and groups it
    // by context.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the catalogue:\n") +
                                           missing.join(QLatin1Char('\n'))));
}

void CataloguesTest::finishedAndFaithful_data()
{
    complete_data();
}

void CataloguesTest::finishedAndFaithful()
{
    QFETCH(QString, language);
    QString error;
    const QList<Message> messages = readCatalogue(cataloguePath(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A catalogue with no messages would yield no faults and pass.
    QVERIFY(!messages.isEmpty());
    QStringList faults;
    for (const Message &m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        // Reported once and skipped, since the text of an unfinished entry may be missing and
        // would only add further faults.
        if (!m.finished) {
            faults << QStringLiteral("unfinished: ") + where;
            continue;
        }
        // A numerus message in "ru" with two translations gives "2 forms instead of 3: " and its
        // text.
        const int forms = m.numerus ? pluralForms(language) : 1;
        if (m.translations.size() != forms) {
            // The text is appended after both arg() calls, because it may hold %1 or %2 of its
            // own, which arg() would replace.
            faults << QStringLiteral("%1 forms instead of %2: ")
                              .arg(m.translations.size())
                              .arg(forms) +
                          where;
            continue;
        }
        // Every plural form is compared with the source by itself, so a singular form must carry
        // %n too if the source has it. Each form reports at most its first fault.
        for (const QString &t : m.translations) {
            if (t.trimmed().isEmpty() && !m.source.trimmed().isEmpty()) {
                faults << QStringLiteral("empty: ") + where;
            } else if (placeholders(t) != placeholders(m.source)) {
                faults << QStringLiteral("placeholders differ: ") + where + QStringLiteral(" -> ") +
                              t;
            } else if (hasAccelerator(t) != hasAccelerator(m.source)) {
                faults << QStringLiteral("accelerator differs: ") + where + QStringLiteral(" -> ") +
                              t;
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(CataloguesTest)
#include "tst_catalogues.moc"
