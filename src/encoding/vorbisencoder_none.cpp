// The Ogg Vorbis writer of a build without libvorbis: it only says so.

#include "encoding/vorbisencoder.h"

// Empty, yet needed: the destructor below deletes a unique_ptr to State, which must be a complete
// type there.
struct VorbisEncoder::State
{
};

VorbisEncoder::VorbisEncoder(int quality) : m_quality(quality) {}

VorbisEncoder::~VorbisEncoder() = default;

bool VorbisEncoder::isSupported()
{
    return false;
}

// No file is opened or created; path and format are stored, and the reason is left in the error
// string.
bool VorbisEncoder::open(const QString &path, const AudioFormat &format)
{
    m_path = path;
    m_format = format;
    m_file.setFileName(path);
    m_bytesWritten = 0;
    m_errorString = tr("This build was compiled without Ogg Vorbis support.");
    return false;
}

bool VorbisEncoder::write(const QByteArray &pcm)
{
    Q_UNUSED(pcm);
    return false;
}

void VorbisEncoder::close() {}

bool VorbisEncoder::isOpen() const
{
    return false;
}
