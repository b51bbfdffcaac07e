#pragma once

#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private JACK server (dummy driver, no real time) for one test process, under a name of its
// own. start() points this process at it (JACK_DEFAULT_SERVER, and no client may start a server
// of its own), so call it before any MIDI or JACK use. Only the server this fixture started is
// ever stopped, by its process id.
//
// Test processes using this fixture take turns (a lock file in the temporary folder): JACK names
// a client's socket after the client and the user, not the server, so equally named clients of
// two servers at once break each other's connections.
class JackFixture
{
public:
    JackFixture();
    ~JackFixture();

    bool start(QString *error = nullptr);
    void stop();
    bool isRunning() const;
    // What the server has printed so far, for a failing test to show.
    QString log() const;

    QString serverName() const { return m_name; }

private:
    bool answers() const;

    std::unique_ptr<QLockFile> m_turn;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    QString m_name;
};
