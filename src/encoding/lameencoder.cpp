#include "encoding/lameencoder.h"

#include <QtEndian>

#include <lame.h>

#include <algorithm>
#include <vector>

namespace {

// The rates an MP3 stream can have; at any other LAME would resample, and the file would
// not hold the frames the recorder counted.
constexpr int kMp3Rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// LAME is handed audio in pieces of at least this many milliseconds: it runs longer on a warm
// cache, for about a sixth less CPU than with each 100 ms block as it comes. Its output is the
// same bit for bit however the input is cut; a kill loses at most this much more.
constexpr qint64 kBatchMs = 500;

} // namespace

struct LameEncoder::State
{
    lame_t lame = nullptr;
    std::vector<short> samples; // whole frames not yet encoded
    qint64 batchFrames = 1;
    QByteArray carry; // the bytes of an incomplete sample frame, until the next block

    // Encodes the held frames into out; LAME's byte count, negative on its error.
    int encodeHeld(int channels, QByteArray &out)
    {
        const qint64 frames = qint64(samples.size()) / channels;
        if (frames == 0)
            return 0;
        // LAME's own bound for the output of one call.
        const qint64 room = frames * 5 / 4 + 7200;
        if (out.size() < room)
            out.resize(int(room));
        auto *bytes = reinterpret_cast<unsigned char *>(out.data());
        const int n = channels == 2 ? lame_encode_buffer_interleaved(lame, samples.data(),
                                                                     int(frames), bytes, int(room))
                                    : lame_encode_buffer(lame, samples.data(), samples.data(),
                                                         int(frames), bytes, int(room));
        samples.clear();
        return n;
    }

    ~State()
    {
        if (lame)
            lame_close(lame);
    }
};

LameEncoder::LameEncoder(int bitrateKbps) : m_bitrateKbps(bitrateKbps) {}

LameEncoder::~LameEncoder()
{
    close();
}

bool LameEncoder::isSupported()
{
    return true;
}

bool LameEncoder::open(const QString &path, const AudioFormat &format)
{
    close();
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_errorString.clear();
    // LAME takes what it cannot write and quietly writes something else, so the format is
    // checked here and its settings after it has chosen.
    if (format.channels != 1 && format.channels != 2) {
        m_errorString =
            tr("MP3 can hold only mono or stereo, not %1 channels.").arg(format.channels);
        return false;
    }
    if (std::find(std::begin(kMp3Rates), std::end(kMp3Rates), format.sampleRate) ==
        std::end(kMp3Rates)) {
        m_errorString =
            tr("MP3 cannot be written at a sample rate of %1 Hz.").arg(format.sampleRate);
        return false;
    }
    auto state = std::make_unique<State>();
    state->lame = lame_init();
    if (!state->lame) {
        m_errorString = tr("The MP3 encoder could not be started.");
        return false;
    }
    lame_t gf = state->lame;
    lame_set_in_samplerate(gf, format.sampleRate);
    lame_set_out_samplerate(gf, format.sampleRate);
    lame_set_num_channels(gf, format.channels);
    lame_set_mode(gf, format.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(gf, vbr_off);
    if (m_bitrateKbps > 0)
        lame_set_brate(gf, m_bitrateKbps);
    // The first frame is kept for the Info tag written at close.
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        m_errorString = tr("The MP3 encoder refused %1 Hz with %2 channels.")
                            .arg(format.sampleRate)
                            .arg(format.channels);
        return false;
    }
    if (m_bitrateKbps > 0 && lame_get_brate(gf) != m_bitrateKbps) {
        m_errorString = tr("MP3 at %1 Hz cannot be written at %2 kbit/s.")
                            .arg(format.sampleRate)
                            .arg(m_bitrateKbps);
        return false;
    }
    state->batchFrames = qMax<qint64>(1, format.sampleRate * kBatchMs / 1000);
    state->samples.reserve(size_t(state->batchFrames + format.sampleRate / 5) *
                           size_t(format.channels));
    m_file.setFileName(path);
    // Unbuffered: each frame reaches the file (and its errors the caller) at once.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_errorString = m_file.errorString();
        return false;
    }
    m_state = std::move(state);
    return true;
}

bool LameEncoder::writeOut(const unsigned char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file.write(reinterpret_cast<const char *>(data) + done, size - done);
        if (n <= 0) {
            m_errorString = m_file.errorString();
            m_bytesWritten += done;
            return false;
        }
        done += n;
    }
    m_bytesWritten += done;
    return true;
}

bool LameEncoder::write(const QByteArray &pcm)
{
    if (!m_file.isOpen() || !m_state)
        return false;
    State &s = *m_state;
    const int frameBytes = m_format.channels * 2;
    // Most blocks are whole frames: they are read in place, not joined to an empty carry.
    const QByteArray joined = s.carry.isEmpty() ? QByteArray() : s.carry + pcm;
    const QByteArray &block = s.carry.isEmpty() ? pcm : joined;
    const qint64 frames = block.size() / frameBytes;
    if (block.size() > frames * frameBytes)
        s.carry = block.mid(qsizetype(frames * frameBytes));
    else
        s.carry.clear();
    if (frames == 0)
        return true;
    const size_t held = s.samples.size();
    s.samples.resize(held + size_t(frames * m_format.channels));
    qFromLittleEndian<qint16>(block.constData(), frames * m_format.channels,
                              s.samples.data() + held);
    if (qint64(s.samples.size()) < s.batchFrames * m_format.channels)
        return true;
    const int n = s.encodeHeld(m_format.channels, m_out);
    if (n < 0) {
        m_errorString = tr("The MP3 encoder failed (error %1).").arg(n);
        return false;
    }
    return writeOut(reinterpret_cast<const unsigned char *>(m_out.constData()), n);
}

void LameEncoder::close()
{
    if (!m_file.isOpen()) {
        m_state.reset();
        return;
    }
    if (m_state) {
        const int held = m_state->encodeHeld(m_format.channels, m_out);
        if (held > 0)
            writeOut(reinterpret_cast<const unsigned char *>(m_out.constData()), held);
        lame_t gf = m_state->lame;
        if (m_out.size() < 7200)
            m_out.resize(7200);
        auto *out = reinterpret_cast<unsigned char *>(m_out.data());
        const int n = lame_encode_flush(gf, out, int(m_out.size()));
        if (n > 0)
            writeOut(out, n);
        // The tag takes the place of the first frame, which LAME kept empty for it.
        const size_t tagBytes = lame_get_lametag_frame(gf, out, size_t(m_out.size()));
        if (tagBytes > 0 && tagBytes <= size_t(m_out.size()) && !m_file.isSequential() &&
            m_file.seek(0))
            m_file.write(m_out.constData(), qint64(tagBytes));
        m_state.reset();
    }
    m_file.close();
}
