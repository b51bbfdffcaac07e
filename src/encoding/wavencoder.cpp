#include "encoding/wavencoder.h"

#include <QtEndian>

#include <algorithm>

namespace {

void putU32(char *at, quint32 value)
{
    qToLittleEndian<quint32>(value, at);
}

void putU16(char *at, quint16 value)
{
    qToLittleEndian<quint16>(value, at);
}

} // namespace

WavEncoder::WavEncoder(qint64 maxDataBytes, int refreshSeconds)
    : m_maxDataBytes(std::clamp<qint64>(maxDataBytes, 0, kMaxDataBytes)),
      m_refreshSeconds(refreshSeconds)
{
}

WavEncoder::~WavEncoder()
{
    close();
}

QByteArray WavEncoder::header(const AudioFormat &format, qint64 dataBytes)
{
    QByteArray h(44, '\0');
    char *d = h.data();
    const quint32 channels = quint32(std::max(format.channels, 0));
    const quint32 rate = quint32(std::max(format.sampleRate, 0));
    memcpy(d, "RIFF", 4);
    putU32(d + 4, quint32(dataBytes + 36));
    memcpy(d + 8, "WAVE", 4);
    memcpy(d + 12, "fmt ", 4);
    putU32(d + 16, 16);
    putU16(d + 20, 1);
    putU16(d + 22, quint16(channels));
    putU32(d + 24, rate);
    putU32(d + 28, rate * channels * 2);
    putU16(d + 32, quint16(channels * 2));
    putU16(d + 34, 16);
    memcpy(d + 36, "data", 4);
    putU32(d + 40, quint32(dataBytes));
    return h;
}

bool WavEncoder::open(const QString &path, const AudioFormat &format)
{
    close();
    m_dataBytes = 0;
    m_bytesWritten = 0;
    m_format = format;
    m_path = path;
    m_file.setFileName(path);
    // Unbuffered: each block reaches the file (and its errors the caller) at once.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_errorString = m_file.errorString();
        return false;
    }
    if (!writeHeader(true)) {
        m_errorString = m_file.errorString();
        m_file.close();
        return false;
    }
    const qint64 frameBytes = qint64(std::max(format.channels, 0)) * 2;
    m_refreshBytes = m_refreshSeconds > 0 && !m_file.isSequential()
                         ? qint64(std::max(format.sampleRate, 0)) * frameBytes * m_refreshSeconds
                         : 0;
    m_nextRefresh = m_refreshBytes;
    return true;
}

bool WavEncoder::wouldExceedLimit(qint64 moreBytes) const
{
    return m_dataBytes + moreBytes > m_maxDataBytes;
}

bool WavEncoder::write(const QByteArray &pcm)
{
    if (!m_file.isOpen())
        return false;
    // Past the limit the size fields would wrap and the file would read as nearly empty.
    if (wouldExceedLimit(pcm.size())) {
        m_errorString = tr("The WAV file has reached its size limit.");
        return false;
    }
    // A short write is retried once more so that a full disk reports its own error.
    qint64 done = 0;
    while (done < pcm.size()) {
        const qint64 n = m_file.write(pcm.constData() + done, pcm.size() - done);
        if (n <= 0) {
            m_errorString = m_file.errorString();
            m_dataBytes += done;
            m_bytesWritten += done;
            return false;
        }
        done += n;
    }
    m_dataBytes += done;
    m_bytesWritten += done;
    if (m_refreshBytes > 0 && m_dataBytes >= m_nextRefresh)
        return refreshHeader();
    return true;
}

bool WavEncoder::refreshHeader()
{
    m_nextRefresh = (m_dataBytes / m_refreshBytes + 1) * m_refreshBytes;
    // Whole frames only, as a reader expects.
    const qint64 frameBytes = qint64(std::max(m_format.channels, 1)) * 2;
    const qint64 pos = m_file.pos();
    // A header that cannot be written now is tried again at the next refresh and at close.
    if (m_file.seek(0))
        m_file.write(header(m_format, m_dataBytes - m_dataBytes % frameBytes));
    // Without the old position the next block would land on earlier audio.
    if (!m_file.seek(pos)) {
        m_errorString = m_file.errorString();
        return false;
    }
    return true;
}

void WavEncoder::close()
{
    if (!m_file.isOpen())
        return;
    writeHeader(false);
    m_file.close();
}

bool WavEncoder::writeHeader(bool atOpen)
{
    // A device without positions (a pipe, a character device) gets the header once, up front.
    if (m_file.isSequential())
        return !atOpen || m_file.write(header(m_format, m_dataBytes)) == 44;
    const qint64 pos = m_file.pos();
    if (!m_file.seek(0))
        return false;
    const bool ok = m_file.write(header(m_format, m_dataBytes)) == 44;
    // A file that could not even take its header is given up: seeking back would clear the
    // error text it is reported with.
    if (!ok && atOpen)
        return false;
    m_file.seek(std::max<qint64>(pos, 44));
    return ok;
}
