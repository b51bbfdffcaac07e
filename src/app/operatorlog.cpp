/*
 * Appends one line per event to a size-limited file and echoes it to stderr or a callback. write()
 * formats the line, takes the lock, echoes, rotates if the line would pass m_rotateAt, then hands
 * the bytes to writeToFileLocked(). Construction, reopen() and rotation all go through
 * openLocked(), which sets the size, partial-line and rotation state afresh. Functions ending in
 * Locked expect m_mutex to be held and must not take it again, since it is not recursive.
 */
#include "app/operatorlog.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A file cut short by a crash or a full disk ends inside a line.
bool endsInsideLine(const QString &path)
{
    QFile file(path);
    // A missing or empty file has no unfinished line, and a sequential one such as a pipe has no
    // end to seek to.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential() || file.size() == 0)
        return false;
    char last = '\n';
    return file.seek(file.size() - 1) && file.getChar(&last) && last != '\n';
}

} // namespace

OperatorLog::OperatorLog() : OperatorLog(Options()) {}

OperatorLog::OperatorLog(Options options) : m_options(std::move(options))
{
    if (m_options.folder.isEmpty())
        m_options.folder = defaultFolder();
    // rotateLocked() takes filesKept - 1 as the highest suffix, so zero would make it negative.
    if (m_options.filesKept < 1)
        m_options.filesKept = 1;
    QMutexLocker lock(&m_mutex);
    openLocked();
}

OperatorLog::~OperatorLog() = default;

QString OperatorLog::defaultFolder()
{
#if defined(Q_OS_WIN)
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    // The names main() gives the application, whoever asks (a test, a helper).
    const QLatin1String tail("/Penmarrow/Corvelle");
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return QStandardPaths::writableLocation(QStandardPaths::GenericStateLocation) + tail;
#else
    // What the toolkit gives from 6.7 on: $XDG_STATE_HOME, else ~/.local/state.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1String("/.local/state");
    return base + tail;
#endif
#endif
}

const char *OperatorLog::levelName(Level level)
{
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warning:
        return "warning";
    case Level::Error:
        return "error";
    }
    return "info";
}

QString OperatorLog::formatLine(const QDateTime &time, Level level, const QString &text)
{
    // The sign is printed apart from the digits, or an offset under an hour would lose it: -1800 s
    // gives -30 minutes and prints as -00:30.
    const int minutes = time.offsetFromUtc() / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) +
           QString::asprintf("%c%02d:%02d %s: ", minutes < 0 ? '-' : '+', qAbs(minutes) / 60,
                             qAbs(minutes) % 60, levelName(level)) +
           QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
}

void OperatorLog::write(const QDateTime &time, Level level, const QString &text)
{
    const QString line = formatLine(time, level, text);
    QMutexLocker lock(&m_mutex);
    // Echoed before the file is looked at, so a line still shows when the file is closed.
    if (m_options.echo) {
        const QByteArray local = line.toLocal8Bit();
        if (m_options.echoTo) {
            m_options.echoTo(local);
        } else {
            std::fwrite(local.constData(), 1, size_t(local.size()), stderr);
            std::fflush(stderr);
        }
    }
    if (!m_file.isOpen())
        return;
    QByteArray bytes = line.toUtf8();
    // A line longer than a whole file still goes into a fresh one of its own.
    if (m_size > 0 && m_size + bytes.size() > m_rotateAt) {
        // With a limit of 2097152 and 2097100 bytes in the file, a 52-byte line still fits and a
        // 53-byte one rotates.
        rotateLocked();
        if (!m_file.isOpen())
            return;
    }
    // Tested after the rotation, because openLocked() works m_partial out again for the file now
    // in use.
    if (m_partial)
        bytes.prepend('\n');
    writeToFileLocked(bytes);
}

bool OperatorLog::reopen()
{
    QMutexLocker lock(&m_mutex);
    return openLocked();
}

bool OperatorLog::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen();
}

QString OperatorLog::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

QString OperatorLog::filePath() const
{
    // Takes no lock: m_options does not change after construction, and the Locked functions call
    // this with the mutex held.
    return QDir(m_options.folder).filePath(m_options.fileName);
}

QString OperatorLog::folder() const
{
    return m_options.folder;
}

bool OperatorLog::openLocked()
{
    m_file.close();
    m_size = 0;
    m_partial = false;
    m_writeFailing = false;
    const QString dir = m_options.folder;
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir)) {
            m_error = tr("Cannot create the log folder %1.").arg(QDir::toNativeSeparators(dir));
            return false;
        }
        // Only a folder made here gets these rights; one that already existed keeps its own.
        QFile::setPermissions(dir, kOwnerFolder);
    }
    const QString path = filePath();
    m_partial = endsInsideLine(path);
    m_file.setFileName(path);
    // Unbuffered and appending: every line goes to the system with one write() as it comes, so
    // a crash loses none that were logged. No fsync per line: it would make every event wait
    // for the disk that the recording writes to.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                     kOwnerFile)) {
        m_error = tr("Cannot open the log file %1: %2")
                      .arg(QDir::toNativeSeparators(path), m_file.errorString());
        return false;
    }
    m_size = m_file.size();
    m_rotateAt = m_options.maxBytes;
    m_error.clear();
    return true;
}

void OperatorLog::rotateLocked()
{
    const QString base = filePath();
    const auto numbered = [&base](int i) {
        return i == 0 ? base : base + QLatin1Char('.') + QString::number(i);
    };
    // Windows renames no open file.
    m_file.close();
    QString failure;
    // With filesKept 5, .4 is removed, then .3 becomes .4 and so on until the base file becomes
    // .1. Starting at the oldest frees each target name, as QFile::rename() does not overwrite.
    // With filesKept 1 the base file itself is removed and the loop does not run.
    const int oldest = m_options.filesKept - 1;
    QFile last(numbered(oldest));
    if (last.exists() && !last.remove())
        failure = last.errorString();
    for (int i = oldest - 1; i >= 0 && failure.isEmpty(); --i) {
        QFile older(numbered(i));
        if (older.exists() && !older.rename(numbered(i + 1)))
            failure = older.errorString();
    }
    // openLocked() resets m_size and m_rotateAt and clears m_error on success, so the size is
    // saved first and the failure recorded afterwards. A rename that fails at 2097100 bytes with
    // the default limit is next tried at 4194252.
    const qint64 sizeBefore = m_size;
    if (!openLocked() || failure.isEmpty())
        return;
    // Lines keep going into the old file rather than nowhere.
    m_rotateAt = qMax(m_size, sizeBefore) + m_options.maxBytes;
    m_error = tr("Cannot start a new log file %1: %2").arg(QDir::toNativeSeparators(base), failure);
}

void OperatorLog::writeToFileLocked(const QByteArray &bytes)
{
    // May return -1 or a short count; the unwritten rest is dropped, not retried.
    const qint64 written = m_file.write(bytes);
    if (written > 0) {
        m_size += written;
        // Judged by the last byte that went out: if only the prepended newline was written, no
        // line is left partial.
        m_partial = bytes.at(written - 1) != '\n';
    }
    if (written == bytes.size()) {
        m_writeFailing = false;
        return;
    }
    if (!m_writeFailing)
        m_error = tr("Cannot write to the log file %1: %2")
                      .arg(QDir::toNativeSeparators(filePath()), m_file.errorString());
    m_writeFailing = true;
}
