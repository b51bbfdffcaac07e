#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <utility>

#include "core/audioformat.h"
#include "recording/loudnessmeter.h"

class LoudnessJob;

// Measures the loudness of each file a recorder writes on a thread of its own, and writes each
// file's sidecar there when the file ends. One per recorder.
//
// The recorder calls beginFile() when a file opens, addBlock() with each block it hands that
// file's writer (the same QByteArray: it is shared with the worker, not copied), and endFile()
// when the file is closed; the calls are taken in their order, so at a split endFile() and the
// next beginFile() follow each other while blocks of both files are still waiting. Blocks go to
// the worker about every half second of audio (Options::batchMs), not one by one: the results
// are only read when a file ends, and each hand-over wakes a thread.
//
// Thread: lives on its owner's thread, which makes all calls; the meters and the sidecar writes
// run on the worker's thread, and finished()/writeFailed() come back on the owner's. The
// destructor waits for files already ended and ends and writes the one still open.
class LoudnessWorker : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        LoudnessMeter::Options meter;
        // Writes a file's sidecar, on the worker's thread (default: LoudnessResult::writeSidecar).
        std::function<bool(const QString &path, const LoudnessResult &, QString *error)>
            writeSidecar;
        // Audio held before it is handed to the worker; 0 hands over every block.
        int batchMs = 500;
    };

    explicit LoudnessWorker(QObject *parent = nullptr);
    explicit LoudnessWorker(Options options, QObject *parent = nullptr);
    ~LoudnessWorker() override;

    // A file at `path` of `format` begins with frame `startFrame` of the blocks' count; a file
    // still open is ended first.
    void beginFile(const QString &path, const AudioFormat &format, qint64 startFrame = 0);
    // A block written to the current file; `frame` as LoudnessMeter::addBlock.
    void addBlock(const QByteArray &pcm, qint64 frame = -1);
    // The current file is complete: its sidecar is written and finished() follows.
    void endFile();

    // Files ended whose result has not come back yet.
    int pendingFiles() const { return m_pending; }

signals:
    // `path` was measured and its sidecar written (also when the writing failed: then
    // writeFailed() came first). A file with no frames gets neither.
    void finished(const QString &path, const LoudnessResult &result);
    void writeFailed(const QString &path, const QString &error);

private:
    void flushBatch();
    void onDone(const QString &path, const LoudnessResult &result, const QString &error);

    QThread m_thread;
    LoudnessJob *m_job = nullptr; // owned: deleted on its thread when that ends
    bool m_open = false;
    int m_pending = 0;
    int m_batchMs = 0;
    qint64 m_batchLimit = 0; // bytes of the current file's format in m_batchMs
    qint64 m_batchBytes = 0;
    QList<std::pair<QByteArray, qint64>> m_batch;
};
