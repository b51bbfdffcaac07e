// An hour's clip across the split of two 40-minute 48 kHz stereo WAV recordings (920 MB of
// sources, catalogued with their hashes and accounted for in the ledger), exported to WAV and
// to FLAC: the sources hashed, decoded by ffmpeg, cut, written, the clip hashed, the manifest.
// Counters: cpu_s, the CPU seconds of this process and its children (ffmpeg) for one export;
// x_cp, its wall time as a multiple of `cp` of the two sources in the same run (base_ms), and
// x_read the same against a plain read of them.
#include "archive/archivehasher.h"
#include "archive/archiveindex.h"
#include "archive/clipexporter.h"
#include "archive/coverageledger.h"
#include "encoding/wavencoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "benchmain.h"
#include "benchreference.h"

namespace {

using benchref::Clock;
using benchref::msSince;

constexpr int kRate = 48000;
constexpr int kChannels = 2;
// With two files, one from 10:00 and one from 10:40, the recordings run without a gap to 11:20.
constexpr int kFileMinutes = 40;
const QDate kDay(2026, 6, 1);

QDateTime at(int h, int m)
{
    return QDateTime(kDay, QTime(h, m));
}

// This process and the children it has waited for (POSIX); elsewhere this process alone.
double cpuSeconds()
{
#ifndef Q_OS_UNIX
    return double(std::clock()) / CLOCKS_PER_SEC;
#else
    const auto seconds = [](const rusage &u) {
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self) + seconds(children);
#endif
}

// Programme-like audio: a tone under noise, so that FLAC has work to do.
void writeRecording(const QString &path)
{
    WavEncoder encoder;
    encoder.open(path, AudioFormat{kRate, kChannels});
    // One second of 16-bit stereo is 48000 * 2 * 2 = 192000 bytes. The inner loop overwrites every
    // byte, so the buffer can start uninitialized and be reused.
    QByteArray second(kRate * 2 * kChannels, Qt::Uninitialized);
    // The fixed seed gives both recordings, and every run, the same samples; the unsigned
    // arithmetic below wraps modulo 2^32.
    quint32 noise = 12345;
    for (int s = 0; s < kFileMinutes * 60; ++s) {
        char *d = second.data();
        for (int i = 0; i < kRate; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double tone = 6000 * std::sin(2 * M_PI * 440 * (double(s) + double(i) / kRate));
            // The shift keeps the top 12 bits, 0 to 4095, and subtracting 2048 centres them. With
            // the tone's peak of 6000 the sum stays within about -8048 to 8047, so neither v nor
            // -v overflows 16 bits.
            const auto v = qint16(std::lround(tone) + qint16(noise >> 20) - 2048);
            // A frame takes four bytes: the left sample first, then the right one, which is the
            // left inverted.
            qToLittleEndian<qint16>(v, d + 4 * i);
            qToLittleEndian<qint16>(qint16(-v), d + 4 * i + 2);
        }
        encoder.write(second);
    }
    encoder.close();
}

struct Archive
{
    std::unique_ptr<QTemporaryDir> dir;
    QString folder;
    QStringList files;
};

// Built on the first call and shared by both benchmarks. A set dir marks it as built, and the
// static object keeps the temporary folder until the program ends.
const Archive &archive()
{
    static Archive a;
    if (a.dir)
        return a;
    a.dir = std::make_unique<QTemporaryDir>();
    a.folder = a.dir->filePath(QStringLiteral("archive"));
    QDir().mkpath(a.folder);
    QDateTime now = at(9, 59);
    // The index's clock reads `now` by reference, so each later assignment to `now` moves it along
    // with the times given to the ledger.
    ArchiveIndex index(nullptr, [&now] { return now; });
    index.setFolder(a.folder);
    CoverageLedger ledger(a.folder);
    ledger.programStarted(now);
    now = at(10, 0);
    ledger.recordingStarted(now);
    for (int f = 0; f < 2; ++f) {
        // Starts at 10:00 and 10:40. The offset goes in as minutes of the hour, so a third file
        // (80) would give an invalid time.
        const QDateTime start = at(10, f * kFileMinutes);
        const QString name = start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".wav";
        now = start;
        ledger.fileOpened(now, name);
        const QString path = QDir(a.folder).filePath(name);
        writeRecording(path);
        // One tick per recorded minute; the last falls on the file's end, which is the next file's
        // start or, after the second file, the 11:20 stop time.
        for (int m = 1; m <= kFileMinutes; ++m) {
            now = start.addSecs(m * 60);
            ledger.tick(now);
        }
        RecordInfo r;
        r.fileName = name;
        r.path = path;
        r.start = start;
        r.durationMs = kFileMinutes * 60 * 1000;
        r.bytes = QFileInfo(path).size();
        // Size and hash are taken after writeRecording() has closed the encoder, so they describe
        // the finished file.
        r.sha256 = archivehash::hashFile(path).sha256;
        index.addOrUpdate(r);
        a.files << path;
    }
    ledger.recordingStopped(now, StopCause::Operator);
    return a;
}

void copySources(const Archive &a, const QString &into)
{
    QProcess p;
    QStringList args = a.files;
    args << into;
    p.start(QStandardPaths::findExecutable(QStringLiteral("cp")), args);
    p.waitForFinished(120000);
    // Removing the copies lets the next call create its files anew.
    for (const QString &f : a.files)
        QFile::remove(QDir(into).filePath(QFileInfo(f).fileName()));
}

void readSources(const Archive &a)
{
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (const QString &path : a.files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        qint64 n;
        // Zero at the end of the file and -1 on an error both end the loop.
        while ((n = f.read(chunk.data(), chunk.size())) > 0)
            total += n;
    }
    benchmark::DoNotOptimize(total);
}

void exportHour(benchmark::State &state, const char *suffix)
{
    const Archive &a = archive();
    const QString outDir = a.dir->filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const QString out = QDir(outDir).filePath(QStringLiteral("clip.") + suffix);
    const double cpMs = benchref::referenceMs([&] { copySources(a, outDir); }, 0);
    const double readMs = benchref::referenceMs([&] { readSources(a); }, 0);
    ClipExportOptions options;
    // Every iteration writes to the same path, so the second export meets the first one's clip.
    options.overwrite = true;
    double cpu = 0;
    qint64 frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const double before = cpuSeconds();
        // The hour takes the last 20 minutes of the first file and all 40 of the second.
        const ClipExportResult r = exportClip(a.folder, QStringLiteral("Bench FM"), at(10, 20),
                                              at(11, 20), out, options, at(12, 0));
        // Children count only once waited for, so the difference is taken after exportClip()
        // returns.
        cpu += cpuSeconds() - before;
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.errorString));
            break;
        }
        frames = r.frames;
    }
    const double ms = benchref::msPerIteration(state, start);
    benchref::compare(state, "x_cp", ms, cpMs);
    state.counters["x_read"] = ms / readMs;
    state.counters["read_ms"] = readMs;
    state.counters["cpu_s"] = cpu / double(qMax<benchmark::IterationCount>(1, state.iterations()));
    // A full hour is 172800000 frames, which gives 3600.
    state.counters["clip_s"] = double(frames) / kRate;
    QFile::remove(out);
    QFile::remove(ClipExporter::manifestJsonPath(out));
    QFile::remove(ClipExporter::manifestTextPath(out));
}

void BM_ClipHourToWav(benchmark::State &state)
{
    exportHour(state, "wav");
}
void BM_ClipHourToFlac(benchmark::State &state)
{
    exportHour(state, "flac");
}

// Wall time is used because part of the work runs in child processes, outside this process's own
// CPU time.
BENCHMARK(BM_ClipHourToWav)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ClipHourToFlac)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
