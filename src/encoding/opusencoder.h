#pragma once

#include <QCoreApplication>
#include <QFile>

#include "encoding/encoder.h"

struct OggOpusEnc;

// Writer for Ogg Opus through libopusenc at the configured bit rate (24 to 64 kbit/s suit
// speech and music logs). Opus codes at 48 kHz; input at other rates is resampled by the
// library, and the stream header keeps the input rate. Pages reach the file at least every half
// second of audio, so that a killed writer's file plays up to then. Builds without the library
// compile opusencoder_none.cpp, whose writer only says so. Thread: the owner's; the object owns
// its file and encoder.
class OpusEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(OpusEncoder)

public:
    // Longest audio held in the library before its page is written, in milliseconds.
    static constexpr int kFlushMs = 500;

    explicit OpusEncoder(int bitrateKbps);
    ~OpusEncoder() override;

    // The library is compiled in.
    static bool isSupported();

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override;
    bool isOpen() const override;
    QString fileExtension() const override { return QStringLiteral("opus"); }

    int bitrateKbps() const { return m_bitrateKbps; }

private:
    static int writePage(void *self, const unsigned char *data, int length);

    int m_bitrateKbps;
    AudioFormat m_format;
    QFile m_file;
    QByteArray m_pending; // the start of a sample frame cut by the last block
    OggOpusEnc *m_encoder = nullptr;
    bool m_writeFailed = false;
};
