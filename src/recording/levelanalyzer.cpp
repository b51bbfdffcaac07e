#include "recording/levelanalyzer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullScale = 32768.0;

double levelDb(double magnitude)
{
    const double ratio = magnitude / kFullScale;
    if (!(ratio > 0.0))
        return LevelAnalyzer::kFloorDb;
    const double db = 20.0 * std::log10(ratio);
    return db > LevelAnalyzer::kFloorDb ? db : LevelAnalyzer::kFloorDb;
}

// Magnitude on the unsigned 16-bit scale: -32768 reads 32768.
inline int magnitudeAt(const char *p)
{
    const int v = qFromLittleEndian<qint16>(p);
    return v < 0 ? -v : v;
}

} // namespace

LevelAnalyzer::LevelAnalyzer(QObject *parent) : QObject(parent), m_pacing(this)
{
    m_pacing.setInterval(kPacingMs);
    connect(&m_pacing, &QTimer::timeout, this, &LevelAnalyzer::emitNextSample);
    m_pacing.start();
}

void LevelAnalyzer::setFormat(const AudioFormat &format)
{
    m_format = format;
    reset();
}

void LevelAnalyzer::reset()
{
    m_lastPeakDb = kFloorDb;
    m_silentFrames = 0;
    m_silent = false;
    m_queue.clear();
}

void LevelAnalyzer::process(const QByteArray &pcm)
{
    const int channels = std::max(1, int(m_format.channels));
    const qint64 frames = pcm.size() / (2 * qint64(channels));
    if (frames <= 0)
        return;
    const qint64 window = m_format.sampleRate < 100 ? 1 : m_format.sampleRate / 50;
    const char *data = pcm.constData();
    const qint64 frameBytes = 2 * qint64(channels);

    for (qint64 first = 0; first < frames; first += window) {
        const qint64 n = std::min(window, frames - first);
        measureWindow(data + first * frameBytes, n, channels);
    }

    while (m_queue.size() > size_t(kMaxQueued))
        m_queue.pop_front();
}

void LevelAnalyzer::measureWindow(const char *samples, qint64 frames, int channels)
{
    LevelSample s;
    // Squares of 16-bit magnitudes fit 2^30; an unsigned 64-bit sum holds any real window.
    quint64 sumSquares = 0;
    if (channels == 1) {
        int peak = 0;
        for (qint64 i = 0; i < frames; ++i) {
            const int m = magnitudeAt(samples + 2 * i);
            peak = std::max(peak, m);
            sumSquares += quint64(qint64(m) * m);
        }
        s.peakDb = levelDb(peak);
        s.rmsDb = levelDb(std::sqrt(double(sumSquares) / double(frames)));
        s.leftDb = s.peakDb;
        s.rightDb = s.peakDb;
    } else {
        int left = 0;
        int right = 0;
        const char *p = samples;
        for (qint64 i = 0; i < frames; ++i) {
            const int l = magnitudeAt(p);
            left = std::max(left, l);
            sumSquares += quint64(qint64(l) * l);
            p += 2;
            for (int c = 1; c < channels; ++c, p += 2) {
                const int m = magnitudeAt(p);
                right = std::max(right, m);
                sumSquares += quint64(qint64(m) * m);
            }
        }
        s.peakDb = levelDb(std::max(left, right));
        s.rmsDb = levelDb(std::sqrt(double(sumSquares) / (double(frames) * channels)));
        s.leftDb = levelDb(left);
        s.rightDb = levelDb(right);
    }

    m_queue.push_back(s);
    m_lastPeakDb = s.peakDb;

    if (s.peakDb <= silenceThresholdDb) {
        m_silentFrames += frames;
        // 64-bit product: long limits at high rates must not wrap.
        const qint64 limit = qint64(silenceSeconds) * m_format.sampleRate;
        if (silenceSeconds > 0 && !m_silent && m_silentFrames >= limit) {
            m_silent = true;
            emit silenceDetected(silenceSeconds);
        }
    } else {
        const bool wasSilent = m_silent;
        m_silentFrames = 0;
        m_silent = false;
        if (wasSilent)
            emit audioRestored();
    }
}

void LevelAnalyzer::emitNextSample()
{
    if (m_queue.empty())
        return;
    const LevelSample s = m_queue.front();
    m_queue.pop_front();
    emit levelChanged(s.peakDb, s.rmsDb);
    emit channelLevels(s.leftDb, s.rightDb);
}
