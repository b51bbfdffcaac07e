// The archive check over a day's worth of hourly files and more: 1000 files of 256 KiB of
// random bytes (a real hour of MP3 is ~58 MB; 1000 of those would not fit a benchmark's disk,
// and the work per byte is the same), all catalogued with their hashes. Reported as a multiple
// of `sha256sum --quiet -c` over the same files (counter x_sha256sum, the tool's time in
// base_ms), each run of the tool right before each timed pass, both on a warm cache.
#include "archive/archivehasher.h"
#include "archive/archiveverifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "benchmain.h"
#include "benchreference.h"

namespace {

using benchref::Clock;
using benchref::msSince;

constexpr int kFiles = 1000;
constexpr qint64 kFileBytes = 256 * 1024;

// The folder, records.json with every hash, and the tool's check list beside it.
const QTemporaryDir &archive()
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (dir)
        return *dir;
    dir = std::make_unique<QTemporaryDir>();
    QRandomGenerator gen(42);
    QByteArray bytes(kFileBytes, Qt::Uninitialized);
    QByteArray json("[");
    QByteArray sums;
    const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
    for (int i = 0; i < kFiles; ++i) {
        gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), kFileBytes / 4);
        const QDateTime start = first.addSecs(qint64(i) * 3600);
        const QString name = start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".mp3";
        QFile f(dir->filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        f.close();
        const QString sha = archivehash::hashFile(f.fileName()).sha256;
        if (i)
            json.append(',');
        json.append(
            QStringLiteral(
                R"({"bytes":%1,"durationMs":3600000,"file":"%2","sha256":"%3","start":"%4"})")
                .arg(kFileBytes)
                .arg(name, sha, start.toString(Qt::ISODate))
                .toUtf8());
        sums.append(sha.toLatin1() + "  " + name.toUtf8() + '\n');
    }
    json.append(']');
    QFile index(dir->filePath(QStringLiteral("records.json")));
    if (index.open(QIODevice::WriteOnly))
        index.write(json);
    QFile list(dir->filePath(QStringLiteral("sums.txt")));
    if (list.open(QIODevice::WriteOnly))
        list.write(sums);
    return *dir;
}

bool runSha256sum(const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStandardPaths::findExecutable(QStringLiteral("sha256sum")),
            {QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("sums.txt")});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void BM_VerifyFolder(benchmark::State &state)
{
    const QString folder = archive().path();
    // Warms the cache for both.
    if (!runSha256sum(folder)) {
        state.SkipWithError("sha256sum failed");
        return;
    }
    double timedMs = 0;
    double referenceTotalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        runSha256sum(folder);
        referenceTotalMs += msSince(start);
        state.ResumeTiming();
        start = Clock::now();
        const VerifyReport report = ArchiveVerifier::verifyFolder(folder);
        timedMs += msSince(start);
        if (report.matched != kFiles || !report.isClean())
            state.SkipWithError("the archive did not verify");
    }
    const double iterations = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["x_sha256sum"] = timedMs / referenceTotalMs;
    state.counters["base_ms"] = referenceTotalMs / iterations;
    state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
}
BENCHMARK(BM_VerifyFolder)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
