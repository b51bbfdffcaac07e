#include "encoding/flacencoder.h"

#include <QtEndian>

#include <FLAC/stream_encoder.h>

#include <algorithm>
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
        QFile &file = static_cast<State *>(client)->owner->m_file;
        if (!file.isOpen() || file.isSequential())
            return FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED;
        return file.seek(qint64(offset)) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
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
        *offset = FLAC__uint64(file.pos());
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }
};

FlacEncoder::FlacEncoder(int compressionLevel) : m_level(qBound(0, compressionLevel, 8)) {}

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

bool FlacEncoder::write(const QByteArray &pcm)
{
    if (!m_file.isOpen() || !m_state || m_state->failed)
        return false;
    State &s = *m_state;
    const int frameBytes = m_format.channels * 2;
    const QByteArray block = s.carry + pcm;
    const qint64 frames = block.size() / frameBytes;
    s.carry = block.mid(int(frames * frameBytes));
    if (frames == 0)
        return true;
    const qint64 count = frames * m_format.channels;
    s.samples.resize(size_t(count));
    const char *d = block.constData();
    for (qint64 i = 0; i < count; ++i)
        s.samples[size_t(i)] = qFromLittleEndian<qint16>(d + 2 * i);
    if (!FLAC__stream_encoder_process_interleaved(s.flac, s.samples.data(), uint32_t(frames))) {
        if (m_errorString.isEmpty())
            m_errorString = tr("The FLAC encoder failed: %1.")
                                .arg(QString::fromLatin1(
                                    FLAC__stream_encoder_get_resolved_state_string(s.flac)));
        return false;
    }
    return true;
}

void FlacEncoder::close()
{
    if (m_state && m_file.isOpen() && !m_state->failed) {
        // Writes the last frame and, the file being seekable, STREAMINFO with length and MD5.
        FLAC__stream_encoder_finish(m_state->flac);
    }
    m_state.reset();
    if (m_file.isOpen())
        m_file.close();
}
