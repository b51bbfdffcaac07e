// Records from the configured sound server for a fixed time with the real recorder, then
// prints its own CPU time and peak memory and those of its ffmpeg children.
//   recordsession <seconds> <codec: wav|mp3|...> <bitrate> <folder> <device id or ""> [hidden]
//                 [split=MINUTES] [rate=HZ] [stall=MS]
// "hidden" switches the meters off, as the program does while its window cannot be seen;
// split= cuts files at clock boundaries (default: none), rate= records at that rate (44100),
// stall= keeps the event loop busy that long after the start, as a slow start-up would.
// A measuring tool for the benchmarks, not part of the program.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

#include "archive/archiveindex.h"
#include "recording/levelanalyzer.h"
#include "recording/recorder.h"

namespace {
double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool hidden = false;
    int splitMinutes = 0;
    int rate = 44100;
    int stallMs = 0;
    bool usage = args.size() < 6;
    for (qsizetype i = 6; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("hidden"))
            hidden = true;
        else if (a.startsWith(QLatin1String("split=")))
            splitMinutes = a.mid(6).toInt();
        else if (a.startsWith(QLatin1String("rate=")))
            rate = a.mid(5).toInt();
        else if (a.startsWith(QLatin1String("stall=")))
            stallMs = a.mid(6).toInt();
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: recordsession SECONDS CODEC BITRATE FOLDER DEVICE [hidden] "
                             "[split=MINUTES] [rate=HZ] [stall=MS]\n");
        return 2;
    }
    CaptureConfig capture;
    capture.source = CaptureSource::InputDevice;
    capture.deviceId = args.at(5).toUtf8();
    RecordingConfig recording;
    recording.encoder.codec = codecFromText(args.at(2));
    recording.encoder.bitrate = args.at(3).toInt();
    recording.format = AudioFormat{rate, 2};
    recording.folder = args.at(4);
    recording.splitMinutes = splitMinutes;

    ArchiveIndex index;
    index.setFolder(recording.folder);
    Recorder recorder(&index, recording, capture);
    recorder.analyzer()->setMetersActive(!hidden);
    QObject::connect(&recorder, &Recorder::errorOccurred, [](const QString &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e));
        QCoreApplication::exit(1);
    });
    if (!recorder.start(QStringLiteral("benchmark")))
        return 1;
    if (stallMs > 0) {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < stallMs) {
        }
    }
    QTimer::singleShot(args.at(1).toInt() * 1000, &app, [&recorder] {
        recorder.stop(QStringLiteral("benchmark"));
        QCoreApplication::quit();
    });
    const int rc = app.exec();

    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf(
        "recorder_cpu_s %.3f\nrecorder_peak_kib %ld\nchildren_cpu_s %.3f\nchildren_peak_kib %ld\n",
        seconds(self.ru_utime) + seconds(self.ru_stime), self.ru_maxrss,
        seconds(children.ru_utime) + seconds(children.ru_stime), children.ru_maxrss);
    return rc;
}
