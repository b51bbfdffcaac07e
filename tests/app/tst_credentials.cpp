// The SMTP password against a real Secret Service on a private session bus.
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/appsettings.h"
#include "app/credentialstore.h"
#include "files.h"
#include "keyringfixture.h"

#include <memory>

#include <sys/stat.h>

namespace {

// How the Secret Service files the entry for service "Corvelle", key "alerts/smtpPass".
const QStringList kEntry = {QStringLiteral("server"), QStringLiteral("Corvelle"),
                            QStringLiteral("user"), QStringLiteral("alerts/smtpPass")};
// The whole entry as the store writes a text secret, so that a planted one is replaced, not
// joined by a second.
const QStringList kTextEntry =
    QStringList{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")} + kEntry +
    QStringList{QStringLiteral("type"), QStringLiteral("plaintext")};

// Returns the permission bits with setuid, setgid and sticky (mask 07777), or -1 when stat fails.
// No mode equals -1, so a missing file fails the 0600 comparisons instead of passing them.
int fileMode(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

// Each test plants a password in the keyring or in an INI file, lets AppSettings load or save,
// then looks at both ends: the keyring through m_keyring and the raw bytes on disk through
// readAll. One keyring serves the whole program, so init() empties the entry between rows. The
// silent-store tests freeze it and must thaw it again before any lookup, their own or the next
// init().
class CredentialsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void saveMovesPasswordToStore_data();
    void saveMovesPasswordToStore();
    void loadReadsStore();
    void scrambledPasswordMigrates_data();
    void scrambledPasswordMigrates();
    void emptyPasswordRemovesCredential();
    void silentStoreKeepsUnreadPassword();
    void silentStoreKeepsPasswordScrambled();

private:
    // A new file per call: QSettings serves a file it has parsed before from memory.
    QString newIni() { return m_dir->filePath(QStringLiteral("settings%1.ini").arg(++m_files)); }
    // Gives the file a name QSettings has not seen, so a read through the copy shows what is on
    // disk. QFile::copy does not overwrite, hence the fresh name from newIni(); a failed copy
    // gives an empty path.
    QString copyOf(const QString &path)
    {
        const QString copy = newIni();
        return QFile::copy(path, copy) ? copy : QString();
    }

    KeyringFixture m_keyring;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Incremented before use, so the first file is settings1.ini, and no name comes back within a
    // run.
    int m_files = 0;
};

// The folders are redirected before the keyring starts and before the first AppSettings exists, so
// that the user's own configuration and data folders stay out of the test.
void CredentialsTest::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
    QString error;
    QVERIFY2(m_keyring.start(&error), qPrintable(error));
}

// Qt Test calls this before each data row. The lookup after clearing proves that the row starts
// without an entry, so a password found later was put there by the row itself.
void CredentialsTest::init()
{
    QVERIFY(m_keyring.isRunning());
    QVERIFY(m_keyring.clear(kEntry));
    QVERIFY(!m_keyring.lookup(kEntry));
}

void CredentialsTest::cleanupTestCase()
{
    m_keyring.stop();
}

void CredentialsTest::saveMovesPasswordToStore_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("ascii") << QStringLiteral("hunter2 = s3cr=t, #1");
    QTest::newRow("non-ascii") << QStringLiteral("Pässwörd-Ωмега-日本-\U0001F3B5");
}

void CredentialsTest::saveMovesPasswordToStore()
{
    QFETCH(QString, password);

    const QString path = newIni();
    {
        // The inner block destroys the QSettings before the file is inspected; its destructor
        // writes out whatever is still pending.
        AppSettings s;
        s.smtpHost = QStringLiteral("mail.example.org");
        s.smtpUser = QStringLiteral("logger");
        s.smtpPass = password;
        QSettings store(path, QSettings::IniFormat);
        s.save(store);
        // An empty notice means the store took the password. The frozen-keyring tests expect text
        // here.
        QCOMPARE(s.credentialNotice(), QString());
    }
    // value_or turns a missing entry into an empty string, which differs from both rows' passwords
    // and so fails.
    QCOMPARE(m_keyring.lookup(kEntry).value_or(QString()), password);

    const QByteArray bytes = readAll(path);
    // Shows that the file was really written; the three absence checks below would also pass on an
    // empty file.
    QVERIFY(bytes.contains("smtpUser=logger"));
    QVERIFY(!bytes.contains("smtpPass"));
    QVERIFY(!bytes.contains(password.toUtf8()));
    // The scrambled form must be gone too, not just the clear text.
    QVERIFY(!bytes.contains(AppSettings::obfuscate(password).toLatin1()));
    QCOMPARE(fileMode(path), 0600);

    // The file holds no password by now, so a matching one can only have come from the store.
    AppSettings read;
    QSettings store(copyOf(path), QSettings::IniFormat);
    read.load(store);
    QCOMPARE(read.smtpPass, password);
    QCOMPARE(read.credentialNotice(), QString());
}

void CredentialsTest::loadReadsStore()
{
    QVERIFY(m_keyring.store(kTextEntry, QStringLiteral("planted by hand")));
    const QString path = newIni();
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("alerts/smtpUser"), QStringLiteral("logger"));
    }

    AppSettings s;
    // A value already in the object must be replaced by load(), not kept.
    s.smtpPass = QStringLiteral("stale");
    QSettings store(path, QSettings::IniFormat);
    s.load(store);
    QCOMPARE(s.smtpPass, QStringLiteral("planted by hand"));
    QCOMPARE(s.credentialNotice(), QString());
}

void CredentialsTest::scrambledPasswordMigrates_data()
{
    QTest::addColumn<bool>("staleInStore");

    QTest::newRow("store empty") << false;
    // Left there by a save that could not reach the store; the file's is the newer one.
    QTest::newRow("store holds an older one") << true;
}

void CredentialsTest::scrambledPasswordMigrates()
{
    QFETCH(bool, staleInStore);

    if (staleInStore)
        QVERIFY(m_keyring.store(kTextEntry, QStringLiteral("older")));
    const QString path = newIni();
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("alerts/smtpPass"),
                      AppSettings::obfuscate(QStringLiteral("from the file")));
    }

    // With both places filled, "from the file" must win over "older" in the store.
    AppSettings s;
    QSettings store(path, QSettings::IniFormat);
    s.load(store);
    QCOMPARE(s.smtpPass, QStringLiteral("from the file"));
    QCOMPARE(s.credentialNotice(), QString());
    // Loading alone moves nothing.
    QCOMPARE(m_keyring.lookup(kEntry).has_value(), staleInStore);
    // The file keeps its copy until a save has handed the password over; otherwise a load without
    // a save could lose it.
    QVERIFY(readAll(path).contains("smtpPass"));

    s.save(store);
    QCOMPARE(m_keyring.lookup(kEntry).value_or(QString()), QStringLiteral("from the file"));
    // The QSettings is still open here, so save() itself must have brought the file on disk up to
    // date.
    QVERIFY(!readAll(path).contains("smtpPass"));
    QCOMPARE(s.credentialNotice(), QString());
}

void CredentialsTest::emptyPasswordRemovesCredential()
{
    QVERIFY(m_keyring.store(kTextEntry, QStringLiteral("to be removed")));
    const QString path = newIni();
    AppSettings s;
    {
        QSettings store(path, QSettings::IniFormat);
        s.load(store);
        QCOMPARE(s.smtpPass, QStringLiteral("to be removed"));
        // Emptied after a load that did read the password, so the save removes the entry. In
        // silentStoreKeepsUnreadPassword the password is empty because it could not be read, and
        // the entry must survive.
        s.smtpPass.clear();
        s.save(store);
    }
    QVERIFY(!m_keyring.lookup(kEntry));
    QVERIFY(!readAll(path).contains("smtpPass"));

    AppSettings read;
    read.smtpPass = QStringLiteral("stale");
    QSettings store(copyOf(path), QSettings::IniFormat);
    read.load(store);
    QVERIFY(read.smtpPass.isEmpty());
}

// A Secret Service that does not answer counts as unreachable: a password it holds but could
// not give is not wiped by the next save.
void CredentialsTest::silentStoreKeepsUnreadPassword()
{
    QVERIFY(m_keyring.store(kTextEntry, QStringLiteral("held while silent")));
    const QString path = newIni();
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("alerts/smtpUser"), QStringLiteral("logger"));
    }

    // Frozen only after planting, since the keyring has to answer for the entry to be stored.
    QVERIFY(m_keyring.freeze());
    {
        AppSettings s(CredentialStore::createSystem(QStringLiteral("Corvelle"), 500));
        QSettings store(path, QSettings::IniFormat);
        s.load(store);
        QVERIFY(s.smtpPass.isEmpty());
        QVERIFY(!s.credentialNotice().isEmpty());
        // The password is empty at this point, which looks the same as one the user cleared; the
        // save must tell the two apart by the failed read.
        s.save(store);
    }
    // The lookup below needs a service that answers.
    QVERIFY(m_keyring.thaw());
    QVERIFY(!readAll(path).contains("smtpPass"));
    QCOMPARE(m_keyring.lookup(kEntry).value_or(QString()), QStringLiteral("held while silent"));
}

void CredentialsTest::silentStoreKeepsPasswordScrambled()
{
    const QString path = newIni();
    QVERIFY(m_keyring.freeze());
    {
        AppSettings s(CredentialStore::createSystem(QStringLiteral("Corvelle"), 500));
        s.smtpUser = QStringLiteral("logger");
        s.smtpPass = QStringLiteral("typed while silent");
        QSettings store(path, QSettings::IniFormat);
        s.save(store);
        QVERIFY(!s.credentialNotice().isEmpty());
    }
    QVERIFY(m_keyring.thaw());

    const QByteArray bytes = readAll(path);
    QVERIFY(!bytes.contains("typed while silent"));
    // Read back through QSettings so that INI escaping is undone before the comparison.
    QCOMPARE(QSettings(copyOf(path), QSettings::IniFormat).value("alerts/smtpPass").toString(),
             AppSettings::obfuscate(QStringLiteral("typed while silent")));
    // The scrambled password is in the file this time, so owner-only access matters most here.
    QCOMPARE(fileMode(path), 0600);

    // Answering again: the password moves into the store at the next save.
    AppSettings s;
    QSettings store(path, QSettings::IniFormat);
    s.load(store);
    QCOMPARE(s.smtpPass, QStringLiteral("typed while silent"));
    s.save(store);
    QCOMPARE(m_keyring.lookup(kEntry).value_or(QString()), QStringLiteral("typed while silent"));
    QVERIFY(!readAll(path).contains("smtpPass"));
}

QTEST_GUILESS_MAIN(CredentialsTest)
#include "tst_credentials.moc"
