// The file-name template of the settings, expanded for a start time and serial number.
#include "fuzzinput.h"

#include "recording/recorder.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    static Recorder recorder(nullptr, RecordingConfig(), CaptureConfig());

    FuzzInput in(data, size);
    RecordingConfig config;
    config.serial = in.i32();
    config.encoder.codec = Codec(in.range(0, 4));
    const QDate date(in.range(-9999, 99999), in.range(0, 13), in.range(0, 32));
    const QTime time(in.range(0, 24), in.range(0, 60), in.range(0, 60));
    config.fileTemplate = QString::fromUtf8(in.rest());

    const QDateTime when(date, time);
    recorder.setConfig(config, CaptureConfig());
    const QString name = recorder.buildFileName(when);
    // None of the characters a file system refuses, nor a way into another folder.
    for (const QChar c : name)
        FUZZ_CHECK(!QStringLiteral("\\/:*?\"<>|").contains(c));
    const QString preview = Recorder::previewFileName(config, when);
    FUZZ_CHECK(preview.startsWith(name + QLatin1Char('.')));
    return 0;
}
