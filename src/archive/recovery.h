#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "archive/archiveindex.h"

// Start-up pass over the recordings folder for files that a killed program or a power cut
// left unfinished. WAV files get their size fields put right; recordings missing from
// records.json (the recorder catalogues a file only when it closes it), or held there at
// another size than the file's, are catalogued with the length measured from the file
// (mediaDurationMs).
// Call on the GUI thread before the archive index loads, while the single-instance lock is
// held, so that no recorder writes into the folder.
namespace recovery {

// A crash leaves one unfinished file, a run of crashes a few; this bounds the work a folder
// full of foreign files costs at every start.
constexpr int kMaxCatalogued = 8;

struct Summary
{
    QStringList repaired;         // WAV files whose header was put right
    QStringList failed;           // WAV files that needed it but could not be written
    QList<RecordInfo> catalogued; // records added to records.json
};

// Does nothing when `folder` is empty or not a folder.
Summary recoverFolder(const QString &folder, int maxCatalogued = kMaxCatalogued);

} // namespace recovery
