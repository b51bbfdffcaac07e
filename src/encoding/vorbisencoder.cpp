/*
 * Turns 16-bit PCM into an Ogg Vorbis file with libvorbis and libogg. open() builds the codec
 * state and writes the header pages; write() converts samples to floats and feeds them in slices
 * to encode(), whose packets writePages() gathers into Ogg pages for the file. A write error goes
 * through fail(), which destroys the shared state, so a caller that gets false must not touch
 * m_state again. close() marks the end of the stream and writes what is left.
 */
#include "encoding/vorbisencoder.h"

#include <QRandomGenerator>

#include <vorbis/vorbisenc.h>

#include <algorithm>

// The flags record which parts were initialised, so that leaving open() halfway frees just those.
// comment needs no flag: it starts zeroed, and clearing it then frees nothing.
struct VorbisEncoder::State
{
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool streamReady = false;
    bool infoReady = false;
    bool dspReady = false;
    qint64 frames = 0;
    qint64 nextFlush = 0; // frame count at which pages are forced out

    ~State()
    {
        // The block refers to dsp and dsp to info, so they are cleared in that order, with info
        // last.
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        if (streamReady)
            ogg_stream_clear(&stream);
        vorbis_comment_clear(&comment);
        if (infoReady)
            vorbis_info_clear(&info);
    }
};

VorbisEncoder::VorbisEncoder(int quality) : m_quality(std::clamp(quality, -1, 10)) {}

VorbisEncoder::~VorbisEncoder()
{
    close();
}

bool VorbisEncoder::isSupported()
{
    return true;
}

bool VorbisEncoder::isOpen() const
{
    return m_file.isOpen();
}

// The state goes before the file closes, so the later close() finds no stream to finish and writes
// nothing more.
bool VorbisEncoder::fail(const QString &error)
{
    m_errorString = error;
    m_state.reset();
    m_file.close();
    return false;
}

bool VorbisEncoder::open(const QString &path, const AudioFormat &format)
{
    close();
    m_path = path;
    m_format = format;
    m_bytesWritten = 0;
    m_pending.clear();
    m_errorString.clear();
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 8000 ||
        format.sampleRate > 192000) {
        m_errorString = tr("Ogg Vorbis cannot be written at %1 Hz with %2 channels.")
                            .arg(format.sampleRate)
                            .arg(format.channels);
        return false;
    }

    // Held locally until the file is open: each early return before that frees it and leaves
    // m_state null.
    auto state = std::make_unique<State>();
    vorbis_info_init(&state->info);
    state->infoReady = true;
    // libvorbis takes the quality as -0.1 to 1.0.
    if (vorbis_encode_init_vbr(&state->info, format.channels, format.sampleRate,
                               float(m_quality) / 10.0f) != 0) {
        m_errorString = tr("Ogg Vorbis cannot be written at %1 Hz with %2 channels.")
                            .arg(format.sampleRate)
                            .arg(format.channels);
        return false;
    }
    vorbis_comment_init(&state->comment);
    vorbis_comment_add_tag(&state->comment, "ENCODER", "Corvelle");
    vorbis_analysis_init(&state->dsp, &state->info);
    vorbis_block_init(&state->dsp, &state->block);
    state->dspReady = true;
    // Identifies the logical stream within Ogg; the mask keeps the number from turning negative as
    // an int.
    ogg_stream_init(&state->stream, int(QRandomGenerator::global()->generate() & 0x7FFFFFFF));
    state->streamReady = true;

    m_file.setFileName(path);
    // Unbuffered: a flushed page is in the file, should the process be killed right after.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_errorString = m_file.errorString();
        return false;
    }
    m_state = std::move(state);

    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&m_state->dsp, &m_state->comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&m_state->stream, &id);
    ogg_stream_packetin(&m_state->stream, &comments);
    ogg_stream_packetin(&m_state->stream, &codebooks);
    // The audio starts on a page of its own, as players expect.
    if (!writePages(true))
        return false;
    // The first audio page ends early: a stream whose one audio page is also its last reads
    // as not trimmed at its end.
    m_state->nextFlush = qint64(format.sampleRate) / 10;
    return true;
}

// With flush, pages go out even if partly filled; without it, only when libogg considers one due,
// which keeps page overhead low.
bool VorbisEncoder::writePages(bool flush)
{
    ogg_page page;
    for (;;) {
        const int got = flush ? ogg_stream_flush(&m_state->stream, &page)
                              : ogg_stream_pageout(&m_state->stream, &page);
        if (got == 0)
            return true;
        const qint64 size = page.header_len + page.body_len;
        QByteArray bytes(reinterpret_cast<const char *>(page.header), page.header_len);
        bytes.append(reinterpret_cast<const char *>(page.body), page.body_len);
        if (m_file.write(bytes) != size)
            return fail(m_file.errorString());
        m_bytesWritten += size;
    }
}

bool VorbisEncoder::encode()
{
    while (vorbis_analysis_blockout(&m_state->dsp, &m_state->block) == 1) {
        // No packet is taken here: the block goes through libvorbis's bitrate management, which
        // hands packets out in the inner loop.
        vorbis_analysis(&m_state->block, nullptr);
        vorbis_bitrate_addblock(&m_state->block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&m_state->dsp, &packet) == 1) {
            ogg_stream_packetin(&m_state->stream, &packet);
            if (!writePages(false))
                return false;
        }
    }
    return true;
}

bool VorbisEncoder::write(const QByteArray &pcm)
{
    if (!isOpen() || !m_state)
        return false;
    const int channels = m_format.channels;
    // A block may end inside a sample frame; its rest comes with the next one.
    QByteArray whole = m_pending + pcm;
    // In stereo a frame is 4 bytes, so 10 bytes give 2 frames and leave 2 bytes in m_pending.
    const qint64 frames = whole.size() / (2 * channels);
    m_pending = whole.right(whole.size() - frames * 2 * channels);
    if (frames == 0)
        return true;
    const auto *in = reinterpret_cast<const uchar *>(whole.constData());
    // Fed in slices so that the half-second flush lands close to its time in long blocks too.
    const qint64 slice = std::max<qint64>(1, m_format.sampleRate / 10);
    for (qint64 done = 0; done < frames;) {
        const int n = int(std::min(slice, frames - done));
        float **buffer = vorbis_analysis_buffer(&m_state->dsp, n);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                const uchar *s = in + ((done + i) * channels + c) * 2;
                // Bytes are joined low first, whatever the host's byte order: 0x00 0x80 becomes
                // -32768 and so -1.0.
                buffer[c][i] = float(qint16(quint16(s[0]) | quint16(s[1]) << 8)) / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&m_state->dsp, n);
        done += n;
        m_state->frames += n;
        if (!encode())
            return false;
        // At 48000 Hz the first flush is due at 4800 frames, one full slice; the next comes 48 *
        // kFlushMs frames after it.
        if (m_state->frames >= m_state->nextFlush) {
            if (!writePages(true))
                return false;
            m_state->nextFlush = m_state->frames + qint64(m_format.sampleRate) * kFlushMs / 1000;
        }
    }
    return true;
}

void VorbisEncoder::close()
{
    if (!m_state) {
        m_file.close();
        return;
    }
    // End of stream: libvorbis sets the last granule to the frames written.
    vorbis_analysis_wrote(&m_state->dsp, 0);
    // A failed encode() has already reset m_state, which writePages() would dereference.
    if (encode())
        writePages(true);
    m_state.reset();
    m_file.close();
}
