#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private PulseAudio server for one test process: a null sink "ci_sink" (its monitor
// "ci_sink.monitor" is the loopback of what is played) and a remap source "ci_mic" on that
// monitor, which the toolkit lists as an input device. start() points this process's
// environment at the server, so call it before any audio API is used; several fixtures can
// run side by side when all but one reach only their children and address(). Only the server
// this fixture started is ever stopped. Not thread-safe: one thread uses a fixture.
class PulseFixture
{
public:
    enum Reach {
        ThisProcess,  // the environment of this process and its children
        ChildrenOnly, // children (environment()) and whoever is given address()
    };

    PulseFixture();
    ~PulseFixture();

    bool start(QString *error = nullptr, Reach reach = ThisProcess);
    void stop();
    bool isRunning() const;

    // "unix:/path" of the server's socket, the same across kill() and revive().
    QByteArray address() const;
    // The server dies at once (killed by its process id), as in a crash: its clients see the
    // connection drop. Its socket folder stays for revive().
    void kill();
    // Starts the server again on the same socket, with the modules of start() only.
    bool revive(QString *error = nullptr);

    // Unloads the remap source "ci_mic", as a device that is unplugged; replugMic() loads it
    // again as it was.
    bool unplugMic();
    bool replugMic();
    // Loads a further null sink; returns its module index (for unloadModule), or an empty
    // string on failure.
    QString addSink(const QString &name, const QString &description);
    bool unloadModule(const QString &index);

    static QString sinkName() { return QStringLiteral("ci_sink"); }
    static QString sinkDescription() { return QStringLiteral("CI_Null_Output"); }
    static QString sourceName() { return QStringLiteral("ci_mic"); }
    static QString sourceDescription() { return QStringLiteral("CI_Virtual_Mic"); }

    // Environment for child processes (paplay, parec, ffmpeg -f pulse) that must reach the server.
    QProcessEnvironment environment() const;

    // Plays a WAV file into the sink; the caller owns the process. A longer latency makes an
    // underrun (silence in the middle of the signal) unlikely on a loaded machine.
    std::unique_ptr<QProcess> play(const QString &wavFile, const QString &sink = sinkName(),
                                   int latencyMs = 20) const;
    // Runs pactl with the arguments; returns its standard output, or a null string on failure.
    QString pactl(const QStringList &args) const;

private:
    // Starts the daemon in m_dir and waits until it answers.
    bool launch(QString *error);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    Reach m_reach = ThisProcess;
};
