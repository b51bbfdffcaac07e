#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

#include "core/audioformat.h"

// A stretch of a recording, in frames of the file's own timeline (its first frame is 0).
struct LoudnessEpisode
{
    qint64 startFrame = 0;
    qint64 frames = 0;

    bool operator==(const LoudnessEpisode &o) const
    {
        return startFrame == o.startFrame && frames == o.frames;
    }
};

// What a recording measured. Loudness values are -infinity where the signal gave none (all of
// it silent or shorter than a gating block); the sidecar writes those as null.
//
// The sidecar, `<file name>.loudness.json` next to the recording, is this object:
//   {
//     "version": 1,
//     "recording": "<file name of the recording>",
//     "sampleRate": 48000, "channels": 2, "frames": <frames measured>,
//     "integratedLufs": <number|null>,   gated programme loudness
//     "rangeLu": <number>,               loudness range
//     "truePeakDbtp": <number|null>,     highest peak of the 4x oversampled signal
//     "samplePeakDbfs": <number|null>,
//     "shortTerm": {"intervalSeconds": 10,
//                   "lufs": [<number|null>, ...]}, 3 s loudness at 10 s, 20 s, ... of the file
//     "silence": {"thresholdLufs": -60, "minSeconds": 10,
//                 "episodes": [{"startFrame": <int>, "frames": <int>}, ...], "dropped": <int>},
//     "overload": {"thresholdDbtp": -0.1,
//                  "episodes": [{"startFrame": <int>, "frames": <int>}, ...], "dropped": <int>}
//   }
// Episodes beyond kMaxEpisodes of a kind are only counted ("dropped"), so a day of crackle
// keeps the file small.
struct LoudnessResult
{
    static constexpr int kMaxEpisodes = 1000;
    static constexpr int kVersion = 1;

    // False when nothing was measured (no frames).
    bool valid = false;
    AudioFormat format;
    qint64 frames = 0;
    double integratedLufs = 0;
    double rangeLu = 0;
    double truePeakDbtp = 0;
    double samplePeakDbfs = 0;
    int shortTermIntervalSeconds = 10;
    // The short-term loudness at each interval mark: element i at (i + 1) intervals.
    std::vector<double> shortTermLufs;
    double silenceThresholdLufs = -60;
    double silenceMinSeconds = 10;
    std::vector<LoudnessEpisode> silences;
    qint64 droppedSilences = 0;
    double overloadThresholdDbtp = -0.1;
    std::vector<LoudnessEpisode> overloads;
    qint64 droppedOverloads = 0;

    // `recordingName` is the file name written into the object.
    QJsonObject toJson(const QString &recordingName) const;

    // `<recording>.loudness.json`: not an audio name, so the catalogue never lists it.
    static QString sidecarPath(const QString &recordingPath);
    // Writes the sidecar of `recordingPath` in one step (a reader sees the old file or the
    // whole new one). False with `error` set when it could not.
    static bool writeSidecar(const QString &recordingPath, const LoudnessResult &result,
                             QString *error = nullptr);
};

Q_DECLARE_METATYPE(LoudnessResult)

// Measures one recording's loudness (integrated, range, true peak, short-term every 10 s of the
// file) and finds its silent and overloaded stretches, from the interleaved s16 blocks it is
// written from. A plain class with no clock of its own: time is the frames it is fed.
//
// Silence: the momentary (400 ms) loudness, taken every 100 ms, below silenceLufs for at least
// silenceSeconds; an episode runs from the start of the first quiet window to the end of the
// last. Overload: a sample at full scale, or a point of the 4x oversampled signal at or above
// overloadDbtp, on any channel; overs less than overloadGapMs apart are one episode, from the
// first over frame to the last.
//
// Not thread-safe: one thread feeds and finishes a meter (LoudnessWorker runs it on its own).
class LoudnessMeter
{
public:
    struct Options
    {
        double silenceLufs = -60.0;
        double silenceSeconds = 10.0;
        double overloadDbtp = -0.1;
        int overloadGapMs = 500;
        int shortTermIntervalSeconds = 10;
        // libebur128's true peak (its oversampler costs about half an MP3 encoder) rather than
        // the meter's; overloads found by it are placed at 10 ms resolution only. Ignored in a
        // build without that library. The loudness is the meter's own either way.
        bool libraryTruePeak = false;
    };

    LoudnessMeter();
    explicit LoudnessMeter(const Options &options);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter &) = delete;
    LoudnessMeter &operator=(const LoudnessMeter &) = delete;

    // Always true now that the meter measures loudness itself; kept for its callers.
    static bool isSupported();

    // Starts a file of `format` whose first frame is `startFrame` of the blocks' count; what was
    // measured before is dropped. False when the format cannot be measured.
    bool begin(const AudioFormat &format, qint64 startFrame = 0);
    bool isActive() const;

    // A block of interleaved s16 (native byte order) whose first frame is `frame` of the
    // blocks' count (-1: it follows the last one). Frames before the file's start are skipped;
    // blocks follow each other without gaps, as they are written to the file.
    void addBlock(const QByteArray &pcm, qint64 frame = -1);
    void addFrames(const qint16 *pcm, qint64 frames, qint64 frame = -1);

    // Frames measured so far.
    qint64 frames() const;

    // The measurement of what was fed since begin(); the meter is then idle.
    LoudnessResult finish();

private:
    struct State;

    Options m_options;
    std::unique_ptr<State> m_state;
};
