#pragma once

#include <QObject>
#include <QString>

// The operating system's requests to end the program, turned into a Qt signal on the GUI
// thread so that the program can end in order: SIGTERM, SIGINT and SIGHUP on POSIX systems;
// the console's Ctrl+C, Ctrl+Break, close, logoff and shutdown events on Windows.
//
// The platform's handler does no more than note the request (POSIX: one byte into a socket
// pair, read back by a socket notifier), so the program's state is touched on the GUI thread
// only. Requests while the first is still being acted on are reported too and change nothing
// by themselves; the kHardEndAt-th request ends the process at once, as the system would have,
// for a stop that hangs.
//
// A program that reloads its settings on SIGHUP (the service) asks for it at install(): SIGHUP
// is then reported as reloadRequested() and never counts towards ending the process.
//
// One instance per process, created, used and destroyed on the GUI thread. Signals that were
// ignored when the program started (nohup, a background job) stay ignored. A Windows program
// without a console hears of the session's end from the toolkit instead (see MainWindow).
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHardEndAt = 3;

    // What SIGHUP is on POSIX systems (Windows has none).
    enum class HangUp { Ends, Reloads };

    explicit ShutdownSignals(QObject *parent = nullptr);
    // Gives the requests back to the system's handling.
    ~ShutdownSignals() override;

    // Starts listening. False with the reason when the system refused: the requests then end
    // the program at once, as before.
    bool install(QString *error = nullptr, HangUp hangUp = HangUp::Ends);

signals:
    // `cause` is the system's name of the request, e.g. "SIGTERM" or "CTRL_CLOSE_EVENT".
    void requested(const QString &cause);
    // SIGHUP, when installed with HangUp::Reloads; one per signal received.
    void reloadRequested();

private:
    void readRequests();

    bool m_installed = false;
};
