#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A private credential store for one test process: its own D-Bus session bus (no service
// activation, so nothing starts behind the fixture's back) and a Secret Service
// (gnome-keyring-daemon, secrets component only) with an unlocked login collection, both kept
// under a temporary HOME. start() points DBUS_SESSION_BUS_ADDRESS of the test process at the
// bus: call it in initTestCase, before anything uses the credential store. Only the processes
// this fixture started are ever stopped, by their process objects. Blocking calls; use from the
// test's main thread.
//
//     KeyringFixture keyring;
//     QVERIFY2(keyring.start(&error), qPrintable(error));
//     ... code under test stores a secret ...
//     QCOMPARE(keyring.lookup({"server", "Corvelle", "user", "alerts/smtpPass"}).value_or(""),
//              "secret");
class KeyringFixture
{
public:
    KeyringFixture();
    ~KeyringFixture();

    bool start(QString *error = nullptr);
    // Ends the keyring and the bus and restores the test process's bus address.
    void stop();
    bool isRunning() const;

    QString busAddress() const { return m_address; }

    // secret-tool against the fixture's store; attributes are name, value, name, value...
    // lookup gives nothing when no secret matches.
    std::optional<QString> lookup(const QStringList &attributes) const;
    bool store(const QStringList &attributes, const QString &secret) const;
    bool clear(const QStringList &attributes) const;

    // Stops and resumes the Secret Service process: a store that does not answer.
    bool freeze();
    bool thaw();

private:
    QProcessEnvironment toolEnvironment() const;
    bool defaultCollectionReady() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    QString m_address;
    QByteArray m_previousAddress;
    bool m_hadAddress = false;
    bool m_frozen = false;
};
