#include "archive/recovery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

#include "archive/archivehasher.h"
#include "archive/folderlisting.h"
#include "archive/mediaduration.h"
#include "archive/wavrepair.h"

namespace recovery {

namespace {

bool isWavName(const QString &name)
{
    return name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

// The sizes of the files that records.json holds with a known length.
QHash<QString, qint64> catalogued(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("records.json")));
    QHash<QString, qint64> sizes;
    if (!file.open(QIODevice::ReadOnly))
        return sizes;
    for (const RecordInfo &r : ArchiveIndex::parseRecords(file.readAll(), folder)) {
        if (r.durationMs > 0 && !sizes.contains(r.fileName))
            sizes.insert(r.fileName, r.bytes);
    }
    return sizes;
}

} // namespace

Summary recoverFolder(const QString &folder, int maxCatalogued)
{
    Summary summary;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return summary;
    const QDir dir(folder);

    std::vector<FolderEntry> entries;
    if (!listFolder(folder, &ArchiveIndex::isAudioName, entries))
        return summary;

    // Files the catalogue does not know, or knows at another size: a rescan while the file was
    // being written, saved with the next change, holds the length of that moment. Their times
    // are taken before the repairs below make them all "now".
    const QHash<QString, qint64> known = catalogued(folder);
    struct Candidate
    {
        QString name;
        QDateTime modified;
    };
    std::vector<Candidate> candidates;
    for (const FolderEntry &e : entries) {
        const auto it = known.constFind(e.name);
        if (it == known.constEnd() || it.value() != e.bytes)
            candidates.push_back({e.name, QFileInfo(dir.filePath(e.name)).lastModified()});
    }

    for (const FolderEntry &e : entries) {
        if (!isWavName(e.name))
            continue;
        const wavrepair::Report r = wavrepair::repairFile(dir.filePath(e.name));
        if (r.outcome == wavrepair::Outcome::Repaired)
            summary.repaired << e.name;
        else if (r.outcome == wavrepair::Outcome::Failed && r.dataOffset > 0)
            summary.failed << e.name;
    }

    // Newest first: an unfinished recording is the newest file of the run that was cut off.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.modified > b.modified; });
    if (int(candidates.size()) > maxCatalogued)
        candidates.resize(size_t(std::max(maxCatalogued, 0)));

    QList<QPair<QString, qint64>> measured;
    for (const Candidate &c : candidates) {
        const qint64 ms = mediaDurationMs(dir.filePath(c.name));
        if (ms > 0)
            measured.append({c.name, ms});
    }
    if (measured.isEmpty() && summary.repaired.isEmpty())
        return summary;

    // The index's own load and rescan fill in start, path and size as it would for any file.
    ArchiveIndex index;
    index.setFolder(folder);
    for (const auto &[name, ms] : std::as_const(measured)) {
        const QList<RecordInfo> &records = index.records();
        const auto it = std::find_if(records.cbegin(), records.cend(),
                                     [&n = name](const RecordInfo &r) { return r.fileName == n; });
        if (it == records.cend())
            continue;
        RecordInfo info = *it;
        info.durationMs = ms;
        index.addOrUpdate(info);
        summary.catalogued.append(info);
    }

    // What was repaired or catalogued here never had its hash taken at its close.
    QStringList toHash = summary.repaired;
    for (const RecordInfo &r : std::as_const(summary.catalogued)) {
        if (!toHash.contains(r.fileName))
            toHash << r.fileName;
    }
    for (const QString &name : std::as_const(toHash)) {
        const archivehash::Result hash = archivehash::hashFile(dir.filePath(name));
        if (hash.ok())
            archivehash::store(&index, name, hash.sha256, hash.bytes);
    }
    return summary;
}

} // namespace recovery
