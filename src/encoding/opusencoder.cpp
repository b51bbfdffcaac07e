#include "encoding/opusencoder.h"

#include <QtEndian>

#include <opusenc.h>

#include <algorithm>
#include <vector>

namespace {

// Slice of input handed to the library at once, in frames: bounds the copy buffer.
constexpr qint64 kSliceFrames = 4800;

} // namespace

OpusEncoder::OpusEncoder(int bitrateKbps) : m_bitrateKbps(bitrateKbps) {}

OpusEncoder::~OpusEncoder()
{
    close();
}

bool OpusEncoder::isSupported()
{
    return true;
}

bool OpusEncoder::isOpen() const
{
    return m_encoder != nullptr;
}

int OpusEncoder::writePage(void *self, const unsigned char *data, int length)
{
    auto *e = static_cast<OpusEncoder *>(self);
    if (e->m_writeFailed)
        return 1;
    if (e->m_file.write(reinterpret_cast<const char *>(data), length) != length) {
        e->m_writeFailed = true;
        e->m_errorString = e->m_file.errorString();
        return 1;
    }
    e->m_bytesWritten += length;
    return 0;
}

bool OpusEncoder::open(const QString &path, const AudioFormat &format)
{
    close();
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_pending.clear();
    m_writeFailed = false;
    m_errorString.clear();
    const QString unsupported = tr("Opus cannot be written at %1 Hz with %2 channels.")
                                    .arg(format.sampleRate)
                                    .arg(format.channels);
    // The library's resampler takes any of these rates; the stream is 48 kHz inside.
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 8000 ||
        format.sampleRate > 192000) {
        m_errorString = unsupported;
        return false;
    }

    static const OpusEncCallbacks kCallbacks = {
        [](void *self, const unsigned char *data, opus_int32 length) {
            return writePage(self, data, int(length));
        },
        [](void *) { return 0; }};
    OggOpusComments *comments = ope_comments_create();
    if (!comments) {
        m_errorString = unsupported;
        return false;
    }
    int error = OPE_OK;
    OggOpusEnc *encoder = ope_encoder_create_callbacks(
        &kCallbacks, this, comments, format.sampleRate, format.channels, 0, &error);
    ope_comments_destroy(comments);
    if (!encoder) {
        m_errorString = unsupported;
        return false;
    }
    const int bitrate = std::clamp(m_bitrateKbps, 6, 510) * 1000;
    // By default the library holds two seconds before coding them and one second of coded
    // audio before writing its page: a killed writer would lose all that. Held audio is now the
    // decision delay, the muxing delay and a frame, within kFlushMs.
    const int decisionDelay = 48 * kFlushMs / 5;
    const int muxingDelay = 48 * kFlushMs / 2;
    if (ope_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate)) != OPE_OK ||
        ope_encoder_ctl(encoder, OPE_SET_DECISION_DELAY(decisionDelay)) != OPE_OK ||
        ope_encoder_ctl(encoder, OPE_SET_MUXING_DELAY(muxingDelay)) != OPE_OK) {
        ope_encoder_destroy(encoder);
        m_errorString = unsupported;
        return false;
    }

    m_file.setFileName(path);
    // Unbuffered: a page handed over is in the file, should the process be killed right after.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_errorString = m_file.errorString();
        ope_encoder_destroy(encoder);
        return false;
    }
    m_encoder = encoder;
    if (ope_encoder_flush_header(m_encoder) != OPE_OK || m_writeFailed) {
        if (m_errorString.isEmpty())
            m_errorString = unsupported;
        ope_encoder_destroy(m_encoder);
        m_encoder = nullptr;
        m_file.close();
        return false;
    }
    return true;
}

bool OpusEncoder::write(const QByteArray &pcm)
{
    if (!m_encoder || m_writeFailed)
        return false;
    const int channels = m_format.channels;
    // A block may end inside a sample frame; its rest comes with the next one.
    const QByteArray whole = m_pending + pcm;
    const qint64 frames = whole.size() / (2 * channels);
    m_pending = whole.right(whole.size() - frames * 2 * channels);
    std::vector<opus_int16> samples;
    for (qint64 done = 0; done < frames;) {
        const qint64 n = std::min(kSliceFrames, frames - done);
        samples.resize(size_t(n * channels));
        qFromLittleEndian<qint16>(whole.constData() + done * channels * 2, n * channels,
                                  samples.data());
        if (ope_encoder_write(m_encoder, samples.data(), int(n)) != OPE_OK || m_writeFailed) {
            if (m_errorString.isEmpty())
                m_errorString = tr("The Opus encoder failed.");
            return false;
        }
        done += n;
    }
    return true;
}

void OpusEncoder::close()
{
    if (!m_encoder) {
        m_file.close();
        return;
    }
    // Writes the last pages; the final granule position trims the stream to the frames given.
    ope_encoder_drain(m_encoder);
    ope_encoder_destroy(m_encoder);
    m_encoder = nullptr;
    m_file.close();
}
