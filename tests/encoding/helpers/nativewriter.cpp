// Writes a few seconds of a 1 kHz sine through the writer the factory picks, says how many
// frames it handed over, then waits without closing the file until the test kills it.
// Arguments: codec number, file, sample rate, channels, bit rate, seconds.
#include <QCoreApplication>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "encoding/encoder.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fputs("usage: nativewriter CODEC FILE RATE CHANNELS KBPS SECONDS\n", stderr);
        return 2;
    }
    EncoderOptions options;
    options.codec = Codec(args.at(1).toInt());
    options.bitrate = args.at(5).toInt();
    AudioFormat format;
    format.sampleRate = args.at(3).toInt();
    format.channels = args.at(4).toInt();
    const qint64 total = qint64(args.at(6).toDouble() * format.sampleRate);

    std::unique_ptr<Encoder> encoder(Encoder::create(options, QString()));
    if (!encoder->open(args.at(2), format)) {
        std::fprintf(stderr, "%s\n", qPrintable(encoder->errorString()));
        return 1;
    }
    // Blocks of 100 ms, as the recorder hands them on.
    const qint64 block = format.sampleRate / 10;
    for (qint64 at = 0; at < total; at += block) {
        const qint64 n = std::min(block, total - at);
        QByteArray pcm(int(n * format.channels * 2), '\0');
        for (qint64 i = 0; i < n; ++i)
            for (int c = 0; c < format.channels; ++c) {
                const double t = double(at + i) / format.sampleRate + c * 0.00025;
                const auto v = qint16(std::lround(16384.0 * std::sin(2 * M_PI * 1000.0 * t)));
                qToLittleEndian<qint16>(v, pcm.data() + (i * format.channels + c) * 2);
            }
        if (!encoder->write(pcm)) {
            std::fprintf(stderr, "%s\n", qPrintable(encoder->errorString()));
            return 1;
        }
    }
    std::printf("%lld\n", static_cast<long long>(total));
    std::fflush(stdout);
    // Never closes: the end comes as SIGKILL, or as the test's end of our input.
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    // Leaves the file as a kill would, without running the writer's close.
    _exit(0);
}
