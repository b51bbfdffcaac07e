// The floor of an MP3 recording: s16 stereo 44.1 kHz from stdin through libmp3lame at CBR
// 128 kbit/s, set up as LameEncoder sets it (the library's default quality), frames to stdout.
//   parec --raw --rate=44100 --channels=2 | lamefloor > out.mp3
// A measuring tool for the benchmarks, not part of the program.
#include <lame.h>

#include <cstdio>
#include <vector>

int main()
{
    constexpr int kRate = 44100;
    constexpr int kChannels = 2;
    constexpr int kFrames = 4410; // 100 ms per read, as the capture hands on rounds
    lame_t gf = lame_init();
    if (!gf)
        return 1;
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, kChannels);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, 128);
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0)
        return 1;
    std::vector<short> pcm(size_t(kFrames) * kChannels);
    std::vector<unsigned char> out(size_t(kFrames) * 5 / 4 + 7200);
    size_t frames = 0;
    while ((frames = std::fread(pcm.data(), sizeof(short) * kChannels, kFrames, stdin)) > 0) {
        const int n = lame_encode_buffer_interleaved(gf, pcm.data(), int(frames), out.data(),
                                                     int(out.size()));
        if (n < 0)
            return 1;
        std::fwrite(out.data(), 1, size_t(n), stdout);
    }
    const int n = lame_encode_flush(gf, out.data(), int(out.size()));
    if (n > 0)
        std::fwrite(out.data(), 1, size_t(n), stdout);
    lame_close(gf);
    return 0;
}
