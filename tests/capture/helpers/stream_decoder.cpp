// Stand-in for the stream decoder, for what a real server cannot be made to do on cue. It
// takes the decoder's arguments, appends them to the file named by "args=" in the "-i"
// address (one per line, then "--"), and follows the script in the file named by "mode=":
//   delay MS    wait before the first output (connecting)
//   burst MS    write this much audio at once (a server's connect burst)
//   audio MS    write this much audio at the pace of the clock
//   then WHAT   exit0, exit1, hang (until SIGTERM) or stubborn (ignores SIGTERM)
// Without a script it plays for ever. Audio is the counter signal: frame n of a run holds
// ((n - 1) mod 30000) + 1 in every channel, so no frame is silent and every frame tells its
// place. Writes end inside frames now and then, as pipe reads may.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string queryValue(const std::string &url, const std::string &key)
{
    const std::string needle = key + "=";
    size_t at = url.find("?" + needle);
    if (at == std::string::npos)
        at = url.find("&" + needle);
    if (at == std::string::npos)
        return {};
    at += needle.size() + 1;
    const size_t end = url.find('&', at);
    return url.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

long long nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void sleepMs(long long ms)
{
    if (ms <= 0)
        return;
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

struct Writer
{
    int rate = 44100;
    int channels = 2;
    long long frame = 0; // frames written so far
    std::vector<unsigned char> pending;
    bool odd = false;

    void frames(long long count)
    {
        for (long long i = 0; i < count; ++i, ++frame) {
            const int v = int(frame % 30000) + 1;
            for (int c = 0; c < channels; ++c) {
                pending.push_back(static_cast<unsigned char>(v & 0xFF));
                pending.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
            }
        }
        // Every other write stops three bytes short, inside a frame.
        size_t n = pending.size();
        odd = !odd;
        if (odd && n > 3)
            n -= 3;
        writeOut(n);
    }

    void flush() { writeOut(pending.size()); }

    void writeOut(size_t n)
    {
        size_t done = 0;
        while (done < n) {
            const ssize_t w = write(1, pending.data() + done, n - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                _exit(3);
            }
            done += size_t(w);
        }
        pending.erase(pending.begin(), pending.begin() + long(n));
    }
};

} // namespace

int main(int argc, char **argv)
{
    alarm(120); // left behind by a crashed test, it still goes away
    std::string url;
    Writer out;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-i") == 0)
            url = argv[i + 1];
        else if (std::strcmp(argv[i], "-ar") == 0)
            out.rate = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "-ac") == 0)
            out.channels = std::atoi(argv[i + 1]);
    }
    if (out.rate <= 0 || out.channels <= 0)
        return 2;

    const std::string argsFile = queryValue(url, "args");
    if (!argsFile.empty()) {
        if (FILE *f = std::fopen(argsFile.c_str(), "a")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(f, "%s\n", argv[i]);
            std::fprintf(f, "--\n");
            std::fclose(f);
        }
    }

    std::vector<std::pair<std::string, std::string>> script;
    const std::string modeFile = queryValue(url, "mode");
    if (FILE *f = modeFile.empty() ? nullptr : std::fopen(modeFile.c_str(), "r")) {
        char word[64], value[64];
        while (std::fscanf(f, "%63s %63s", word, value) == 2)
            script.emplace_back(word, value);
        std::fclose(f);
    } else {
        script.emplace_back("audio", "100000000");
    }

    std::string then = "exit0";
    for (const auto &[word, value] : script) {
        // From the start, so it already holds once the first audio is out.
        if (word == "then" && value == "stubborn")
            signal(SIGTERM, SIG_IGN);
    }
    for (const auto &[word, value] : script) {
        const long long ms = std::atoll(value.c_str());
        if (word == "delay") {
            sleepMs(ms);
        } else if (word == "burst") {
            out.frames(ms * out.rate / 1000);
            out.flush();
        } else if (word == "audio") {
            const long long start = nowMs();
            const long long first = out.frame;
            const long long total = ms * out.rate / 1000;
            while (out.frame - first < total) {
                sleepMs(20);
                const long long due = (nowMs() - start) * out.rate / 1000;
                const long long n = (due < total ? due : total) - (out.frame - first);
                if (n > 0)
                    out.frames(n);
            }
            out.flush();
        } else if (word == "then") {
            then = value;
        }
    }

    if (then == "exit0")
        return 0;
    if (then == "exit1")
        return 1;
    for (;;)
        pause();
}
