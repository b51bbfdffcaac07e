// Stand-in for ffmpeg that stops taking its input, as one stuck on a hung disk does: it reads
// the first 64 KiB and then only waits, never reading again, until it is ended. The output
// file (the last argument) gets "started\n" at once.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Left behind by a crashed test run, it still goes away on its own.
    alarm(60);
    if (argc > 1) {
        const int out = open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || write(out, "started\n", 8) != 8)
            return 2;
        close(out);
    }
    char buf[4096];
    for (long taken = 0; taken < 64 * 1024;) {
        const ssize_t n = read(0, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            break;
        if (n > 0)
            taken += n;
    }
    for (;;)
        pause();
}
