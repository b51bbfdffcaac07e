#pragma once

#include <QString>

#include <vector>

// One regular file directly inside a folder.
struct FolderEntry
{
    QString name; // without folder
    qint64 bytes = 0;
};

// Appends the regular files (symbolic links to them included, hidden ones not) directly
// inside `folder` whose name the filter accepts, in no particular order. The filter sees the
// name before the file's size is read, so rejected files cost nothing. Returns false when the
// folder cannot be read. One source file per platform; any thread.
bool listFolder(const QString &folder, bool (*accept)(const QString &name),
                std::vector<FolderEntry> &out);

// Flushes the folder's own entries to disk, so that a file just renamed into it survives a
// power cut under its new name. Best effort; any thread.
void syncFolder(const QString &folder);
