#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private icecast2 server on 127.0.0.1 at a free port, with an ffmpeg source sending a
// 1 kHz sine as MP3 (128 kbit/s, 44.1 kHz) to the mount "/live". Tests kill, restart and
// freeze the server or the source by process id; only processes this fixture started are
// ever signalled. As root the server runs as the icecast2 user (it refuses to run as root).
class IcecastFixture
{
public:
    IcecastFixture();
    ~IcecastFixture();

    // Picks the port on first use; it stays the same across restarts.
    int port();
    // http://127.0.0.1:<port>/live, whether or not anything listens there.
    QString streamUrl();

    // Server and source, returning once the mount is live.
    bool start(QString *error = nullptr);
    void stop();

    bool startServer(QString *error = nullptr);
    void killServer();
    bool startSource(QString *error = nullptr);
    void killSource();
    // Server killed and started again on the same port with a new source.
    bool restart(QString *error = nullptr);
    // SIGSTOP / SIGCONT: a frozen server accepts connections but sends nothing.
    void freezeServer();
    void thawServer();

    // The source's signal as an ffmpeg lavfi graph, and the pace at which it is sent (1: real
    // time; below 1 a source whose clock runs slow), from the next startSource() on.
    void setSourceSignal(const QString &graph);
    void setSourcePace(double pace);
    // When the running source was started, in ms of QElapsedTimer's monotonic reference
    // (the capture's steady clock); 0 when none runs. Its signal's time 0 is a little later.
    qint64 sourceStartedAt() const;

    qint64 serverPid() const;
    qint64 sourcePid() const;
    bool isServerRunning() const;
    // Polls the server's status page until the mount is listed.
    bool waitForMount(int timeoutMs = 30000);
    // The server's error log, for failure messages.
    QString serverLog() const;
    QString sourceLog() const;

private:
    bool prepare(QString *error);
    QString httpGet(const QString &path, int timeoutMs) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_source;
    QString m_signal = QStringLiteral("sine=f=1000:r=44100");
    double m_pace = 1.0;
    qint64 m_sourceStartedAt = 0;
    int m_port = 0;
    bool m_frozen = false;
};
