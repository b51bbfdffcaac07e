#pragma once

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QtEndian>

#include <cmath>

#include "archive/archiveindex.h"
#include "archive/coverageledger.h"
#include "files.h"
#include "recording/loudnessmeter.h"

// One archived day written through the real ledger with a clock moved by hand, for the
// timeline's tests. On 2026-12-10, local time:
//   00:00-06:00 nothing yet        06:00-08:00 a.wav (loudness, a silence, an overload)
//   08:00-10:00 schedule           10:00-10:30 b.wav
//   10:30-10:45 capture error      10:45-11:00 c.wav
//   11:00-12:00 operator           12:00-13:00 d.wav, then the program dies
//   13:00-14:00 not running        14:00-24:00 not recording
// The files hold kFileSeconds of 8 kHz mono audio each; the records say what the ledger says.
// Plain functions; the caller's thread.
namespace testday {

inline const QDate kDate(2026, 12, 10);
constexpr int kRate = 8000;
constexpr int kFileSeconds = 6;
inline const QString kCaptureText = QStringLiteral("device vanished");

inline QDateTime at(int hour, int minute = 0, int second = 0)
{
    return QDateTime(kDate, QTime(hour, minute, second));
}

inline QString fileOf(const QDateTime &start)
{
    return start.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".wav");
}

// 16-bit mono at kRate: a ramp, so that every range of it differs.
inline QByteArray wav(int seconds)
{
    const quint32 frames = quint32(seconds * kRate);
    QByteArray out("RIFF");
    auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    auto u16 = [&out](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 2);
    };
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        u16(quint16(qint16((i * 37) % 20000 - 10000)));
    return out;
}

// Recording [from, to) into one file, a heartbeat a minute.
inline void record(CoverageLedger &ledger, const QDateTime &from, const QDateTime &to,
                   bool started = true)
{
    if (started)
        ledger.recordingStarted(from);
    ledger.fileOpened(from, fileOf(from));
    for (QDateTime t = from.addSecs(60); t <= to; t = t.addSecs(60))
        ledger.tick(t);
}

// The loudness a.wav measured: -20 LUFS short-term rising a little, a silence at 07:00 for a
// minute, an overload at 07:30 for two seconds.
inline LoudnessResult loudnessOfA()
{
    LoudnessResult r;
    r.valid = true;
    r.format = AudioFormat{kRate, 1};
    r.frames = qint64(2 * 3600) * kRate;
    r.integratedLufs = -21.5;
    r.rangeLu = 6;
    r.truePeakDbtp = -0.05;
    r.samplePeakDbfs = -0.1;
    for (int i = 0; i < 2 * 360 - 1; ++i)
        r.shortTermLufs.push_back(-30.0 + 20.0 * i / (2 * 360));
    r.silences.push_back({qint64(3600) * kRate, qint64(60) * kRate});
    r.overloads.push_back({qint64(5400) * kRate, qint64(2) * kRate});
    return r;
}

// Writes the day into folder; "now" for readers is kNow().
inline QDateTime now()
{
    return QDateTime(kDate.addDays(1), QTime(0, 30));
}

inline bool write(const QString &folder)
{
    const QDir dir(folder);
    CoverageLedger ledger(folder);
    ledger.programStarted(at(6));
    record(ledger, at(6), at(8));
    ledger.recordingStopped(at(8), StopCause::Schedule);
    record(ledger, at(10), at(10, 30));
    ledger.fault(at(10, 30), FaultSource::Capture, kCaptureText);
    for (QDateTime t = at(10, 31); t < at(10, 45); t = t.addSecs(60))
        ledger.tick(t);
    record(ledger, at(10, 45), at(11), false);
    ledger.recordingStopped(at(11), StopCause::Operator);
    record(ledger, at(12), at(13));
    // No stop: the program died after its heartbeat at 13:00.
    ledger.programStarted(at(14));

    ArchiveIndex index;
    index.setFolder(folder);
    const struct
    {
        QDateTime from;
        QDateTime to;
    } files[] = {{at(6), at(8)}, {at(10), at(10, 30)}, {at(10, 45), at(11)}, {at(12), at(13)}};
    for (const auto &f : files) {
        const QString path = dir.filePath(fileOf(f.from));
        const QByteArray bytes = wav(kFileSeconds);
        if (!writeFile(path, bytes))
            return false;
        RecordInfo r;
        r.fileName = fileOf(f.from);
        r.path = path;
        r.start = f.from;
        r.durationMs = f.from.msecsTo(f.to);
        r.bytes = bytes.size();
        index.addOrUpdate(r);
    }
    LoudnessResult b;
    b.valid = true;
    b.format = AudioFormat{kRate, 1};
    b.frames = qint64(1800) * kRate;
    b.integratedLufs = -18.25;
    return LoudnessResult::writeSidecar(dir.filePath(fileOf(at(6))), loudnessOfA()) &&
           LoudnessResult::writeSidecar(dir.filePath(fileOf(at(10))), b);
}

} // namespace testday
