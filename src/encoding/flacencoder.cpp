#include "encoding/flacencoder.h"

#include <QtEndian>

#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

struct FlacEncoder::State
{
    FLAC__StreamEncoder *flac = nullptr;
    FlacEncoder *owner = nullptr;
    // What libFLAC writes while it is being set up, before the file is created.
    QByteArray header;
    bool failed = false;
    std::vector<FLAC__int32> samples;
    QByteArray carry; // the bytes of an incomplete sample frame, until the next block

    ~State()
    {
        if (flac)
            FLAC__stream_encoder_delete(flac);
    }

    static FLAC__StreamEncoderWriteStatus writeCb(const FLAC__StreamEncoder *,
                                                  const FLAC__byte *data, size_t bytes, uint32_t,
                                                  uint32_t, void *client)
    {
        auto *s = static_cast<State *>(client);
        return s->owner->writeOut(data, qint64(bytes))
                   ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
                   : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    }

    static FLAC__StreamEncoderSeekStatus seekCb(const FLAC__StreamEncoder *, FLAC__uint64 offset,
                                                void *client)
    {
        FlacEncoder *owner = static_cast<State *>(client)->owner;
        QFile &file = owner->m_file;
        if (!file.isOpen() || file.isSequential())
            return FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED;
        return owner->flush() && file.seek(qint64(offset)) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                                           : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamEncoderTellStatus tellCb(const FLAC__StreamEncoder *, FLAC__uint64 *offset,
                                                void *client)
    {
        auto *s = static_cast<State *>(client);
        QFile &file = s->owner->m_file;
        if (!file.isOpen()) {
            *offset = FLAC__uint64(s->header.size());
            return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
        }
        if (file.isSequential())
            return FLAC__STREAM_ENCODER_TELL_STATUS_UNSUPPORTED;
        *offset = FLAC__uint64(file.pos() + s->owner->m_buffer.size());
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }
};

namespace {

// Samples converted per call into libFLAC: the converted block stays in the cache.
constexpr qint64 kChunkFrames = 8192;

} // namespace

FlacEncoder::FlacEncoder(int compressionLevel) : FlacEncoder(Options{compressionLevel, 0}) {}

FlacEncoder::FlacEncoder(const Options &options)
    : m_level(qBound(0, options.compressionLevel, 8)),
      m_bufferBytes(qMax<qint64>(0, options.bufferBytes))
{
}

FlacEncoder::~FlacEncoder()
{
    close();
}

bool FlacEncoder::isSupported()
{
    return true;
}

bool FlacEncoder::writeOut(const unsigned char *data, qint64 size)
{
    if (!m_file.isOpen()) {
        m_state->header.append(reinterpret_cast<const char *>(data), int(size));
        return true;
    }
    if (m_bufferBytes > 0) {
        m_buffer.append(reinterpret_cast<const char *>(data), qsizetype(size));
        m_bytesWritten = std::max(m_bytesWritten, m_file.pos() + m_buffer.size());
        return m_buffer.size() < m_bufferBytes || flush();
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file.write(reinterpret_cast<const char *>(data) + done, size - done);
        if (n <= 0) {
            m_errorString = m_file.errorString();
            m_bytesWritten = std::max(m_bytesWritten, m_file.pos());
            m_state->failed = true;
            return false;
        }
        done += n;
    }
    // STREAMINFO is rewritten in place at close: the size is how far the file reaches.
    m_bytesWritten = std::max(m_bytesWritten, m_file.pos());
    return true;
}

bool FlacEncoder::open(const QString &path, const AudioFormat &format)
{
    close();
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_buffer.clear();
    if (m_bufferBytes > 0)
        m_buffer.reserve(qsizetype(m_bufferBytes + 64 * 1024));
    m_errorString.clear();
    auto state = std::make_unique<State>();
    state->owner = this;
    state->flac = FLAC__stream_encoder_new();
    if (!state->flac) {
        m_errorString = tr("The FLAC encoder could not be started.");
        return false;
    }
    FLAC__StreamEncoder *f = state->flac;
    m_state = std::move(state);
    const bool set = format.channels > 0 && format.sampleRate > 0 &&
                     FLAC__stream_encoder_set_channels(f, uint32_t(format.channels)) &&
                     FLAC__stream_encoder_set_bits_per_sample(f, 16) &&
                     FLAC__stream_encoder_set_sample_rate(f, uint32_t(format.sampleRate)) &&
                     FLAC__stream_encoder_set_compression_level(f, unsigned(m_level));
    // The header goes into memory first (see State::header), so a refused format leaves no file.
    const FLAC__StreamEncoderInitStatus status =
        set ? FLAC__stream_encoder_init_stream(f, &State::writeCb, &State::seekCb, &State::tellCb,
                                               nullptr, m_state.get())
            : FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR;
    if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        m_errorString = tr("FLAC cannot be written at %1 Hz with %2 channels.")
                            .arg(format.sampleRate)
                            .arg(format.channels);
        m_state.reset();
        return false;
    }
    m_file.setFileName(path);
    // Unbuffered: each frame reaches the file (and its errors the caller) at once.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_errorString = m_file.errorString();
        m_state.reset();
        return false;
    }
    const QByteArray header = m_state->header;
    if (!writeOut(reinterpret_cast<const unsigned char *>(header.constData()), header.size())) {
        m_state.reset();
        m_file.close();
        return false;
    }
    return true;
}

bool FlacEncoder::flush()
{
    qint64 done = 0;
    while (done < m_buffer.size()) {
        const qint64 n = m_file.write(m_buffer.constData() + done, m_buffer.size() - done);
        if (n <= 0) {
            m_errorString = m_file.errorString();
            m_buffer.resize(0);
            if (m_state)
                m_state->failed = true;
            return false;
        }
        done += n;
    }
    // Keeps its capacity for the next round.
    m_buffer.resize(0);
    return true;
}

bool FlacEncoder::encode(const char *pcm, qint64 frames)
{
    State &s = *m_state;
    const int channels = m_format.channels;
    s.samples.resize(size_t(std::min(frames, kChunkFrames) * channels));
    while (frames > 0) {
        const qint64 n = std::min(frames, kChunkFrames);
        const qint64 count = n * channels;
        FLAC__int32 *out = s.samples.data();
        qint64 i = 0;
        // Fixed runs through an aligned copy: the compiler turns them into vector code.
        for (; i + 16 <= count; i += 16) {
            qint16 run[16];
            std::memcpy(run, pcm + 2 * i, sizeof run);
            for (int k = 0; k < 16; ++k)
                out[i + k] = qFromLittleEndian(run[k]);
        }
        for (; i < count; ++i)
            out[i] = qFromLittleEndian<qint16>(pcm + 2 * i);
        if (!FLAC__stream_encoder_process_interleaved(s.flac, out, uint32_t(n))) {
            if (m_errorString.isEmpty())
                m_errorString = tr("The FLAC encoder failed: %1.")
                                    .arg(QString::fromLatin1(
                                        FLAC__stream_encoder_get_resolved_state_string(s.flac)));
            return false;
        }
        pcm += 2 * count;
        frames -= n;
    }
    return true;
}

bool FlacEncoder::write(const QByteArray &pcm)
{
    if (!m_file.isOpen() || !m_state || m_state->failed)
        return false;
    State &s = *m_state;
    const qint64 frameBytes = m_format.channels * 2;
    const char *d = pcm.constData();
    qint64 size = pcm.size();
    // A frame split across blocks is completed first; the rest goes from the block itself.
    if (!s.carry.isEmpty()) {
        const qint64 need = qMin(frameBytes - s.carry.size(), size);
        s.carry.append(d, qsizetype(need));
        d += need;
        size -= need;
        if (s.carry.size() < frameBytes)
            return true;
        const QByteArray frame = std::exchange(s.carry, QByteArray());
        if (!encode(frame.constData(), 1))
            return false;
    }
    const qint64 frames = size / frameBytes;
    s.carry = QByteArray(d + frames * frameBytes, qsizetype(size - frames * frameBytes));
    return frames == 0 || encode(d, frames);
}

void FlacEncoder::close()
{
    if (m_state && m_file.isOpen() && !m_state->failed) {
        // Writes the last frame and, the file being seekable, STREAMINFO with length and MD5.
        FLAC__stream_encoder_finish(m_state->flac);
        if (!m_state->failed)
            flush();
    }
    m_state.reset();
    m_buffer.clear();
    if (m_file.isOpen())
        m_file.close();
}
