#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "archive/coverageledger.h"
#include "core/clock.h"
#include "recording/loudnessworker.h"

class ArchiveHasher;
class ArchiveIndex;
class Recorder;

// The archive's evidence of what was recorded: the coverage ledger (events.jsonl beside
// records.json), each closed file's SHA-256 in its record and each file's loudness sidecar,
// all fed by the recorder's signals. Who stopped a recording is told by the reason its
// stop() was given (the schedule's, a trigger's, the program's exit; anything else is the
// operator's). A heartbeat timer keeps the ledger's signs of life while recording, retries
// included.
//
// GUI thread, as the recorder it listens to. The recorder and the index are not owned; the
// index must outlive this object, the recorder may go first or last (its signals stop with
// it). Destroyed before the recorder, as in the station, the program's end looks to the ledger
// like a kill unless something stopped the recording first. The hashing and the loudness run
// on threads of their own.
class ArchiveEvidence : public QObject
{
    Q_OBJECT

public:
    // Seams for tests; the program uses the defaults.
    struct Options
    {
        Clock clock = systemClock();
        CoverageLedger::Options ledger;
        // How often the heartbeat is offered to the ledger while recording (it writes one when
        // due); 0: never by itself (tests call heartbeat()).
        int heartbeatCheckMs = 1000;
        LoudnessWorker::Options loudness; // its meter's silence settings follow the recorder's
        // A stop for the program's end waits this long for the files still being hashed
        // (the event loop runs meanwhile).
        int exitHashWaitMs = 10000;
    };

    ArchiveEvidence(Recorder *recorder, ArchiveIndex *index, QObject *parent = nullptr);
    ArchiveEvidence(Recorder *recorder, ArchiveIndex *index, Options options,
                    QObject *parent = nullptr);
    ~ArchiveEvidence() override;

    // The catalogue's folder: the ledger's next lines go there.
    void setFolder(const QString &folder);
    // The program runs (after the folder's recovery): notes a kill or power cut since the last
    // line.
    void programStarted();
    // One heartbeat check, as the timer makes it.
    void heartbeat();
    // Waits until the files ended so far are hashed and measured (shutdown, tests).
    bool waitForIdle(int timeoutMs);

    CoverageLedger &ledger() { return m_ledger; }
    ArchiveHasher *hasher() const { return m_hasher.get(); }
    LoudnessWorker *loudness() const { return m_loudness.get(); }

    // What a recording was stopped by, from the reason its stop() was given.
    static StopCause causeOf(const QString &reason);

private:
    Options m_options;
    Recorder *m_recorder = nullptr;
    CoverageLedger m_ledger;
    std::unique_ptr<ArchiveHasher> m_hasher;
    std::unique_ptr<LoudnessWorker> m_loudness;
    QTimer m_heartbeat;
};
