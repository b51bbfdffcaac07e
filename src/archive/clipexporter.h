#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

#include "archive/archiveindex.h"
#include "archive/coverageledger.h"
#include "encoding/ffmpegprogram.h"

// One stretch of programme, cut from the archive into one file with its evidence beside it.
//
// The clip covers [from, to) exactly: frame k of the clip is the moment from + k / rate. Each
// moment the ledger says was recorded comes from its file, cut to the sample: 16-bit WAV in the
// clip's own rate and channels is read as it is; anything else is decoded by ffmpeg to 16-bit
// PCM, FLAC and other WAV entered by a seek to a whole second, the other formats (whose seeks
// land only near the time asked for) decoded from their start, and the frames before the cut
// dropped here.
// Every other moment is silence of its exact length, listed as a gap with its reason. A file
// that ends before the ledger's account of it is filled up with silence, and the manifest says
// how much.
//
// Coverage is trusted for where files begin and end in time; the ledger's file lines give each
// file's start to the millisecond.
//
// The clip's format follows its extension: "wav" and "flac" are written here, any other through
// the ffmpeg program (its encoder for the extension; the codec the recorder uses for its own
// formats).
//
// The manifest: OUT with ".manifest.json" in place of its extension (clip.flac:
// clip.manifest.json), and the same as text for a reader (clip.manifest.txt). The JSON object:
//   "manifest": "corvelle-clip", "manifestVersion": 1,
//   "program": {"name": "Corvelle", "version": "<version>"},
//   "station": "<as given>",
//   "exportedAt", "from", "to": {"utc": ISO-8601 with Z, "local": ISO-8601 with offset},
//   "clip": {"file": name, "sha256": hex, "bytes", "format": extension, "sampleRate",
//            "channels", "frames", "durationMs"},
//   "sources": [{"file": name, "sha256": hex as read now, "sha256Source": "catalogue" |
//                "computed", "catalogueSha256": hex or "", "changed": bool, "bytes",
//                "sampleRate" and "channels" (the file's own), "fileStart": {"utc", "local"},
//                "takes": [{"fileStartFrame", "fileStartMs", "frames", "clipStartFrame",
//                           "from", "to", "shortFrames"}]}],
//   "gaps": [{"from", "to", "clipStartFrame", "frames", "reason": key, "reasonText": as the
//             operator reads it, "text": the ledger's text or ""}],
//   "warnings": [texts]
// Frames are counted at the clip's rate; a take's fileStartFrame is its first frame inside the
// file (fileStartMs the same as time), shortFrames the frames of the take the file did not hold
// (it began after or ended before the ledger's account of it), given as silence.
// Gap reason keys: "no-record", "schedule", "trigger", "operator", "shutdown", "not-recording",
// "capture-error", "encoder-error", "not-running", "clock-step".
//
// A source whose hash no longer matches its catalogue entry is refused by default (the export
// fails, says which file and leaves nothing behind); with allowChangedSources it is used, and
// the manifest marks it changed with both hashes. A file read for the clip as it is, in one take,
// is hashed in that same read rather than in a pass of its own.

struct ClipExportOptions
{
    QString ffmpegProgram = ffmpegprogram::path(); // empty: there is none
    // For formats written through ffmpeg; 0: the encoder's own default.
    int bitrateKbps = 0;
    // Export from files whose hash differs from the catalogue's (marked in the manifest).
    bool allowChangedSources = false;
    // Replace OUT and its manifests when they exist.
    bool overwrite = false;
    // The clip's format; 0: that of the first source.
    int sampleRate = 0;
    int channels = 0;
    // For ffmpeg to start, and at most between two reads or writes.
    int processTimeoutMs = 30000;
};

struct ClipExportRequest
{
    QString station;
    QString folder;                  // where files the catalogue does not hold are looked for
    QList<RecordInfo> records;       // the folder's catalogue (paths absolute)
    QList<CoverageSegment> coverage; // covering [from, to)
    // When the recorder opened each file (UTC ms, from the ledger's file lines): finer than the
    // catalogue's start, which is kept to the second. A file without one takes its record's.
    QHash<QString, qint64> fileOpenedUtcMs;
    QDateTime from; // local time
    QDateTime to;
    QString outPath;
    QDateTime exportedAt; // written into the manifest
};

// One stretch taken from one file.
struct ClipTake
{
    qint64 fromMs = 0; // UTC epoch ms
    qint64 toMs = 0;
    qint64 clipStartFrame = 0;
    qint64 frames = 0;
    qint64 fileStartFrame = 0;
    qint64 shortFrames = 0; // frames the file did not hold (it began late or ended early): silence
};

struct ClipSource
{
    QString fileName;
    QString path;
    QDateTime fileStart; // UTC
    QString sha256;      // as read for this export
    QString catalogueSha256;
    bool changed = false;
    qint64 bytes = 0;
    int sampleRate = 0; // the file's own
    int channels = 0;
    QList<ClipTake> takes;
};

struct ClipGap
{
    qint64 fromMs = 0;
    qint64 toMs = 0;
    qint64 clipStartFrame = 0;
    qint64 frames = 0;
    GapReason reason = GapReason::NoRecord;
    QString text;
};

struct ClipExportProgress
{
    // Sources are hashed first, or while their take is read (a file of the clip's own PCM in
    // one take); the clip is written after or meanwhile.
    qint64 bytesHashed = 0;
    qint64 bytesToHash = 0;
    qint64 framesDone = 0;
    qint64 framesTotal = 0;
    int bytesPerFrame = 4;

    // 0..1 over both passes, weighed by the bytes each handles.
    double fraction() const;
};

struct ClipExportResult
{
    enum class Error {
        None,
        EndNotAfterStart,
        NothingRecorded,
        OutputExists,
        OutputUnwritable,
        UnknownFormat,
        NoFfmpeg,
        SourceMissing,
        SourceChanged,
        SourceUnreadable,
        DecodeFailed,
        EncodeFailed,
        TooLong,
        Cancelled,
    };
    Error error = Error::None;
    QString errorString; // for the operator

    QString outPath;
    QString manifestJsonPath;
    QString manifestTextPath;
    QString sha256;
    qint64 bytes = 0;
    QString format; // extension, lower case
    int sampleRate = 0;
    int channels = 0;
    qint64 frames = 0;
    QList<ClipSource> sources;
    QList<ClipGap> gaps;
    QStringList warnings;

    bool ok() const { return error == Error::None; }
};

Q_DECLARE_METATYPE(ClipExportProgress)
Q_DECLARE_METATYPE(ClipExportResult)

// What the clip is made of, worked out from the coverage alone: the takes by file in clip order
// and the gaps. Plain data.
struct ClipPlan
{
    struct Piece
    {
        bool recorded = false;
        QString fileName; // recorded
        ClipTake take;    // recorded: fileStartFrame relative to fileStartMs
        ClipGap gap;      // not recorded
    };
    QList<Piece> pieces; // in clip order, touching
    qint64 frames = 0;
    bool anythingRecorded() const;
};

// A plain job: run() does the whole export on the calling thread, blocking (decoding and
// writing through child processes). Reentrant; one run per object at a time. `cancel` is polled
// between blocks; a cancelled or failed export leaves neither the clip nor its manifests.
class ClipExporter
{
    Q_DECLARE_TR_FUNCTIONS(ClipExporter)

public:
    using Options = ClipExportOptions;
    using Progress = std::function<void(const ClipExportProgress &)>;

    explicit ClipExporter(ClipExportRequest request, Options options = {});

    ClipExportResult run(const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);

    // The request for [from, to) of a folder, from its records.json and events.jsonl as they
    // are at `now`. Reads only.
    static ClipExportRequest requestForFolder(const QString &folder, const QString &station,
                                              const QDateTime &from, const QDateTime &to,
                                              const QString &outPath, const QDateTime &now);

    // The pieces of [fromMs, toMs) at `rate`; `fileStartMs` gives each file's first frame.
    // Frame k is at fromMs + k * 1000 / rate; a boundary at t falls on frame
    // round((t - fromMs) * rate / 1000). Segments recorded into the same file one after the
    // other make one take.
    static ClipPlan plan(const QList<CoverageSegment> &coverage, qint64 fromMs, qint64 toMs,
                         int rate, const QHash<QString, qint64> &fileStartMs);

    static QString manifestJsonPath(const QString &outPath);
    static QString manifestTextPath(const QString &outPath);
    static QString reasonKey(GapReason reason);

private:
    ClipExportRequest m_request;
    Options m_options;
};

// The blocking export of a folder's [from, to) into outPath, as the command line and the
// buttons call it: requestForFolder, then run().
ClipExportResult exportClip(const QString &folder, const QString &station, const QDateTime &from,
                            const QDateTime &to, const QString &outPath,
                            const ClipExportOptions &options = {},
                            const QDateTime &now = QDateTime::currentDateTime());

// Runs a ClipExporter on a thread of its own and delivers progress (at most about ten signals a
// second) and the result on the thread it lives on (the GUI thread). With an index, hashes the
// export computed for uncatalogued ones are stored in their records. The index is not owned and
// must outlive the runner. Destruction cancels and waits for the export.
class ClipExportRunner : public QObject
{
    Q_OBJECT

public:
    explicit ClipExportRunner(ArchiveIndex *index = nullptr, QObject *parent = nullptr);
    ~ClipExportRunner() override;

    // False while an export runs.
    bool start(const ClipExportRequest &request, const ClipExportOptions &options = {});
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void progress(const ClipExportProgress &progress);
    void finished(const ClipExportResult &result);

private:
    ArchiveIndex *m_index = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QThreadPool m_pool;
    bool m_running = false;
};
