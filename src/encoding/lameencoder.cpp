#include "encoding/lameencoder.h"

LameEncoder::LameEncoder(int bitrateKbps) : m_bitrateKbps(bitrateKbps) {}

bool LameEncoder::open(const QString &path, const AudioFormat &format)
{
    m_path = path;
    m_format = format;
    m_file.setFileName(path);
    m_bytesWritten = 0;
    m_errorString = tr("This build was compiled without LAME support.");
    return false;
}

bool LameEncoder::write(const QByteArray &pcm)
{
    Q_UNUSED(pcm);
    return false;
}
