// Measures where split files lie on an outside timeline: a logger of the sound server's stream,
// every read stamped with the wall clock, and the files found in that stream by correlation.
//   splitaccuracy log RAW STAMPS
//       copies standard input (raw s16 from the sound server) to RAW and, after every read,
//       appends "<bytes so far> <CLOCK_REALTIME ns>" to STAMPS
//   splitaccuracy analyse RATE CHANNELS RAW STAMPS LABEL CLAIMED_MS=DECODED...
//       DECODED: a file decoded to raw s16 at RATE/CHANNELS, in recording order; CLAIMED_MS: the
//       time its name gives (ms since the epoch). Prints a line per file and per join, then
//       "row LABEL files boundaryFiles maxAbsMs meanMs lost doubled minPeak".
// A measuring tool for the benchmarks, not part of the program; plain C++, no Qt.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

int logStream(const char *rawPath, const char *stampPath)
{
    FILE *raw = std::fopen(rawPath, "wb");
    FILE *stamps = std::fopen(stampPath, "w");
    if (!raw || !stamps) {
        std::perror("splitaccuracy log");
        return 1;
    }
    std::vector<char> buf(1 << 16);
    long long total = 0;
    for (;;) {
        const ssize_t n = read(0, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Stamped as soon as the read returns: what the server handed over is no older.
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        total += n;
        std::fwrite(buf.data(), 1, size_t(n), raw);
        std::fprintf(stamps, "%lld %lld\n", total,
                     static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    }
    std::fclose(raw);
    std::fclose(stamps);
    return 0;
}

// First channel of interleaved s16, as float.
std::vector<float> readChannel(const std::string &path, int channels)
{
    std::vector<float> out;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    std::vector<int16_t> buf(size_t(channels) * 65536);
    for (;;) {
        const size_t n = std::fread(buf.data(), sizeof(int16_t) * size_t(channels), 65536, f);
        if (n == 0)
            break;
        for (size_t i = 0; i < n; ++i)
            out.push_back(float(buf[i * size_t(channels)]));
    }
    std::fclose(f);
    return out;
}

// Frame n of the logged stream became available at intercept + slope * n (ns): the line
// fitted to the stamps, moved down onto the earliest of them, since a read is never early.
struct Line
{
    double interceptNs = 0;
    double slopeNs = 0;
    double meanLateNs = 0; // how late the reads were on average
    double timeNs(double frame) const { return interceptNs + slopeNs * frame; }
    double frameAt(double ns) const { return (ns - interceptNs) / slopeNs; }
};

bool fitLine(const std::string &path, int frameBytes, Line *line)
{
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    std::vector<double> xs, ys;
    long long bytes = 0, ns = 0;
    while (std::fscanf(f, "%lld %lld", &bytes, &ns) == 2) {
        xs.push_back(double(bytes / frameBytes));
        ys.push_back(double(ns));
    }
    std::fclose(f);
    if (xs.size() < 10)
        return false;
    // Relative to the first stamp, for precision.
    const double y0 = ys.front();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        const double y = ys[i] - y0;
        sx += xs[i];
        sy += y;
        sxx += xs[i] * xs[i];
        sxy += xs[i] * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    double lowest = 1e300, sum = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        const double r = ys[i] - y0 - (intercept + slope * xs[i]);
        lowest = std::min(lowest, r);
        sum += r;
    }
    line->slopeNs = slope;
    line->interceptNs = y0 + intercept + lowest;
    line->meanLateNs = sum / n - lowest;
    return true;
}

struct Match
{
    long long position = -1; // in the logged stream
    double peak = 0;         // normalised correlation there
};

// Where `probe` lies in `stream`, searched for at [from, to].
Match locate(const std::vector<float> &stream, const float *probe, size_t length, long long from,
             long long to)
{
    Match best;
    from = std::max<long long>(0, from);
    to = std::min<long long>(to, (long long)stream.size() - (long long)length);
    double probeEnergy = 0;
    for (size_t k = 0; k < length; ++k)
        probeEnergy += double(probe[k]) * probe[k];
    double bestScore = -1e300;
    for (long long p = from; p <= to; ++p) {
        const float *s = stream.data() + p;
        float acc = 0;
        for (size_t k = 0; k < length; ++k)
            acc += s[k] * probe[k];
        if (acc > bestScore) {
            bestScore = acc;
            best.position = p;
        }
    }
    if (best.position >= 0) {
        double energy = 0;
        for (size_t k = 0; k < length; ++k) {
            const double v = stream[size_t(best.position) + k];
            energy += v * v;
        }
        best.peak = energy > 0 && probeEnergy > 0 ? bestScore / std::sqrt(energy * probeEnergy) : 0;
    }
    return best;
}

int analyse(int argc, char **argv)
{
    const int rate = std::atoi(argv[2]);
    const int channels = std::atoi(argv[3]);
    const std::string rawPath = argv[4], stampPath = argv[5], label = argv[6];
    Line line;
    if (!fitLine(stampPath, 2 * channels, &line)) {
        std::fprintf(stderr, "too few stamps in %s\n", stampPath.c_str());
        return 1;
    }
    const std::vector<float> stream = readChannel(rawPath, channels);
    std::printf("%s: logged %.1f s, %.6f ns per frame (nominal %.6f), reads late by %.2f ms on "
                "average\n",
                label.c_str(), double(stream.size()) / rate, line.slopeNs, 1e9 / rate,
                line.meanLateNs / 1e6);

    constexpr size_t kProbe = 4096;
    const long long searchFrames = rate; // the names' times are off by well under a second
    long long previousEnd = -1;
    double maxAbs = 0, sum = 0, minPeak = 1;
    int boundaryFiles = 0, files = 0;
    long long lost = 0, doubled = 0;
    for (int i = 7; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const long long claimedMs = std::atoll(arg.substr(0, eq).c_str());
        const std::string decoded = arg.substr(eq + 1);
        const std::vector<float> file = readChannel(decoded, channels);
        const char *name = std::strrchr(decoded.c_str(), '/');
        name = name ? name + 1 : decoded.c_str();
        if (file.size() < 3 * kProbe) {
            std::printf("  %s: only %zu frames, skipped\n", name, file.size());
            continue;
        }
        ++files;
        // Probes a little inside each end: a lossy decoder's first and last frames are the
        // least like the input.
        const size_t headAt = kProbe / 2, tailAt = file.size() - kProbe - kProbe / 2;
        const long long expected = (long long)std::llround(line.frameAt(double(claimedMs) * 1e6));
        const Match head = locate(stream, file.data() + headAt, kProbe,
                                  expected + (long long)headAt - searchFrames,
                                  expected + (long long)headAt + 2 * searchFrames);
        const long long first = head.position - (long long)headAt;
        const Match tail =
            locate(stream, file.data() + tailAt, kProbe, first + (long long)tailAt - searchFrames,
                   first + (long long)tailAt + searchFrames);
        const long long end = tail.position - (long long)tailAt + (long long)file.size();
        minPeak = std::min({minPeak, head.peak, tail.peak});
        const double offsetMs = (line.timeNs(double(first)) - double(claimedMs) * 1e6) / 1e6;
        // The first file's name is the start, to the second: only boundaries are measured.
        const bool boundary = i > 7;
        std::printf("  %s: %zu frames at %lld..%lld, %+.3f ms from its name%s, inner drift %lld, "
                    "peaks %.3f/%.3f\n",
                    name, file.size(), first, end, offsetMs, boundary ? "" : " (start)",
                    end - first - (long long)file.size(), head.peak, tail.peak);
        if (boundary) {
            ++boundaryFiles;
            maxAbs = std::max(maxAbs, std::fabs(offsetMs));
            sum += offsetMs;
        }
        if (previousEnd >= 0) {
            const long long gap = first - previousEnd;
            std::printf("    join: %lld frames %s\n", gap > 0 ? gap : -gap,
                        gap > 0   ? "lost"
                        : gap < 0 ? "doubled"
                                  : "(exact)");
            if (gap > 0)
                lost += gap;
            else
                doubled -= gap;
        }
        previousEnd = end;
    }
    std::printf("row %s %d %d %.3f %.3f %lld %lld %.3f\n", label.c_str(), files, boundaryFiles,
                maxAbs, boundaryFiles ? sum / boundaryFiles : 0.0, lost, doubled, minPeak);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "log") == 0)
        return logStream(argv[2], argv[3]);
    if (argc >= 8 && std::strcmp(argv[1], "analyse") == 0)
        return analyse(argc, argv);
    std::fprintf(stderr, "usage: splitaccuracy log RAW STAMPS\n"
                         "       splitaccuracy analyse RATE CHANNELS RAW STAMPS LABEL "
                         "CLAIMED_MS=DECODED...\n");
    return 2;
}
