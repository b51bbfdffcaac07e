// The FLAC writer of a build without libFLAC: it only says so.

#include "encoding/flacencoder.h"

// Empty, but it must be complete here: the header only declares it, and std::unique_ptr cannot
// delete an incomplete type in the destructor below.
struct FlacEncoder::State
{
};

FlacEncoder::FlacEncoder(int compressionLevel) : m_level(compressionLevel) {}

FlacEncoder::FlacEncoder(const Options &options)
    : m_level(options.compressionLevel), m_bufferBytes(options.bufferBytes)
{
}

FlacEncoder::~FlacEncoder() = default;

bool FlacEncoder::isSupported()
{
    return false;
}

// Leaves m_file closed, so isOpen() stays false after the call.
bool FlacEncoder::open(const QString &path, const AudioFormat &format)
{
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_errorString = tr("This build was compiled without FLAC support.");
    return false;
}

bool FlacEncoder::write(const QByteArray &pcm)
{
    Q_UNUSED(pcm);
    return false;
}

void FlacEncoder::close() {}
