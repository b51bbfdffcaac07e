#include "recording/levelanalyzer.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Maxima of channel 0 (left) and of all other channels (right), and the sum of squares.
// Squares of 16-bit magnitudes fit 2^30; an unsigned 64-bit sum holds any real window.
struct WindowStats
{
    int left = 0;
    int right = 0;
    quint64 sumSquares = 0;
};

// Samples per pass: a fixed trip count lets the compiler vectorise the pass at -O2; a multiple
// of 2, 3 and 8, so with a channel count dividing it lane k always holds channel k % channels.
constexpr int kPass = 96;

// Independent lanes of consecutive samples keep the loop free of dependencies and branches.
// Magnitudes fit 16 unsigned bits (32768 included), their squares 32 and a pass's sum 64.
inline __attribute__((always_inline)) WindowStats scanLanes(const char *p, qint64 samples,
                                                            int channels)
{
    quint16 peak[kPass] = {};
    quint64 sumSquares = 0;
    qint64 i = 0;
    for (; i + kPass <= samples; i += kPass) {
        const char *pass = p + 2 * i;
        for (int k = 0; k < kPass; ++k) {
            const qint32 v = qFromLittleEndian<qint16>(pass + 2 * k);
            const quint16 m = quint16(v < 0 ? -v : v);
            peak[k] = std::max(peak[k], m);
            sumSquares += quint32(m) * quint32(m);
        }
    }
    WindowStats w;
    w.sumSquares = sumSquares;
    for (int k = 0; k < kPass; ++k) {
        int &side = k % channels == 0 ? w.left : w.right;
        side = std::max(side, int(peak[k]));
    }
    // The tail starts on a frame boundary, since channels divides the pass length.
    for (; i < samples; ++i) {
        const int m = magnitudeAt(p + 2 * i);
        int &side = i % channels == 0 ? w.left : w.right;
        side = std::max(side, m);
        w.sumSquares += quint64(m) * quint64(m);
    }
    return w;
}

// The same scan in SSE2/AVX2 instructions, chosen at run time: per lane the largest and the
// smallest sample (the magnitude of -32768 is 32768, which no 16-bit maximum holds), and the
// squares summed in pairs by one multiply-add. A pair of squares fits 32 unsigned bits (at most
// 2^31), so each pair sum is widened to 64 bits before it is added up.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
// The scan is always inlined into its caller of the same instruction set, so no vector crosses
// a call of another ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename V, typename Ops>
inline __attribute__((always_inline)) WindowStats scanVectors(const char *p, qint64 samples,
                                                              int channels)
{
    constexpr int width = int(sizeof(V)) / 2;
    constexpr int vectors = kPass / width;
    V high[vectors];
    V low[vectors];
    for (int v = 0; v < vectors; ++v) {
        high[v] = Ops::set1(-32768);
        low[v] = Ops::set1(32767);
    }
    V sum = Ops::zero();
    qint64 i = 0;
    for (; i + kPass <= samples; i += kPass) {
        for (int v = 0; v < vectors; ++v) {
            const V x = Ops::load(p + 2 * (i + v * width));
            high[v] = Ops::max(high[v], x);
            low[v] = Ops::min(low[v], x);
            sum = Ops::add64(sum, Ops::squarePairs(x));
        }
    }
    WindowStats w;
    w.sumSquares = Ops::total(sum);
    // Where the channels divide a vector, lane k holds channel k % channels in every vector:
    // one vector of extremes is enough.
    const int folded = width % channels == 0 ? 1 : vectors;
    if (folded == 1) {
        for (int v = 1; v < vectors; ++v) {
            high[0] = Ops::max(high[0], high[v]);
            low[0] = Ops::min(low[0], low[v]);
        }
    }
    for (int v = 0; v < folded; ++v) {
        qint16 hi[width];
        qint16 lo[width];
        std::memcpy(hi, &high[v], sizeof hi);
        std::memcpy(lo, &low[v], sizeof lo);
        for (int k = 0; k < width; ++k) {
            int &side = (v * width + k) % channels == 0 ? w.left : w.right;
            side = std::max({side, int(hi[k]), -int(lo[k])});
        }
    }
    // The tail starts on a frame boundary, since channels divides the pass length.
    for (; i < samples; ++i) {
        const int m = magnitudeAt(p + 2 * i);
        int &side = i % channels == 0 ? w.left : w.right;
        side = std::max(side, m);
        w.sumSquares += quint64(m) * quint64(m);
    }
    // An empty pass leaves the start values, which the tail or a zero must replace.
    w.left = std::max(w.left, 0);
    w.right = std::max(w.right, 0);
    return w;
}

struct Sse2
{
    static __m128i set1(int v) { return _mm_set1_epi16(qint16(v)); }
    static __m128i zero() { return _mm_setzero_si128(); }
    static __m128i load(const char *p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    }
    static __m128i max(__m128i a, __m128i b) { return _mm_max_epi16(a, b); }
    static __m128i min(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
    static __m128i squarePairs(__m128i x) { return _mm_madd_epi16(x, x); }
    // Even and odd 32-bit pair sums, each widened, into the two 64-bit lanes.
    static __m128i add64(__m128i sum, __m128i pairs)
    {
        const __m128i mask = _mm_set1_epi64x(0xffffffff);
        return _mm_add_epi64(_mm_add_epi64(sum, _mm_and_si128(pairs, mask)),
                             _mm_srli_epi64(pairs, 32));
    }
    static quint64 total(__m128i sum)
    {
        quint64 lanes[2];
        std::memcpy(lanes, &sum, sizeof lanes);
        return lanes[0] + lanes[1];
    }
};

#pragma GCC push_options
#pragma GCC target("avx2")
struct Avx2
{
    static __m256i set1(int v) { return _mm256_set1_epi16(qint16(v)); }
    static __m256i zero() { return _mm256_setzero_si256(); }
    static __m256i load(const char *p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    }
    static __m256i max(__m256i a, __m256i b) { return _mm256_max_epi16(a, b); }
    static __m256i min(__m256i a, __m256i b) { return _mm256_min_epi16(a, b); }
    static __m256i squarePairs(__m256i x) { return _mm256_madd_epi16(x, x); }
    static __m256i add64(__m256i sum, __m256i pairs)
    {
        const __m256i mask = _mm256_set1_epi64x(0xffffffff);
        return _mm256_add_epi64(_mm256_add_epi64(sum, _mm256_and_si256(pairs, mask)),
                                _mm256_srli_epi64(pairs, 32));
    }
    static quint64 total(__m256i sum)
    {
        quint64 lanes[4];
        std::memcpy(lanes, &sum, sizeof lanes);
        return lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
};

WindowStats scanLanesAvx2(const char *p, qint64 samples, int channels)
{
    return scanVectors<__m256i, Avx2>(p, samples, channels);
}
#pragma GCC pop_options

WindowStats scanLanesBest(const char *p, qint64 samples, int channels)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 ? scanLanesAvx2(p, samples, channels)
                   : scanVectors<__m128i, Sse2>(p, samples, channels);
}
#pragma GCC diagnostic pop
#else
WindowStats scanLanesBest(const char *p, qint64 samples, int channels)
{
    return scanLanes(p, samples, channels);
}
#endif

WindowStats scanFrames(const char *p, qint64 frames, int channels)
{
    WindowStats w;
    for (qint64 f = 0; f < frames; ++f) {
        const int l = magnitudeAt(p);
        w.left = std::max(w.left, l);
        w.sumSquares += quint64(l) * quint64(l);
        p += 2;
        for (int c = 1; c < channels; ++c, p += 2) {
            const int m = magnitudeAt(p);
            w.right = std::max(w.right, m);
            w.sumSquares += quint64(m) * quint64(m);
        }
    }
    return w;
}

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The meter value under way: the windows measured since the last one was queued.
struct LevelAnalyzer::Span
{
    int left = 0;
    int right = 0;
    quint64 sumSquares = 0;
    qint64 frames = 0;
};

LevelAnalyzer::LevelAnalyzer(QObject *parent) : LevelAnalyzer(Options{}, parent) {}

LevelAnalyzer::LevelAnalyzer(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_pacing(this)
{
    m_pacing.setInterval(kPacingMs);
    connect(&m_pacing, &QTimer::timeout, this, &LevelAnalyzer::emitNextSample);
}

qint64 LevelAnalyzer::nowMs() const
{
    return m_options.monotonicMs ? m_options.monotonicMs() : steadyMs();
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
    m_sent = false;
    m_queue.clear();
    m_pacing.stop();
}

void LevelAnalyzer::setMetersActive(bool active)
{
    if (active == m_metersActive)
        return;
    m_metersActive = active;
    if (!active) {
        m_sent = false;
        m_queue.clear();
        m_pacing.stop();
    }
}

void LevelAnalyzer::setMeterIntervalMs(int ms)
{
    m_meterIntervalMs = std::max(ms, kPacingMs);
}

bool LevelAnalyzer::isPacing() const
{
    if (m_pacing.isActive())
        return true;
    return m_sent && nowMs() - m_sentAt <= 2 * qint64(m_meterIntervalMs);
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

    // A meter value never spans two blocks, so the block's own wake-up can show one. A block
    // gives as many values as meter intervals fit in it, at least one, of windows split as
    // evenly as whole windows allow: no sliver of a value at its end.
    const qint64 windows = (frames + window - 1) / window;
    const qint64 spanFrames = qint64(m_meterIntervalMs) * m_format.sampleRate / 1000;
    const qint64 values =
        spanFrames > window ? std::clamp<qint64>((frames + spanFrames / 2) / spanFrames, 1, windows)
                            : windows;
    Span span;
    qint64 closed = 0;
    for (qint64 w = 0; w < windows; ++w) {
        const qint64 first = w * window;
        measureWindow(data + first * frameBytes, std::min(window, frames - first), channels, span);
        if (w + 1 == (closed + 1) * windows / values) {
            closeSpan(span, channels);
            ++closed;
        }
    }

    while (m_queue.size() > size_t(kMaxQueued))
        m_queue.pop_front();
    // An idle timer would wake the program 50 times a second for nothing.
    if (m_queue.empty() || m_pacing.isActive())
        return;
    if (m_meterIntervalMs <= kPacingMs) {
        m_pacing.start(kPacingMs);
        return;
    }
    // A block that comes hard on the heels of the last value waits a little, so that values
    // do not reach the meters in pairs a frame could not tell apart.
    const qint64 wait = m_sent ? m_sentAt + m_meterIntervalMs / 2 - nowMs() : 0;
    if (wait > 0)
        m_pacing.start(int(wait));
    else
        emitNextSample();
}

void LevelAnalyzer::measureWindow(const char *samples, qint64 frames, int channels, Span &span)
{
    const WindowStats w = kPass % channels == 0
                              ? scanLanesBest(samples, frames * channels, channels)
                              : scanFrames(samples, frames, channels);
    // Mono scans put every sample on the left side.
    const double peakDb = levelDb(std::max(w.left, w.right));
    if (m_metersActive) {
        span.left = std::max(span.left, w.left);
        span.right = std::max(span.right, w.right);
        span.sumSquares += w.sumSquares;
        span.frames += frames;
    }
    m_lastPeakDb = peakDb;

    if (peakDb <= silenceThresholdDb) {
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

void LevelAnalyzer::closeSpan(Span &span, int channels)
{
    if (span.frames <= 0)
        return;
    LevelSample s;
    if (channels == 1) {
        s.peakDb = levelDb(span.left);
        s.rmsDb = levelDb(std::sqrt(double(span.sumSquares) / double(span.frames)));
        s.leftDb = s.peakDb;
        s.rightDb = s.peakDb;
    } else {
        s.peakDb = levelDb(std::max(span.left, span.right));
        s.rmsDb = levelDb(std::sqrt(double(span.sumSquares) / (double(span.frames) * channels)));
        s.leftDb = levelDb(span.left);
        s.rightDb = levelDb(span.right);
    }
    m_queue.push_back(s);
    span = Span{};
}

void LevelAnalyzer::emitNextSample()
{
    if (m_queue.empty()) {
        m_pacing.stop();
        return;
    }
    const LevelSample s = m_queue.front();
    m_queue.pop_front();
    if (m_queue.empty())
        m_pacing.stop();
    else if (!m_pacing.isActive() || m_pacing.interval() != m_meterIntervalMs)
        m_pacing.start(m_meterIntervalMs);
    if (m_meterIntervalMs > kPacingMs) {
        m_sent = true;
        m_sentAt = nowMs();
    }
    emit levelChanged(s.peakDb, s.rmsDb);
    emit channelLevels(s.leftDb, s.rightDb);
}
