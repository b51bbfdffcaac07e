// The Opus writer of a build without libopusenc: it only says so.

#include "encoding/opusencoder.h"

OpusEncoder::OpusEncoder(int bitrateKbps) : m_bitrateKbps(bitrateKbps) {}

OpusEncoder::~OpusEncoder() = default;

bool OpusEncoder::isSupported()
{
    return false;
}

bool OpusEncoder::open(const QString &path, const AudioFormat &format)
{
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_errorString = tr("This build was compiled without Opus support.");
    return false;
}

bool OpusEncoder::write(const QByteArray &pcm)
{
    Q_UNUSED(pcm);
    return false;
}

void OpusEncoder::close() {}

bool OpusEncoder::isOpen() const
{
    return false;
}
