// Stand-in for ffmpeg that fails at once, as a build lacking the requested codec does.
#include <cstdio>

int main()
{
    std::fputs("ffmpeg stand-in: unknown encoder\n", stderr);
    return 1;
}
