#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include <QTimer>

#include "archive/archiveverifier.h"
#include "archive/clipexporter.h"

#include "core/clock.h"
#include "web/dayindex.h"
#include "web/requestguard.h"
#include "web/signinlimiter.h"
#include "web/websessions.h"

class LevelStream;
class QTemporaryDir;
class QHttpServerRequest;
class QHttpServerResponder;
class Station;
class WebHttpServer;
struct WebReply;

// The web interface over a station: status and control, the archive's days, timelines and files,
// a check of the archive and clips cut from it, the live levels and the sign-in, served over
// HTTP or HTTPS as the station's settings say (web/...).
// Without a password it listens on 127.0.0.1 only and serves nothing but the sign-in page.
// GUI thread only. The station is not owned and outlives this object; the server, its
// connections, the sessions, the check and the exports (their runners and their folder, removed
// an hour after each export and with this object) are owned here.
class WebInterface : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the programs use the defaults.
    struct Options
    {
        // "Now" for sessions, the sign-in limiter and the archive's today; default: the
        // station's clock.
        Clock clock;
        WebSessions::Options sessions;
        SignInLimiter::Options signIn;
        RequestGuard::Limits limits;
        int levelIntervalMs = 100;
        int logLines = 200;
        // Shown as "station" in the status; default: the application's name.
        QString stationName;
        // Where clips are written, one folder each; empty: a temporary folder of its own.
        QString exportFolder;
        // How long a clip can be fetched after it was asked for.
        qint64 exportLifetimeMs = 60 * 60 * 1000;
        ClipExportOptions exportOptions;
    };

    explicit WebInterface(Station &station, QObject *parent = nullptr);
    WebInterface(Station &station, Options options, QObject *parent = nullptr);
    ~WebInterface() override;

    // Starts, restarts or stops listening as the station's web settings say; leaves a server
    // whose address, port and certificate are unchanged running. False with errorString() when
    // it cannot listen (then it does not).
    bool apply();
    void stop();
    bool isListening() const;
    // The bound port (web/port 0 picks a free one), 0 when not listening.
    quint16 serverPort() const;
    QString errorString() const { return m_error; }
    // Where it is reached, e.g. http://127.0.0.1:8470/; empty when not listening.
    QUrl url() const;

    // The station's last log lines, formatted, oldest first.
    QStringList logLines() const;
    int levelFollowers() const;
    const DayIndex &dayIndex() const { return m_days; }

private:
    struct Listening
    {
        QHostAddress address;
        quint16 port = 0;
        QString certificate;
        QString key;
        bool operator==(const Listening &o) const
        {
            return address == o.address && port == o.port && certificate == o.certificate &&
                   key == o.key;
        }
    };
    struct Auth;
    struct Export
    {
        QString id;
        QString folder; // its own, inside the export folder
        QDateTime created;
        std::unique_ptr<ClipExportRunner> runner;
        double fraction = 0;
        bool done = false;
        ClipExportResult result;
    };

    QDateTime now() const;
    void log(const QString &text);
    void fail(const QString &text);
    void remember(const QString &line);
    void rebuildDays();

    void handle(const QHttpServerRequest &request, QHttpServerResponder &responder);
    WebReply route(const QHttpServerRequest &request, QHttpServerResponder &responder,
                   bool *answered);
    Auth authenticate(const QHttpServerRequest &request);
    bool basicPasswordMatches(const QByteArray &password);

    WebReply login(const QHttpServerRequest &request);
    WebReply logout(const QHttpServerRequest &request, const Auth &auth);
    WebReply session(const Auth &auth) const;
    WebReply status() const;
    WebReply logJson() const;
    WebReply days() const;
    WebReply day(const QString &date) const;
    WebReply recordAt(const QHttpServerRequest &request) const;
    WebReply recording(bool start);
    WebReply autoMode(const QHttpServerRequest &request);
    WebReply page(const QString &name) const;
    WebReply staticFile(const QString &name) const;
    WebReply texts() const;
    WebReply timeline(const QString &date) const;
    WebReply startVerify();
    WebReply verifyJson() const;
    WebReply startExport(const QHttpServerRequest &request);
    WebReply exportJson(const QString &id);
    WebReply exportFile(const QHttpServerRequest &request, QHttpServerResponder &responder,
                        const QString &id, const QString &which, bool *answered);
    // Removes the exports older than their lifetime, with their files.
    void sweepExports();
    QString exportRoot();
    // Streams a file (a range of it when asked) in chunks; *answered as for audio().
    WebReply sendFile(const QHttpServerRequest &request, QHttpServerResponder &responder,
                      const QString &path, const QString &fileName, const QByteArray &mime,
                      bool *answered);
    // Answers itself (the file is streamed); the reply is sent only when *answered is false.
    WebReply audio(const QHttpServerRequest &request, QHttpServerResponder &responder,
                   const QString &id, bool *answered);

    Station &m_station;
    Options m_options;
    std::unique_ptr<WebHttpServer> m_server;
    std::unique_ptr<LevelStream> m_levels;
    Listening m_listening;
    bool m_tls = false;
    QString m_error;
    WebSessions m_sessions;
    SignInLimiter m_limiter;
    DayIndex m_days;
    // What m_days indexes: the catalogue, and the file being written until it is catalogued.
    QList<RecordInfo> m_dayRecords;
    std::deque<QString> m_log;
    // Digests of Basic passwords found right, valid under this stored hash: PBKDF2 once, not
    // on every request.
    QString m_basicHash;
    QList<QByteArray> m_basicGood;
    std::unique_ptr<ArchiveVerifyRunner> m_verifier;
    VerifyProgress m_verifyProgress;
    std::optional<VerifyReport> m_verifyReport;
    QDateTime m_verifyFinished;
    std::unique_ptr<QTemporaryDir> m_exportTemp;
    std::map<QString, std::unique_ptr<Export>> m_exports;
    QTimer m_exportSweep;
    bool m_warnedPlain = false;
    bool m_warnedNoPassword = false;
    // Lamps for the status.
    bool m_silence = false;
    bool m_trigger = false;
    QDateTime m_lastOverload;
    double m_left = -120.0;
    double m_right = -120.0;
};
