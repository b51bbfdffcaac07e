#include "recording/loudnessmeter.h"

#include <ebur128.h>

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

// The 4x oversampler of the true peak: the three points between two samples, each from 12
// samples around them (windowed sinc, each phase's gain 1 at DC). The filter keeps no state
// but its input, so its cost is all in the multiplies: plain float loops the compiler
// vectorises.
class Oversampler
{
public:
    static constexpr int kTaps = 12;
    static constexpr int kBefore = kTaps / 2 - 1; // samples used before the left one
    static constexpr int kAfter = kTaps / 2;      // and from the left one on
    static constexpr int kHistory = kTaps - 1;
    static constexpr int kPhases = 3;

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
            for (int k = 0; k < kTaps; ++k)
                m_h[size_t(p)][size_t(k)] = float(h[size_t(k)] / sum);
        }
    }

    // Largest magnitude of the samples in[kBefore .. kBefore + count) and of the points after
    // each of them; `in` holds kHistory + count samples. When `over` is given and that
    // magnitude reaches `threshold` somewhere, over[i] is set for each such sample i.
    float peak(const float *in, int count) const
    {
        // Eight samples at a time, each lane's sums in order: the compiler vectorises across
        // the lanes without reordering any float operation.
        constexpr int kLanes = 8;
        std::array<float, kLanes> lane{};
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) {
            for (int l = 0; l < kLanes; ++l) {
                const float m = magnitude(in + i + l);
                lane[size_t(l)] = lane[size_t(l)] > m ? lane[size_t(l)] : m;
            }
        }
        float m = 0;
        for (; i < count; ++i)
            m = std::max(m, magnitude(in + i));
        for (float l : lane)
            m = std::max(m, l);
        return m;
    }

    // Sets over[i] for each sample i (as peak()) at or above `threshold`, itself or after it.
    void markOvers(const float *in, int count, float threshold, std::vector<char> &over) const
    {
        for (int i = 0; i < count; ++i)
            over[size_t(i)] |= magnitude(in + i) >= threshold;
    }

private:
    // The largest magnitude of the sample in[kBefore] and of the three points after it.
    float magnitude(const float *in) const
    {
        float a0 = 0, a1 = 0, a2 = 0;
        for (int k = 0; k < kTaps; ++k) {
            const float v = in[k];
            a0 += m_h[0][size_t(k)] * v;
            a1 += m_h[1][size_t(k)] * v;
            a2 += m_h[2][size_t(k)] * v;
        }
        const float x = std::fabs(in[kBefore]);
        a0 = std::fabs(a0);
        a1 = std::fabs(a1);
        a2 = std::fabs(a2);
        const float m01 = a0 > a1 ? a0 : a1;
        const float m2x = a2 > x ? a2 : x;
        return m01 > m2x ? m01 : m2x;
    }

    std::array<std::array<float, kTaps>, kPhases> m_h{};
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

} // namespace

struct LoudnessMeter::State
{
    ebur128_state *ebu = nullptr;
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
        float peak = 0;
        for (std::vector<float> &in : s.input) {
            const float *data = in.data();
            peak = std::max(peak, os.peak(data, count));
            float sample = 0;
            for (int i = 0; i < count; ++i)
                sample = std::max(sample, std::fabs(data[Oversampler::kBefore + i]));
            s.samplePeak = std::max(s.samplePeak, sample);
        }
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

    ~State()
    {
        if (ebu)
            ebur128_destroy(&ebu);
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
    int mode = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_S;
    if (m_options.libraryTruePeak)
        mode |= EBUR128_MODE_TRUE_PEAK;
    ebur128_state *ebu = ebur128_init(unsigned(format.channels), unsigned(format.sampleRate), mode);
    if (!ebu)
        return false;
    auto s = std::make_unique<State>();
    s->ebu = ebu;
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
        ebur128_add_frames_short(s.ebu, pcm, size_t(n));
        s.scanLoud(pcm, n);
        if (m_options.libraryTruePeak) {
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

        if (s.frames % s.hop == 0) {
            double momentary = kMinusInf;
            ebur128_loudness_momentary(s.ebu, &momentary);
            s.quietStep(!(momentary >= m_options.silenceLufs));
        }
        if (s.frames % s.mark == 0) {
            double shortTerm = kMinusInf;
            if (ebur128_loudness_shortterm(s.ebu, &shortTerm) != EBUR128_SUCCESS)
                shortTerm = kMinusInf;
            s.result.shortTermLufs.push_back(shortTerm);
        }
    }
}

LoudnessResult LoudnessMeter::finish()
{
    if (!m_state)
        return {};
    State &s = *m_state;
    LoudnessResult &r = s.result;
    if (!m_options.libraryTruePeak) {
        // The last samples' look-ahead: the silence after the file.
        for (std::vector<float> &in : s.input)
            in.resize(in.size() + Oversampler::kAfter, 0.0f);
        s.measurePeaks(Oversampler::kAfter, s.frames - Oversampler::kAfter);
        r.truePeakDbtp = toDb(s.truePeak);
    } else {
        double peak = 0;
        for (int c = 0; c < s.format.channels; ++c) {
            double p = 0;
            if (ebur128_true_peak(s.ebu, unsigned(c), &p) == EBUR128_SUCCESS)
                peak = std::max(peak, p);
        }
        r.truePeakDbtp = toDb(peak);
    }
    s.overs.close(r);
    // The momentary loudness at the file's end, then a run still quiet ends with the file.
    if (s.frames % s.hop != 0) {
        double momentary = kMinusInf;
        ebur128_loudness_momentary(s.ebu, &momentary);
        s.quietStep(!(momentary >= m_options.silenceLufs));
    }
    s.quietStep(false);
    double value = kMinusInf;
    if (ebur128_loudness_global(s.ebu, &value) != EBUR128_SUCCESS)
        value = kMinusInf;
    r.integratedLufs = value;
    value = 0;
    if (ebur128_loudness_range(s.ebu, &value) != EBUR128_SUCCESS || std::isnan(value))
        value = 0;
    r.rangeLu = value;
    r.samplePeakDbfs = toDb(s.samplePeak);
    r.frames = s.frames;
    r.valid = s.frames > 0;
    LoudnessResult out = std::move(r);
    m_state.reset();
    return out;
}
