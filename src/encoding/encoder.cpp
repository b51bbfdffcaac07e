#include "encoding/encoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/appsettings.h"
#include "encoding/ffmpegencoder.h"
#include "encoding/wavencoder.h"

Encoder *Encoder::create(const EncoderOptions &options)
{
    return create(options, ffmpegExecutable());
}

Encoder *Encoder::create(const EncoderOptions &options, const QString &ffmpegProgram)
{
    if (!needsFfmpeg(options.codec) || ffmpegProgram.isEmpty())
        return new WavEncoder;
    switch (options.codec) {
    case AppSettings::Mp3:
        return new FfmpegEncoder(QStringLiteral("libmp3lame"), QStringLiteral("mp3"),
                                 options.bitrate, ffmpegProgram);
    case AppSettings::Ogg:
        return new FfmpegEncoder(QStringLiteral("libvorbis"), QStringLiteral("ogg"),
                                 options.bitrate, ffmpegProgram);
    case AppSettings::Flac:
        return new FfmpegEncoder(QStringLiteral("flac"), QStringLiteral("flac"), 0, ffmpegProgram);
    default:
        return new FfmpegEncoder(QStringLiteral("aac"), QStringLiteral("ipod"), options.bitrate,
                                 ffmpegProgram);
    }
}

bool Encoder::needsFfmpeg(int codec)
{
    return codec == AppSettings::Mp3 || codec == AppSettings::Ogg || codec == AppSettings::Flac ||
           codec == AppSettings::M4a;
}

QString Encoder::ffmpegExecutable()
{
    // Kept for the process's life: a later installation is seen after a restart.
    static const QString program = findFfmpeg(QCoreApplication::applicationDirPath());
    return program;
}

QString Encoder::findFfmpeg(const QString &applicationDir, const QStringList &searchPaths)
{
    const QString name = QStringLiteral("ffmpeg");
    if (!applicationDir.isEmpty()) {
        const QFileInfo beside(QDir(applicationDir),
                               name + QLatin1String(CORVELLE_EXECUTABLE_SUFFIX));
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(name, searchPaths);
}
