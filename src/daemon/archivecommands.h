#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdio>

// corvelled's one-off commands on an archive folder, run instead of the station: checking every
// file against the catalogue's hashes, and exporting a clip with its manifest. Each prints what
// it found and returns the program's exit code. GUI thread (they block it; nothing else runs).
namespace archivecommands {

// Files a recording is still writing, by the folder's coverage ledger: the last file opened
// after the last start when no stop followed. A check leaves them out (neither checked nor
// stray).
QStringList filesBeingWritten(const QString &folder);

// 0 when every catalogued file is as hashed and nothing is missing or stray, 1 otherwise (and
// when the folder cannot be read). Progress goes to `progress` about ten times a second when
// it is given (a terminal).
int verify(const QString &folder, std::FILE *out, std::FILE *progress);

// A local date and time as the command line takes it (ISO 8601, "2026-12-19T10:15:00", an
// offset allowed); invalid when it is not one.
QDateTime parseTime(const QString &text);

// 0 when the clip and its manifest are written, 1 when the export failed (the reason on `err`).
int exportClip(const QString &folder, const QString &station, const QDateTime &from,
               const QDateTime &to, const QString &outPath, std::FILE *out, std::FILE *err,
               std::FILE *progress);

} // namespace archivecommands
