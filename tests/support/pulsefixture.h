#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private PulseAudio server for one test process: a null sink "ci_sink" (its monitor
// "ci_sink.monitor" is the loopback of what is played) and a remap source "ci_mic" on that
// monitor, which the toolkit lists as an input device. start() points this process's
// environment at the server, so call it before any audio API is used. Only the server this
// fixture started is ever stopped.
class PulseFixture
{
public:
    PulseFixture();
    ~PulseFixture();

    bool start(QString *error = nullptr);
    void stop();
    bool isRunning() const;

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
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
};
