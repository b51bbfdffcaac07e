#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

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
    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check; ignored entirely while one is in progress.
    void check(bool silent);
    bool isChecking() const { return m_reply != nullptr; }

    // The address asked: updates/url trimmed, or the built-in one when that is empty.
    static QString serviceUrl();
    // "linux" or "windows".
    static QString platformToken();
    // -1 when a is older than b, 0 when equal, 1 when newer.
    static int compareVersions(const QString &a, const QString &b);
    // Reads the service's document; false when it is not a JSON object.
    static bool parseDocument(const QByteArray &body, UpdateInfo *info);

signals:
    void updateAvailable(const UpdateInfo &info, bool silent);
    void upToDate(bool silent);
    void noInformation(bool silent);
    void checkFailed(const QString &reason, bool silent);

private slots:
    void onFinished();

private:
    QNetworkAccessManager *m_network = nullptr; // child
    QNetworkReply *m_reply = nullptr;           // in progress, or null
    bool m_silent = true;
};

Q_DECLARE_METATYPE(UpdateInfo)
