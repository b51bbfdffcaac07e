// Stand-in for ffmpeg that never finishes: it reads its input to the end and then stays,
// and it ignores SIGTERM, so only a kill ends it. The output file (the last argument) gets
// "started\n" at once and a "T" for every SIGTERM received.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_out = -1;

void onTerm(int)
{
    if (g_out >= 0) {
        const ssize_t n = write(g_out, "T", 1);
        (void)n;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Left behind by a crashed test run, it still goes away on its own.
    alarm(60);
    if (argc > 1)
        g_out = open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct sigaction sa = {};
    sa.sa_handler = onTerm;
    sigaction(SIGTERM, &sa, nullptr);
    if (g_out >= 0 && write(g_out, "started\n", 8) != 8)
        return 2;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(0, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            break;
    }
    for (;;)
        pause();
}
