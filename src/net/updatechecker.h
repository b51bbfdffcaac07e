#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// One published release, as the update service describes it.
struct UpdateInfo
{
    QString latestVersion;
    QString downloadUrl;
    QString notes;
    QString notesUrl;
    QString releaseDate;
    QString minSupportedVersion;
    bool critical = false;
};

// Asks the update service whether a newer version exists. Each check() ends in exactly one
// of the four outcome signals, later, carrying the check's silent flag. GUI thread only;
// nothing blocks.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    // Test seam; the program uses the defaults.
    struct Options
    {
        int timeoutMs = 15000; // a transfer without progress for this long fails
    };

    // What one finished answer means.
    struct Outcome
    {
        enum Kind { UpdateAvailable, UpToDate, NoInformation, CheckFailed };
        Kind kind = CheckFailed;
        UpdateInfo info; // UpdateAvailable
        QString reason;  // CheckFailed, translated or the network layer's text
    };

    // configuredUrl is the address the operator set (updates/url); empty for the built-in one.
    explicit UpdateChecker(const QString &configuredUrl = QString(), QObject *parent = nullptr);
    UpdateChecker(const QString &configuredUrl, const Options &options, QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check; ignored entirely while one is in progress.
    void check(bool silent);
    bool isChecking() const { return m_reply != nullptr; }

    // Applies from the next check; one in progress goes on with the old address.
    void setConfiguredUrl(const QString &configuredUrl);
    QString configuredUrl() const { return m_configuredUrl; }
    // The address asked: the configured one trimmed, or the built-in one when that is empty.
    QString serviceUrl() const { return serviceUrl(m_configuredUrl); }
    static QString serviceUrl(const QString &configuredUrl);
    // "linux" or "windows".
    static QString platformToken();
    // -1 when a is older than b, 0 when equal, 1 when newer.
    static int compareVersions(const QString &a, const QString &b);
    // Reads the service's document; false when it is not a JSON object. Takes any bytes;
    // info may be null.
    static bool parseDocument(const QByteArray &body, UpdateInfo *info);
    // The answer handling without I/O. httpStatus is 0 for an answer without one.
    static Outcome evaluate(int httpStatus, QNetworkReply::NetworkError error,
                            const QString &errorText, const QByteArray &body,
                            const QString &currentVersion);

signals:
    void updateAvailable(const UpdateInfo &info, bool silent);
    void upToDate(bool silent);
    void noInformation(bool silent);
    void checkFailed(const QString &reason, bool silent);

private slots:
    void onFinished();

private:
    void emitOutcome(const Outcome &outcome, bool silent);

    Options m_options;
    QString m_configuredUrl;
    QNetworkAccessManager *m_network = nullptr; // child
    QNetworkReply *m_reply = nullptr;           // in progress, or null
    bool m_silent = true;
    bool m_oversized = false; // the reply in progress was cut off for its size
};

Q_DECLARE_METATYPE(UpdateInfo)
