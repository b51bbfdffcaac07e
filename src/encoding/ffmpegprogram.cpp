#include "encoding/ffmpegprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ffmpegprogram {

QString path()
{
    static const QString program = find(QCoreApplication::applicationDirPath());
    return program;
}

QString find(const QString &applicationDir, const QStringList &searchPaths)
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

} // namespace ffmpegprogram
