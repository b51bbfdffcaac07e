#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>

#include <functional>

// The operator's event log on disk: one line per event, kept across restarts and rotated by
// size, with the same line echoed to stderr. A line is handed to the system as soon as it is
// written, so a crash or a kill loses at most the line being written.
//
// Failures never stop the caller: when the folder or the file cannot be written the echo still
// works, and isOpen()/errorString() say why. The file is opened once (construction, reopen())
// and again at each rotation; a failed open is not retried line by line.
//
// Thread: every member may be called from any thread; a mutex keeps lines whole and in the
// order of the calls. formatLine(), levelName() and defaultFolder() are reentrant.
// Ownership: owns its file, closed when the object goes. Not copyable.
class OperatorLog
{
    Q_DECLARE_TR_FUNCTIONS(OperatorLog)

public:
    enum class Level { Debug, Info, Warning, Error };

    struct Options
    {
        // Empty: defaultFolder().
        QString folder;
        QString fileName = QStringLiteral("corvelle.log");
        // A line that would take the file past this starts a new one.
        qint64 maxBytes = 2 * 1024 * 1024;
        // The current file and its older copies fileName.1 ... fileName.(filesKept - 1).
        int filesKept = 5;
        bool echo = true;
        // Receives each echoed line, newline included; empty: stderr, flushed at once. Called
        // with the log's lock held: it must not write to this log.
        std::function<void(const QByteArray &line)> echoTo;
    };

    OperatorLog();
    explicit OperatorLog(Options options);
    ~OperatorLog();
    OperatorLog(const OperatorLog &) = delete;
    OperatorLog &operator=(const OperatorLog &) = delete;

    void write(const QDateTime &time, Level level, const QString &text);

    // Closes the file and opens it again (after the folder came back, for example).
    bool reopen();

    bool isOpen() const;
    // The latest problem with the folder or the file; empty while there was none.
    QString errorString() const;
    QString filePath() const;
    QString folder() const;

    // "yyyy-MM-dd HH:mm:ss.zzz +HH:MM level: text\n", newlines in the text made spaces. The
    // offset tells apart the two runs of the hour repeated when clocks go back.
    static QString formatLine(const QDateTime &time, Level level, const QString &text);
    static const char *levelName(Level level);
    // The user's state folder: $XDG_STATE_HOME (or ~/.local/state) + /Penmarrow/Corvelle on
    // Linux; on Windows the application's local data folder, from the names main() sets.
    static QString defaultFolder();

private:
    bool openLocked();
    void rotateLocked();
    void writeToFileLocked(const QByteArray &bytes);

    Options m_options;
    mutable QMutex m_mutex;
    QFile m_file;
    qint64 m_size = 0;
    // Where the next rotation is due; moved on when a rotation fails, so that a stuck rename
    // is tried once per file's worth of lines and not for every line.
    qint64 m_rotateAt = 0;
    // The last write stopped inside a line: the next one starts on a line of its own.
    bool m_partial = false;
    // Reported when writing starts to fail, not again for each line that fails after it.
    bool m_writeFailing = false;
    QString m_error;
};
