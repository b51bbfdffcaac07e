/*
 * Turns a finished measurement into its JSON sidecar and stores that beside the recording.
 * writeSidecar() derives the target from the recording's path, has toJson() build the object with
 * the bare file name, and replaces the file through QSaveFile. Loudness figures pass through
 * number(), so values that are not finite reach the file as null.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>

#include "recording/loudnessmeter.h"

namespace {

// JSON has no infinity: a loudness the signal gave none of is null.
QJsonValue number(double value, int decimals = 2)
{
    // Catches NaN as well as both infinities, none of which JSON can hold.
    if (!std::isfinite(value))
        return QJsonValue(QJsonValue::Null);
    // Rounds by scaling: with 2 decimals, -23.456 becomes -2345.6, rounds to -2346 and is stored
    // as -23.46.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QJsonArray episodes(const std::vector<LoudnessEpisode> &list)
{
    QJsonArray out;
    for (const LoudnessEpisode &e : list)
        out.append(QJsonObject{{QStringLiteral("startFrame"), e.startFrame},
                               {QStringLiteral("frames"), e.frames}});
    return out;
}

} // namespace

QJsonObject LoudnessResult::toJson(const QString &recordingName) const
{
    // A mark without loudness must stay in the array as null, because position gives the time:
    // with a 10 s interval the third entry belongs to 30 s.
    QJsonArray shortTerm;
    for (double v : shortTermLufs)
        shortTerm.append(number(v));
    return QJsonObject{
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("recording"), recordingName},
        {QStringLiteral("sampleRate"), format.sampleRate},
        {QStringLiteral("channels"), format.channels},
        {QStringLiteral("frames"), frames},
        {QStringLiteral("integratedLufs"), number(integratedLufs)},
        {QStringLiteral("rangeLu"), number(rangeLu)},
        {QStringLiteral("truePeakDbtp"), number(truePeakDbtp)},
        {QStringLiteral("samplePeakDbfs"), number(samplePeakDbfs)},
        {QStringLiteral("shortTerm"),
         QJsonObject{{QStringLiteral("intervalSeconds"), shortTermIntervalSeconds},
                     {QStringLiteral("lufs"), shortTerm}}},
        {QStringLiteral("silence"),
         QJsonObject{{QStringLiteral("thresholdLufs"), number(silenceThresholdLufs)},
                     {QStringLiteral("minSeconds"), number(silenceMinSeconds)},
                     {QStringLiteral("episodes"), episodes(silences)},
                     {QStringLiteral("dropped"), droppedSilences}}},
        {QStringLiteral("overload"),
         QJsonObject{{QStringLiteral("thresholdDbtp"), number(overloadThresholdDbtp)},
                     {QStringLiteral("episodes"), episodes(overloads)},
                     {QStringLiteral("dropped"), droppedOverloads}}},
    };
}

QString LoudnessResult::sidecarPath(const QString &recordingPath)
{
    return recordingPath + QStringLiteral(".loudness.json");
}

bool LoudnessResult::writeSidecar(const QString &recordingPath, const LoudnessResult &result,
                                  QString *error)
{
    QSaveFile file(sidecarPath(recordingPath));
    const QByteArray json =
        QJsonDocument(result.toJson(QFileInfo(recordingPath).fileName())).toJson();
    // The order matters: commit() is reached only after a complete write, and it alone puts the
    // new file in place. On an earlier failure QSaveFile discards its temporary data and an
    // existing sidecar stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
