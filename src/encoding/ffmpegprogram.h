#pragma once

#include <QString>
#include <QStringList>

// Where the ffmpeg program is: the writers of the compressed formats and the stream capture
// run it. Free functions, callable from any thread (the process-wide lookup is a function-local
// static, made once).
namespace ffmpegprogram {

// Full path of ffmpeg ("ffmpeg" beside the application, else the search path), or empty.
// Looked up once per process: a later installation is seen after a restart.
QString path();
inline bool available()
{
    return !path().isEmpty();
}
// The lookup itself: the program in `applicationDir`, else on `searchPaths` (empty: the
// system's executable search path).
QString find(const QString &applicationDir, const QStringList &searchPaths = {});

} // namespace ffmpegprogram
