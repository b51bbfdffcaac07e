/*
 * Makes a self-signed certificate with the openssl tool and can add it to the process's trusted
 * authorities. create() writes the certificate and key as PEM files into the caller's folder and
 * remembers the paths; trust() later reads the certificate back from there, so it has to run while
 * that folder exists.
 */
#include "testcertificate.h"

#include <QDir>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

bool TestCertificate::create(const QString &folder, QString *error)
{
    // Cleared first and set only after success, so a failed create() does not leave the paths of
    // an earlier one.
    m_certificate.clear();
    m_key.clear();
    const QString certificate = QDir(folder).filePath(QStringLiteral("cert.pem"));
    const QString key = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // An EC key: an RSA one takes openssl a noticeable part of a second to make.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                   QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // Also false when openssl cannot be started; errorString() then tells why, while the merged
    // output explains a failure of the tool itself.
    if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl failed: ") + openssl.errorString() + QLatin1Char(' ') +
                     QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    m_certificate = certificate;
    m_key = key;
    return true;
}

bool TestCertificate::trust() const
{
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(m_certificate);
    if (certs.isEmpty())
        return false;
    // The default configuration is returned by value, so the changed copy has to be set again. The
    // certificate is added to the authorities already there, and being self-signed it serves as
    // its own root.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(certs);
    QSslConfiguration::setDefaultConfiguration(config);
    return true;
}
