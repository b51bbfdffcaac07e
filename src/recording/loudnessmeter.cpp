#include "recording/loudnessmeter.h"

#ifdef CORVELLE_HAVE_EBUR128
#include <ebur128.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kMinusInf = -std::numeric_limits<double>::infinity();

double toDb(double linear)
{
    return linear > 0 ? 20.0 * std::log10(linear) : kMinusInf;
}

// The oversampler's work: the largest magnitude of the sample in[kBefore] and of the three
// points after it, and of that over `count` samples. Plain float loops, eight samples at a time
// with each lane's sums in order, so the compiler vectorises across the lanes without
// reordering any float operation; built twice, for AVX2 and for any x86-64, with the same
// results.
constexpr int kOversampleTaps = 12;
constexpr int kOversamplePhases = 3;
using OversampleTaps = std::array<std::array<float, kOversampleTaps>, kOversamplePhases>;

inline __attribute__((always_inline)) float oversampledMagnitude(const OversampleTaps &h,
                                                                 const float *in, int before)
{
    float a0 = 0, a1 = 0, a2 = 0;
    for (int k = 0; k < kOversampleTaps; ++k) {
        const float v = in[k];
        a0 += h[0][size_t(k)] * v;
        a1 += h[1][size_t(k)] * v;
        a2 += h[2][size_t(k)] * v;
    }
    const float x = std::fabs(in[before]);
    a0 = std::fabs(a0);
    a1 = std::fabs(a1);
    a2 = std::fabs(a2);
    const float m01 = a0 > a1 ? a0 : a1;
    const float m2x = a2 > x ? a2 : x;
    return m01 > m2x ? m01 : m2x;
}

inline __attribute__((always_inline)) float
oversampledPeakOf(const OversampleTaps &h, const float *in, int count, int before)
{
    constexpr int kLanes = 8;
    std::array<float, kLanes> lane{};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        for (int l = 0; l < kLanes; ++l) {
            const float m = oversampledMagnitude(h, in + i + l, before);
            lane[size_t(l)] = lane[size_t(l)] > m ? lane[size_t(l)] : m;
        }
    }
    float m = 0;
    for (; i < count; ++i)
        m = std::max(m, oversampledMagnitude(h, in + i, before));
    for (float l : lane)
        m = std::max(m, l);
    return m;
}

float oversampledPeakPlain(const OversampleTaps &h, const float *in, int count, int before)
{
    return oversampledPeakOf(h, in, count, before);
}

#if defined(__x86_64__) && defined(__GNUC__)
// No FMA: a fused multiply-add would round differently from the plain build.
__attribute__((target("avx2"))) float oversampledPeakAvx2(const OversampleTaps &h, const float *in,
                                                          int count, int before)
{
    return oversampledPeakOf(h, in, count, before);
}
#endif

float oversampledPeak(const OversampleTaps &h, const float *in, int count, int before)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        return oversampledPeakAvx2(h, in, count, before);
#endif
    return oversampledPeakPlain(h, in, count, before);
}

// The 4x oversampler of the true peak: the three points between two samples, each from 12
// samples around them (windowed sinc, each phase's gain 1 at DC). The filter keeps no state
// but its input, so its cost is all in the multiplies: plain float loops the compiler
// vectorises.
class Oversampler
{
public:
    static constexpr int kTaps = kOversampleTaps;
    static constexpr int kBefore = kTaps / 2 - 1; // samples used before the left one
    static constexpr int kAfter = kTaps / 2;      // and from the left one on
    static constexpr int kHistory = kTaps - 1;
    static constexpr int kPhases = kOversamplePhases;

    Oversampler()
    {
        const auto bessel0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        constexpr double kBeta = 5.0;
        const double half = kTaps / 2.0;
        for (int p = 0; p < kPhases; ++p) {
            const double t = (p + 1) / 4.0;
            double sum = 0;
            std::array<double, kTaps> h{};
            for (int k = 0; k < kTaps; ++k) {
                const double x = t - (k - kBefore); // distance from the sample
                const double sinc = std::sin(M_PI * x) / (M_PI * x);
                const double r = x / half;
                const double w =
                    bessel0(kBeta * std::sqrt(std::max(0.0, 1 - r * r))) / bessel0(kBeta);
                h[size_t(k)] = sinc * w;
                sum += h[size_t(k)];
            }
            double gain = 0;
            for (int k = 0; k < kTaps; ++k) {
                m_h[size_t(p)][size_t(k)] = float(h[size_t(k)] / sum);
                gain += std::fabs(double(m_h[size_t(p)][size_t(k)]));
            }
            // A little over, for the float sums' rounding.
            m_bound = std::max(m_bound, float(gain * 1.001));
        }
    }

    // No point between samples of magnitude at most 1 is larger than this.
    float bound() const { return m_bound; }

    // Largest magnitude of the samples in[kBefore .. kBefore + count) and of the points after
    // each of them; `in` holds kHistory + count samples. When `over` is given and that
    // magnitude reaches `threshold` somewhere, over[i] is set for each such sample i.
    float peak(const float *in, int count) const
    {
        return oversampledPeak(m_h, in, count, kBefore);
    }

    // Sets over[i] for each sample i (as peak()) at or above `threshold`, itself or after it.
    void markOvers(const float *in, int count, float threshold, std::vector<char> &over) const
    {
        for (int i = 0; i < count; ++i)
            over[size_t(i)] |= magnitude(in + i) >= threshold;
    }

private:
    float magnitude(const float *in) const { return oversampledMagnitude(m_h, in, kBefore); }

    OversampleTaps m_h{};
    float m_bound = 1;
};

const Oversampler &oversampler()
{
    static const Oversampler instance;
    return instance;
}

// Overs closer than the gap are one episode.
class OverloadEpisodes
{
public:
    void setGap(qint64 frames) { m_gap = frames; }

    void over(qint64 frame, LoudnessResult &r)
    {
        if (m_open && frame - m_last <= m_gap) {
            m_last = std::max(m_last, frame);
            return;
        }
        close(r);
        m_open = true;
        m_start = m_last = frame;
    }

    void close(LoudnessResult &r)
    {
        if (!m_open)
            return;
        m_open = false;
        if (int(r.overloads.size()) < LoudnessResult::kMaxEpisodes)
            r.overloads.push_back({m_start, m_last - m_start + 1});
        else
            ++r.droppedOverloads;
    }

private:
    qint64 m_gap = 0;
    bool m_open = false;
    qint64 m_start = 0;
    qint64 m_last = 0;
};

// Loudness: each channel through the K-weighting (a high shelf, then a high pass), its mean
// square summed with the channel's weight over 10 ms chunks. Windows of 400 ms and 3 s are
// sums of the chunks, so nothing is filtered twice and the windows cost nothing per sample.
// Samples stay on the s16 scale in the filters; the scale comes out of the energies.
class KWeighting
{
public:
    // Two channels per vector: a stereo frame is one lane pair, and GCC keeps the recursion in
    // registers without reordering any operation of a lane.
    typedef double Pair __attribute__((vector_size(16)));
    static constexpr int kMaxPairs = 4;

    void setup(int sampleRate, int channels)
    {
        m_channels = channels;
        m_pairs = (channels + 1) / 2;
        const double fs = sampleRate;
        {
            // The shelf: +4 dB above about 1.7 kHz.
            const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan(M_PI * f0 / fs);
            const double vh = std::pow(10.0, gain / 20.0);
            const double vb = std::pow(vh, 0.4996667741545416);
            const double a0 = 1.0 + k / q + k * k;
            m_b0 = (vh + vb * k / q + k * k) / a0;
            m_b1 = 2.0 * (k * k - vh) / a0;
            m_b2 = (vh - vb * k / q + k * k) / a0;
            m_a1 = 2.0 * (k * k - 1.0) / a0;
            m_a2 = (1.0 - k / q + k * k) / a0;
        }
        {
            // The high pass at about 38 Hz; its numerator is 1, -2, 1.
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan(M_PI * f0 / fs);
            const double a0 = 1.0 + k / q + k * k;
            m_c1 = 2.0 * (k * k - 1.0) / a0;
            m_c2 = (1.0 - k / q + k * k) / a0;
        }
        // The channels as the meter has always read them: L R LS RS of four, L R C LS RS of
        // five, L R C LFE LS RS of six or more. Surrounds count 1.41 times; the LFE and any
        // channel past the sixth not at all.
        for (int c = 0; c < 2 * kMaxPairs; ++c) {
            double w = c < channels ? 1.0 : 0.0;
            if (channels == 4 && c >= 2)
                w = 1.41;
            else if (channels == 5 && c >= 3)
                w = 1.41;
            else if (channels >= 6 && (c == 4 || c == 5))
                w = 1.41;
            else if (channels >= 6 && (c == 3 || c >= 6))
                w = 0.0;
            m_weight[size_t(c)] = w;
        }
        reset();
    }

    void reset()
    {
        for (int p = 0; p < kMaxPairs; ++p)
            m_s1[p] = m_s2[p] = m_t1[p] = m_t2[p] = m_sum[p] = Pair{0, 0};
    }

    // Filters `frames` interleaved frames into the running chunk.
    void add(const qint16 *pcm, qint64 frames)
    {
        switch (m_pairs) {
        case 1:
            run<1>(pcm, frames);
            break;
        case 2:
            run<2>(pcm, frames);
            break;
        case 3:
            run<3>(pcm, frames);
            break;
        default:
            run<4>(pcm, frames);
            break;
        }
    }

    // The weighted sum of squares since the last call (s16 scale), which starts the next
    // chunk.
    double takeChunk()
    {
        double energy = 0;
        for (int p = 0; p < m_pairs; ++p) {
            energy += m_weight[size_t(2 * p)] * m_sum[p][0];
            energy += m_weight[size_t(2 * p + 1)] * m_sum[p][1];
            m_sum[p] = Pair{0, 0};
        }
        return energy;
    }

private:
    template <int Pairs> void run(const qint16 *pcm, qint64 frames)
    {
        const int channels = m_channels;
        const bool odd = channels % 2 != 0;
        Pair s1[Pairs], s2[Pairs], t1[Pairs], t2[Pairs], sum[Pairs];
        for (int p = 0; p < Pairs; ++p) {
            s1[p] = m_s1[p];
            s2[p] = m_s2[p];
            t1[p] = m_t1[p];
            t2[p] = m_t2[p];
            sum[p] = m_sum[p];
        }
        const double b0 = m_b0, a1 = m_a1, a2 = m_a2, c1 = m_c1, c2 = m_c2;
        const double d1 = m_b1 - a1 * b0, d2 = m_b2 - a2 * b0, e1 = -2.0 - c1, e2 = 1.0 - c2;
        for (qint64 i = 0; i < frames; ++i) {
            const qint16 *f = pcm + i * channels;
            for (int p = 0; p < Pairs; ++p) {
                const bool single = odd && p == Pairs - 1;
                const Pair x = {double(f[2 * p]), single ? 0.0 : double(f[2 * p + 1])};
                // Each state from the previous states and the input only, not from the output
                // just made: the recursion's chain is one multiply and one add long.
                const Pair y = b0 * x + s1[p];
                const Pair s1n = (d1 * x + s2[p]) - a1 * s1[p];
                s2[p] = d2 * x - a2 * s1[p];
                s1[p] = s1n;
                const Pair z = y + t1[p];
                const Pair t1n = (e1 * y + t2[p]) - c1 * t1[p];
                t2[p] = e2 * y - c2 * t1[p];
                t1[p] = t1n;
                sum[p] += z * z;
            }
        }
        for (int p = 0; p < Pairs; ++p) {
            m_s1[p] = s1[p];
            m_s2[p] = s2[p];
            m_t1[p] = t1[p];
            m_t2[p] = t2[p];
            m_sum[p] = sum[p];
        }
    }

    int m_channels = 1;
    int m_pairs = 1;
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0, m_c1 = 0, m_c2 = 0;
    std::array<double, 2 * kMaxPairs> m_weight{};
    Pair m_s1[kMaxPairs], m_s2[kMaxPairs], m_t1[kMaxPairs], m_t2[kMaxPairs], m_sum[kMaxPairs];
};

// The loudness of a mean square, and the mean square of a loudness.
double loudness(double energy)
{
    return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : kMinusInf;
}

double energyOf(double lufs)
{
    return std::pow(10.0, (lufs + 0.691) / 10.0);
}

constexpr double kAbsoluteGateLufs = -70.0;

// The mean of the energies at or above `gate`; 0 when there are none.
double meanAbove(const std::vector<double> &energies, double gate)
{
    double sum = 0;
    qint64 n = 0;
    for (double e : energies) {
        if (e >= gate) {
            sum += e;
            ++n;
        }
    }
    return n > 0 ? sum / double(n) : 0.0;
}

// Gated programme loudness of the 400 ms blocks (all at or above the absolute gate).
double integratedOf(const std::vector<double> &blocks)
{
    const double absolute = meanAbove(blocks, 0.0);
    if (absolute <= 0)
        return kMinusInf;
    return loudness(meanAbove(blocks, absolute * std::pow(10.0, -10.0 / 10.0)));
}

// Loudness range of the 3 s blocks (all at or above the absolute gate): from the 10th to the
// 95th percentile of those not 20 LU below their mean.
double rangeOf(const std::vector<double> &blocks)
{
    const double mean = meanAbove(blocks, 0.0);
    if (mean <= 0)
        return 0;
    const double gate = mean * std::pow(10.0, -20.0 / 10.0);
    std::vector<double> kept;
    kept.reserve(blocks.size());
    for (double e : blocks)
        if (e >= gate)
            kept.push_back(e);
    if (kept.empty())
        return 0;
    std::sort(kept.begin(), kept.end());
    const auto at = [&](double fraction) {
        return kept[size_t(double(kept.size() - 1) * fraction + 0.5)];
    };
    return loudness(at(0.95)) - loudness(at(0.10));
}

} // namespace

struct LoudnessMeter::State
{
#ifdef CORVELLE_HAVE_EBUR128
    // Only for the library's true peak.
    ebur128_state *ebu = nullptr;
#endif
    AudioFormat format;
    qint64 startFrame = 0;
    qint64 nextFrame = 0; // of the blocks' count
    qint64 frames = 0;    // of the file
    int chunk = 480;      // 10 ms
    int hop = 4800;       // 100 ms: momentary loudness for silence
    qint64 mark = 480000; // short-term loudness
    qint64 silenceMin = 0;
    qint64 window = 0; // of the momentary loudness
    float overloadLinear = 1;
    LoudnessResult result;
    // Silence: the quiet run under way.
    bool quiet = false;
    qint64 quietStart = 0;
    qint64 quietEnd = 0;
    // Samples above the silence level place a run's ends to the frame, where the loudness
    // only tells to within a window: the latest one, and the first after the run's end.
    qint16 loudSample = 33;
    qint64 lastLoud = -1;
    qint64 loudAfterQuiet = -1;
    OverloadEpisodes overs;
    KWeighting weighting;
    // The weighted energies of the last 3 s of 10 ms chunks (zero before the file), the
    // newest at `chunkAt - 1`; and the 400 ms and 3 s blocks at or above the absolute gate.
    std::vector<double> chunks;
    size_t chunkAt = 0;
    qint64 chunksDone = 0;
    int rangeHopChunks = 100;
    double energyScale = 0; // a chunk's energy per frame as a mean square of full scale
    double absoluteGate = 0;
    std::vector<double> momentaryBlocks;
    std::vector<double> shortTermBlocks;
    // Oversampler input per channel: its history, then the chunk.
    std::vector<std::vector<float>> input;
    std::vector<char> overFlags;
    float truePeak = 0;
    float samplePeak = 0;

    // The oversampler over the chunk just added to each channel's input: the true peak, and the
    // overs found at each frame (delayed by the filter's look-ahead: the frames given are those
    // whose following samples are all in).
    void measurePeaks(int count, qint64 firstFrame)
    {
        State &s = *this;
        const Oversampler &os = oversampler();
        // Most chunks cannot reach the true peak found so far, nor an over, whatever lies
        // between their samples: those need no oversampling.
        float reach = 0;
        for (std::vector<float> &in : s.input) {
            const float *data = in.data();
            float sample = 0, all = 0;
            for (int i = 0; i < count; ++i)
                sample = std::max(sample, std::fabs(data[Oversampler::kBefore + i]));
            for (size_t i = 0; i < in.size(); ++i)
                all = std::max(all, std::fabs(data[i]));
            s.samplePeak = std::max(s.samplePeak, sample);
            reach = std::max(reach, all * os.bound());
        }
        if (reach < s.truePeak && reach < s.overloadLinear) {
            for (std::vector<float> &in : s.input)
                in.erase(in.begin(), in.end() - Oversampler::kHistory);
            return;
        }
        float peak = 0;
        for (std::vector<float> &in : s.input)
            peak = std::max(peak, os.peak(in.data(), count));
        s.truePeak = std::max(s.truePeak, peak);
        if (peak >= s.overloadLinear) {
            s.overFlags.assign(size_t(count), 0);
            for (std::vector<float> &in : s.input)
                os.markOvers(in.data(), count, s.overloadLinear, s.overFlags);
            for (int i = 0; i < count; ++i)
                if (s.overFlags[size_t(i)])
                    s.overs.over(std::max<qint64>(0, firstFrame + i), s.result);
        }
        for (std::vector<float> &in : s.input)
            in.erase(in.begin(), in.end() - Oversampler::kHistory);
    }

    // The momentary loudness ending at the current frame was below the silence level or not.
    void quietStep(bool below)
    {
        if (below) {
            if (!quiet) {
                quiet = true;
                // After the last loud sample, within the window that was not yet quiet.
                const qint64 latest = std::max<qint64>(0, frames - window);
                const qint64 earliest = std::max<qint64>(0, latest - hop);
                quietStart = std::clamp(lastLoud + 1, earliest, latest);
            }
            quietEnd = frames;
            loudAfterQuiet = -1;
            return;
        }
        if (!quiet)
            return;
        quiet = false;
        const qint64 end = loudAfterQuiet >= 0 ? std::min(loudAfterQuiet, frames) : quietEnd;
        if (end - quietStart < silenceMin)
            return;
        if (int(result.silences.size()) < LoudnessResult::kMaxEpisodes)
            result.silences.push_back({quietStart, end - quietStart});
        else
            ++result.droppedSilences;
    }

    // Notes the loud samples of `count` frames that begin at the current frame.
    void scanLoud(const qint16 *pcm, qint64 count)
    {
        const qint64 n = count * format.channels;
        const auto loud = [this](qint16 v) { return v > loudSample || v < -loudSample; };
        qint64 last = n - 1;
        while (last >= 0 && !loud(pcm[last]))
            --last;
        if (last < 0)
            return;
        lastLoud = frames + last / format.channels;
        if (quiet && loudAfterQuiet < 0) {
            qint64 first = 0;
            while (!loud(pcm[first]))
                ++first;
            loudAfterQuiet = frames + first / format.channels;
        }
    }

    // The mean square of the last `count` chunks.
    double windowEnergy(int count) const
    {
        double sum = 0;
        const size_t n = chunks.size();
        for (int i = 1; i <= count; ++i)
            sum += chunks[(chunkAt + n - size_t(i)) % n];
        return sum * energyScale / double(count);
    }

    // A chunk ended: the blocks that end with it.
    void closeChunk()
    {
        chunks[chunkAt] = weighting.takeChunk();
        chunkAt = (chunkAt + 1) % chunks.size();
        ++chunksDone;
        if (chunksDone % 10 == 0 && chunksDone >= 40) {
            const double e = windowEnergy(40);
            if (e >= absoluteGate)
                momentaryBlocks.push_back(e);
        }
        if (chunksDone >= 300 && (chunksDone - 300) % rangeHopChunks == 0) {
            const double e = windowEnergy(300);
            if (e >= absoluteGate)
                shortTermBlocks.push_back(e);
        }
    }

    // The momentary loudness at the current frame: the last 400 ms, of which the chunk under
    // way is a part.
    double momentary() const
    {
        const int partial = int(frames % chunk);
        if (partial == 0)
            return loudness(windowEnergy(40));
        // The chunk under way is not in the ring: take the 40 whole chunks before it, less the
        // share of the oldest that lies outside the window.
        KWeighting copy = weighting;
        const double current = copy.takeChunk() * energyScale / double(40);
        const size_t n = chunks.size();
        double sum = 0;
        for (int i = 1; i <= 40; ++i)
            sum += chunks[(chunkAt + n - size_t(i)) % n];
        const double oldest = chunks[(chunkAt + n - 40) % n];
        sum -= oldest * double(partial) / double(chunk);
        return loudness(sum * energyScale / 40.0 + current);
    }

    ~State()
    {
#ifdef CORVELLE_HAVE_EBUR128
        if (ebu)
            ebur128_destroy(&ebu);
#endif
    }
};

LoudnessMeter::LoudnessMeter() : LoudnessMeter(Options()) {}

LoudnessMeter::LoudnessMeter(const Options &options) : m_options(options) {}

LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::isSupported()
{
    return true;
}

bool LoudnessMeter::begin(const AudioFormat &format, qint64 startFrame)
{
    m_state.reset();
    if (format.channels < 1 || format.channels > 8 || format.sampleRate < 8000 ||
        format.sampleRate > 384000)
        return false;
    auto s = std::make_unique<State>();
#ifdef CORVELLE_HAVE_EBUR128
    if (m_options.libraryTruePeak) {
        s->ebu = ebur128_init(unsigned(format.channels), unsigned(format.sampleRate),
                              EBUR128_MODE_TRUE_PEAK);
        if (!s->ebu)
            return false;
    }
#endif
    s->format = format;
    s->startFrame = startFrame;
    s->nextFrame = startFrame;
    s->chunk = std::max(1, format.sampleRate / 100);
    s->hop = s->chunk * 10;
    s->mark = qint64(s->hop) * 10 * std::max(1, m_options.shortTermIntervalSeconds);
    s->silenceMin = qint64(std::llround(m_options.silenceSeconds * format.sampleRate));
    s->window = qint64(format.sampleRate) * 4 / 10;
    s->loudSample =
        qint16(std::clamp(32768.0 * std::pow(10.0, m_options.silenceLufs / 20.0), 0.0, 32767.0));
    s->overloadLinear = float(std::pow(10.0, m_options.overloadDbtp / 20.0));
    s->overs.setGap(qint64(m_options.overloadGapMs) * format.sampleRate / 1000);
    s->weighting.setup(format.sampleRate, format.channels);
    s->chunks.assign(300, 0.0);
    s->energyScale = 1.0 / (double(s->chunk) * 32768.0 * 32768.0);
    s->absoluteGate = energyOf(kAbsoluteGateLufs);
    s->input.assign(size_t(format.channels), std::vector<float>(Oversampler::kHistory, 0.0f));
    LoudnessResult &r = s->result;
    r.format = format;
    r.shortTermIntervalSeconds = std::max(1, m_options.shortTermIntervalSeconds);
    r.silenceThresholdLufs = m_options.silenceLufs;
    r.silenceMinSeconds = m_options.silenceSeconds;
    r.overloadThresholdDbtp = m_options.overloadDbtp;
    m_state = std::move(s);
    return true;
}

bool LoudnessMeter::isActive() const
{
    return bool(m_state);
}

qint64 LoudnessMeter::frames() const
{
    return m_state ? m_state->frames : 0;
}

void LoudnessMeter::addBlock(const QByteArray &pcm, qint64 frame)
{
    if (!m_state)
        return;
    const int frameBytes = 2 * m_state->format.channels;
    addFrames(reinterpret_cast<const qint16 *>(pcm.constData()), pcm.size() / frameBytes, frame);
}

void LoudnessMeter::addFrames(const qint16 *pcm, qint64 frames, qint64 frame)
{
    if (!m_state || frames <= 0)
        return;
    State &s = *m_state;
    const int channels = s.format.channels;
    if (frame >= 0) {
        // Only what lies in the file: a block that began before it.
        const qint64 skip = std::max<qint64>(0, s.startFrame - frame);
        if (skip >= frames)
            return;
        pcm += skip * channels;
        frames -= skip;
        s.nextFrame = frame + skip;
    }
    constexpr float kScale = 1.0f / 32768.0f;
    while (frames > 0) {
        const qint64 n = std::min<qint64>(frames, s.chunk - s.frames % s.chunk);
        s.weighting.add(pcm, n);
        s.scanLoud(pcm, n);
#ifdef CORVELLE_HAVE_EBUR128
        const bool libraryPeak = s.ebu != nullptr;
#else
        const bool libraryPeak = false;
#endif
        if (libraryPeak) {
#ifdef CORVELLE_HAVE_EBUR128
            ebur128_add_frames_short(s.ebu, pcm, size_t(n));
            double peak = 0;
            for (int c = 0; c < channels; ++c) {
                double p = 0;
                if (ebur128_prev_true_peak(s.ebu, unsigned(c), &p) == EBUR128_SUCCESS)
                    peak = std::max(peak, p);
            }
            if (peak >= s.overloadLinear) {
                s.overs.over(s.frames, s.result);
                s.overs.over(s.frames + n - 1, s.result);
            }
            for (qint64 i = 0; i < n * channels; ++i)
                s.samplePeak = std::max(s.samplePeak, std::fabs(pcm[i] * kScale));
#endif
        } else {
            for (int c = 0; c < channels; ++c) {
                std::vector<float> &in = s.input[size_t(c)];
                const size_t at = in.size();
                in.resize(at + size_t(n));
                float *dst = in.data() + at;
                const qint16 *src = pcm + c;
                for (qint64 i = 0; i < n; ++i)
                    dst[i] = src[i * channels] * kScale;
            }
            // The first frame the filter's window now covers whole.
            s.measurePeaks(int(n), s.frames - Oversampler::kAfter);
        }
        pcm += n * channels;
        frames -= n;
        s.frames += n;
        s.nextFrame += n;
        if (s.frames % s.chunk == 0)
            s.closeChunk();

        if (s.frames % s.hop == 0)
            s.quietStep(!(loudness(s.windowEnergy(40)) >= m_options.silenceLufs));
        if (s.frames % s.mark == 0)
            s.result.shortTermLufs.push_back(loudness(s.windowEnergy(300)));
    }
}

LoudnessResult LoudnessMeter::finish()
{
    if (!m_state)
        return {};
    State &s = *m_state;
    LoudnessResult &r = s.result;
#ifdef CORVELLE_HAVE_EBUR128
    const bool libraryPeak = s.ebu != nullptr;
#else
    const bool libraryPeak = false;
#endif
    if (!libraryPeak) {
        // The last samples' look-ahead: the silence after the file.
        for (std::vector<float> &in : s.input)
            in.resize(in.size() + Oversampler::kAfter, 0.0f);
        s.measurePeaks(Oversampler::kAfter, s.frames - Oversampler::kAfter);
        r.truePeakDbtp = toDb(s.truePeak);
    } else {
        double peak = 0;
#ifdef CORVELLE_HAVE_EBUR128
        for (int c = 0; c < s.format.channels; ++c) {
            double p = 0;
            if (ebur128_true_peak(s.ebu, unsigned(c), &p) == EBUR128_SUCCESS)
                peak = std::max(peak, p);
        }
#endif
        r.truePeakDbtp = toDb(peak);
    }
    s.overs.close(r);
    // The momentary loudness at the file's end, then a run still quiet ends with the file.
    if (s.frames % s.hop != 0)
        s.quietStep(!(s.momentary() >= m_options.silenceLufs));
    s.quietStep(false);
    r.integratedLufs = integratedOf(s.momentaryBlocks);
    r.rangeLu = rangeOf(s.shortTermBlocks);
    r.samplePeakDbfs = toDb(s.samplePeak);
    r.frames = s.frames;
    r.valid = s.frames > 0;
    LoudnessResult out = std::move(r);
    m_state.reset();
    return out;
}
