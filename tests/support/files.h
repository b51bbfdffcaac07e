#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Whole-file reads and writes for tests, where a failure shows up in the compared content
// rather than as an error of its own. Plain functions, any thread.

// Empty when the file cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A peer's log as text without its trailing newline, for failure messages; empty when missing.
inline QString readText(const QString &path)
{
    return QString::fromLocal8Bit(readAll(path)).trimmed();
}

// Replaces the file with bytes. With permissions given they are set afterwards (the umask
// leaves a new file's permissions short of what some tests need). False when any step fails.
inline bool writeFile(const QString &path, const QByteArray &bytes,
                      QFileDevice::Permissions permissions = {})
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() &&
           (!permissions || f.setPermissions(permissions));
}

// What the coreutils tool says of the file (lower-case hex); empty when it cannot be run.
inline QString sha256sum(const QString &path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sha256sum")), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromLatin1(p.readAllStandardOutput().left(64));
}
