// What the archive's evidence costs the recording that feeds it, measured in the program's own
// engine: one minute of 48 kHz stereo programme-like audio through the real Recorder into MP3
// (LAME at 128 kbit/s, on the recorder's thread), once with no ArchiveEvidence attached and
// once with one (the loudness meter on its thread, the file's SHA-256 on the hasher's, the
// ledger's lines), one after the other in each iteration. The source is a stand-in that hands
// the recorder its 20 ms blocks as fast as it takes them; each pass ends when the recorder
// has stopped and, with the evidence, the sidecar and the hash are done.
//
// Counters, per minute of audio, CPU time, medians over the iterations (a busy machine moves
// single passes by several per cent):
//   encoder_ms    the recorder's thread with the evidence: the encoder and what drives it
//   workers_ms    the other threads with the evidence: the loudness worker's (loudness_ms, Linux)
//                 and the hasher's (hash_ms, the rest)
//   share_pct     workers_ms as a percentage of encoder_ms: thread against thread, same pass
//   lame_pct      workers_ms as a percentage of LAME alone on the same minute (base_ms)
//   feed_ms       the recorder's thread with the evidence less without it: handing the blocks
//                 over, the ledger's lines; a difference of two passes, as noisy as they are
#include "archive/archiveindex.h"
#include "capture/audiocapture.h"
#include "encoding/lameencoder.h"
#include "recording/loudnessmeter.h"
#include "recording/recorder.h"
#include "station/evidence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "benchmain.h"
#include "benchsignals.h"

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlockFrames = kRate / 50;
constexpr qint64 kBlockBytes = kBlockFrames * kChannels * 2;

// A minute of noise shaped like programme material.
const QByteArray &minute()
{
    static const QByteArray pcm = programmeNoise(qint64(kRate) * 60, kChannels);
    return pcm;
}

// The blocks as a capture delivers them, each its own buffer.
const QList<QByteArray> &blocks()
{
    static const QList<QByteArray> list = [] {
        QList<QByteArray> out;
        const QByteArray &pcm = minute();
        for (qint64 at = 0; at < pcm.size(); at += kBlockBytes)
            out << pcm.mid(at, kBlockBytes);
        return out;
    }();
    return list;
}

// Hands over what it is given, on the caller's thread (the recorder's).
class MinuteCapture : public AudioCapture
{
public:
    bool start(const AudioFormat &) override { return m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QString deviceLabel() const override { return QStringLiteral("bench"); }
    void deliver(const QByteArray &pcm) { emit dataReady(pcm); }

private:
    bool m_running = false;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// All threads of this process.
double processCpuMs()
{
#ifdef Q_OS_UNIX
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
#else
    return double(std::clock()) * 1e3 / CLOCKS_PER_SEC;
#endif
}

// CPU milliseconds so far of this process's threads called `name` (Linux; elsewhere -1).
double namedThreadsCpuMs(const QByteArray &name)
{
#ifdef Q_OS_LINUX
    double ms = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ms += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return ms;
#else
    Q_UNUSED(name);
    return -1;
#endif
}

struct Pass
{
    double processMs = 0;
    double recorderMs = 0;
    double loudnessMs = 0;
    bool ok = false;
};

// One minute recorded into a fresh folder, with or without the evidence.
Pass recordMinute(const QString &folder, bool withEvidence)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    RecordingConfig recording;
    recording.folder = folder;
    recording.splitMinutes = 0;
    recording.format = AudioFormat{kRate, kChannels};
    recording.encoder.codec = Codec::Mp3;
    recording.encoder.bitrate = 128;
    MinuteCapture *capture = nullptr;
    Recorder::Options options;
    options.createCapture = [&capture] { return capture = new MinuteCapture; };
    ArchiveIndex index;
    index.setFolder(folder);
    Recorder recorder(&index, recording, CaptureConfig(), options);
    std::unique_ptr<ArchiveEvidence> evidence;
    if (withEvidence) {
        evidence = std::make_unique<ArchiveEvidence>(&recorder, &index);
        evidence->programStarted();
    }

    Pass pass;
    const double process = processCpuMs();
    const double own = threadCpuMs();
    if (!recorder.start(QStringLiteral("benchmark")) || !capture)
        return pass;
    for (const QByteArray &block : blocks())
        capture->deliver(block);
    recorder.stop(QStringLiteral("benchmark"));
    pass.ok = !evidence || evidence->waitForIdle(60000);
    pass.recorderMs = threadCpuMs() - own;
    pass.processMs = processCpuMs() - process;
    if (evidence) {
        // Each pass's evidence starts its loudness thread anew: its whole time is this pass's.
        // The hasher's pool has ended its thread by now (waiting for it does): the rest.
        pass.loudnessMs = namedThreadsCpuMs("loudness");
    }
    return pass;
}

// Milliseconds of CPU LAME alone takes for the minute, written to a file in the recorder's
// blocks: the mean of three after one to warm up.
double lameCpuMs(const QString &folder)
{
    const auto once = [&] {
        LameEncoder encoder(128);
        if (!encoder.open(QDir(folder).filePath(QStringLiteral("lame.mp3")), {kRate, kChannels}))
            return;
        for (const QByteArray &block : blocks())
            encoder.write(block);
        encoder.close();
    };
    once();
    const double start = threadCpuMs();
    for (int i = 0; i < 3; ++i)
        once();
    return (threadCpuMs() - start) / 3;
}

void BM_EvidenceShareOfMp3Minute(benchmark::State &state)
{
    if (!LameEncoder::isSupported() || !LoudnessMeter::isSupported()) {
        state.SkipWithError("built without the MP3 or the loudness library");
        return;
    }
    QTemporaryDir dir;
    const QString off = dir.filePath(QStringLiteral("off"));
    const QString on = dir.filePath(QStringLiteral("on"));
    QDir().mkpath(off);
    blocks();
    const double lameCpu = lameCpuMs(off);
    // Warm-up: libraries loaded, first-use allocations made.
    recordMinute(off, false);
    recordMinute(on, true);

    QList<double> encoder, workers, feed, loudness, hash;
    for (auto _ : state) {
        const Pass a = recordMinute(off, false);
        const Pass b = recordMinute(on, true);
        if (!a.ok || !b.ok) {
            state.SkipWithError("the recording did not start or the evidence did not finish");
            return;
        }
        encoder << b.recorderMs;
        workers << b.processMs - b.recorderMs;
        feed << b.recorderMs - a.recorderMs;
        loudness << b.loudnessMs;
        hash << b.processMs - b.recorderMs - b.loudnessMs;
    }
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n == 0 ? 0.0 : (n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2);
    };
    const double encoderMs = median(encoder);
    const double workersMs = median(workers);
    state.counters["encoder_ms"] = encoderMs;
    state.counters["workers_ms"] = workersMs;
    if (loudness.value(0) >= 0) {
        state.counters["loudness_ms"] = median(loudness);
        state.counters["hash_ms"] = median(hash);
    }
    state.counters["share_pct"] = 100.0 * workersMs / encoderMs;
    state.counters["lame_pct"] = 100.0 * workersMs / lameCpu;
    state.counters["base_ms"] = lameCpu;
    state.counters["feed_ms"] = median(feed);
}

BENCHMARK(BM_EvidenceShareOfMp3Minute)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
