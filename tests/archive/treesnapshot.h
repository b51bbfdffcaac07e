#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

// Every entry below root, hidden ones included, keyed by its path relative to root: a file's
// content, a link's target (links are not followed), or a mark for a folder. Two snapshots
// compare equal when nothing in the tree was added, removed or changed. Any thread.
inline QMap<QString, QByteArray> treeSnapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString key = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            entries.insert(key, "link to " + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            entries.insert(key, "folder");
        } else {
            QFile f(path);
            entries.insert(key, f.open(QIODevice::ReadOnly) ? f.readAll() : "unreadable");
        }
    }
    return entries;
}
