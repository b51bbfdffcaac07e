#pragma once

#include <QString>

// A self-signed certificate for "localhost" and 127.0.0.1 with its unencrypted key, made by
// openssl as PEM files in a folder the caller owns (and removes). For the TLS peers the tests
// start. A value; blocking calls, use from the test's main thread.
class TestCertificate
{
public:
    // Writes cert.pem and key.pem into folder (some 15 ms with its EC key). False, with the
    // reason in error, when openssl is missing or fails.
    bool create(const QString &folder, QString *error = nullptr);

    // Empty before a successful create().
    QString certificatePath() const { return m_certificate; }
    QString keyPath() const { return m_key; }

    // Adds the certificate to the process's default TLS configuration, which sockets created
    // afterwards use. Stays for the life of the process.
    bool trust() const;

private:
    QString m_certificate;
    QString m_key;
};
