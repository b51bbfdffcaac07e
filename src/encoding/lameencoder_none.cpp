// The MP3 writer of a build without the LAME library: it only says so.

#include "encoding/lameencoder.h"

struct LameEncoder::State
{
};

LameEncoder::LameEncoder(int bitrateKbps) : m_bitrateKbps(bitrateKbps) {}

LameEncoder::~LameEncoder() = default;

bool LameEncoder::isSupported()
{
    return false;
}

bool LameEncoder::open(const QString &path, const AudioFormat &format)
{
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_errorString = tr("This build was compiled without LAME support.");
    return false;
}

bool LameEncoder::write(const QByteArray &pcm)
{
    Q_UNUSED(pcm);
    return false;
}

void LameEncoder::close() {}

bool LameEncoder::writeOut(const unsigned char *data, qint64 size)
{
    Q_UNUSED(data);
    Q_UNUSED(size);
    return false;
}
