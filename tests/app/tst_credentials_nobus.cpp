// The SMTP password where no credential store is reachable: a session bus address with nothing
// behind it.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/appsettings.h"
#include "files.h"

#include <memory>

#include <sys/stat.h>

namespace {

// Permission bits of the file, or -1 when stat fails, which cannot pass for 0600.
int fileMode(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

// With no store to turn to, each test follows the password through the settings file alone.
// passwordStaysScrambled uses the native file, as the program does; the others hand load() and
// save() an INI file of their own from newIni().
class CredentialsNoBusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void passwordStaysScrambled_data();
    void passwordStaysScrambled();
    void unreadablePasswordIsNoticed_data();
    void unreadablePasswordIsNoticed();
    void clearedPasswordLeavesNoSecret();

private:
    // Where QSettings keeps the native file on Linux: organization and application name below
    // XDG_CONFIG_HOME. The path must stay in step with the names and the folder set in
    // initTestCase().
    QString nativePath() const
    {
        return m_dir->filePath(QStringLiteral("config/Penmarrow/Corvelle.conf"));
    }
    QString newIni() { return m_dir->filePath(QStringLiteral("settings%1.ini").arg(++m_files)); }
    // A fresh name makes QSettings parse the bytes on disk rather than answer from memory. An
    // empty path means the copy failed.
    QString copyOf(const QString &path)
    {
        const QString copy = newIni();
        return QFile::copy(path, copy) ? copy : QString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_files = 0;
};

void CredentialsNoBusTest::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Before anything reaches for the bus: an address where nothing listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(m_dir->filePath(QStringLiteral("no-bus"))));
    // Set before the first QSettings is created, so that the native file lands in the temporary
    // folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    QCoreApplication::setOrganizationName(QStringLiteral("Penmarrow"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
}

void CredentialsNoBusTest::passwordStaysScrambled_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("ascii") << QStringLiteral("hunter2 = s3cr=t, #1");
    QTest::newRow("non-ascii") << QStringLiteral("Pässwörd-Ωмега-日本-\U0001F3B5");
}

// The program's own path: the native store, as at start-up and on saving.
void CredentialsNoBusTest::passwordStaysScrambled()
{
    QFETCH(QString, password);

    AppSettings written;
    written.smtpUser = QStringLiteral("logger");
    written.smtpPass = password;
    // Without an argument save() goes to the native file, the one nativePath() names.
    written.save();
    QVERIFY(!written.credentialNotice().isEmpty());

    const QByteArray bytes = readAll(nativePath());
    // The key must be there: with no store, the file is the only place left for the password.
    QVERIFY(bytes.contains("smtpPass="));
    QVERIFY(!bytes.contains(password.toUtf8()));
    QCOMPARE(fileMode(nativePath()), 0600);
    // Native files on Linux are in INI format, so a copy can be opened as one.
    QCOMPARE(
        QSettings(copyOf(nativePath()), QSettings::IniFormat).value("alerts/smtpPass").toString(),
        AppSettings::obfuscate(password));

    // An older time stamp makes QSettings read the file again, as the next start would.
    QFile file(nativePath());
    // ReadWrite leaves the content alone; WriteOnly alone would truncate the file. It has to be
    // open for setFileTime to work.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();

    AppSettings read;
    read.load();
    QCOMPARE(read.smtpPass, password);
    // The password was found in the file, yet the notice is still due because the store did not
    // answer.
    QVERIFY(!read.credentialNotice().isEmpty());
}

void CredentialsNoBusTest::unreadablePasswordIsNoticed_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("notice");

    // With a user name a password is expected, and it may be in the store that is not there.
    QTest::newRow("user set") << QStringLiteral("logger") << true;
    QTest::newRow("no user") << QString() << false;
}

// In both rows the file has no password and the store cannot be asked. Only the user name decides
// whether that is worth a notice: "logger" gives one, an empty name does not.
void CredentialsNoBusTest::unreadablePasswordIsNoticed()
{
    QFETCH(QString, user);
    QFETCH(bool, notice);

    const QString path = newIni();
    QSettings store(path, QSettings::IniFormat);
    store.setValue(QStringLiteral("alerts/smtpUser"), user);

    AppSettings s;
    s.smtpPass = QStringLiteral("stale");
    // Loading through the same QSettings object sees the user name even before it reaches the
    // disk.
    s.load(store);
    QVERIFY(s.smtpPass.isEmpty());
    QCOMPARE(!s.credentialNotice().isEmpty(), notice);

    // Nothing typed over it: nothing is written in its place.
    s.save(store);
    // The key itself must be absent, a stricter demand than the empty value that
    // clearedPasswordLeavesNoSecret accepts.
    QVERIFY(!QSettings(copyOf(path), QSettings::IniFormat).contains("alerts/smtpPass"));
}

void CredentialsNoBusTest::clearedPasswordLeavesNoSecret()
{
    const QString path = newIni();
    QSettings store(path, QSettings::IniFormat);
    store.setValue(QStringLiteral("alerts/smtpPass"),
                   AppSettings::obfuscate(QStringLiteral("going away")));

    AppSettings s;
    s.load(store);
    // Proves that the scrambled value was read, so the clearing that follows removes something
    // real.
    QCOMPARE(s.smtpPass, QStringLiteral("going away"));
    s.smtpPass.clear();
    s.save(store);
    // Unlike a password that could not be read, a cleared one leaves nothing to warn about.
    QCOMPARE(s.credentialNotice(), QString());
    // A missing key also reads as an empty string, so either an absent or an empty entry passes.
    QVERIFY(QSettings(copyOf(path), QSettings::IniFormat)
                .value("alerts/smtpPass")
                .toString()
                .isEmpty());

    // A second object on a new copy stands for the next start: the old password must not come
    // back.
    AppSettings read;
    QSettings again(copyOf(path), QSettings::IniFormat);
    read.load(again);
    QVERIFY(read.smtpPass.isEmpty());
}

QTEST_GUILESS_MAIN(CredentialsNoBusTest)
#include "tst_credentials_nobus.moc"
