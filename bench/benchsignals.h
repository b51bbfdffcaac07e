#pragma once

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

// Noise shaped like programme material: -3 dB per octave, peaks near -6 dBFS, the channels
// apart; 16-bit interleaved, the same for the same arguments.
inline QByteArray programmeNoise(qint64 frames, int channels)
{
    QByteArray out(frames * channels * 2, Qt::Uninitialized);
    auto *p = reinterpret_cast<qint16 *>(out.data());
    std::mt19937 gen(42);
    std::normal_distribution<double> white(0.0, 1.0);
    std::vector<std::array<double, 3>> b(size_t(channels), std::array<double, 3>{});
    for (qint64 i = 0; i < frames * channels; ++i) {
        std::array<double, 3> &s = b[size_t(i % channels)];
        const double w = white(gen);
        s[0] = 0.99765 * s[0] + w * 0.0990460;
        s[1] = 0.96300 * s[1] + w * 0.2965164;
        s[2] = 0.57000 * s[2] + w * 1.0526913;
        const double v = (s[0] + s[1] + s[2] + w * 0.1848) * 0.05 * 3277;
        p[i] = qint16(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
}
